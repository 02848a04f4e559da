// Moves a progress timer's percentage from one value to another over the duration.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace eng {

class ProgressFromTo : public ActionInterval
{
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    ProgressFromTo* clone() const override;
    // From the end value back to the start value.
    ProgressFromTo* reverse() const override;
    void update(float t) override;

protected:
    ProgressFromTo() = default;
    bool initWithDuration(float duration, float fromPercentage, float toPercentage);
    float mFrom = 0.0f;
    float mTo = 100.0f;
};

}  // namespace eng
