// Turns the target to an angle (degrees, clockwise) the short way round.
#pragma once

#include "engine/actions/RotateBy.h"

namespace eng {

class RotateTo : public RotateBy
{
public:
    static RotateTo* create(float duration, float degrees);
    RotateTo* clone() const override;
    RotateTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

private:
    float mEnd = 0.0f;
};

}  // namespace eng
