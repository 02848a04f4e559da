// The full-screen slot's ranking of the game's winners.
#pragma once

#include "Classes/slots/SlotListPopup.h"

class SlotXepHangPopup
{
public:
    static SlotListPopup* create(GMBaseScene* scene, int game)
    {
        return SlotListPopup::create(scene, game, SlotPopupRules::Kind::Ranking);
    }
};
