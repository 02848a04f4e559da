// The goods tile of the exchange panel's gallery: the goods name above, its price in the short
// money form below, and its picture, fetched once from its web link and read from the picture
// cache afterwards. A touch that ends on the tile runs its call-back.
#pragma once

#include "Classes/ui/GMImageViewFrame.h"
#include "engine/base/RefPtr.h"

#include <functional>
#include <string>

namespace eng {
class Label;
class Sprite;
}  // namespace eng

class Revedoz2Item2 : public GMImageViewFrame
{
public:
    static constexpr float kPictureWidth = 160;
    static constexpr float kPictureHeight = 130;
    static constexpr char kPictureName[] = "goods_picture";

    static Revedoz2Item2* create(const std::string& name, double price, const std::string& link,
                                 std::function<void()> callback);
    ~Revedoz2Item2() override;
    using GMImageViewFrame::init;
    bool init(const std::string& name, double price, const std::string& link, std::function<void()> callback);

    // Only web links are fetched: a text that merely holds "http" may name anything else.
    static bool IsURL(const std::string& text);
    // The cache file of a link, named by a hash of the whole link (see GMUrlFileCache), so two
    // links never share a picture and nothing of a server's link reaches a file name.
    static std::string getPathFileOfLik(const std::string& link);
    void dwloadIcon(const std::string& link);
    // Shows the picture file squeezed to 160 x 130; a file that does not decode shows none.
    void loadIconExit(const std::string& path);

    eng::Sprite* getPicture() const { return mPicture.get(); }
    eng::Label* getNameLabel() const { return mName.get(); }
    eng::Label* getPriceLabel() const { return mPrice.get(); }

protected:
    Revedoz2Item2() = default;

private:
    eng::RefPtr<eng::Sprite> mPicture;  // child; only for goods with a link
    eng::RefPtr<eng::Label> mName;
    eng::RefPtr<eng::Label> mPrice;
    std::function<void()> mCallback;
};
