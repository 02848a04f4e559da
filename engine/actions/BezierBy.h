// Moves the target along a cubic Bezier curve given relative to where it starts (stacks with
// other moves like MoveBy).
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace eng {

struct BezierConfig
{
    Vec2 endPosition;
    Vec2 controlPoint1;
    Vec2 controlPoint2;
};

class BezierBy : public ActionInterval
{
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    BezierBy* clone() const override;
    BezierBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    bool initWithDuration(float duration, const BezierConfig& config);
    BezierConfig mConfig;  // relative to the start
    Vec2 mStartPosition;
    Vec2 mPreviousPosition;
};

}  // namespace eng
