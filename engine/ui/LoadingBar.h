// A bar that shows a percent 0..100 by how much of its picture is drawn, filling from the left
// or from the right.
#pragma once

#include "engine/ui/Widget.h"

namespace eng::ui {

class LoadingBar : public Widget
{
public:
    enum class Direction
    {
        LEFT,   // fills from the left edge
        RIGHT,  // fills from the right edge
    };

    static LoadingBar* create();
    static LoadingBar* create(const std::string& name, float percent = 0.0f);
    static LoadingBar* create(const std::string& name, TextureResType type, float percent = 0.0f);
    bool init() override;

    void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTexture(SpriteFrame* frame);
    void setDirection(Direction direction) { mDirection = direction; }
    Direction getDirection() const { return mDirection; }
    // Clamped to 0..100.
    void setPercent(float percent);
    float getPercent() const { return mPercent; }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const override { return mPicture.isScale9Enabled(); }
    void setCapInsets(const Rect& insets) { mPicture.setCapInsets(insets); }

    Size getVirtualRendererSize() const override { return mPicture.getOriginalSize(); }
    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    void addOwnTextures(std::vector<Texture2D*>& out) const override
    {
        mPicture.addTexture(out);
    }
    LoadingBar() = default;

private:
    WidgetPicture mPicture;
    Direction mDirection = Direction::LEFT;
    float mPercent = 100.0f;
};

}  // namespace eng::ui
