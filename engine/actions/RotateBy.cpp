/*
 * Adds a growing share of a fixed angle to the rotation read at the start.
 */
#include "engine/actions/RotateBy.h"

#include "engine/scene/Node.h"

namespace eng {

RotateBy* RotateBy::create(float duration, float degrees)
{
    auto* a = new RotateBy();
    a->mDelta = degrees;
    return autoreleaseIfInitialized(a, a->initWithDuration(duration));
}

RotateBy* RotateBy::clone() const { return create(mDuration, mDelta); }
RotateBy* RotateBy::reverse() const { return create(mDuration, -mDelta); }

void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    mStart = target->getRotation();
}

void RotateBy::update(float t)
{
    // Computed from the start angle rather than added each frame, so rounding errors do not build
    // up.
    if (mTarget) mTarget->setRotation(mStart + mDelta * t);
}

}  // namespace eng
