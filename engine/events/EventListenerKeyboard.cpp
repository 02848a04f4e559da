/*
 * Creates keyboard listeners with both call-backs empty; the caller fills them in.
 */
#include "engine/events/EventListenerKeyboard.h"

namespace eng {

EventListenerKeyboard* EventListenerKeyboard::create()
{
    return autoreleaseIfInitialized(new EventListenerKeyboard(), true);
}

}  // namespace eng
