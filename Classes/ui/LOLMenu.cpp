/*
 * Keeps the carousel as one fractional position counted in items and works out each item's place,
 * size, opacity, depth and turn from its distance to that position. A drag changes the position
 * and lays the items out at once; a release, an addition or a chosen index sets a whole position
 * and lets actions carry the items there. Both ways go through layOut, which stops the running
 * actions before new ones start. The item a tap can activate is chosen by a timer as long as those
 * actions, so taps find nothing until it has first run.
 */
#include "Classes/ui/LOLMenu.h"

#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/OrbitCamera.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Spawn.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"

#include <cmath>

namespace {

constexpr float kMenuShare = 0.75f;  // of the window
// The most scale an item can lose: far items tend to 1 - 0.8 = 0.2 of full size.
constexpr float kSpreadShare = 0.8f;
// The limit the turn tends to; a direct neighbour gets 40 * 1 / 2.7, about 14.8 degrees.
constexpr float kMaxTurn = 40.0f;  // degrees

// The action takes a start angle and a change of angle, so the end angle is passed as the
// difference to - from.
eng::OrbitCamera* turn(float duration, float from, float to)
{
    return eng::OrbitCamera::create(duration, 1.0f, 0.0f, from, to - from, 0.0f, 0.0f);
}

}  // namespace

LOLMenu* LOLMenu::create()
{
    auto* menu = new LOLMenu();
    return eng::autoreleaseIfInitialized(menu, menu->init());
}

LOLMenu::~LOLMenu() = default;  // mItems releases every item

