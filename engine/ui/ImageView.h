// A widget that shows one picture, from a sprite frame or a file; nine-sliced to an explicit
// size when scale-nine is on.
#pragma once

#include "engine/ui/Widget.h"

namespace eng::ui {

class ImageView : public Widget
{
public:
    static ImageView* create();
    static ImageView* create(const std::string& name, TextureResType type = TextureResType::LOCAL);
    static ImageView* create(SpriteFrame* frame);
    bool init() override;

    void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTexture(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return mPicture.getFrame(); }

    // Turning scale-nine on makes the size the caller's; turning it off restores what it was.
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const override { return mPicture.isScale9Enabled(); }
    void setCapInsets(const Rect& insets) { mPicture.setCapInsets(insets); }
    Rect getCapInsets() const { return mPicture.getCapInsets(); }

    Size getVirtualRendererSize() const override { return mPicture.getOriginalSize(); }
    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    void addOwnTextures(std::vector<Texture2D*>& out) const override
    {
        mPicture.addTexture(out);
    }
    ImageView() = default;

private:
    void pictureChanged();

    WidgetPicture mPicture;
};

}  // namespace eng::ui
