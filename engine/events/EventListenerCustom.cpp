/*
 * Builds a custom-event listener in one call, storing the event name and the call-back before
 * handing out the autoreleased object.
 */
#include "engine/events/EventListenerCustom.h"

namespace eng {

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 std::function<void(EventCustom*)> callback)
{
    auto* l = new EventListenerCustom();
    l->mEventName = eventName;
    l->mCallback = std::move(callback);
    return autoreleaseIfInitialized(l, true);
}

}  // namespace eng