bool LOLMenu::init()
{
    if (!eng::Layer::init()) return false;
    mPosition = 0.0f;
    mLastPosition = 0.0f;
    mTap = true;
    // Makes the anchor point set below count when the layer is positioned, so its position means
    // its middle.
    setIgnoreAnchorPointForPosition(false);
    mSelectedItem = nullptr;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    setContentSize(eng::Size(win.width * kMenuShare, win.height * kMenuShare));
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

// A null item is ignored. A new item starts in the middle of the layer, so the animation slides it
// out from there to its own place.
void LOLMenu::addMenuItem(LOLItem* item)
{
    if (!item) return;
    const eng::Size& size = getContentSize();
    item->setPosition(size.width / 2.0f, size.height / 2.0f);
    addChild(item);
    mItems.pushBack(item);
    reset();
    updatePositionWithAnimation();
}

void LOLMenu::removeAllItem()
{
    // mItems still holds a reference to each item here, so leaving the parent does not destroy one
    // while the loop runs.
    for (LOLItem* item : mItems) item->removeFromParent();
    mItems.clear();
    reset();
    mSelectedItem = nullptr;
}

void LOLMenu::setCurrentDisplayItem(int index)
{
    setIndex(index);
    updatePositionWithAnimation();
}

LOLItem* LOLMenu::getCurrentItem() const
{
    // Compared as floats first: truncation toward zero keeps (-1, n) and never meets a value too
    // large for an int.
    const float count = static_cast<float>(mItems.size());
    if (mItems.empty() || !(mPosition > -1.0f && mPosition < count)) return nullptr;
    return mItems.at(static_cast<size_t>(static_cast<int>(mPosition)));
}

// Keeps the old position as the start of the next turn; the items do not move until one of the two
// update methods is called.
void LOLMenu::setIndex(int index)
{
    mLastPosition = mPosition;
    mPosition = static_cast<float>(index);
}

void LOLMenu::reset()
{
    mPosition = 0.0f;
    mLastPosition = 0.0f;
}

// Clamps to the items, then cuts off the fraction. Forward means the finger went right, which
// lowers the position: 1.5 gives int(1.9) = 1, while the same 1.5 reached by a leftward drag gives
// int(2.1) = 2. So about 0.4 of a step is enough to change items in either direction. Without
// items p becomes -1 and the result is 0.
void LOLMenu::rectify(bool forward)
{
    float p = mPosition;
    if (p < 0.0f) p = 0.0f;
    const float last = static_cast<float>(mItems.size()) - 1.0f;
    if (p > last) p = last;
    setIndex(static_cast<int>(static_cast<double>(p) + (forward ? 0.4 : 0.6)));
}

float LOLMenu::calcFunction(float x, float w) { return w * x / (std::fabs(x) + 1.7f); }

// For a direct neighbour d is 1: it stands 1 / 2.7 of the half width from the middle, at scale 1 -
// 0.8 / 2.7 = 0.70 and opacity 179.
LOLMenu::Layout LOLMenu::layoutOf(int index) const
{
    const eng::Size& size = getContentSize();
    const float d = static_cast<float>(index) - mPosition;
    Layout l;
    l.place = eng::Vec2(size.width / 2.0f + calcFunction(d, size.width / 2.0f), size.height / 2.0f);
    // The factor 100 keeps fractional distances apart in the whole-number order: 0.25 gives -25
    // and 0.75 gives -75, so the nearer item is in front.
    l.zOrder = -static_cast<int>(100.0f * std::fabs(d));
    l.scale = 1.0f - std::fabs(calcFunction(d, kSpreadShare));
    l.opacity = static_cast<uint8_t>(static_cast<int>(255.0f * l.scale));
    l.startAngle = calcFunction(static_cast<float>(index) - mLastPosition, kMaxTurn);
    l.endAngle = calcFunction(d, kMaxTurn);
    return l;
}

// Rounds, whereas getCurrentItem truncates: at 1.6 during a drag item 2 counts as the centre and
// item 1 as the current one. On a whole position within the items the two agree.
bool LOLMenu::isCentre(int index) const { return static_cast<float>(index) == std::round(mPosition); }

void LOLMenu::stopItems()
{
    for (LOLItem* item : mItems) item->stopAllActions();
}

void LOLMenu::layOut(const std::function<void(LOLItem*, const Layout&)>& apply)
{
    // Must come before apply, which starts new actions; older ones would go on pulling the item
    // towards an outdated layout.
    stopItems();
    for (size_t i = 0; i < mItems.size(); ++i) {
        LOLItem* item = mItems.at(i);
        const int index = static_cast<int>(i);
        apply(item, layoutOf(index));
        item->enActiItem(isCentre(index));
    }
}

void LOLMenu::updatePosition()
{
    layOut([](LOLItem* item, const Layout& l) {
        item->setPosition(l.place);
        item->setLocalZOrder(l.zOrder);
        item->setScale(l.scale);
        item->setOpacity(l.opacity);
        item->runAction(turn(0.0f, l.startAngle, l.endAngle));
    });
}

// Place, scale and opacity run from whatever the item has now, and only the turn is given its
// start. The depth changes at once.
void LOLMenu::updatePositionWithAnimation()
{
    layOut([](LOLItem* item, const Layout& l) {
        item->setLocalZOrder(l.zOrder);
        item->runAction(eng::Spawn::create(eng::MoveTo::create(kAnimationSeconds, l.place),
                                           eng::ScaleTo::create(kAnimationSeconds, l.scale),
                                           eng::FadeTo::create(kAnimationSeconds, l.opacity),
                                           turn(kAnimationSeconds, l.startAngle, l.endAngle)));
    });
    scheduleOnce([this](float dt) { actionEndCallBack(dt); }, kAnimationSeconds, kAnimationEndKey);
}

// Makes taps possible again after a drag and picks the item that the next tap is tested against,
// null when the position is outside the items.
void LOLMenu::actionEndCallBack(float)
{
    mTap = true;
    mSelectedItem = getCurrentItem();
}

bool LOLMenu::onTouchBegan(eng::Touch* touch, eng::Event*)
{
    // Every touch halts the carousel where it stands, also one that lands outside it.
    stopItems();
    const eng::Vec2 local = convertToNodeSpace(touch->getLocation());
    const eng::Size& size = getContentSize();
    return eng::Rect(0.0f, 0.0f, size.width, size.height).containsPoint(local);
}

void LOLMenu::onTouchMoved(eng::Touch* touch, eng::Event*)
{
    mLastPosition = mPosition;
    const double dx = static_cast<double>(touch->getLocation().x) - static_cast<double>(touch->getPreviousLocation().x);
    // A third of the width is one item step.
    mPosition = static_cast<float>(mPosition - dx / (getContentSize().width / 3.0));
    // Measured from where the touch began, not from the last move, so many small moves add up.
    // Moving back does not restore the flag.
    if (std::fabs(touch->getLocation().x - touch->getStartLocation().x) > kTapSlop) mTap = false;
    updatePosition();
}

void LOLMenu::onTouchEnded(eng::Touch* touch, eng::Event*)
{
    rectify(touch->getLocation().x > touch->getStartLocation().x);
    if (mSelectedItem && mTap) {
        if (eng::Node* parent = mSelectedItem->getParent()) {
            // The bounding box is in the parent's coordinates, so the touch is converted to the
            // same space. The test runs before the new layout starts, against the item as it
            // stands now.
            const eng::Vec2 point = parent->convertToNodeSpace(touch->getLocation());
            if (mSelectedItem->getBoundingBox().containsPoint(point)) mSelectedItem->activate();
        }
    }
    updatePositionWithAnimation();
}
