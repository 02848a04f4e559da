// One row of a leaderboard as the server sends it.
#pragma once

#include <string>

struct GM_RANK_DATA
{
    std::string name;   // the player's display name
    double value = 0;   // the ranked amount
};
