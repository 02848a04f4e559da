/*
 * Reuses ScaleTo with its end fields holding factors instead of final scales.
 */
#include "engine/actions/ScaleBy.h"

namespace eng {

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY)
{
    auto* a = new ScaleBy();
    return autoreleaseIfInitialized(a, a->initWithDuration(duration, scaleX, scaleY));
}

ScaleBy* ScaleBy::clone() const { return create(mDuration, mEndX, mEndY); }

ScaleBy* ScaleBy::reverse() const
{
    // A factor of zero has no inverse.
    if (mEndX == 0.0f || mEndY == 0.0f) return nullptr;
    return create(mDuration, 1.0f / mEndX, 1.0f / mEndY);
}

void ScaleBy::startWithTarget(Node* target)
{
    ScaleTo::startWithTarget(target);
    // Replaces the base delta: scale 2 with factor 3 gives 4, ending at 6.
    mDeltaX = mStartX * mEndX - mStartX;
    mDeltaY = mStartY * mEndY - mStartY;
}

}  // namespace eng
