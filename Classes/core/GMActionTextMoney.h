// Counts a label's money amount from one value to another, shown with dot separators or in the
// short form (250K, 1M). A target that is not a label is left alone.
#pragma once

#include "engine/actions/ActionInterval.h"

class GMActionTextMoney : public eng::ActionInterval
{
public:
    // Null when the duration is refused.
    static GMActionTextMoney* create(float duration, double from, double to, bool shortForm);

    GMActionTextMoney* clone() const override;
    // Counts from the to value back to the from value.
    GMActionTextMoney* reverse() const override;
    void update(float t) override;

protected:
    GMActionTextMoney() = default;
    bool initWithDuration(float duration, double from, double to, bool shortForm);

    double mFrom = 0.0;
    double mTo = 0.0;
    bool mShortForm = false;
};
