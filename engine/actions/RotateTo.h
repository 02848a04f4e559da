// Turns the target to an angle (degrees, clockwise) the short way round.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace eng {

class RotateTo : public ActionInterval
{
public:
    static RotateTo* create(float duration, float degrees);
    RotateTo* clone() const override;
    RotateTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float mEnd = 0.0f;
    float mStart = 0.0f;
    float mDelta = 0.0f;
};

}  // namespace eng
