// Moves a progress timer's percentage from wherever it is to a value over the duration.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace eng {

class ProgressTo : public ActionInterval
{
public:
    static ProgressTo* create(float duration, float percentage);
    ProgressTo* clone() const override;
    ProgressTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ProgressTo() = default;
    bool initWithDuration(float duration, float percentage);
    float mTo = 100.0f;
    float mFrom = 0.0f;
};

}  // namespace eng
