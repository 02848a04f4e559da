/*
 * Turns a percentage into the part of a picture to draw, growing from the left or right edge.
 * Loading a picture also updates the widget's size from it, while setPercent only stores a value
 * that the next draw reads. A bar made without a name starts at 100 percent; the named versions
 * start at 0 unless told otherwise.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>
#include <cmath>

namespace eng::ui {

LoadingBar* LoadingBar::create()
{
    auto* bar = new LoadingBar();
    return autoreleaseIfInitialized(bar, bar->init());
}

LoadingBar* LoadingBar::create(const std::string& name, float percent)
{
    return create(name, TextureResType::LOCAL, percent);
}

LoadingBar* LoadingBar::create(const std::string& name, TextureResType type, float percent)
{
    LoadingBar* bar = create();
    if (bar) {
        bar->loadTexture(name, type);
        bar->setPercent(percent);
    }
    return bar;
}

bool LoadingBar::init() { return Widget::init(); }

void LoadingBar::loadTexture(const std::string& name, TextureResType type)
{
    // An empty name keeps the picture and size already there.
    if (name.empty()) return;
    mPicture.load(name, type);
    updateContentSizeWithTextureSize(mPicture.getOriginalSize());
}

void LoadingBar::loadTexture(SpriteFrame* frame)
{
    mPicture.setFrame(frame);
    updateContentSizeWithTextureSize(mPicture.getOriginalSize());
}

// Out-of-range values stop at the ends: -5 becomes 0 and 130 becomes 100. NaN needs its own test
// because std::clamp would let it through.
void LoadingBar::setPercent(float percent)
{
    // NaN reads as empty rather than poisoning the drawing.
    mPercent = std::isnan(percent) ? 0.0f : std::clamp(percent, 0.0f, 100.0f);
}

void LoadingBar::setScale9Enabled(bool enabled)
{
    if (enabled == mPicture.isScale9Enabled()) return;
    mPicture.setScale9Enabled(enabled);
    scale9Switched(enabled);
}

void LoadingBar::draw(Renderer* renderer, const AffineTransform& transform, uint32_t)
{
    mPicture.drawPart(renderer, transform, Rect(Vec2::ZERO, getContentSize()), mPercent / 100.0f,
                      mDirection == Direction::RIGHT, getDisplayedColor(), getDisplayedOpacity());
}

}  // namespace eng::ui
