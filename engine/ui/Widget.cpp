/*
 * Turns touches into pressed looks and call-backs, and decides which content size a widget has.
 * The touch listener calls the virtual onTouch methods, which update the highlight, show the event
 * to the parent widgets and then run the event hooks that invoke the caller's functions. Look
 * changes pass through setBright() and setBrightStyle() to the onPressStateChanged hooks. Size
 * changes meet in applyContentSize(), which calls onSizeChanged() when the size really differs.
 */
#include "engine/ui/Widget.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/ui/Layout.h"

namespace eng::ui {

Widget* Widget::create()
{
    auto* widget = new Widget();
    return autoreleaseIfInitialized(widget, widget->init());
}

Widget::~Widget()
{
    // The listener's functions capture a bare `this`, so it must be gone from the dispatcher
    // before the widget is.
    if (mTouchListener) getEventDispatcher()->removeEventListener(mTouchListener.get());
}

bool Widget::init()
{
    if (!Node::init()) return false;
    setBright(true);
    // This calls the virtual getVirtualRendererSize(), so a derived widget must have whatever that
    // reads before it calls Widget::init().
    ignoreContentAdaptWithSize(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // A fading or tinted widget fades and tints what stands on it.
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

void Widget::setEnabled(bool enabled)
{
    mEnabled = enabled;
    setBright(enabled);
}

void Widget::setBright(bool bright)
{
    mBright = bright;
    if (mBright) {
        // setBrightStyle() skips a style already set. Going through NONE makes the normal hook run
        // even if the style was NORMAL before the widget was dimmed.
        mBrightStyle = BrightStyle::NONE;
        setBrightStyle(BrightStyle::NORMAL);
    } else {
        onPressStateChangedToDisabled();
    }
}

void Widget::setBrightStyle(BrightStyle style)
{
    if (mBrightStyle == style) return;
    mBrightStyle = style;
    if (style == BrightStyle::NORMAL) onPressStateChangedToNormal();
    else if (style == BrightStyle::HIGHLIGHT) onPressStateChangedToPressed();
}

void Widget::setHighlighted(bool highlighted)
{
    if (highlighted == mHighlight) return;
    // Recorded even while the widget is not bright, because onTouchEnded() decides by this flag
    // whether the release is a click.
    mHighlight = highlighted;
    if (!mBright) {
        onPressStateChangedToDisabled();
        return;
    }
    setBrightStyle(highlighted ? BrightStyle::HIGHLIGHT : BrightStyle::NORMAL);
}

// Called from both setTouchEnabled() and onEnter(), so it reuses the listener and adds it only
// when it is not registered.
void Widget::registerTouchListener()
{
    if (!mTouchListener) {
        mTouchListener = EventListenerTouchOneByOne::create();
        mTouchListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        mTouchListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        mTouchListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        mTouchListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    }
    mTouchListener->setSwallowTouches(mSwallowTouches);
    if (!mTouchListener->isRegistered())
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(mTouchListener.get(), this);
}

void Widget::setTouchEnabled(bool enabled)
{
    if (enabled == mTouchEnabled) return;
    mTouchEnabled = enabled;
    if (enabled) {
        registerTouchListener();
    } else if (mTouchListener) {
        // The listener object is kept, and registerTouchListener() adds it again when touches are
        // turned back on.
        getEventDispatcher()->removeEventListener(mTouchListener.get());
    }
}

void Widget::setSwallowTouches(bool swallow)
{
    mSwallowTouches = swallow;
    if (mTouchListener) mTouchListener->setSwallowTouches(swallow);
}

void Widget::onEnter()
{
    // A widget cleaned up on removal lost its listener; one that is added again takes touches again.
    if (mTouchEnabled) registerTouchListener();
    Node::onEnter();
}

void Widget::onExit()
{
    // Leaving the scene in the middle of a press drops the pressed look, so it is not still there
    // on the next entry.
    if (mHighlight) setHighlighted(false);
    Node::onExit();
}

bool Widget::isAncestorsVisible(const Node* node)
{
    // The walk starts at the node itself and passes through every kind of node.
    for (const Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool Widget::isAncestorsEnabled() const
{
    for (Widget* w = getWidgetParent(); w; w = w->getWidgetParent())
        if (!w->isEnabled()) return false;
    return true;
}

// Looks at the direct parent only: a plain Node in between ends the chain, both for
// isAncestorsEnabled() and for passing touches up.
Widget* Widget::getWidgetParent() const { return dynamic_cast<Widget*>(getParent()); }

bool Widget::hitTest(const Vec2& worldPoint) const
{
    // Through the inverse of the world transform, so mirrored and turned widgets hit where they show.
    const Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(Vec2::ZERO, getContentSize()).containsPoint(local);
}

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const
{
    // An item scrolled partly out of a clipping list is refused where the list's box cuts it off,
    // though its own hitTest() accepts the point.
    for (Node* n = getParent(); n; n = n->getParent()) {
        auto* layout = dynamic_cast<Layout*>(n);
        if (layout && layout->isClippingEnabled() && !layout->hitTest(worldPoint)) return false;
    }
    return true;
}

bool Widget::onTouchBegan(Touch* touch, Event*)
{
    // The call-backs may release the widget, so the touch methods hold it until they return.
    RefPtr<Widget> keep(this);
    mHitted = false;
    if (isVisible() && isEnabled() && isAncestorsEnabled() && isAncestorsVisible(this)) {
        mTouchBeganPosition = touch->getLocation();
        mHitted = hitTest(mTouchBeganPosition) && isClippingParentContainsPoint(mTouchBeganPosition);
    }
    if (!mHitted) return false;
    setHighlighted(true);
    if (mPropagateTouchEvents) propagateTouchEvent(TouchEventType::BEGAN, this, touch);
    pushDownEvent();
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*)
{
    RefPtr<Widget> keep(this);
    mTouchMovePosition = touch->getLocation();
    // Sliding off the widget drops the highlight and sliding back restores it, so a press can be
    // undone and taken up again.
    setHighlighted(hitTest(mTouchMovePosition));
    // The parent may take the touch over (a scroll view starting to scroll unhighlights us).
    if (mPropagateTouchEvents) propagateTouchEvent(TouchEventType::MOVED, this, touch);
    moveEvent();
}

void Widget::onTouchEnded(Touch* touch, Event*)
{
    RefPtr<Widget> keep(this);
    mTouchEndPosition = touch->getLocation();
    if (mPropagateTouchEvents) propagateTouchEvent(TouchEventType::ENDED, this, touch);
    // Read after the parents have seen the event, as they may take the highlight away, and before
    // the next line clears it. A highlighted widget clicks; any other gets a cancel.
    const bool highlighted = mHighlight;
    setHighlighted(false);
    if (highlighted)
        releaseUpEvent();
    else
        cancelUpEvent();
}

void Widget::onTouchCancelled(Touch* touch, Event*)
{
    RefPtr<Widget> keep(this);
    mTouchEndPosition = touch->getLocation();
    if (mPropagateTouchEvents) propagateTouchEvent(TouchEventType::CANCELED, this, touch);
    setHighlighted(false);
    cancelUpEvent();
}

void Widget::propagateTouchEvent(TouchEventType event, Widget* sender, Touch* touch)
{
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(event, sender, touch);
}

// The base passes the event one widget further up. An override that does not call this or
// propagateTouchEvent() stops it there.
void Widget::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch)
{
    propagateTouchEvent(event, sender, touch);
}

void Widget::pushDownEvent()
{
    if (mTouchCallback) mTouchCallback(this, TouchEventType::BEGAN);
}

void Widget::moveEvent()
{
    if (mTouchCallback) mTouchCallback(this, TouchEventType::MOVED);
}

void Widget::releaseUpEvent()
{
    if (mTouchCallback) mTouchCallback(this, TouchEventType::ENDED);
    if (mClickCallback) mClickCallback(this);
}

void Widget::cancelUpEvent()
{
    if (mTouchCallback) mTouchCallback(this, TouchEventType::CANCELED);
}

void Widget::ignoreContentAdaptWithSize(bool ignore)
{
    // The refusal leaves both flags and the size as they were.
    if (ignore && isScale9Enabled()) return;
    mIgnoreSize = ignore;
    mPrevIgnoreSize = ignore;
    applyContentSize(ignore ? getVirtualRendererSize() : mCustomSize);
}

void Widget::scale9Switched(bool enabled)
{
    if (enabled) {
        const bool before = mIgnoreSize;
        ignoreContentAdaptWithSize(false);
        // ignoreContentAdaptWithSize(false) has just overwritten mPrevIgnoreSize, so the earlier
        // choice is put back here. If it was true, switching off restores true.
        mPrevIgnoreSize = before;
    } else {
        // isScale9Enabled() must already be false by now, or a saved true is refused.
        ignoreContentAdaptWithSize(mPrevIgnoreSize);
    }
}

void Widget::setContentSize(const Size& size)
{
    // With the size following the picture, the size given is only remembered for later.
    mCustomSize = size;
    // With a 64x64 picture and 200x50 given, the size is 64x64 while it follows the picture and
    // 200x50 otherwise. A plain widget returns mCustomSize from getVirtualRendererSize(), so there
    // the given size applies either way.
    applyContentSize(mIgnoreSize ? getVirtualRendererSize() : size);
}

void Widget::updateContentSizeWithTextureSize(const Size& size)
{
    applyContentSize(mIgnoreSize ? size : mCustomSize);
}

void Widget::applyContentSize(const Size& size)
{
    // An unchanged size stops here, which spares the parent a new layout and derived widgets the
    // work in their onSizeChanged().
    if (size == getContentSize()) return;
    Node::setContentSize(size);
    onSizeChanged();
}

// Overrides should call this, or a parent layout does not learn of the new size.
void Widget::onSizeChanged()
{
    // A list or layout holding this widget lays its items out again.
    if (auto* layout = dynamic_cast<Layout*>(getParent())) layout->requestDoLayout();
}

}  // namespace eng::ui
