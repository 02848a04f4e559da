// The Lieng table's buy-in box. Its class-wide minimum bet is written by the lobby before it opens
// a Lieng table and by the table before each opening; every confirm clears it.
#pragma once

#include "Classes/betting/GMGetChipBox.h"

class GMLiengGetChip : public GMGetChipBox
{
public:
    static double lminMoney;

    static GMLiengGetChip* create();
    double& sharedMinimum() const override { return lminMoney; }

protected:
    GMLiengGetChip() = default;
};
