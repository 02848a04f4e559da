/*
 * Creates touch listeners with empty call-backs; checkAvailable() stays false until onTouchBegan
 * is set.
 */
#include "engine/events/EventListenerTouchOneByOne.h"

namespace eng {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create()
{
    return autoreleaseIfInitialized(new EventListenerTouchOneByOne(), true);
}

}  // namespace eng
