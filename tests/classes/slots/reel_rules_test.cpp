// The reel machinery's pure rules: the spin-result texts the server sends (bad ones included),
// where result ids land, the column schedule, what follows a shown result, the wild, the badge
// places of both table sizes and the segments of a line.
#include "Classes/slots/SlotLineTables.h"
#include "Classes/slots/SlotReelRules.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using R = SlotReelRules;

// Checks the static rules of the reels with plain values, without a scene or a server. The cases
// follow a result's path: texts are parsed, the symbol list is checked against the table size and
// picture count, ids are mapped to cells, and columns get their start times. Later cases settle
// what happens once the result shows, and then work out badge places and line segments. Rows count
// from the bottom throughout, so row 2 is the top of three.
TEST(SlotResultText, SymbolTextsReadWholeOrNotAtAll)
{
    // One bad entry refuses the whole text, since a list with a gap would shift the later ids into
    // the wrong cells.
    struct Case
    {
        std::string text;
        std::vector<int> ids;  // empty: refused
    } cases[] = {
        {"1,2,3", {1, 2, 3}},
        {"0, 4,10", {0, 4, 10}},
        {"-1,2", {-1, 2}},  // read; the reel set refuses the id
        {"", {}},
        {"1,2,", {}},
        {",1", {}},
        {"1,x,3", {}},
        {"1,2a", {}},
        {"nan,1", {}},
        {"1.5,2", {}},
        {"99999999999,1", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(R::parseSymbols(c.text), c.ids) << '"' << c.text << '"';

    // This text holds 1000001 ids. Going over the limit refuses the text instead of cutting it
    // short, while exactly kMaxSymbols ids still pass.
    std::string many = "1";
    for (int i = 0; i < 1000000; ++i) many += ",1";
    EXPECT_TRUE(R::parseSymbols(many).empty());
    std::string most = "1";
    for (size_t i = 1; i < R::kMaxSymbols; ++i) most += ",1";
    EXPECT_EQ(R::parseSymbols(most).size(), R::kMaxSymbols);
}

TEST(SlotResultText, WinLineRecordsOfThreeGoodPartsAreKeptInOrder)
{
    // Unlike symbols, bad records are dropped one by one and the good ones around them stay. The
    // middle part is not checked, so "x" passes; a record needs exactly three parts, an id from 0
    // to 19 and finite money, which "1e999" is not.
    struct Case
    {
        std::string text;
        std::vector<std::pair<int, double>> lines;
    } cases[] = {
        {"", {}},
        {"3,x,200;0,1,50.5", {{3, 200}, {0, 50.5}}},
        {"3,x,200;", {{3, 200}}},
        {"3,200;4,1,2,3;5,0,10", {{5, 10}}},
        {"19,0,1;20,0,1;-1,0,1", {{19, 1}}},  // the table has 20 lines
        {"a,0,1;2,0,nan;2,0,inf;2,0,1e999;2,0,7", {{2, 7}}},
        {";;;", {}},
    };
    for (const Case& c : cases) {
        const auto lines = R::parseWinLines(c.text, 20);
        // The sizes must match before the loop, which indexes both lists by the same i.
        ASSERT_EQ(lines.size(), c.lines.size()) << c.text;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].id, c.lines[i].first) << c.text;
            EXPECT_DOUBLE_EQ(lines[i].money, c.lines[i].second) << c.text;
            EXPECT_FALSE(lines[i].flag);
        }
    }
    // Too many records are cut to the first kMaxWinLines, where too many symbols would refuse the
    // text.
    std::string many;
    for (int i = 0; i < 1000000; ++i) many += "1,0,5;";
    EXPECT_EQ(R::parseWinLines(many, 20).size(), R::kMaxWinLines);
}

TEST(SlotResultText, ASymbolListFitsWithTheRightCountAndIdsInsideThePictures)
{
    // Three rows by five columns need 15 ids, and seven pictures allow 0 to 6, so 7 and -1 both
    // fail.
    std::vector<int> fifteen(15, 6);
    EXPECT_TRUE(R::symbolsFit(fifteen, 3, 5, 7));
    EXPECT_FALSE(R::symbolsFit(std::vector<int>(14, 1), 3, 5, 7));
    EXPECT_FALSE(R::symbolsFit(std::vector<int>(16, 1), 3, 5, 7));
    fifteen[4] = 7;
    EXPECT_FALSE(R::symbolsFit(fifteen, 3, 5, 7));
    fifteen[4] = -1;
    EXPECT_FALSE(R::symbolsFit(fifteen, 3, 5, 7));
}

