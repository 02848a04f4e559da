/*
 * Turns the target's orbit angle evenly from the start angle by the delta; the other values are
 * just stored and handed on to copies.
 */
#include "engine/actions/OrbitCamera.h"

#include "engine/scene/Node.h"

namespace eng {

OrbitCamera* OrbitCamera::create(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                 float angleX, float deltaAngleX)
{
    auto* a = new OrbitCamera();
    a->mRadius = radius;
    a->mDeltaRadius = deltaRadius;
    a->mAngleZ = angleZ;
    a->mDeltaAngleZ = deltaAngleZ;
    a->mAngleX = angleX;
    a->mDeltaAngleX = deltaAngleX;
    return autoreleaseIfInitialized(a, a->initWithDuration(duration));
}

OrbitCamera* OrbitCamera::clone() const
{
    return create(mDuration, mRadius, mDeltaRadius, mAngleZ, mDeltaAngleZ, mAngleX, mDeltaAngleX);
}

OrbitCamera* OrbitCamera::reverse() const
{
    // Starts where this one ends and negates the deltas: angle 0 with delta 90 becomes 90 with
    // delta -90, ending at 0.
    return create(mDuration, mRadius + mDeltaRadius, -mDeltaRadius, mAngleZ + mDeltaAngleZ, -mDeltaAngleZ,
                  mAngleX + mDeltaAngleX, -mDeltaAngleX);
}

void OrbitCamera::update(float t)
{
    if (mTarget) mTarget->setOrbitAngle(mAngleZ + mDeltaAngleZ * t);
}

}  // namespace eng
