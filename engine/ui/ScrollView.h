// A clipped view onto a larger inner container that the player drags (vertically, horizontally or
// both), with inertia after a flick, bounce at the ends, animated and instant scrolls, and a
// scroll bar. A drag that starts on a child and goes past a small distance takes the touch from
// the child (its touch ends cancelled) and scrolls instead.
#pragma once

#include <deque>

#include "engine/events/Touch.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollViewBar.h"

namespace eng::ui {

class ScrollView : public Layout
{
public:
    enum class Direction
    {
        NONE,
        VERTICAL,
        HORIZONTAL,
        BOTH,
    };
    enum class EventType
    {
        SCROLL_TO_TOP,
        SCROLL_TO_BOTTOM,
        SCROLL_TO_LEFT,
        SCROLL_TO_RIGHT,
        SCROLLING,
        AUTOSCROLL_ENDED,
    };
    using ccScrollViewCallback = std::function<void(Ref*, EventType)>;

    // How far (design units) a touch on a child moves before the view takes it over.
    static constexpr float kChildFocusCancelOffset = 10.0f;

    static ScrollView* create();
    bool init() override;

    virtual void setDirection(Direction direction);
    Direction getDirection() const { return mDirection; }

    Layout* getInnerContainer() const { return mInner.get(); }
    // Never smaller than the view; the top-left corner of the content stays where it is.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;

    void scrollToTop(float seconds, bool attenuated);
    void scrollToBottom(float seconds, bool attenuated);
    void scrollToLeft(float seconds, bool attenuated);
    void scrollToRight(float seconds, bool attenuated);
    // 0 is the top (left), 100 the bottom (right).
    void scrollToPercentVertical(float percent, float seconds, bool attenuated);
    void scrollToPercentHorizontal(float percent, float seconds, bool attenuated);
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    float getScrolledPercentVertical() const;
    float getScrolledPercentHorizontal() const;

    void setBounceEnabled(bool enabled) { mBounceEnabled = enabled; }
    bool isBounceEnabled() const { return mBounceEnabled; }
    void setInertiaScrollEnabled(bool enabled) { mInertiaEnabled = enabled; }
    bool isInertiaScrollEnabled() const { return mInertiaEnabled; }
    void setScrollBarEnabled(bool enabled);
    bool isScrollBarEnabled() const { return mScrollBarEnabled; }
    // True while a drag moves the content.
    bool isScrolling() const { return mScrolling; }
    bool isAutoScrolling() const { return mAutoScrolling; }
    void stopAutoScroll();

    void addEventListener(const ccScrollViewCallback& callback) { mEventCallback = callback; }

    // Children go into the inner container.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;

    void onEnter() override;
    void update(float dt) override;

protected:
    ScrollView() = default;

    virtual void handlePressLogic(Touch* touch);
    virtual void handleMoveLogic(Touch* touch);
    virtual void handleReleaseLogic(Touch* touch);
    // After an animated scroll reached its end.
    virtual void onAutoScrollEnded() {}
    // After the inner container moved, before the scrolling event goes out.
    virtual void onInnerMoved() {}
    void onSizeChanged() override;

    // The inner container's lowest and highest positions that keep the view covered.
    Vec2 minPosition() const;
    Vec2 maxPosition() const { return Vec2::ZERO; }
    Vec2 clampToBounds(const Vec2& position) const;
    void startAutoScrollToDestination(const Vec2& destination, float seconds, bool attenuated);
    void jumpToDestination(const Vec2& destination);
    // True from the moment a touch on a child became a drag of the view until it ends.
    bool isInterceptingChildTouch() const { return mIntercepting; }
    bool isTrackingTouch(const Touch* touch) const { return touch && touch == mTrackedTouch.get(); }
    bool isTouchDown() const { return mTrackedTouch.get() != nullptr; }
    void dispatchEvent(EventType event);

private:
    struct MoveSample
    {
        Vec2 delta;
        int64_t millis;
    };
    void moveInnerTo(const Vec2& position);
    Vec2 restrictToDirection(const Vec2& delta) const;
    void refreshScrollBars();

    RefPtr<Layout> mInner;
    RefPtr<ScrollViewBar> mVerticalBar, mHorizontalBar;
    Direction mDirection = Direction::VERTICAL;
    bool mBounceEnabled = false;
    bool mInertiaEnabled = true;
    bool mScrollBarEnabled = true;
    ccScrollViewCallback mEventCallback;

    RefPtr<Touch> mTrackedTouch;  // the touch that drags the view
    bool mIntercepting = false;
    bool mScrolling = false;
    Vec2 mPreviousLocal;
    int64_t mPreviousMillis = 0;
    std::deque<MoveSample> mSamples;

    bool mAutoScrolling = false;
    bool mAutoAttenuated = true;
    Vec2 mAutoStart, mAutoDelta;
    float mAutoTotal = 0.0f, mAutoElapsed = 0.0f;
};

}  // namespace eng::ui
