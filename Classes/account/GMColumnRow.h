// The four-column text rows of the history and mission lists: a header row or a plain row, each
// text centred in its column and wrapped at the column's width, the row as tall as its tallest
// text needs. The lists differ only in their measures and pictures (the styles below).
#pragma once

#include "engine/base/Color.h"

#include <array>
#include <string>
#include <vector>

namespace eng::ui {
class Widget;
}

class GMColumnRow
{
public:
    struct Style
    {
        float width;
        std::array<float, 4> x;       // column centres
        std::array<float, 4> widths;  // wrapping widths
        const char* headerSheet;
        const char* headerFrame;
        const char* rowSheet;
        const char* rowFrame;
        bool tintHeader;  // the header picture tinted (55, 55, 55)
        eng::Color4B headerText;
        eng::Color4B rowText;
        float headerFont;
        float rowFont;
        float minHeight;
        // The rows' bottom line: a sprite scaled horizontally, or a picture of the row's width.
        const char* lineSheet;
        const char* lineFrame;
        float lineScaleX;  // 0: the line is a picture of the row's width and lineHeight
        float lineHeight;
        uint8_t lineOpacity;
    };
    // The play-history list of its panel, the game's mission table, the profile's mission tab.
    static const Style kHistory;
    static const Style kMissionTable;
    static const Style kProfileMissions;

    // The row of exactly four texts; null for any other count.
    static eng::ui::Widget* create(const Style& style, const std::vector<std::string>& texts, bool header);
};
