/*
 * Keeps an on/off value apart from the thumb's position, a fraction from 0 (off) to 1 (on) that
 * chases a target. A drag writes the fraction and its target directly, while the value changes
 * only on release or through setOn. After that the per-frame update brings the fraction to its
 * target, and drawing derives the place of both pictures, the labels and the thumb from it. Only a
 * change made by the player reaches the callback.
 */
#include "engine/ui/Switch.h"

#include <algorithm>
#include <cmath>

#include "engine/events/Touch.h"
#include "engine/render/Renderer.h"

namespace eng::ui {
namespace {

constexpr float kDragStart = 5.0f;  // design units before a touch counts as dragging the thumb

}  // namespace

Switch* Switch::create(SpriteFrame* mask, SpriteFrame* on, SpriteFrame* off, SpriteFrame* thumb, Label* onLabel,
                       Label* offLabel)
{
    auto* control = new Switch();
    if (!control->initWithParts(mask, on, off, thumb, onLabel, offLabel)) {
        delete control;
        return nullptr;
    }
    control->autorelease();
    return control;
}

bool Switch::initWithParts(SpriteFrame* mask, SpriteFrame* on, SpriteFrame* off, SpriteFrame* thumb, Label* onLabel,
                           Label* offLabel)
{
    if (!init()) return false;
    mOnLabel = onLabel;
    mOffLabel = offLabel;
    setPictures(mask, on, off, thumb);
    return true;
}

Switch* Switch::create(const std::string& mask, const std::string& on, const std::string& off,
                       const std::string& thumb, TextureResType type)
{
    // Built with no frames first, then filled by name; the size is set last because it comes from
    // the loaded mask.
    Switch* control = create(nullptr, nullptr, nullptr, nullptr);
    if (control) {
        control->mMask.load(mask, type);
        control->mOnPicture.load(on, type);
        control->mOffPicture.load(off, type);
        control->mThumb.load(thumb, type);
        control->updateContentSizeWithTextureSize(control->mMask.getOriginalSize());
    }
    return control;
}

bool Switch::init()
{
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

void Switch::setPictures(SpriteFrame* mask, SpriteFrame* on, SpriteFrame* off, SpriteFrame* thumb)
{
    mMask.setFrame(mask);
    mOnPicture.setFrame(on);
    mOffPicture.setFrame(off);
    mThumb.setFrame(thumb);
    updateContentSizeWithTextureSize(mMask.getOriginalSize());
}

// The distance the thumb can move: 60 for a box of 100 and a thumb of 40, and 0 when the thumb is
// wider than the box.
float Switch::travel() const { return std::max(0.0f, getContentSize().width - mThumb.getOriginalSize().width); }

void Switch::setOn(bool on, bool animated)
{
    mOn = on;
    mSlideTarget = on ? 1.0f : 0.0f;
    // When animated, only the target changes here and update moves the thumb over the following
    // frames.
    if (!animated) mSlide = mSlideTarget;
}

void Switch::changeByPlayer(bool on)
{
    const bool changed = on != mOn;
    // Runs even when the value stays the same, so a thumb dragged part of the way still slides
    // back to its end.
    setOn(on, true);
    RefPtr<Switch> keep(this);
    if (changed && mCallback) mCallback(this, EventType::VALUE_CHANGED);
}

bool Switch::onTouchBegan(Touch* touch, Event* event)
{
    if (!Widget::onTouchBegan(touch, event)) return false;
    mDragged = false;
    mDragStartX = convertToNodeSpace(touch->getLocation()).x;
    // May lie between 0 and 1 when the touch lands during a slide; the drag goes on from there.
    mSlideAtDragStart = mSlide;
    return true;
}

void Switch::onTouchMoved(Touch* touch, Event*)
{
    const float x = convertToNodeSpace(touch->getLocation()).x;
    // Once the drag has started, coming back within the threshold doesn't turn it into a tap
    // again.
    if (!mDragged && std::fabs(x - mDragStartX) < kDragStart) return;
    mDragged = true;
    const float span = travel();
    // The target moves along with the thumb, otherwise update would pull it away from the finger.
    // With a span of 60, dragging 30 from off gives 0.5, which counts as on at release.
    if (span > 0) mSlide = mSlideTarget = std::clamp(mSlideAtDragStart + (x - mDragStartX) / span, 0.0f, 1.0f);
    moveEvent();
}

void Switch::onTouchEnded(Touch* touch, Event* event)
{
    RefPtr<Switch> keep(this);
    // Both flags are read before the base handler runs, so nothing it changes can alter the
    // decision below.
    const bool dragged = mDragged;
    const bool inside = isHighlighted();
    Widget::onTouchEnded(touch, event);
    // A tap flips; a drag goes to the end the thumb is nearer; a touch that slipped off does nothing.
    if (dragged)
        changeByPlayer(mSlide >= 0.5f);
    else if (inside)
        changeByPlayer(!mOn);
}

void Switch::onTouchCancelled(Touch* touch, Event* event)
{
    Widget::onTouchCancelled(touch, event);
    // The drag never touched mOn, so this slides the thumb back to the end it belongs to and
    // reports nothing.
    setOn(mOn, true);
}

void Switch::onEnter()
{
    Widget::onEnter();
    // Animated changes need update to run each frame; without it the thumb would stay where it
    // was.
    scheduleUpdate();
}

void Switch::update(float dt)
{
    if (mSlide == mSlideTarget) return;
    const float step = dt / kSlideSeconds;
    // A full slide takes kSlideSeconds, a shorter one proportionally less. Stopping exactly at the
    // target keeps the thumb from overshooting and lets the equality test above end the motion.
    mSlide = mSlide < mSlideTarget ? std::min(mSlideTarget, mSlide + step) : std::max(mSlideTarget, mSlide - step);
}

void Switch::draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags)
{
    if (!renderer) return;
    const Size& size = getContentSize();
    const Size thumb = mThumb.getOriginalSize();
    const float span = travel();
    const Color3B color = getDisplayedColor();
    const uint8_t opacity = getDisplayedOpacity();
    // The on part slides in from the left, the off part out to the right, both cut to the box.
    const float onLeft = (mSlide - 1.0f) * span;
    const Rect onRect(onLeft, 0.0f, size.width, size.height);
    const Rect offRect(onLeft + span, 0.0f, size.width, size.height);
    renderer->pushScissor(transform.applyToRect(Rect(Vec2::ZERO, size)));
    mOnPicture.draw(renderer, transform, onRect, color, opacity);
    mOffPicture.draw(renderer, transform, offRect, color, opacity);
    auto drawLabel = [&](Label* label, float centreX) {
        if (!label) return;
        label->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        label->setPosition(centreX, size.height * 0.5f);
        label->setOpacity(opacity);
        label->draw(renderer, transform * label->getNodeToParentTransform(), flags);
    };
    // Each label is centred in the stretch beside the thumb: with a thumb of 40 and span 60, the
    // on label sits at 30 when on and the off label at 70 when off.
    drawLabel(mOnLabel.get(), onLeft + span * 0.5f);
    drawLabel(mOffLabel.get(), onLeft + span + thumb.width + span * 0.5f);
    mThumb.draw(renderer, transform, Rect(mSlide * span, (size.height - thumb.height) * 0.5f, thumb.width, thumb.height),
                color, opacity);
    // Pairs with the push above; the early return comes before the push, so the two stay balanced.
    renderer->popScissor();
}

}  // namespace eng::ui
