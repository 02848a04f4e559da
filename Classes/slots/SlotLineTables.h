// The payline tables of the slot games, as their text forms; line i of a table has id i.
#pragma once

#include "Classes/slots/SlotLineData.h"

#include <string>
#include <vector>

class SlotLineTables
{
public:
    // Themes 61 and 62: 20 lines of five columns.
    static const std::vector<std::string>& twentyLines();
    // Themes 63, 64 and 65: 25 lines of five columns.
    static const std::vector<std::string>& twentyFiveLines();
    // The floating slots (games 20 and 21): 20 lines of three columns.
    static const std::vector<std::string>& threeColumnLines();
    // The table of a game (61 to 65, 20, 21); empty for other games.
    static std::vector<SlotLineData> linesOf(int game);
};
