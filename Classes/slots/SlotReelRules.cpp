/*
 * Stateless helpers that take a spin from reply text to what the reels and paylines draw. The
 * parsers refuse or skip malformed text, and symbolsFit then checks the ids against a machine's
 * size before cellOfResult places them. The timing helpers stagger the columns and decide what
 * follows a result. The payline helpers work in reel-area coordinates with row 0 at the bottom,
 * and segments joins a badge point to the cell centres of its line.
 */
#include "Classes/slots/SlotReelRules.h"

#include "Classes/core/GMCommon.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

// A whole decimal number, a blank before it allowed (the servers write "1, 2" in places).
bool readInt(const std::string& text, int& out)
{
    const char* p = text.c_str();
    while (*p == ' ') ++p;
    if (*p == '\0') return false;
    char* end = nullptr;
    // strtol sets errno only on failure, so an ERANGE left by an earlier call would refuse a good
    // number.
    errno = 0;
    long value = std::strtol(p, &end, 10);
    // Text after the digits, as in "3x", refuses the part. The int limits matter where long is
    // wider than int.
    if (end == p || *end != '\0' || errno == ERANGE || value < INT32_MIN || value > INT32_MAX) return false;
    out = static_cast<int>(value);
    return true;
}

bool readMoney(const std::string& text, double& out)
{
    const char* p = text.c_str();
    while (*p == ' ') ++p;
    if (*p == '\0') return false;
    char* end = nullptr;
    double value = std::strtod(p, &end);
    // strtod accepts "nan" and "inf" and overflows to infinity, so the finite check is needed
    // besides the one for leftover text.
    if (end == p || *end != '\0' || !std::isfinite(value)) return false;
    out = value;
    return true;
}

}  // namespace

std::vector<int> SlotReelRules::parseSymbols(const std::string& text)
{
    std::vector<int> ids;
    size_t start = 0;
    while (true) {
        // Tested before a part is read: 64 parts pass, and a 65th refuses the whole text.
        if (ids.size() == kMaxSymbols) return {};
        size_t comma = text.find(',', start);
        int id = 0;
        // One bad part drops the whole list, since leaving it out would shift the later ids into
        // wrong cells.
        if (!readInt(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start), id)) return {};
        ids.push_back(id);
        if (comma == std::string::npos) return ids;
        start = comma + 1;
    }
}

std::vector<SlotLineWinData> SlotReelRules::parseWinLines(const std::string& text, int lineCount)
{
    std::vector<SlotLineWinData> lines;
    if (text.empty()) return lines;
    size_t start = 0;
    // Skipped records count towards the limit too. After the last record start is size + 1, which
    // ends the loop; a trailing ";" only yields one empty record that is skipped.
    for (size_t records = 0; records < kMaxWinLines && start <= text.size(); ++records) {
        size_t end = text.find(';', start);
        const std::string record = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? text.size() + 1 : end + 1;
        std::vector<std::string> parts = GMCommon::splitString(record, ",");
        SlotLineWinData line;
        if (parts.size() != 3 || !readInt(parts[0], line.id) || line.id < 0 || line.id >= lineCount ||
            !readMoney(parts[2], line.money))
            continue;
        lines.push_back(line);
    }
    return lines;
}

bool SlotReelRules::symbolsFit(const std::vector<int>& ids, int rows, int columns, int pictures)
{
    // The sizes are checked for being positive before the casts, as a negative one would become a
    // huge size_t.
    if (rows <= 0 || columns <= 0 || ids.size() != static_cast<size_t>(rows) * static_cast<size_t>(columns))
        return false;
    for (int id : ids)
        if (id < 0 || id >= pictures) return false;
    return true;
}

// With 3 rows and 5 columns, index 0 is row 2 (the top), column 0, and index 7 is row 1, column 2.
// The columns must not be 0.
SlotReelRules::Cell SlotReelRules::cellOfResult(int index, int rows, int columns)
{
    return {rows - 1 - index / columns, index % columns};
}

float SlotReelRules::columnPause(int column, bool fast)
{
    return fast ? 1.0f / 12.0f - static_cast<float>(column) / 60.0f : 0.25f - 0.05f * static_cast<float>(column);
}

// Five columns at normal speed start at 0, 0.25, 0.45, 0.60 and 0.70 s.
std::vector<float> SlotReelRules::columnStarts(int columns, bool fast)
{
    std::vector<float> starts;
    float at = 0;
    for (int i = 0; i < columns; ++i) {
        starts.push_back(at);
        const float pause = columnPause(i, fast);
        // From column 5 on the pause is 0 or less; adding a negative one would start a later
        // column before its neighbour.
        if (pause > 0) at += pause;
    }
    return starts;
}

// A pending bonus always holds and stops the next auto spin. Without a bonus, auto spin asks for
// the next spin whether or not a line won.
SlotReelRules::AfterResult SlotReelRules::afterResult(size_t winningLines, bool autoSpin, bool bonusPending)
{
    AfterResult after;
    after.hold = winningLines >= 1 || bonusPending;
    after.requestNext = autoSpin && !bonusPending;
    after.showLinesOneByOne = winningLines >= 2 && !autoSpin;
    return after;
}

