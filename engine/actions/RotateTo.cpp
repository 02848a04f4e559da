/*
 * Supplies RotateBy with a delta worked out from an end angle at start.
 */
#include "engine/actions/RotateTo.h"

#include <cmath>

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
    RotateBy::startWithTarget(target);
    mStart = std::fmod(mStart, 360.0f);
    mDelta = mEnd - mStart;
    // From 10 to 350 the difference is 340, which becomes -20: back through zero.
    if (mDelta > 180.0f) mDelta -= 360.0f;
    if (mDelta < -180.0f) mDelta += 360.0f;
}

}  // namespace eng
