// One winning line of a spin result as the server reports it.
#pragma once

struct SlotLineWinData
{
    int id = 0;          // the SlotLineData id of the line
    bool flag = false;   // always false; nothing reads it
    double money = 0;    // what the line won
};
