// An action with a known duration in seconds (instant actions last 0).
#pragma once

#include "engine/actions/Action.h"

namespace eng {

class FiniteTimeAction : public Action
{
public:
    float getDuration() const { return mDuration; }
    void setDuration(float duration) { mDuration = duration; }

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override = 0;

protected:
    FiniteTimeAction() = default;
    float mDuration = 0.0f;
};

}  // namespace eng
