// One listed table of a lobby room, as the enter-zone reply gives it: what its tile shows and what
// the lobby sorts, filters and enters by. A plain value.
#pragma once

#include <string>

struct GMItemTableData
{
    int tableNumber = 0;  // number on the tile; 0 marks a room's new-table tile
    int playerCount = 0;
    double bet = 0;       // the room's bet when the server sends 0
    double tableId = 0;
    int maxPlayers = 0;   // 0 from the server means the zone's players per table
    std::string info;     // kept, not shown
    bool isPlaying = false;
    double receivedBet = 100.0;  // the bet exactly as sent; new-table tiles keep 100
    bool flag1 = false;
    bool flag2 = false;
    bool flag3 = false;
    int roomType = 0;     // first value of the room header the table came in
    bool flag4 = true;
    bool flag5 = false;
    int maxMultiplier = 9999;
    int minMultiplier = 1;
    std::string players;  // "name,money|name,money|..."
};
