/*
 * Fills in the start value of ProgressFromTo from the timer itself.
 */
#include "engine/actions/ProgressTo.h"

#include "engine/scene/ProgressTimer.h"

namespace eng {

ProgressTo* ProgressTo::create(float duration, float percentage)
{
    auto* a = new ProgressTo();
    // The 0 is a placeholder that startWithTarget overwrites.
    return autoreleaseIfInitialized(a, a->initWithDuration(duration, 0.0f, percentage));
}

ProgressTo* ProgressTo::clone() const { return create(mDuration, mTo); }

void ProgressTo::startWithTarget(Node* target)
{
    ProgressFromTo::startWithTarget(target);
    auto* timer = dynamic_cast<ProgressTimer*>(target);
    // Must follow the base call; other nodes have no percentage to read.
    mFrom = timer ? timer->getPercentage() : 0.0f;
}

}  // namespace eng
