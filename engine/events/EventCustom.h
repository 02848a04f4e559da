// A named event between parts of the program, with an optional pointer to its data.
#pragma once

#include <string>

#include "engine/events/Event.h"

namespace eng {

class EventCustom : public Event
{
public:
    explicit EventCustom(std::string name) : Event(Type::CUSTOM), mName(std::move(name)) {}
    const std::string& getEventName() const { return mName; }
    void setUserData(void* data) { mUserData = data; }
    void* getUserData() const { return mUserData; }

private:
    std::string mName;
    void* mUserData = nullptr;
};

}  // namespace eng
