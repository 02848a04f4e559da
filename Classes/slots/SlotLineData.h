// One payline of a slot game: its id in the game's table of lines and the row it picks in every
// column, left to right, row 0 at the bottom. Tables are written as texts such as "1, 1, 2, 1, 1".
#pragma once

#include <string>
#include <vector>

struct SlotLineData
{
    int id = -1;            // the line's number on its badge is id + 1; -1: no line
    std::vector<int> rows;  // one per column

    // "2, 0, 1": the parts between the commas read as ints (a blank before a number is skipped).
    static SlotLineData fromText(int id, const std::string& text);
    // The line at position i of the table gets id i.
    static std::vector<SlotLineData> fromTable(const std::vector<std::string>& table);
};
