// One room of the enter-zone reply: its type and bet from the room header, and the tables listed
// under it. A plain value.
#pragma once

#include "Classes/screens/GMItemTableData.h"

#include <vector>

struct GMItemRoomData
{
    int roomType = 0;
    double bet = 0;
    std::vector<GMItemTableData> tables;
};
