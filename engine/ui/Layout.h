// A widget that holds other widgets: an optional solid background colour whose own opacity
// multiplies the node's, an optional background picture, rectangular clipping of what it holds,
// and, when touch-enabled, a surface that takes every touch on it (modal backdrops).
#pragma once

#include "engine/ui/Widget.h"

namespace eng::ui {

class Layout : public Widget
{
public:
    enum class BackGroundColorType
    {
        NONE,
        SOLID,
    };
    enum class ClippingType
    {
        SCISSOR,
    };

    static Layout* create();
    bool init() override;

    void setBackGroundColorType(BackGroundColorType type) { mColorType = type; }
    BackGroundColorType getBackGroundColorType() const { return mColorType; }
    void setBackGroundColor(const Color3B& color) { mBackGroundColor = color; }
    const Color3B& getBackGroundColor() const { return mBackGroundColor; }
    void setBackGroundColorOpacity(uint8_t opacity) { mBackGroundOpacity = opacity; }
    uint8_t getBackGroundColorOpacity() const { return mBackGroundOpacity; }
    // The background's alpha as drawn: its own opacity times the node's displayed opacity.
    uint8_t getDisplayedBackGroundOpacity() const;

    void setBackGroundImage(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void setBackGroundImage(SpriteFrame* frame);
    void setBackGroundImageScale9Enabled(bool enabled) { mBackGroundImage.setScale9Enabled(enabled); }
    void setBackGroundImageCapInsets(const Rect& insets) { mBackGroundImage.setCapInsets(insets); }
    void removeBackGroundImage() { mBackGroundImage.setFrame(nullptr); }

    // Children are drawn, and touched, only inside the layout's rectangle.
    virtual void setClippingEnabled(bool enabled) { mClippingEnabled = enabled; }
    bool isClippingEnabled() const { return mClippingEnabled; }
    void setClippingType(ClippingType type) { mClippingType = type; }
    ClippingType getClippingType() const { return mClippingType; }

    // Marks the arrangement of what the layout holds as out of date (lists lay out again).
    virtual void requestDoLayout();
    // Brings the arrangement up to date.
    virtual void doLayout() { mDoLayoutDirty = false; }

    void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;
    // The solid colour and the picture behind everything the layout holds (drawn by visit first;
    // the layout audit draws them on its own).
    void drawBackground(Renderer* renderer, const AffineTransform& transform);

protected:
    void addOwnTextures(std::vector<Texture2D*>& out) const override
    {
        mBackGroundImage.addTexture(out);
    }
    Layout() = default;
    // The rectangle, in world space, that clipping keeps.
    Rect clippingRect(const AffineTransform& worldTransform) const;

    bool mDoLayoutDirty = true;

private:
    BackGroundColorType mColorType = BackGroundColorType::NONE;
    Color3B mBackGroundColor = Color3B::WHITE;
    uint8_t mBackGroundOpacity = 255;
    WidgetPicture mBackGroundImage;
    bool mClippingEnabled = false;
    ClippingType mClippingType = ClippingType::SCISSOR;
};

}  // namespace eng::ui
