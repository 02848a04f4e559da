/*
 * Reads .fnt text line by line: the word before the first space chooses what a line describes,
 * fields splits the rest into a map of keys and values, and integer turns the wanted values into
 * bounded numbers. The object is emptied first and filled on the way, so the common line need not
 * come first. A page, glyph or kerning line that is refused is skipped and does not end the read.
 */
#include "engine/text/BMFontFile.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace eng {
namespace {

constexpr uint32_t kMaxCodePoint = 0x10FFFF;

// key=value pairs of one line; values may be quoted.
std::unordered_map<std::string, std::string> fields(const std::string& line, size_t from)
{
    std::unordered_map<std::string, std::string> out;
    size_t i = from;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const size_t keyStart = i;
        while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
        std::string key = line.substr(keyStart, i - keyStart);
        // A word without = is dropped. i stands on a blank or at the end here, so the next round
        // moves past it and the loop cannot stall.
        if (i >= line.size() || line[i] != '=') continue;
        ++i;
        std::string value;
        if (i < line.size() && line[i] == '"') {
            const size_t end = line.find('"', i + 1);
            // Quotes let a value hold blanks, as in file="my font.png"; an unclosed quote takes
            // the rest of the line.
            value = line.substr(i + 1, (end == std::string::npos ? line.size() : end) - i - 1);
            i = end == std::string::npos ? line.size() : end + 1;
        } else {
            const size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
            value = line.substr(start, i - start);
        }
        if (!key.empty()) out[key] = value;
    }
    return out;
}

// A missing key, a value that does not start with a number and a number too large for int all give
// the fallback. Parsing stops at the first character that is no digit, so 12px reads as 12.
int integer(const std::unordered_map<std::string, std::string>& f, const char* key, int fallback = 0)
{
    auto it = f.find(key);
    if (it == f.end()) return fallback;
    int v = fallback;
    const auto* begin = it->second.data();
    const auto result = std::from_chars(begin, begin + it->second.size(), v);
    if (result.ec != std::errc()) return fallback;
    return std::clamp(v, -BMFontFile::kMaxMetric, BMFontFile::kMaxMetric);
}

}  // namespace

// When this returns false, whatever was read before stays in the members, so callers must check
// the result before using them.
bool BMFontFile::read(const std::string& text)
{
    *this = BMFontFile();
    bool sawCommon = false;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t space = line.find(' ');
        const std::string tag = line.substr(0, space);
        if (space == std::string::npos) continue;
        if (tag == "common") {
            const auto f = fields(line, space);
            lineHeight = std::max(0, integer(f, "lineHeight"));
            base = std::max(0, integer(f, "base"));
            sawCommon = true;
        } else if (tag == "page") {
            const auto f = fields(line, space);
            const int id = integer(f, "id", -1);
            auto file = f.find("file");
            if (id < 0 || id >= kMaxPages || file == f.end() || file->second.empty()) continue;
            // A page names a file beside the font; a path out of its folder is not followed.
            if (file->second.find("..") != std::string::npos || file->second[0] == '/') continue;
            // Pages may come in any order: id 2 first makes three entries, with 0 and 1 empty
            // until their own lines fill them.
            if (pageFiles.size() <= size_t(id)) pageFiles.resize(size_t(id) + 1);
            pageFiles[size_t(id)] = file->second;
        } else if (tag == "char") {
            if (int(glyphs.size()) >= kMaxGlyphs) continue;
            const auto f = fields(line, space);
            const int id = integer(f, "id", -1);
            if (id < 0 || uint32_t(id) > kMaxCodePoint) continue;
            Glyph g;
            g.x = std::max(0, integer(f, "x"));
            g.y = std::max(0, integer(f, "y"));
            g.width = std::max(0, integer(f, "width"));
            g.height = std::max(0, integer(f, "height"));
            g.xOffset = integer(f, "xoffset");
            g.yOffset = integer(f, "yoffset");
            g.xAdvance = integer(f, "xadvance");
            g.page = std::clamp(integer(f, "page"), 0, kMaxPages - 1);
            glyphs[uint32_t(id)] = g;
        } else if (tag == "kerning") {
            if (int(kerning.size()) >= kMaxKerningPairs) continue;
            const auto f = fields(line, space);
            const int first = integer(f, "first", -1), second = integer(f, "second", -1);
            if (first < 0 || second < 0) continue;
            kerning[(uint64_t(uint32_t(first)) << 32) | uint32_t(second)] = integer(f, "amount");
        }
    }
    return sawCommon && !glyphs.empty();
}

}  // namespace eng