std::string SlotReelRules::frameName(const std::string& listed)
{
    std::string name;
    name.reserve(listed.size());
    for (char c : listed)
        if (c != '#') name += c;
    return name;
}

// For {4, 0, 0} the answer is 1, the lower of the two wilds.
int SlotReelRules::wildSource(const std::array<int, 3>& ids)
{
    for (int i = 0; i < 3; ++i)
        if (ids[static_cast<size_t>(i)] == 0) return i;
    return -1;
}

float SlotReelRules::badgeSpacing(int game)
{
    switch (game) {
    case 20:
    case 21:
    case 63:
    case 64:
    case 65:
        return 30.0f;
    default:
        return 40.0f;
    }
}

int SlotReelRules::badgeRow(const SlotLineData& line, bool left)
{
    if (line.rows.empty()) return -1;
    return left ? line.rows.front() : line.rows.back();
}

// Works in two passes: it first counts the side's lines per row, then spreads that many points
// evenly about the row's middle, nearest first. With a cell height of 100 and a spacing of 40,
// three lines in row 1 get y 150, 190 and 110.
std::array<std::vector<eng::Vec2>, 3> SlotReelRules::badgePoints(const std::vector<SlotLineData>& lines, bool left,
                                                                float x, float cellHeight, int game)
{
    std::array<std::vector<eng::Vec2>, 3> points;
    const int n = static_cast<int>(lines.size());
    if (n != 20) return points;
    std::array<int, 3> counts{};
    for (const SlotLineData& line : lines) {
        // Ids 0 to 9 belong to the left side and 10 to 19 to the right. A negative id would pass
        // as left, hence the range test below.
        const bool onLeft = line.id < n / 2;
        if (onLeft != left || line.id < 0 || line.id >= n) continue;
        const int row = badgeRow(line, left);
        if (row >= 0 && row < 3) ++counts[static_cast<size_t>(row)];
    }
    const float s = badgeSpacing(game);
    for (int r = 0; r < 3; ++r) {
        const float base = (static_cast<float>(r) + 0.5f) * cellHeight;
        std::vector<float> ys;
        switch (counts[static_cast<size_t>(r)]) {
        case 2: ys = {base + s / 2, base - s / 2}; break;
        case 3: ys = {base, base + s, base - s}; break;
        case 4: ys = {base + s / 2, base - s / 2, base + 1.5f * s, base - 1.5f * s}; break;
        case 5: ys = {base, base + s, base - s, base + 2 * s, base - 2 * s}; break;
        default: break;
        }
        for (float y : ys) points[static_cast<size_t>(r)].emplace_back(x, y);
    }
    return points;
}

// The two sides together hold each number from 1 to 25 once. The lists are static, so the returned
// reference stays valid.
const std::vector<int>& SlotReelRules::badgeOrder(int game, bool left)
{
    static const std::vector<int> kLeft = {20, 8, 2, 14, 17, 7, 1, 10, 23, 15, 9, 3, 21};
    static const std::vector<int> kRight63 = {18, 5, 12, 24, 6, 22, 16, 11, 19, 13, 4, 25};
    static const std::vector<int> kRight64 = {18, 4, 12, 24, 6, 22, 16, 11, 19, 13, 5, 25};
    static const std::vector<int> kNone;
    if (game < 63 || game > 65) return kNone;
    if (left) return kLeft;
    return game == 63 ? kRight63 : kRight64;
}

// Badges stand 35 apart about the middle of three rows, k = 0 at the top. With n = 13 the first is
// 6 * 35 = 210 above the middle; with n = 12 it is 5.5 * 35 = 192.5, which is why the halving is
// done in float.
eng::Vec2 SlotReelRules::badgePoint25(float x, float cellHeight, int k, int n)
{
    return {x, 1.5f * cellHeight - (static_cast<float>(k) - static_cast<float>(n - 1) / 2.0f) * 35.0f};
}

eng::Vec2 SlotReelRules::cellCentre(int column, int row, float cellWidth, float cellHeight)
{
    return {(static_cast<float>(column) + 0.5f) * cellWidth, (static_cast<float>(row) + 0.5f) * cellHeight};
}

// The segments follow the drawing order, from the badge's side to the far side, so right-hand
// lines run through the columns backwards. A line of 5 columns gives 4 segments, or 5 with a
// badge.
std::vector<SlotReelRules::Segment> SlotReelRules::segments(const SlotLineData& line, const eng::Vec2* badge, bool left,
                                                           float cellWidth, float cellHeight)
{
    std::vector<Segment> out;
    const int m = static_cast<int>(line.rows.size());
    if (m == 0) return out;
    auto centre = [&](int c) { return cellCentre(c, line.rows[static_cast<size_t>(c)], cellWidth, cellHeight); };
    auto add = [&](const eng::Vec2& from, const eng::Vec2& to) {
        out.push_back({from, to, GMCommon::getAngle(to, from), from.distance(to)});
    };
    if (left) {
        if (badge) add(*badge, centre(0));
        for (int c = 0; c + 1 < m; ++c) add(centre(c), centre(c + 1));
    } else {
        if (badge) add(*badge, centre(m - 1));
        for (int c = m - 1; c > 0; --c) add(centre(c), centre(c - 1));
    }
    return out;
}
