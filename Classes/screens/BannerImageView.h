// A downloadable advertising banner: a picture fetched once from a web address and kept as a file
// under the writable path, which opens its link when touched.
#pragma once

#include <string>

#include "engine/base/Size.h"
#include "engine/ui/Widget.h"

class GMButtonFrame;

class BannerImageView : public eng::ui::Widget
{
public:
    static BannerImageView* create();
    ~BannerImageView() override;
    using eng::ui::Widget::init;
    bool init() override;

    void setBannerSize(const eng::Size& size) { mBannerSize = size; }
    void setBannerLik(const std::string& link) { mLink = link; }
    void setTouchEnable(bool enable);

    void loadIconFrame(const std::string& sheetKey, const std::string& frameName);
    void loadIconExit(const std::string& path);

    static bool IsURL(const std::string& text) { return text.find("http") != std::string::npos; }
    // The cache file of a picture address: named by the address's hash (see GMUrlFileCache), so
    // nothing in a server's address reaches a file name.
    static std::string getPathFileOfLik(const std::string& address);
    // The cached file when there is one, else a download.
    void loadBannerUrl(const std::string& address);
    void dwloadIcon(const std::string& address);

    GMButtonFrame* getButton() const { return mButton; }
    const std::string& getLink() const { return mLink; }

protected:
    BannerImageView() = default;

private:
    GMButtonFrame* mButton = nullptr;  // child
    std::string mLink;
    eng::Size mBannerSize;
};
