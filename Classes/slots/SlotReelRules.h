// The reel machinery's arithmetic and text reading, apart from the nodes so it is tested without
// pixels: the spin-result texts, where each result id lands, when each column starts, what follows
// a shown result, the wild expansion, the payline badges' places and the segments of a line.
#pragma once

#include "Classes/slots/SlotLineData.h"
#include "Classes/slots/SlotLineWinData.h"
#include "engine/base/Vec2.h"

#include <array>
#include <string>
#include <vector>

class SlotReelRules
{
public:
    // Cells per strip; the last three hold the next result.
    static constexpr int kCellCount = 20;
    // More parts than any machine shows, or more winning lines than any table has, is not a result.
    static constexpr size_t kMaxSymbols = 64;
    static constexpr size_t kMaxWinLines = 64;

    // ---- spin-result texts ----
    // "1,2,3,...": the symbol ids, top row first. Empty (refused) when the text is empty, has more
    // than kMaxSymbols parts, or any part is not a whole decimal number (a trailing ",", "nan").
    static std::vector<int> parseSymbols(const std::string& text);
    // "id,x,money;..." in the text's order. A record of other than three parts, whose id is not a
    // number in [0, lineCount) or whose money is not a finite number is skipped; records after the
    // first kMaxWinLines are not read.
    static std::vector<SlotLineWinData> parseWinLines(const std::string& text, int lineCount);
    // True when the list holds rows x columns ids, each in [0, pictures).
    static bool symbolsFit(const std::vector<int>& ids, int rows, int columns, int pictures);

    // ---- the reels ----
    struct Cell
    {
        int row = 0;     // 0 the bottom row
        int column = 0;  // 0 the left column
    };
    // Result ids are read row by row from the top, column by column from the left.
    static Cell cellOfResult(int index, int rows, int columns);
    // Pause after starting column i: 0.25 - 0.05 i (fast: 1/12 - i/60); not above 0 means none.
    static float columnPause(int column, bool fast);
    // When each of the columns starts, from the first at 0.
    static std::vector<float> columnStarts(int columns, bool fast);
    // Seconds per cell of a strip's run.
    static float timePerCell(bool fast) { return fast ? 0.07f / 3.0f : 0.07f; }

    // What the reel set does once a result has been shown.
    struct AfterResult
    {
        bool hold = false;             // pause hold seconds before the after-result step
        bool requestNext = false;      // auto spin asks for the next spin at that step
        bool showLinesOneByOne = false;  // each winning line pulses 0.8 s with a 0.8 s pause, once
    };
    static AfterResult afterResult(size_t winningLines, bool autoSpin, bool bonusPending);

    // ---- pictures ----
    // Listed names may carry a "#" that the sheets' frame names do not.
    static std::string frameName(const std::string& listed);
    // Games 64 and 65 expand their wild (symbol 0) over a column.
    static bool expandsWild(int game) { return game == 64 || game == 65; }
    // The lowest of the three visible cells (bottom first) holding the wild, or -1.
    static int wildSource(const std::array<int, 3>& ids);
    // Symbols 1 to 3 keep their picture under an expanding wild; the others take it.
    static bool takesWild(int id) { return id > 3; }

    // ---- paylines ----
    static bool floatingSlot(int game) { return game == 20 || game == 21; }
    // How far the badge columns stand outside the reel area.
    static float badgeMargin(int game) { return floatingSlot(game) ? 25.0f : 18.0f; }
    // Distance between badges of one row in a 20-line table.
    static float badgeSpacing(int game);
    // The badge points of one side of a 20-line table, per row 0..2, in the order they are handed
    // out. A row whose side holds other than 2 to 5 lines gets none. Empty for other tables.
    static std::array<std::vector<eng::Vec2>, 3> badgePoints(const std::vector<SlotLineData>& lines, bool left,
                                                            float x, float cellHeight, int game);
    // The row of a line's badge in a 20-line table: its first column's (left) or last column's
    // (right); -1 when the line has no columns.
    static int badgeRow(const SlotLineData& line, bool left);
    // The badge numbers (id + 1) of a 25-line table's side, top to bottom; empty for other games.
    static const std::vector<int>& badgeOrder(int game, bool left);
    // The k-th badge of a side of n in a 25-line table.
    static eng::Vec2 badgePoint25(float x, float cellHeight, int k, int n);

    static eng::Vec2 cellCentre(int column, int row, float cellWidth, float cellHeight);
    struct Segment
    {
        eng::Vec2 from;
        eng::Vec2 to;
        float angle = 0;   // clockwise degrees from straight up
        float length = 0;
    };
    // Badge to the first (left) or last (right) column's cell, then cell to cell across the line.
    // Without a badge the line starts at that first cell.
    static std::vector<Segment> segments(const SlotLineData& line, const eng::Vec2* badge, bool left,
                                         float cellWidth, float cellHeight);
};
