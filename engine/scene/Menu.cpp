/*
 * Claims a touch that starts on an item and follows it until it lifts or is cancelled.
 * onTouchBegan sets mTracking and mSelectedItem, and the later handlers do nothing unless
 * mTracking is set. The selection changes with the finger and is null while no item is under it,
 * so lifting there activates nothing.
 */
#include "engine/scene/Menu.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"

namespace eng {

Menu* Menu::create() { return createWithArray(Vector<MenuItem*>()); }

Menu* Menu::create(std::initializer_list<MenuItem*> items)
{
    Vector<MenuItem*> list;
    for (MenuItem* item : items)
        if (item) list.pushBack(item);
    return createWithArray(list);
}

Menu* Menu::createWithArray(const Vector<MenuItem*>& items)
{
    auto* menu = new Menu();
    return autoreleaseIfInitialized(menu, menu->initWithArray(items));
}

bool Menu::initWithArray(const Vector<MenuItem*>& items)
{
    if (!Node::init()) return false;
    const Size size = Director::getInstance()->getVisibleSize();
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(size);
    setPosition(Vec2::ZERO);
    for (MenuItem* item : items) addChild(item);

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

bool Menu::shownOnScreen() const
{
    // Drawing skips the whole subtree of a hidden node, so one hidden ancestor is enough to take
    // the menu off the screen.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return isRunning();
}

MenuItem* Menu::getItemForTouch(Touch* touch)
{
    const auto& children = getChildren();
    const Vec2 location = touch->getLocation();
    // Walks from the last child drawn to the first, which relies on the children being sorted.
    for (size_t i = children.size(); i-- > 0;) {
        auto* item = dynamic_cast<MenuItem*>(children[i]);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // Testing in the item's own space makes a rotated or scaled item respond where it is
        // drawn.
        const Vec2 local = item->convertToNodeSpace(location);
        const Size& size = item->getContentSize();
        if (Rect(0, 0, size.width, size.height).containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*)
{
    // Only one selected item is kept, so a second finger is refused while the first is tracked.
    if (mTracking || !mEnabled || !shownOnScreen()) return false;
    sortAllChildren();  // the topmost item drawn is the one found first
    MenuItem* item = getItemForTouch(touch);
    if (!item) return false;
    mSelectedItem = item;
    mTracking = true;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*)
{
    if (!mTracking) return;
    MenuItem* item = getItemForTouch(touch);
    if (item == mSelectedItem) return;
    if (mSelectedItem) mSelectedItem->unselected();
    mSelectedItem = item;
    if (mSelectedItem) mSelectedItem->selected();
}

void Menu::onTouchEnded(Touch*, Event*)
{
    if (!mTracking) return;
    mTracking = false;
    // The tracking state is cleared before activate because the call-back may remove this menu.
    // The local reference keeps the item alive after mSelectedItem lets go of it.
    RefPtr<MenuItem> item = mSelectedItem;
    mSelectedItem = nullptr;
    if (!item) return;
    item->unselected();
    item->activate();
}

void Menu::onTouchCancelled(Touch*, Event*)
{
    if (!mTracking) return;
    mTracking = false;
    if (mSelectedItem) mSelectedItem->unselected();
    mSelectedItem = nullptr;
}

void Menu::onExit()
{
    // A touch in progress is forgotten: the menu may come back on another screen.
    if (mTracking && mSelectedItem) mSelectedItem->unselected();
    mTracking = false;
    mSelectedItem = nullptr;
    Node::onExit();
}

}  // namespace eng
