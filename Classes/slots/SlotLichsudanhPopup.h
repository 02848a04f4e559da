// The full-screen slot's history of the player's own spins.
#pragma once

#include "Classes/slots/SlotListPopup.h"

class SlotLichsudanhPopup
{
public:
    static SlotListPopup* create(GMBaseScene* scene, int game)
    {
        return SlotListPopup::create(scene, game, SlotPopupRules::Kind::History);
    }
};
