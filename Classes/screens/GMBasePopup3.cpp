/*
 * Gives the popup a touch listener that follows its place in the scene graph, and hands its
 * visibility down to its children.
 */
#include "Classes/screens/GMBasePopup3.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"

GMBasePopup3* GMBasePopup3::create()
{
    auto* popup = new GMBasePopup3();
    return eng::autoreleaseIfInitialized(popup, popup->init());
}

bool GMBasePopup3::init()
{
    if (!eng::Sprite::init()) return false;
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](eng::Touch* touch, eng::Event* event) { return onTouchBegan(touch, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void GMBasePopup3::setVisible(bool visible)
{
    eng::Sprite::setVisible(visible);
    // A copy: a child's setVisible may add or remove children of the popup.
    const eng::Vector<eng::Node*> children = getChildren();
    // This overwrites a child's own state: showing the popup also shows a child that had been
    // hidden separately.
    for (eng::Node* child : children) child->setVisible(visible);
}

bool GMBasePopup3::onTouchBegan(eng::Touch* touch, eng::Event*)
{
    eng::Node* parent = getParent();
    if (!parent) return false;
    // The bounding box is in the parent's coordinates, so the touch is converted through the
    // parent; without one there is nothing to compare.
    if (!getBoundingBox().containsPoint(parent->convertToNodeSpace(touch->getLocation()))) return false;
    return isVisible();
}
