// A node holding menu items that answers touches: a touch that begins on an enabled, visible item
// is claimed and tracks the item under the finger; lifting it on an item activates that item.
// Covers the whole screen by default, its origin at the lower-left corner.
#pragma once

#include <initializer_list>

#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Node.h"

namespace eng {

class EventListenerTouchOneByOne;
class Event;
class Touch;

class Menu : public Node
{
public:
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithArray(const Vector<MenuItem*>& items);
    virtual bool initWithArray(const Vector<MenuItem*>& items);

    void setEnabled(bool enabled) { mEnabled = enabled; }
    bool isEnabled() const { return mEnabled; }
    // The item being pressed, if any.
    MenuItem* getSelectedItem() const { return mSelectedItem.get(); }

    void onExit() override;

protected:
    Menu() = default;
    // The topmost visible, enabled item under the touch, or null. Menus with items laid out
    // differently override it.
    virtual MenuItem* getItemForTouch(Touch* touch);

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

private:
    bool shownOnScreen() const;

    bool mEnabled = true;
    bool mTracking = false;
    RefPtr<MenuItem> mSelectedItem;
};

}  // namespace eng
