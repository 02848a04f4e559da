// One row of the player's mission tab, as the mission reply "114" sends it.
#pragma once

#include <string>

struct GMMissionLobbyData
{
    int id = 0;
    std::string text;
    int value1 = 0;
    int value2 = 0;
};
