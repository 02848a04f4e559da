#include "engine/actions/ProgressFromTo.h"

#include "engine/scene/ProgressTimer.h"

namespace eng {

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage)
{
    auto* a = new ProgressFromTo();
    return autoreleaseIfInitialized(a, a->initWithDuration(duration, fromPercentage, toPercentage));
}

bool ProgressFromTo::initWithDuration(float duration, float fromPercentage, float toPercentage)
{
    mFrom = fromPercentage;
    mTo = toPercentage;
    return ActionInterval::initWithDuration(duration);
}

ProgressFromTo* ProgressFromTo::clone() const { return create(mDuration, mFrom, mTo); }
ProgressFromTo* ProgressFromTo::reverse() const { return create(mDuration, mTo, mFrom); }

void ProgressFromTo::update(float t)
{
    // Only progress timers have a percentage; on any other node the action just takes its time.
    if (auto* timer = dynamic_cast<ProgressTimer*>(mTarget)) timer->setPercentage(mFrom + (mTo - mFrom) * t);
}

}  // namespace eng
