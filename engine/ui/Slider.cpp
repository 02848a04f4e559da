/*
 * Turns a touch's horizontal position into a whole number from 0 to a maximum, and draws a bar,
 * its filled part and a ball from that number. Press and move both go through slideTo, which
 * reports only a real change; press, release and cancel also report an event of their own. The
 * setters change the value silently. Listeners run inside the touch handlers, so the handlers hold
 * a reference to the slider until they return.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/events/Touch.h"

namespace eng::ui {

Slider* Slider::create()
{
    auto* slider = new Slider();
    return autoreleaseIfInitialized(slider, slider->init());
}

bool Slider::init()
{
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

void Slider::loadBarTexture(const std::string& name, TextureResType type)
{
    if (name.empty()) return;
    mBar.load(name, type);
    // The bar alone sets the content size here, and touches and the ball's place are measured
    // against that size.
    updateContentSizeWithTextureSize(mBar.getOriginalSize());
}

void Slider::loadBarTexture(SpriteFrame* frame)
{
    mBar.setFrame(frame);
    updateContentSizeWithTextureSize(mBar.getOriginalSize());
}

void Slider::loadProgressBarTexture(const std::string& name, TextureResType type)
{
    if (!name.empty()) mProgress.load(name, type);
}

void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                                  TextureResType type)
{
    if (!normal.empty()) mBallNormal.load(normal, type);
    if (!pressed.empty()) mBallPressed.load(pressed, type);
    if (!disabled.empty()) mBallDisabled.load(disabled, type);
}

void Slider::setScale9Enabled(bool enabled)
{
    // The bar's state stands for the progress picture too, so the two are switched together; the
    // ball pictures are left alone.
    if (enabled == mBar.isScale9Enabled()) return;
    mBar.setScale9Enabled(enabled);
    mProgress.setScale9Enabled(enabled);
    scale9Switched(enabled);
}

void Slider::setPercent(int percent) { mPercent = std::clamp(percent, 0, mMaxPercent); }

void Slider::setMaxPercent(int maximum)
{
    // At least 1, because ballRect and draw divide by it. The value is cut, not rescaled: 80 of
    // 100 becomes 50 when the maximum drops to 50.
    mMaxPercent = std::max(maximum, 1);
    mPercent = std::min(mPercent, mMaxPercent);
}

int Slider::percentAt(const Vec2& local) const
{
    const float width = getContentSize().width;
    if (width <= 0) return 0;
    // With width 200 and maximum 100, x = 51 gives 25.5, which rounds to 26. Points past either
    // end give 0 or the maximum.
    return std::clamp(static_cast<int>(std::lround(local.x / width * mMaxPercent)), 0, mMaxPercent);
}

Rect Slider::ballRect() const
{
    const Size ball = mBallNormal.getOriginalSize();
    const Size& size = getContentSize();
    // The ball is centred on the value, so at 0 half of it lies left of the bar. The normal
    // picture gives the size even when another one is drawn.
    const float x = size.width * mPercent / mMaxPercent;
    return Rect(x - ball.width * 0.5f, size.height * 0.5f - ball.height * 0.5f, ball.width, ball.height);
}

bool Slider::hitTest(const Vec2& worldPoint) const
{
    // The ball stands out of the bar at both ends and above it; touching it counts.
    return Widget::hitTest(worldPoint) || ballRect().containsPoint(convertToNodeSpace(worldPoint));
}

void Slider::percentChangedEvent(EventType event)
{
    // The callback may drop the last outside reference to the slider.
    RefPtr<Slider> keep(this);
    if (mCallback) mCallback(this, event);
}

void Slider::slideTo(const Vec2& worldPoint)
{
    const int percent = percentAt(convertToNodeSpace(worldPoint));
    if (percent == mPercent) return;
    mPercent = percent;
    percentChangedEvent(EventType::ON_PERCENTAGE_CHANGED);
}

bool Slider::onTouchBegan(Touch* touch, Event* event)
{
    RefPtr<Slider> keep(this);
    if (!Widget::onTouchBegan(touch, event)) return false;
    // The value moves before the press is reported, so a listener gets the change first and reads
    // the new percent on the press.
    slideTo(touch->getLocation());
    percentChangedEvent(EventType::ON_SLIDEBALL_DOWN);
    return true;
}

void Slider::onTouchMoved(Touch* touch, Event*)
{
    // The ball follows the finger anywhere once it is held, and the slider keeps the touch.
    RefPtr<Slider> keep(this);
    slideTo(touch->getLocation());
    moveEvent();
}

void Slider::onTouchEnded(Touch* touch, Event* event)
{
    RefPtr<Slider> keep(this);
    Widget::onTouchEnded(touch, event);
    percentChangedEvent(EventType::ON_SLIDEBALL_UP);
}

void Slider::onTouchCancelled(Touch* touch, Event* event)
{
    RefPtr<Slider> keep(this);
    Widget::onTouchCancelled(touch, event);
    percentChangedEvent(EventType::ON_SLIDEBALL_CANCEL);
}

void Slider::draw(Renderer* renderer, const AffineTransform& transform, uint32_t)
{
    const Rect area(Vec2::ZERO, getContentSize());
    const Color3B color = getDisplayedColor();
    const uint8_t opacity = getDisplayedOpacity();
    mBar.draw(renderer, transform, area, color, opacity);
    mProgress.drawPart(renderer, transform, area, float(mPercent) / float(mMaxPercent), false, color, opacity);
    WidgetPicture* ball = &mBallNormal;
    // Disabled wins over pressed, and an empty picture falls back to the normal one.
    if (!isBright() && !mBallDisabled.empty()) ball = &mBallDisabled;
    else if (isHighlighted() && !mBallPressed.empty()) ball = &mBallPressed;
    ball->draw(renderer, transform, ballRect(), color, opacity);
}

}  // namespace eng::ui
