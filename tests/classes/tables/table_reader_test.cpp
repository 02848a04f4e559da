// Card lists from the server keep only real cards, each once.
#include "Classes/tables/GMTableReader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Both "#" and "," part the numbers, and empty pieces are skipped. In "0#53#-1#x#9" the first
// three fall outside 1 to 52 and x is no number, so 9 alone is left. 99999999999 doesn't fit a
// 32-bit int; it is dropped and reading goes on to 2.
TEST(TableReader, CardListsKeepEachCardOfTheDeckOnce)
{
    struct Case
    {
        const char* text;
        std::vector<int> cards;
    };
    const Case cases[] = {
        {"", {}},
        {"5", {5}},
        {"1#13#52", {1, 13, 52}},
        {"3,4,5", {3, 4, 5}},
        {"#7##8#", {7, 8}},
        {"0#53#-1#x#9", {9}},
        {"9#9#10#9", {9, 10}},
        {"99999999999#2", {2}},
    };
    for (const Case& c : cases) EXPECT_EQ(GMTableReader::cards(c.text), c.cards) << c.text;
}

TEST(TableReader, AHugeListStopsAtTheDeck)
{
    std::string text;
    // i % 60 runs from 0 to 59, so the first lap already gives 1 to 52 in order and later laps add
    // nothing.
    for (int i = 0; i < 20000; ++i) text += std::to_string(i % 60) + "#";
    const std::vector<int> read = GMTableReader::cards(text);
    ASSERT_EQ(read.size(), 52u);
    EXPECT_EQ(read.front(), 1);
    EXPECT_EQ(read.back(), 52);
}

TEST(TableReader, ACardReadInOneListIsLeftOutOfTheNext)
{
    // The empty third text still gets its own empty list, so results line up with their inputs by
    // index.
    const auto lists = GMTableReader::cardLists({"1#2#3", "3#4", "", "1#5"});
    ASSERT_EQ(lists.size(), 4u);
    EXPECT_EQ(lists[0], (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(lists[1], (std::vector<int>{4}));
    EXPECT_TRUE(lists[2].empty());
    EXPECT_EQ(lists[3], (std::vector<int>{5}));
}

}  // namespace
