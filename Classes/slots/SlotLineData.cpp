/*
 * Turns payline texts into structs; the number of rows is simply the number of parts found, so
 * code that needs a fixed column count must test it.
 */
#include "Classes/slots/SlotLineData.h"

#include "Classes/core/GMCommon.h"

SlotLineData SlotLineData::fromText(int id, const std::string& text)
{
    SlotLineData line;
    line.id = id;
    for (const std::string& part : GMCommon::splitString(text, ",")) line.rows.push_back(GMCommon::strToInt(part));
    return line;
}

std::vector<SlotLineData> SlotLineData::fromTable(const std::vector<std::string>& table)
{
    std::vector<SlotLineData> lines;
    lines.reserve(table.size());
    for (size_t i = 0; i < table.size(); ++i) lines.push_back(fromText(static_cast<int>(i), table[i]));
    return lines;
}
