// Counts a label's number from what it shows when the action starts to a target value, written as
// a whole number or as a decimal. A target that is not a label is left alone.
#pragma once

#include "engine/actions/ActionInterval.h"

class GMActionText : public eng::ActionInterval
{
public:
    // Null when the duration is refused.
    static GMActionText* create(float duration, double target, bool integer);

    GMActionText* clone() const override;
    // Counts back to the value the label showed when this action started.
    GMActionText* reverse() const override;
    void startWithTarget(eng::Node* target) override;
    void update(float t) override;

protected:
    GMActionText() = default;
    bool initWithDuration(float duration, double target, bool integer);

    double mStartValue = 0.0;
    double mTargetValue = 0.0;
    bool mInteger = false;
};
