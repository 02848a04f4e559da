// Base of the listeners the dispatcher calls. A listener is tied either to a node (scene-graph
// priority: front-most node first, paused while the node is out of the running scene) or to a
// fixed priority (negative before the scene graph, positive after).
#pragma once

#include <cstdint>

#include "engine/base/Ref.h"

namespace eng {

class Node;

class EventListener : public Ref
{
public:
    enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD, CUSTOM };

    Type getType() const { return mType; }
    void setEnabled(bool enabled) { mEnabled = enabled; }
    bool isEnabled() const { return mEnabled; }
    bool isRegistered() const { return mRegistered; }
    bool isPaused() const { return mPaused; }
    Node* getAssociatedNode() const { return mNode; }
    int getFixedPriority() const { return mFixedPriority; }
    // False when the listener lacks the call-back it needs to be useful.
    virtual bool checkAvailable() const = 0;

protected:
    explicit EventListener(Type type) : mType(type) {}

private:
    friend class EventDispatcher;

    Type mType;
    bool mEnabled = true;
    bool mPaused = false;
    bool mRegistered = false;
    Node* mNode = nullptr;
    int mFixedPriority = 0;
    uint64_t mOrder = 0;  // order of registration
    size_t mSlot = 0;     // index in the dispatcher's list while registered
};

}  // namespace eng
