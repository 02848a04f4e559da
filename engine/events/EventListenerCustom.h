// Listens for custom events of one name.
#pragma once

#include <functional>
#include <string>

#include "engine/events/EventListener.h"

namespace eng {

class EventCustom;

class EventListenerCustom : public EventListener
{
public:
    // The name is fixed at creation, as there is no public setter; another event name takes
    // another listener.
    static EventListenerCustom* create(const std::string& eventName, std::function<void(EventCustom*)> callback);

    const std::string& getEventName() const { return mEventName; }
    // An empty std::function converts to false, so a listener created without a call-back reports
    // itself unavailable.
    bool checkAvailable() const override { return static_cast<bool>(mCallback); }

private:
    friend class EventDispatcher;
    EventListenerCustom() : EventListener(Type::CUSTOM) {}

    std::string mEventName;
    std::function<void(EventCustom*)> mCallback;
};

}  // namespace eng
