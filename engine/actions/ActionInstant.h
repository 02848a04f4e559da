// An action that does its whole work in its first step (duration 0).
#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace eng {

class ActionInstant : public FiniteTimeAction
{
public:
    bool isDone() const override { return true; }
    void step(float dt) override { update(1.0f); }

    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;

protected:
    ActionInstant() = default;
};

}  // namespace eng
