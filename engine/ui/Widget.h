// Base of every UI widget: touch handling (enabled, visible, hit and inside every clipping
// ancestor), bright/pressed/disabled looks, touch and click call-backs, and a content size that
// either follows the widget's picture or is the size the caller gave.
#pragma once

#include <functional>

#include "engine/base/RefPtr.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"
#include "engine/ui/WidgetPicture.h"

namespace eng {
class Event;
class Touch;
}  // namespace eng

namespace eng::ui {

class Widget : public Node
{
public:
    enum class TouchEventType
    {
        BEGAN,
        MOVED,
        ENDED,
        CANCELED,
    };
    enum class BrightStyle
    {
        NONE,
        NORMAL,
        HIGHLIGHT,
    };
    using ccWidgetTouchCallback = std::function<void(Ref*, TouchEventType)>;
    using ccWidgetClickCallback = std::function<void(Ref*)>;

    static Widget* create();
    bool init() override;
    ~Widget() override;

    // A disabled widget refuses touches and shows its disabled look.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return mEnabled; }
    // False shows the disabled look without changing whether touches are taken.
    void setBright(bool bright);
    bool isBright() const { return mBright; }
    void setBrightStyle(BrightStyle style);
    BrightStyle getBrightStyle() const { return mBrightStyle; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return mHighlight; }

    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return mTouchEnabled; }
    // A claimed touch goes to nothing behind the widget (on by default).
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return mSwallowTouches; }
    // Touches on the widget are also shown to the widgets it stands in (a scroll view scrolls).
    void setPropagateTouchEvents(bool propagate) { mPropagateTouchEvents = propagate; }
    bool isPropagateTouchEvents() const { return mPropagateTouchEvents; }

    void addTouchEventListener(const ccWidgetTouchCallback& callback) { mTouchCallback = callback; }
    void addClickEventListener(const ccWidgetClickCallback& callback) { mClickCallback = callback; }

    // Called by the widget's touch listener; derived widgets extend them.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    // Whether the world point lies on the widget (its content rectangle, any transform).
    virtual bool hitTest(const Vec2& worldPoint) const;
    // False when a clipping ancestor cuts the point away.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;
    static bool isAncestorsVisible(const Node* node);
    bool isAncestorsEnabled() const;
    Widget* getWidgetParent() const;
    // A touch on a descendant `sender`, shown to the widgets it stands in (see ScrollView).
    virtual void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch);

    const Vec2& getTouchBeganPosition() const { return mTouchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return mTouchMovePosition; }
    const Vec2& getTouchEndPosition() const { return mTouchEndPosition; }

    // True: the content size is the picture's; the size given is kept for when this is turned off.
    // A nine-slice picture has no size of its own to follow, so this cannot be turned on then.
    void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return mIgnoreSize; }
    void setContentSize(const Size& size) override;
    const Size& getCustomSize() const { return mCustomSize; }
    // The size of what the widget shows by itself (its picture or text).
    // A plain widget shows nothing, so its size is the one given.
    virtual Size getVirtualRendererSize() const { return mCustomSize; }

    virtual bool isScale9Enabled() const { return false; }

    void onEnter() override;
    void onExit() override;

protected:
    Widget() = default;

    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    // After the content size changed.
    virtual void onSizeChanged();
    // The content size to use when it follows the picture.
    void updateContentSizeWithTextureSize(const Size& size);
    // After scale-nine was switched: on makes the size the caller's, off restores the choice before.
    void scale9Switched(bool enabled);

    // The touch call-backs; a widget that acts on a press or release extends them.
    virtual void pushDownEvent();
    virtual void moveEvent();
    virtual void releaseUpEvent();
    virtual void cancelUpEvent();
    void propagateTouchEvent(TouchEventType event, Widget* sender, Touch* touch);

    bool mHitted = false;

private:
    void registerTouchListener();
    void applyContentSize(const Size& size);

    bool mEnabled = true;
    bool mBright = true;
    bool mHighlight = false;
    bool mTouchEnabled = false;
    bool mSwallowTouches = true;
    bool mPropagateTouchEvents = true;
    bool mIgnoreSize = false;
    bool mPrevIgnoreSize = true;
    BrightStyle mBrightStyle = BrightStyle::NONE;
    Size mCustomSize;
    Vec2 mTouchBeganPosition, mTouchMovePosition, mTouchEndPosition;
    RefPtr<EventListenerTouchOneByOne> mTouchListener;
    ccWidgetTouchCallback mTouchCallback;
    ccWidgetClickCallback mClickCallback;
};

}  // namespace eng::ui
