/*
 * Adds up frame time and turns it into progress for update; elapsed time goes back to 0 on each
 * start, so an action can run again.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>

namespace eng {

bool ActionInterval::initWithDuration(float duration)
{
    mDuration = std::max(0.0f, duration);
    mElapsed = 0.0;
    return true;
}

bool ActionInterval::isDone() const { return mElapsed + kTimeEpsilon >= mDuration; }

void ActionInterval::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    mElapsed = 0.0;
}

void ActionInterval::step(float dt)
{
    mElapsed += std::max(0.0f, dt);
    float t = 1.0f;
    // Skipped once done, so a zero duration is not divided by and the last step passes exactly 1.
    if (!isDone()) t = static_cast<float>(std::clamp(mElapsed / mDuration, 0.0, 1.0));
    update(t);
}

}  // namespace eng
