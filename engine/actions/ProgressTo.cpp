#include "engine/actions/ProgressTo.h"

#include "engine/scene/ProgressTimer.h"

namespace eng {

ProgressTo* ProgressTo::create(float duration, float percentage)
{
    auto* a = new ProgressTo();
    return autoreleaseIfInitialized(a, a->initWithDuration(duration, percentage));
}

bool ProgressTo::initWithDuration(float duration, float percentage)
{
    mTo = percentage;
    return ActionInterval::initWithDuration(duration);
}

ProgressTo* ProgressTo::clone() const { return create(mDuration, mTo); }

void ProgressTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    auto* timer = dynamic_cast<ProgressTimer*>(target);
    mFrom = timer ? timer->getPercentage() : 0.0f;
}

void ProgressTo::update(float t)
{
    if (auto* timer = dynamic_cast<ProgressTimer*>(mTarget)) timer->setPercentage(mFrom + (mTo - mFrom) * t);
}

}  // namespace eng
