// Moves a progress timer's percentage from wherever it is to a value over the duration.
#pragma once

#include "engine/actions/ProgressFromTo.h"

namespace eng {

class ProgressTo : public ProgressFromTo
{
public:
    static ProgressTo* create(float duration, float percentage);
    ProgressTo* clone() const override;
    ProgressTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

protected:
    ProgressTo() = default;
};

}  // namespace eng
