#include "engine/actions/BezierBy.h"

namespace eng {
namespace {

// The cubic curve from 0 through the control points to d.
float bezier(float b, float c, float d, float t)
{
    float u = 1.0f - t;
    return 3.0f * t * u * u * b + 3.0f * t * t * u * c + t * t * t * d;
}

}  // namespace

BezierBy* BezierBy::create(float duration, const BezierConfig& config)
{
    auto* a = new BezierBy();
    return autoreleaseIfInitialized(a, a->initWithDuration(duration, config));
}

bool BezierBy::initWithDuration(float duration, const BezierConfig& config)
{
    mConfig = config;
    return MoveBy::initWithDuration(duration, config.endPosition);
}

BezierBy* BezierBy::clone() const { return create(mDuration, mConfig); }

BezierBy* BezierBy::reverse() const
{
    // The same curve run backwards from the end point.
    Vec2 back = -mConfig.endPosition;
    return create(mDuration, {back, mConfig.controlPoint2 + back, mConfig.controlPoint1 + back});
}

Vec2 BezierBy::offsetAt(float t) const
{
    return {bezier(mConfig.controlPoint1.x, mConfig.controlPoint2.x, mConfig.endPosition.x, t),
            bezier(mConfig.controlPoint1.y, mConfig.controlPoint2.y, mConfig.endPosition.y, t)};
}

}  // namespace eng