TEST(SlotReels, ResultIdsFillTheTopRowFirstAndColumnsStartOnTheirSchedule)
{
    // The row is 2 minus index / columns and the column is index % columns: 7 with five columns
    // gives row 1, column 2, and 8 with three gives row 0, column 2.
    EXPECT_EQ(R::cellOfResult(0, 3, 5).row, 2);
    EXPECT_EQ(R::cellOfResult(4, 3, 5).column, 4);
    EXPECT_EQ(R::cellOfResult(7, 3, 5).row, 1);
    EXPECT_EQ(R::cellOfResult(7, 3, 5).column, 2);
    EXPECT_EQ(R::cellOfResult(14, 3, 5).row, 0);
    EXPECT_EQ(R::cellOfResult(8, 3, 3).row, 0);
    EXPECT_EQ(R::cellOfResult(8, 3, 3).column, 2);

    const std::vector<float> normal = R::columnStarts(5, false);
    const std::vector<float> fast = R::columnStarts(5, true);
    // The gaps shrink by 0.05 s each: 0.25, 0.20, 0.15, 0.10. Fast mode divides the times by
    // three, so 0.25 becomes 1/12.
    const float expectNormal[] = {0, 0.25f, 0.45f, 0.60f, 0.70f};
    const float expectFast[] = {0, 1 / 12.0f, 0.15f, 0.20f, 0.2333333f};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(normal[i], expectNormal[i], 1e-5) << i;
        EXPECT_NEAR(fast[i], expectFast[i], 1e-5) << i;
    }
    // The pause after the last column is positive but moves nothing; a sixth would have none.
    EXPECT_NEAR(R::columnPause(4, false), 0.05f, 1e-6);
    EXPECT_LE(R::columnPause(5, false), 1e-6f);
}

TEST(SlotReels, WhatFollowsAShownResult)
{
    // A won line or a bonus causes the hold. Auto spin asks for the next spin unless a bonus is
    // pending, as the last row shows, and two lines without auto spin or bonus are shown one by
    // one.
    struct Case
    {
        size_t lines;
        bool autoSpin, bonus;
        bool hold, next, oneByOne;
    } cases[] = {
        {0, false, false, false, false, false}, {0, false, true, true, false, false},
        {1, false, false, true, false, false},  {2, false, false, true, false, true},
        {3, true, false, true, true, false},    {0, true, false, false, true, false},
        {2, true, true, true, false, false},
    };
    for (const Case& c : cases) {
        const auto after = R::afterResult(c.lines, c.autoSpin, c.bonus);
        EXPECT_EQ(after.hold, c.hold) << c.lines << c.autoSpin << c.bonus;
        EXPECT_EQ(after.requestNext, c.next) << c.lines << c.autoSpin << c.bonus;
        EXPECT_EQ(after.showLinesOneByOne, c.oneByOne) << c.lines << c.autoSpin << c.bonus;
    }
}

TEST(SlotReels, FrameNamesLoseTheirHashAndTheWildTakesCellsAboveThree)
{
    EXPECT_EQ(R::frameName("chuadao_item#_4.png"), "chuadao_item_4.png");
    EXPECT_EQ(R::frameName("nongtrai_item#3.png"), "nongtrai_item3.png");
    // The answer is the position of the first 0 in the column, or -1 when there is none; {5, 0, 0}
    // gives 1.
    EXPECT_EQ(R::wildSource({0, 5, 2}), 0);
    EXPECT_EQ(R::wildSource({5, 0, 0}), 1);
    EXPECT_EQ(R::wildSource({1, 2, 3}), -1);
    EXPECT_TRUE(R::takesWild(5));
    EXPECT_FALSE(R::takesWild(2));
    EXPECT_TRUE(R::expandsWild(64) && R::expandsWild(65));
    EXPECT_FALSE(R::expandsWild(63) || R::expandsWild(20));
}

