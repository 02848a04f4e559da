/*
 * Keeps each payline table once, as a function-local static handed out by const reference, and
 * turns the one a game uses into a fresh vector of SlotLineData on request.
 */
#include "Classes/slots/SlotLineTables.h"

#include <utility>

const std::vector<std::string>& SlotLineTables::twentyLines()
{
    // The order is data: a text's position is the line's id, so inserting or moving an entry
    // renumbers the lines that a spin result names by id.
    static const std::vector<std::string> kLines = {
        "1, 1, 1, 1, 1", "2, 2, 2, 2, 2", "0, 0, 0, 0, 0", "1, 1, 2, 1, 1", "1, 1, 0, 1, 1",
        "2, 2, 1, 2, 2", "0, 0, 1, 0, 0", "2, 0, 2, 0, 2", "0, 2, 0, 2, 0", "1, 2, 0, 2, 1",
        "0, 1, 2, 1, 0", "2, 1, 0, 1, 2", "1, 0, 1, 2, 1", "1, 2, 1, 0, 1", "0, 1, 1, 1, 0",
        "2, 1, 1, 1, 2", "1, 0, 0, 0, 1", "1, 2, 2, 2, 1", "0, 0, 1, 2, 2", "2, 2, 1, 0, 0"};
    return kLines;
}

const std::vector<std::string>& SlotLineTables::twentyFiveLines()
{
    static const std::vector<std::string> kLines = {
        "1, 1, 1, 1, 1", "2, 2, 2, 2, 2", "0, 0, 0, 0, 0", "0, 1, 2, 1, 0", "2, 1, 0, 1, 2",
        "1, 2, 2, 2, 1", "1, 0, 0, 0, 1", "2, 2, 1, 0, 0", "0, 0, 1, 2, 2", "1, 0, 1, 2, 1",
        "1, 2, 1, 0, 1", "2, 1, 1, 1, 2", "0, 1, 1, 1, 0", "2, 1, 2, 1, 2", "0, 1, 0, 1, 0",
        "1, 1, 2, 1, 1", "1, 1, 0, 1, 1", "2, 2, 0, 2, 2", "0, 0, 2, 0, 0", "2, 0, 0, 0, 2",
        "0, 2, 2, 2, 0", "1, 2, 0, 2, 1", "1, 0, 2, 0, 1", "2, 0, 2, 0, 2", "0, 2, 0, 2, 0"};
    return kLines;
}

const std::vector<std::string>& SlotLineTables::threeColumnLines()
{
    static const std::vector<std::string> kLines = {
        "2, 2, 2", "1, 1, 1", "0, 0, 0", "2, 0, 2", "0, 2, 0", "2, 1, 2", "2, 1, 0", "0, 1, 2", "1, 0, 1", "1, 2, 1",
        "0, 1, 0", "2, 2, 1", "1, 1, 0", "1, 1, 2", "0, 0, 1", "1, 2, 2", "0, 1, 1", "2, 1, 1", "1, 0, 0", "2, 0, 1"};
    return kLines;
}

std::vector<SlotLineData> SlotLineTables::linesOf(int game)
{
    if (game == 20 || game == 21) return SlotLineData::fromTable(threeColumnLines());
    if (game == 61 || game == 62) return SlotLineData::fromTable(twentyLines());
    if (game == 63) return SlotLineData::fromTable(twentyFiveLines());
    if (game == 64 || game == 65) {
        // The same table with lines 4 and 5 exchanged.
        std::vector<std::string> table = twentyFiveLines();
        // twentyFiveLines() hands out a shared constant, so the exchange is made on a copy: id 3
        // becomes 2, 1, 0, 1, 2 and id 4 becomes 0, 1, 2, 1, 0, while game 63 keeps the opposite
        // order.
        std::swap(table[3], table[4]);
        return SlotLineData::fromTable(table);
    }
    return {};
}
