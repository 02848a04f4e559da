// Turns the target by an angle (degrees, clockwise for positive values).
#pragma once

#include "engine/actions/ActionInterval.h"

namespace eng {

class RotateBy : public ActionInterval
{
public:
    static RotateBy* create(float duration, float degrees);
    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float mDelta = 0.0f;
    float mStart = 0.0f;
};

}  // namespace eng
