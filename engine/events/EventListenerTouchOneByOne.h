// Touches one at a time: `onTouchBegan` returns true to claim the touch; only the claimant then
// gets its moves, end or cancel. A swallowing claimant keeps the touch from every later listener.
#pragma once

#include <functional>
#include <vector>

#include "engine/events/EventListener.h"

namespace eng {

class Event;
class Touch;

class EventListenerTouchOneByOne : public EventListener
{
public:
    static EventListenerTouchOneByOne* create();

    // Call-backs, set directly as the listener's public interface.
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { mSwallowTouches = swallow; }
    bool isSwallowTouches() const { return mSwallowTouches; }
    bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }

private:
    friend class EventDispatcher;
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}

    bool mSwallowTouches = false;
    std::vector<Touch*> mClaimedTouches;
};

}  // namespace eng
