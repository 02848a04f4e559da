// The Poker table's buy-in box. Its class-wide minimum bet is written by the lobby before it opens
// a Poker table and by the table before each opening; every confirm clears it. A top-up the
// balance cannot cover says so in its own words.
#pragma once

#include "Classes/betting/GMGetChipBox.h"

class PopupPokerGetChip : public GMGetChipBox
{
public:
    static double lMinMoney;

    static PopupPokerGetChip* create();
    double& sharedMinimum() const override { return lMinMoney; }

protected:
    PopupPokerGetChip() = default;
    const char* refusalKey() const override
    {
        return isBuyIn ? "txt_notice_not_enough" : "txt_notice_not_enough_to_save";
    }
};
