// The Lieng table's buy-in box. So far only its class-wide table bet, which the lobby writes
// before it opens a Lieng table and the box reads for its limits.
#pragma once

class GMLiengGetChip
{
public:
    static double lminMoney;
};
