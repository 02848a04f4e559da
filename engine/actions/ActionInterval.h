// An action spread over its duration: each frame's dt moves it on and `update` gets the progress.
#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace eng {

class ActionInterval : public FiniteTimeAction
{
public:
    // Frame steps are float sixtieths: a sum that misses the duration by less than this is done.
    static constexpr double kTimeEpsilon = 1e-6;

    bool initWithDuration(float duration);
    float getElapsed() const { return static_cast<float>(mElapsed); }

    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;

protected:
    ActionInterval() = default;
    double mElapsed = 0.0;
};

}  // namespace eng
