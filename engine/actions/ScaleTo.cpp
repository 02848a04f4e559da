/*
 * Moves both scale axes linearly from the values read at the start to the stored ends.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/scene/Node.h"

namespace eng {

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY)
{
    auto* a = new ScaleTo();
    return autoreleaseIfInitialized(a, a->initWithDuration(duration, scaleX, scaleY));
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY)
{
    mEndX = scaleX;
    mEndY = scaleY;
    return ActionInterval::initWithDuration(duration);
}

ScaleTo* ScaleTo::clone() const { return create(mDuration, mEndX, mEndY); }

void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    mStartX = target->getScaleX();
    mStartY = target->getScaleY();
    // Update reads just start and delta, so a subclass can give the end values another meaning by
    // replacing the deltas after this call.
    mDeltaX = mEndX - mStartX;
    mDeltaY = mEndY - mStartY;
}

void ScaleTo::update(float t)
{
    if (mTarget) mTarget->setScale(mStartX + mDeltaX * t, mStartY + mDeltaY * t);
}

}  // namespace eng
