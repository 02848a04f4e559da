/*
 * Creates touches whose current, previous and start locations coincide, so getDelta() is zero
 * until moveTo().
 */
#include "engine/events/Touch.h"

namespace eng {

Touch* Touch::create(int id, const Vec2& location)
{
    auto* t = new Touch();
    t->mId = id;
    t->mLocation = t->mPreviousLocation = t->mStartLocation = location;
    return autoreleaseIfInitialized(t, true);
}

}  // namespace eng
