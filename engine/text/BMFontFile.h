// The text of an AngelCode .fnt file read into numbers: line height, base line, glyph rectangles,
// kerning and the page file names. Touches no file and no texture, so it reads anything safely:
// metrics are clamped, counts are capped and a page path out of the font's folder is dropped.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

struct BMFontFile
{
    static constexpr int kMaxPages = 16;
    static constexpr int kMaxGlyphs = 65536;
    static constexpr int kMaxKerningPairs = 65536;
    static constexpr int kMaxMetric = 8192;

    struct Glyph
    {
        int x = 0, y = 0, width = 0, height = 0;  // on the page, pixels from its top-left corner
        int xOffset = 0, yOffset = 0;             // from the pen and the line's top
        int xAdvance = 0;
        int page = 0;
    };

    int lineHeight = 0;
    int base = 0;
    std::unordered_map<uint32_t, Glyph> glyphs;
    std::unordered_map<uint64_t, int> kerning;  // first << 32 | second
    std::vector<std::string> pageFiles;         // by page id; empty where a page is not named

    // False for text that is not a font (no "common" line or no glyph).
    bool read(const std::string& text);
};

}  // namespace eng
