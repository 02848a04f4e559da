// One row of the table missions, as the mission reply "114" sends it.
#pragma once

#include <string>

struct GMMissionLobbyData
{
    int id = 0;         // zone id of the mission's game
    std::string text;   // the mission's name
    int value1 = 0;     // multiplier: the reward is this many table bets
    int value2 = 0;     // status: -1 not finished, 0 finished and not paid, 1 paid
};
