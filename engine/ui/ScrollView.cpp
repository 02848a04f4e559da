/*
 * Scrolls an inner container inside a clipped view by drag, inertia, bounce back or calls from
 * code. Both axes share one convention: the inner position runs from minPosition (top, right) to 0
 * (bottom, left), so a view of 100 over 300 of content has y from -200 to 0. Touches on the view
 * itself arrive through the onTouch methods and touches on children through interceptTouchEvent,
 * and both feed the same press, move and release logic. Releases and timed scrolls set up an auto
 * scroll that update advances each frame. Position changes end in moveInnerTo, which tells the
 * subclass, the bars and the listener.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Clock.h"
#include "engine/events/Touch.h"

namespace eng::ui {
namespace {

constexpr float kBounceBackSeconds = 0.3f;
constexpr float kInertiaSeconds = 0.6f;
constexpr float kMinInertiaSpeed = 120.0f;  // design units per second
constexpr int64_t kSampleWindowMillis = 100;

// Ease-out cubic: starts at the speed of the drag and settles softly.
float attenuate(float t) { return 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t); }

}  // namespace

ScrollView* ScrollView::create()
{
    auto* view = new ScrollView();
    return autoreleaseIfInitialized(view, view->init());
}

bool ScrollView::init()
{
    if (!Layout::init()) return false;
    mInner = Layout::create();
    mVerticalBar = ScrollViewBar::create(ScrollViewBar::Axis::VERTICAL);
    mHorizontalBar = ScrollViewBar::create(ScrollViewBar::Axis::HORIZONTAL);
    if (!mInner || !mVerticalBar || !mHorizontalBar) return false;
    // Called on Node explicitly, because this class's own addChild sends children into mInner. The
    // higher z keeps the bars above the content.
    Node::addChild(mInner.get(), 1);
    Node::addChild(mVerticalBar.get(), 2);
    Node::addChild(mHorizontalBar.get(), 2);
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

void ScrollView::setDirection(Direction direction) { mDirection = direction; }

void ScrollView::setInnerContainerSize(const Size& size)
{
    const Size& view = getContentSize();
    const Size old = mInner->getContentSize();
    // The content is never smaller than the view, which keeps minPosition at or below 0 and pins
    // short content in place.
    const Size fitted(std::max(size.width, view.width), std::max(size.height, view.height));
    mInner->setContentSize(fitted);
    // Keep the top edge in place: what was at the top of the view stays there.
    Vec2 position = mInner->getPosition();
    // y grows upwards, so added height has to push the container down. Growing from 300 to 400 at
    // y = -50 gives -150, and the top edge stays at 250. Clamping then handles content that shrank
    // below the scrolled place.
    position.y -= fitted.height - old.height;
    moveInnerTo(clampToBounds(position));
}

const Size& ScrollView::getInnerContainerSize() const { return mInner->getContentSize(); }

// Not clamped, unlike jumpToDestination: the caller may put the content beyond an end.
void ScrollView::setInnerContainerPosition(const Vec2& position) { moveInnerTo(position); }

const Vec2& ScrollView::getInnerContainerPosition() const { return mInner->getPosition(); }

void ScrollView::onSizeChanged()
{
    Layout::onSizeChanged();
    // Runs the old inner size through setInnerContainerSize again, to stretch it to a larger view
    // and clamp the position. The check covers size changes before init has made mInner.
    if (mInner) setInnerContainerSize(mInner->getContentSize());
}

Vec2 ScrollView::minPosition() const
{
    const Size& view = getContentSize();
    const Size& inner = mInner->getContentSize();
    // Capped at 0, since std::clamp in clampToBounds requires its lower bound not to exceed the
    // upper one.
    return Vec2(std::min(0.0f, view.width - inner.width), std::min(0.0f, view.height - inner.height));
}

Vec2 ScrollView::clampToBounds(const Vec2& position) const
{
    const Vec2 low = minPosition();
    return Vec2(std::clamp(position.x, low.x, 0.0f), std::clamp(position.y, low.y, 0.0f));
}

Vec2 ScrollView::restrictToDirection(const Vec2& delta) const
{
    switch (mDirection) {
    case Direction::VERTICAL: return Vec2(0, delta.y);
    case Direction::HORIZONTAL: return Vec2(delta.x, 0);
    case Direction::BOTH: return delta;
    case Direction::NONE: break;
    }
    return Vec2::ZERO;
}

void ScrollView::moveInnerTo(const Vec2& position)
{
    const Vec2 old = mInner->getPosition();
    // An unchanged position gives no callbacks and no events.
    if (position == old) return;
    mInner->setPosition(position);
    // Comes before the event, so a listener already sees what the subclass placed for the new
    // position.
    onInnerMoved();
    refreshScrollBars();
    dispatchEvent(EventType::SCROLLING);
    // Each end is announced once, when the view arrives at it.
    const Vec2 low = minPosition();
    // With y going from -30 to 0 the bottom is announced; from 0 on to 10 it is not. Coming back
    // from beyond an end to exactly that end is no arrival either, as the old position already
    // counted as there.
    const auto arrived = [](bool was, bool is) { return is && !was; };
    if (mDirection == Direction::VERTICAL || mDirection == Direction::BOTH) {
        if (arrived(old.y <= low.y, position.y <= low.y)) dispatchEvent(EventType::SCROLL_TO_TOP);
        if (arrived(old.y >= 0.0f, position.y >= 0.0f)) dispatchEvent(EventType::SCROLL_TO_BOTTOM);
    }
    if (mDirection == Direction::HORIZONTAL || mDirection == Direction::BOTH) {
        if (arrived(old.x >= 0.0f, position.x >= 0.0f)) dispatchEvent(EventType::SCROLL_TO_LEFT);
        if (arrived(old.x <= low.x, position.x <= low.x)) dispatchEvent(EventType::SCROLL_TO_RIGHT);
    }
}

void ScrollView::dispatchEvent(EventType event)
{
    // The callback may drop the last reference to the view.
    RefPtr<ScrollView> keep(this);
    if (mEventCallback) mEventCallback(this, event);
}

void ScrollView::setScrollBarEnabled(bool enabled)
{
    mScrollBarEnabled = enabled;
    mVerticalBar->setVisible(enabled);
    mHorizontalBar->setVisible(enabled);
}

void ScrollView::refreshScrollBars()
{
    if (!mScrollBarEnabled) return;
    const Size& view = getContentSize();
    const Size& inner = mInner->getContentSize();
    const Vec2 low = minPosition();
    const Vec2& p = mInner->getPosition();
    // The fraction is 0 at the top and 1 at the bottom: with a low of -200, y = -150 gives 50 /
    // 200 = 0.25. Beyond an end it leaves that range, and without any scroll room it is 0, which
    // also avoids dividing by zero.
    if (mDirection == Direction::VERTICAL || mDirection == Direction::BOTH)
        mVerticalBar->place(view.height, inner.height, low.y < 0 ? (p.y - low.y) / -low.y : 0.0f, view);
    if (mDirection == Direction::HORIZONTAL || mDirection == Direction::BOTH)
        mHorizontalBar->place(view.width, inner.width, low.x < 0 ? p.x / low.x : 0.0f, view);
}

// --- Scrolling from code -----------------------------------------------------------------------

void ScrollView::jumpToDestination(const Vec2& destination)
{
    // Without this, a running auto scroll would overwrite the jump at the next update.
    stopAutoScroll();
    moveInnerTo(clampToBounds(destination));
}

void ScrollView::startAutoScrollToDestination(const Vec2& destination, float seconds, bool attenuated)
{
    const Vec2 target = clampToBounds(destination);
    // A scroll without duration is done at once and sends no AUTOSCROLL_ENDED.
    if (seconds <= 0.0f) {
        jumpToDestination(target);
        return;
    }
    mAutoScrolling = true;
    mAutoAttenuated = attenuated;
    // Starting from the current position lets a new scroll replace a running one without a jump.
    // The start may lie beyond an end, as in a bounce back; only the target is clamped.
    mAutoStart = mInner->getPosition();
    mAutoDelta = target - mAutoStart;
    mAutoTotal = seconds;
    mAutoElapsed = 0.0f;
}

void ScrollView::stopAutoScroll() { mAutoScrolling = false; }

void ScrollView::scrollToTop(float s, bool a) { startAutoScrollToDestination(Vec2(mInner->getPositionX(), minPosition().y), s, a); }
void ScrollView::scrollToBottom(float s, bool a) { startAutoScrollToDestination(Vec2(mInner->getPositionX(), 0.0f), s, a); }
void ScrollView::scrollToLeft(float s, bool a) { startAutoScrollToDestination(Vec2(0.0f, mInner->getPositionY()), s, a); }
void ScrollView::scrollToRight(float s, bool a) { startAutoScrollToDestination(Vec2(minPosition().x, mInner->getPositionY()), s, a); }

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated)
{
    // 0 percent is the top and 100 the bottom: with a low of -200, 25 percent gives -200 + 50 =
    // -150. The horizontal version needs no such turn, as its 0 is already the left end.
    const float low = minPosition().y;
    startAutoScrollToDestination(Vec2(mInner->getPositionX(), low - low * percent / 100.0f), seconds, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float seconds, bool attenuated)
{
    startAutoScrollToDestination(Vec2(minPosition().x * percent / 100.0f, mInner->getPositionY()), seconds, attenuated);
}

void ScrollView::jumpToTop() { jumpToDestination(Vec2(mInner->getPositionX(), minPosition().y)); }
void ScrollView::jumpToBottom() { jumpToDestination(Vec2(mInner->getPositionX(), 0.0f)); }
void ScrollView::jumpToLeft() { jumpToDestination(Vec2(0.0f, mInner->getPositionY())); }
void ScrollView::jumpToRight() { jumpToDestination(Vec2(minPosition().x, mInner->getPositionY())); }

void ScrollView::jumpToPercentVertical(float percent)
{
    const float low = minPosition().y;
    jumpToDestination(Vec2(mInner->getPositionX(), low - low * percent / 100.0f));
}

void ScrollView::jumpToPercentHorizontal(float percent)
{
    jumpToDestination(Vec2(minPosition().x * percent / 100.0f, mInner->getPositionY()));
}

float ScrollView::getScrolledPercentVertical() const
{
    const float low = minPosition().y;
    // Not clamped: during a bounce at the top, y = -210 with a low of -200 gives -5.
    return low < 0 ? (mInner->getPositionY() - low) / -low * 100.0f : 0.0f;
}

float ScrollView::getScrolledPercentHorizontal() const
{
    const float low = minPosition().x;
    return low < 0 ? mInner->getPositionX() / low * 100.0f : 0.0f;
}

// --- Children ----------------------------------------------------------------------------------

void ScrollView::addChild(Node* child) { mInner->addChild(child); }
void ScrollView::addChild(Node* child, int z) { mInner->addChild(child, z); }
void ScrollView::addChild(Node* child, int z, int tag) { mInner->addChild(child, z, tag); }
void ScrollView::addChild(Node* child, int z, const std::string& name) { mInner->addChild(child, z, name); }

void ScrollView::removeChild(Node* child, bool cleanup)
{
    // The inner container and the bars are children of the view itself; anything else was added
    // through addChild and lives in mInner.
    if (child && child->getParent() == this)
        Layout::removeChild(child, cleanup);
    else
        mInner->removeChild(child, cleanup);
}

// Clears the content only, so the inner container and the bars survive.
void ScrollView::removeAllChildrenWithCleanup(bool cleanup) { mInner->removeAllChildrenWithCleanup(cleanup); }

// --- Touches -----------------------------------------------------------------------------------

void ScrollView::handlePressLogic(Touch* touch)
{
    // A press catches content that is still gliding.
    stopAutoScroll();
    // The latest press takes over: moves and releases of an earlier touch no longer match and are
    // ignored.
    mTrackedTouch = touch;
    mIntercepting = false;
    mScrolling = false;
    mPreviousLocal = convertToNodeSpace(touch->getLocation());
    mPreviousMillis = Clock::monotonicMillis();
    mSamples.clear();
}

void ScrollView::handleMoveLogic(Touch* touch)
{
    if (touch != mTrackedTouch.get()) return;
    // Measured in the view's own space, so a mirrored or turned view scrolls the way it shows.
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    Vec2 delta = restrictToDirection(local - mPreviousLocal);
    mPreviousLocal = local;
    const int64_t now = Clock::monotonicMillis();
    // Recorded even when nothing moved, so the time a finger rests counts against its speed. The
    // delta is already restricted to the scroll direction, and so is the inertia computed from it.
    mSamples.push_back({delta, now - mPreviousMillis});
    mPreviousMillis = now;
    while (mSamples.size() > 8) mSamples.pop_front();
    if (delta == Vec2::ZERO) return;
    mScrolling = true;

    const Vec2 current = mInner->getPosition();
    Vec2 next = current + delta;
    if (mBounceEnabled) {
        // Past an end the content follows at half speed, and never further than half the view.
        const Vec2 inside = clampToBounds(next);
        const Vec2 outside = next - inside;
        const Size& view = getContentSize();
        next = inside + Vec2(std::clamp(outside.x * 0.5f, -view.width * 0.5f, view.width * 0.5f),
                             std::clamp(outside.y * 0.5f, -view.height * 0.5f, view.height * 0.5f));
        // Dragging back from beyond an end is not slowed.
        const Vec2 wasOutside = current - clampToBounds(current);
        if (wasOutside != Vec2::ZERO && clampToBounds(current + delta) == current + delta) next = current + delta;
    } else {
        next = clampToBounds(next);
    }
    moveInnerTo(next);
}

void ScrollView::handleReleaseLogic(Touch* touch)
{
    if (touch != mTrackedTouch.get()) return;
    mTrackedTouch = nullptr;
    mScrolling = false;
    const Vec2 position = mInner->getPosition();
    const Vec2 inside = clampToBounds(position);
    // Checked before inertia, so a release beyond an end returns to that end whatever the speed.
    if (inside != position) {
        startAutoScrollToDestination(inside, kBounceBackSeconds, true);
        return;
    }
    if (!mInertiaEnabled) return;
    // The speed of the last moments of the drag; a finger that rested before lifting throws nothing.
    Vec2 distance;
    // Starts with the time since the last move: after a rest of 100 ms or more the loop takes no
    // sample, the distance stays 0 and the speed check below ends it.
    int64_t millis = Clock::monotonicMillis() - mPreviousMillis;
    for (auto it = mSamples.rbegin(); it != mSamples.rend() && millis < kSampleWindowMillis; ++it) {
        distance += it->delta;
        millis += it->millis;
    }
    // A press, move and release within one millisecond would divide by zero.
    if (millis <= 0) return;
    // Samples of 8, 10 and 12 units at 16 ms each, released 4 ms later, make 30 units in 52 ms,
    // about 577 per second; that carries the content some 115 units further, or to the end if it
    // is nearer.
    const Vec2 velocity = distance * (1000.0f / float(millis));
    if (velocity.length() < kMinInertiaSpeed) return;
    // An ease-out cubic starts at three times its mean speed.
    startAutoScrollToDestination(position + velocity * (kInertiaSeconds / 3.0f), kInertiaSeconds, true);
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event)
{
    const bool taken = Layout::onTouchBegan(touch, event);
    // Only a press that hit the view is tracked, and one already being tracked is not started
    // afresh.
    if (mHitted && touch != mTrackedTouch.get()) handlePressLogic(touch);
    return taken;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event)
{
    Layout::onTouchMoved(touch, event);
    handleMoveLogic(touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event)
{
    Layout::onTouchEnded(touch, event);
    handleReleaseLogic(touch);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event)
{
    Layout::onTouchCancelled(touch, event);
    handleReleaseLogic(touch);
}

void ScrollView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch)
{
    if (!isTouchEnabled()) {
        // Dragging switched off: the touch is only passed on.
        Layout::interceptTouchEvent(event, sender, touch);
        return;
    }
    // Handling the touch can send several events, and the view has to outlive all of them.
    RefPtr<ScrollView> keep(this);
    switch (event) {
    case TouchEventType::BEGAN:
        handlePressLogic(touch);
        break;
    case TouchEventType::MOVED:
        if (touch != mTrackedTouch.get()) break;
        // Until the finger has gone far enough the touch still belongs to the child. After that
        // mIntercepting stays set until the touch ends, even if the finger comes back.
        if (!mIntercepting && (sender->getTouchBeganPosition() - touch->getLocation()).length() > kChildFocusCancelOffset)
            mIntercepting = true;
        if (mIntercepting) {
            // The child stops looking pressed once the touch scrolls. mPreviousLocal still holds
            // the press point on the first such move, so the content catches up with the whole
            // distance and stays under the finger.
            sender->setHighlighted(false);
            handleMoveLogic(touch);
        }
        break;
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED:
        handleReleaseLogic(touch);
        mIntercepting = false;
        break;
    }
}

void ScrollView::onEnter()
{
    Layout::onEnter();
    // update drives both the bars and the auto scroll; unscheduled, a timed scroll would never
    // advance.
    scheduleUpdate();
}

void ScrollView::update(float dt)
{
    mVerticalBar->tick(dt);
    mHorizontalBar->tick(dt);
    if (!mAutoScrolling) return;
    RefPtr<ScrollView> keep(this);
    mAutoElapsed += dt;
    // Capped at 1, so a long frame cannot carry the content past its destination. Halfway through
    // the time, the attenuated curve has already covered 1 - 0.125 = 0.875 of the way.
    const float t = std::min(1.0f, mAutoTotal > 0 ? mAutoElapsed / mAutoTotal : 1.0f);
    const float p = mAutoAttenuated ? attenuate(t) : t;
    // The last step lands exactly on the destination.
    moveInnerTo(t >= 1.0f ? mAutoStart + mAutoDelta : mAutoStart + mAutoDelta * p);
    if (t >= 1.0f) {
        // Cleared before the event goes out, so a listener that starts the next scroll from it
        // does not have that scroll switched off again.
        mAutoScrolling = false;
        dispatchEvent(EventType::AUTOSCROLL_ENDED);
        onAutoScrollEnded();
    }
}

}  // namespace eng::ui
