// The bet slider of the Ba Cay table: the Lieng raise slider, starting from the minimum and
// logging each step of its computation.
#pragma once

#include "Classes/tables/GMSliderBet.h"

class GMSliderBetBacay : public GMSliderBet
{
public:
    static GMSliderBetBacay* create();

protected:
    GMSliderBetBacay() = default;
    double startAmount() const override { return getMinimum(); }
    bool logsSteps() const override { return true; }
};