TEST(SlotPaylines, TwentyLineBadgePointsAlternateAroundTheRowCentre)
{
    const float h = 509.0f / 3;
    const std::vector<SlotLineData> lines = SlotLineTables::linesOf(61);
    const auto left = R::badgePoints(lines, true, -18, h, 61);
    const auto right = R::badgePoints(lines, false, 1077, h, 61);
    // Left row 1 holds ids 0, 3, 4 and 9; right row 1 ids 12, 13, 16 and 17.
    ASSERT_EQ(left[1].size(), 4u);
    ASSERT_EQ(right[1].size(), 4u);
    // The centre of row 1. Four badges stand 40 apart around it, nearest pair first, so none sits
    // on the centre itself.
    const float base = 1.5f * h;
    const float expected[] = {base + 20, base - 20, base + 60, base - 60};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(right[1][i].y, expected[i]) << i;
        EXPECT_FLOAT_EQ(right[1][i].x, 1077);
        EXPECT_FLOAT_EQ(left[1][i].x, -18);
    }
    // Three on a row: centre, above, below; the floating games space them 30 apart.
    std::vector<SlotLineData> three;
    // Ids 0 to 2 start on row 2 and 3 to 9 on row 0. Ids 10 to 19 have their badges on the right,
    // so the left side of row 1 stays empty.
    for (int id = 0; id < 20; ++id) three.push_back({id, {id < 3 ? 2 : (id < 10 ? 0 : 1), 1, 1}});
    const auto floating = R::badgePoints(three, true, -25, 100, 20);
    ASSERT_EQ(floating[2].size(), 3u);
    EXPECT_FLOAT_EQ(floating[2][0].y, 250);
    EXPECT_FLOAT_EQ(floating[2][1].y, 280);
    EXPECT_FLOAT_EQ(floating[2][2].y, 220);
    EXPECT_TRUE(floating[0].empty()) << "seven lines on one row have no points";
    EXPECT_TRUE(floating[1].empty());
    EXPECT_TRUE(R::badgePoints(SlotLineTables::linesOf(63), true, 0, h, 63)[1].empty());
}

TEST(SlotPaylines, TwentyFiveLineBadgeOrdersDifferOnTheRightBetweenThemes)
{
    // Entries are line numbers counted from 1, and index 1 is the second badge from the top.
    EXPECT_EQ(R::badgeOrder(63, false)[1], 5);
    EXPECT_EQ(R::badgeOrder(64, false)[1], 4);
    EXPECT_EQ(R::badgeOrder(65, false)[1], 4);
    EXPECT_EQ(R::badgeOrder(64, true).size() + R::badgeOrder(64, false).size(), 25u);
    EXPECT_TRUE(R::badgeOrder(61, true).empty());
    // Thirteen badges centred on the middle row, 35 apart, first on top.
    EXPECT_FLOAT_EQ(R::badgePoint25(-18, 100, 0, 13).y, 150 + 6 * 35);
    EXPECT_FLOAT_EQ(R::badgePoint25(-18, 100, 6, 13).y, 150);
    // Twelve badges have no middle one: the centre falls at 5.5, so index 11 lies 5.5 steps below
    // it, at 150 - 192.5 = -42.5.
    EXPECT_FLOAT_EQ(R::badgePoint25(-18, 100, 11, 12).y, 150 - 5.5f * 35);
}

TEST(SlotPaylines, SegmentsRunFromTheBadgeThroughEveryColumn)
{
    const float w = 100, h = 50;
    const SlotLineData line = SlotLineData::fromText(3, "1, 1, 2, 1, 1");
    ASSERT_EQ(line.rows, (std::vector<int>{1, 1, 2, 1, 1}));
    const eng::Vec2 badge(-18, 55);
    // Five columns give five pieces: badge to first cell, then four between cell centres. The
    // centre of column 0, row 1 is (0.5 x 100, 1.5 x 50) = (50, 75).
    const auto left = R::segments(line, &badge, true, w, h);
    ASSERT_EQ(left.size(), 5u);
    EXPECT_EQ(left[0].from, badge);
    EXPECT_EQ(left[0].to, eng::Vec2(50, 75));
    EXPECT_EQ(left[2].from, eng::Vec2(150, 75));
    EXPECT_EQ(left[2].to, eng::Vec2(250, 125));
    // Angles run clockwise from straight up, hence atan2 takes x before y; 100 across and 50 up
    // gives about 63.4 degrees.
    EXPECT_NEAR(left[2].angle, std::atan2(100.0, 50.0) * 180 / M_PI, 1e-3);  // up and right
    EXPECT_NEAR(left[2].length, std::hypot(100.0, 50.0), 1e-3);
    EXPECT_NEAR(left[1].angle, 90, 1e-4);  // straight right

    // A right badge reverses the walk: the first piece ends in column 4 at x = 450 and the last in
    // column 0 at x = 50.
    const eng::Vec2 rightBadge(518, 75);
    const auto right = R::segments(line, &rightBadge, false, w, h);
    ASSERT_EQ(right.size(), 5u);
    EXPECT_EQ(right[0].to, eng::Vec2(450, 75));
    EXPECT_NEAR(right[0].angle, -90, 1e-4);  // straight left
    EXPECT_EQ(right[4].to, eng::Vec2(50, 75));

    EXPECT_EQ(R::segments(line, nullptr, true, w, h).size(), 4u) << "no badge: from the first cell";
    // A line without rows yields nothing even with a badge, as there is no cell to run to.
    EXPECT_TRUE(R::segments(SlotLineData{}, &badge, true, w, h).empty());
}

}  // namespace
