// The Poker table's buy-in box. So far only its class-wide table bet, which the lobby writes
// before it opens a Poker table and the box reads for its limits.
#pragma once

class PopupPokerGetChip
{
public:
    static double lMinMoney;
};
