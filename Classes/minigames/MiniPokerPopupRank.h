// The mini poker ranking popup: the shared ranking popup under mini poker's node name.
#pragma once

#include "Classes/minigames/TaiXiuPopupRank.h"

class MiniPokerPopupRank : public TaiXiuPopupRank
{
public:
    static constexpr char kName[] = "kPopupMiniPokerRank";

    static MiniPokerPopupRank* make()
    {
        auto* popup = new MiniPokerPopupRank();
        popup->autorelease();
        return popup;
    }

protected:
    MiniPokerPopupRank() = default;
};
