#include "engine/actions/RotateTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace eng {

RotateTo* RotateTo::create(float duration, float degrees)
{
    auto* a = new RotateTo();
    a->mEnd = degrees;
    return autoreleaseIfInitialized(a, a->initWithDuration(duration));
}

RotateTo* RotateTo::clone() const { return create(mDuration, mEnd); }

void RotateTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    mStart = std::fmod(target->getRotation(), 360.0f);
    mDelta = mEnd - mStart;
    if (mDelta > 180.0f) mDelta -= 360.0f;
    if (mDelta < -180.0f) mDelta += 360.0f;
}

void RotateTo::update(float t)
{
    if (mTarget) mTarget->setRotation(mStart + mDelta * t);
}

}  // namespace eng
