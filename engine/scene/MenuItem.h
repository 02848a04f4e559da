// One choice of a Menu: a node with an enabled state, a selected (pressed) state and a call-back
// run when the menu activates it.
#pragma once

#include <functional>

#include "engine/scene/Node.h"

namespace eng {

class MenuItem : public Node
{
public:
    using Callback = std::function<void(Ref*)>;

    static MenuItem* create(const Callback& callback = nullptr);
    bool initWithCallback(const Callback& callback);

    void setCallback(const Callback& callback) { mCallback = callback; }
    // Runs the call-back with this item (only while enabled).
    virtual void activate();
    // The finger went down on the item (or came back onto it) / left it or lifted.
    virtual void selected() { mSelected = true; }
    virtual void unselected() { mSelected = false; }
    bool isSelected() const { return mSelected; }
    virtual void setEnabled(bool enabled) { mEnabled = enabled; }
    bool isEnabled() const { return mEnabled; }
    // The item's area in its parent's space.
    Rect rect() const { return getBoundingBox(); }

protected:
    MenuItem() = default;

private:
    Callback mCallback;
    bool mSelected = false;
    bool mEnabled = true;
};

}  // namespace eng
