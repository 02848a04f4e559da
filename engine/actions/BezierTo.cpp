/*
 * Follows BezierBy's curve, made relative to the target's position when the action starts.
 */
#include "engine/actions/BezierTo.h"

#include "engine/scene/Node.h"

namespace eng {

BezierTo* BezierTo::create(float duration, const BezierConfig& config)
{
    auto* a = new BezierTo();
    a->mAbsolute = config;
    return autoreleaseIfInitialized(a, a->initWithDuration(duration, config));
}

BezierTo* BezierTo::clone() const { return create(mDuration, mAbsolute); }

void BezierTo::startWithTarget(Node* target)
{
    BezierBy::startWithTarget(target);
    Vec2 start = target->getPosition();
    // mAbsolute stays as given, so a clone or a second start works from the original points.
    mConfig = {mAbsolute.endPosition - start, mAbsolute.controlPoint1 - start, mAbsolute.controlPoint2 - start};
}

}  // namespace eng
