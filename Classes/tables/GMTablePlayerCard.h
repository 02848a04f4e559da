// What a table asks of the player card it opens from a seat: the player to show, whether the
// viewer (the table's owner) may kick from it, and the table it is about. The profile panels
// implement it; a card without it is only shown.
#pragma once

#include "Classes/account/GMUserInfoData.h"

class GMTablePlayerCard
{
public:
    virtual ~GMTablePlayerCard() = default;
    virtual void setPlayer(const GMUserInfoData& player, bool mayKick, double tableId) = 0;
    virtual void show() = 0;
};
