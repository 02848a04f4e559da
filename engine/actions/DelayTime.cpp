/*
 * Lets time pass without touching the target, so its reverse is simply another wait of equal
 * length.
 */
#include "engine/actions/DelayTime.h"

namespace eng {

DelayTime* DelayTime::create(float duration)
{
    auto* a = new DelayTime();
    return autoreleaseIfInitialized(a, a->initWithDuration(duration));
}

DelayTime* DelayTime::clone() const { return create(mDuration); }
DelayTime* DelayTime::reverse() const { return create(mDuration); }

}  // namespace eng
