// Moves the target along a cubic Bezier curve to an end point, control points in the parent's space.
#pragma once

#include "engine/actions/BezierBy.h"

namespace eng {

class BezierTo : public BezierBy
{
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    BezierTo* clone() const override;
    BezierTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

private:
    BezierConfig mAbsolute;
};

}  // namespace eng
