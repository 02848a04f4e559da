// Waits for its duration and does nothing: the time-out half of a delay-then-call sequence.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace eng {

class DelayTime : public ActionInterval
{
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
    void update(float t) override {}
};

}  // namespace eng
