// Moves the target along a cubic Bezier curve given relative to where it starts (stacks with
// other moves like MoveBy).
#pragma once

#include "engine/actions/MoveBy.h"

namespace eng {

struct BezierConfig
{
    Vec2 endPosition;
    Vec2 controlPoint1;
    Vec2 controlPoint2;
};

class BezierBy : public MoveBy
{
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    BezierBy* clone() const override;
    BezierBy* reverse() const override;

protected:
    bool initWithDuration(float duration, const BezierConfig& config);
    Vec2 offsetAt(float t) const override;

    BezierConfig mConfig;  // relative to the start
};

}  // namespace eng
