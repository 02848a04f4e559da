// The vertical amount bar of the Xoc Dia table with which a player chooses how much of a door put
// up for sale to buy: the raise slider's frame, plate and track, starting from the minimum and
// moving in whole amounts of one percent of the range.
#pragma once

#include "Classes/tables/GMSliderBet.h"

namespace xocdia {

class RaiseBar : public GMSliderBet
{
public:
    static RaiseBar* create();

    // The amount chosen.
    double raiseValue() const { return mCurrentMoney; }
    // The whole part of the amount (0 for a value that is no number).
    double roundNumber(double amount) const override;

protected:
    RaiseBar() = default;
    double startAmount() const override { return getMinimum(); }
};

}  // namespace xocdia
