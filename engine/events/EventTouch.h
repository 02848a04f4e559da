// A touch event: which phase, and the touches it concerns.
#pragma once

#include <vector>

#include "engine/events/Event.h"

namespace eng {

class Touch;

class EventTouch : public Event
{
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    explicit EventTouch(EventCode code) : Event(Type::TOUCH), mCode(code) {}
    EventCode getEventCode() const { return mCode; }
    const std::vector<Touch*>& getTouches() const { return mTouches; }
    void setTouches(std::vector<Touch*> touches) { mTouches = std::move(touches); }

private:
    EventCode mCode;
    std::vector<Touch*> mTouches;
};

}  // namespace eng
