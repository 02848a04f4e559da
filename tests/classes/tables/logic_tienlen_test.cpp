// The Tien Len rules over light cards: classification, the beat and cut matrix, the playable
// cards, and the tap, completion and narrowing suggestions.
#include "Classes/tables/GMLogicTienLen.h"
#include "support/ShedDeck.h"

#include <gtest/gtest.h>

namespace {

using shedtest::Deck;
using shedtest::names;

GMLogicTienLen* logic()
{
    return GMLogicTienLen::getInstance();
}

TEST(LogicTienLen, ClassifiesGroups)
{
    struct Case { const char* cards; int valid; int type; };
    const Case cases[] = {
        {"", 0, 0},
        {"7H", 1, 1},
        {"3S 4C", 0, 0},
        {"9S 9C", 2, 2},
        {"9S 9C 9D", 3, 3},
        {"9S 9C 9D 9H", 4, 4},
        {"2S 2C 2D", 3, 3},
        {"3S 4C 5D", 5, 5},
        {"JS QC KD AH", 5, 5},
        {"QS KC AD 2H", 0, 0},          // a two never joins a run
        {"AS 2C 3D", 0, 0},
        {"3S 3C 4S 4C 5S 5C", 6, 61},
        {"3S 3C 4S 4C 5S 5C 6S 6C", 6, 62},
        {"3S 3C 4S 4C 5S 5C 6S 6C 7S 7C", 6, 6},
        {"3S 3C 4S 4C 6S 6C", 0, 0},    // a gap
        {"3S 3C 3D 4S 4C 4D", 0, 0},
        {"KS KC AS AC 2S 2C", 0, 0},    // no twos in consecutive pairs
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cards);
        Deck deck;
        const GMShedList group = deck.list(c.cards);
        EXPECT_EQ(logic()->isValidGroup(group), c.valid);
        EXPECT_EQ(logic()->getGroupType(group), c.type);
        EXPECT_EQ(logic()->isValidTurn(group), c.valid > 0);
    }
}

TEST(LogicTienLen, BeatsAndCuts)
{
    struct Case { const char* mine; const char* table; bool beats; };
    const Case cases[] = {
        // Equal ranks: the suit decides.
        {"2H", "2S", true},
        {"2S", "2H", false},
        {"AH", "2S", false},
        {"5S 5H", "5C 5D", true},
        {"4S 5S 6H", "4C 5C 6D", true},
        {"4C 5C 6D", "4S 5S 6H", false},
        {"5S 6S 7S", "4H 5H 6H", true},
        {"5S 6S 7S 8S", "4H 5H 6H", false},
        {"4S 4C 5S 5C 6S 6H", "4D 4H 5D 5H 6C 6D", true},
        {"3S 3C 4S 4C 5S 5C 6S 6C", "3D 3H 4D 4H 5D 5H 6D 6H", false},
        // Four of a kind.
        {"9S 9C 9D 9H", "2S", true},
        {"9S 9C 9D 9H", "2S 2C", true},
        {"9S 9C 9D 9H", "3S 3C 4S 4C 5S 5C", true},
        {"9S 9C 9D 9H", "3S 3C 4S 4C 5S 5C 6S 6C", false},
        {"9S 9C 9D 9H", "8S 8C 8D 8H", true},
        {"9S 9C 9D 9H", "10S 10C 10D 10H", false},
        {"9S 9C 9D 9H", "AS", false},
        // Three consecutive pairs.
        {"4S 4C 5S 5C 6S 6C", "2H", true},
        {"4S 4C 5S 5C 6S 6C", "2S 2C", false},
        {"4S 4C 5S 5C 6S 6C", "8S 8C 8D 8H", false},
        {"4S 4C 5S 5C 6S 6C", "3S 3C 4D 4H 5D 5H", true},
        {"4S 4C 5S 5C 6S 6C", "5D 5H 6D 6H 7D 7H", false},
        // Four consecutive pairs.
        {"4S 4C 5S 5C 6S 6C 7S 7C", "2H", true},
        {"4S 4C 5S 5C 6S 6C 7S 7C", "2S 2C", true},
        {"4S 4C 5S 5C 6S 6C 7S 7C", "KS KC KD KH", true},
        {"4S 4C 5S 5C 6S 6C 7S 7C", "10S 10C JS JC QS QC", true},
        {"4S 4C 5S 5C 6S 6C 7S 7C", "5D 5H 6D 6H 7D 7H 8D 8H", false},
        {"4S 4C 5S 5C 6S 6C 7S 7C", "3D 3H 4D 4H 5D 5H 6D 6H", true},
        // Opening a round, and nothing played.
        {"3S 4C 5D", "", true},
        {"3S 4C", "", false},
        {"", "3S", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mine) + " on " + c.table);
        Deck mine, table;
        EXPECT_EQ(logic()->isValidFight(mine.list(c.mine), table.list(c.table)), c.beats);
    }
}

TEST(LogicTienLen, PlayableCards)
{
    struct Case { const char* table; const char* hand; const char* playable; };
    const Case cases[] = {
        // A single: every card that beats it, in the hand's order.
        {"7D", "7S 7H 3C 2D", "7H 2D"},
        // A single two: higher twos (suits descending), three pairs, fours, four pairs.
        {"2S", "2H 3S 7C 9D", "2H"},
        {"2H", "2H 3S 7C 9D", ""},
        {"2S", "2D 2H 4S 4C 5S 5C 6S 6C 9S 9C 9D 9H", "2H 2D 4C 4S 5C 5S 6C 6S 9S 9C 9D 9H"},
        // Pairs: a rank counts when its highest card beats the pair's top card.
        {"5S 5D", "5C 5H 8S", "5C 5H"},
        {"5S 5D", "5H 9S 10C", ""},
        {"5S 5D", "5H 8S 8C", "8S 8C"},
        {"2S 2C", "2D 2H 7S 7C 7D 7H 3S", "2D 2H 7S 7C 7D 7H"},
        {"6S 6C 6D", "8S 8C 8D 2S 2C 2D 5S", "8S 8C 8D 2S 2C 2D"},
        {"6S 6C 6D 6H", "9S 9C 9D 9H 10S 10C JS JC QS QC KS KC", "9S 9C 9D 9H 10C 10S JC JS QC QS KC KS"},
        // A run: every run of its length that beats it, then the other cards of those ranks.
        {"9S 10S JS", "10C JC QC 10D QH 3S", "10D JC QH 10C QC"},
        {"9S 10S JS", "3S 4S 5S", ""},
        {"3S 3C 4S 4C 5S 5C", "4D 4H 5D 5H 6S 6C KS KC KD KH", "4H 4D 5H 5D 6C 6S KS KC KD KH"},
        // Four pairs topped by the nine of diamonds.
        {"6S 6C 7S 7C 8S 8C 9S 9D", "7D 7H 8D 8H 9C 9H 10S 10C", "7H 7D 8H 8D 9H 9C 10C 10S"},
        {"6S 6C 7S 7C 8S 8C 9C 9D", "6D 6H 7D 7H 8D 8H 9S 9H", "6H 6D 7H 7D 8H 8D 9H 9S"},
        {"6S 6C 7S 7C 8S 8C 9S 9H", "6D 6H 7D 7H 8D 8H 9C 9D", ""},
        // Five consecutive pairs get no playable cards, although isValidFight accepts a higher
        // run of five pairs (see the Tien Len property test).
        {"3S 3C 4S 4C 5S 5C 6S 6C 7S 7C", "8S 8C 9S 9C 10S 10C JS JC QS QC", ""},
        {"", "3S 4S", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " / " + c.hand);
        Deck table, hand;
        EXPECT_EQ(names(logic()->canFight(table.list(c.table), hand.list(c.hand))), c.playable);
    }
    Deck table, hand;
    EXPECT_TRUE(logic()->isValidFight(hand.list("8S 8C 9S 9C 10S 10C JS JC QS QC"),
                                      table.list("3S 3C 4S 4C 5S 5C 6S 6C 7S 7C")));
}

TEST(LogicTienLen, TapSuggestions)
{
    struct Case { const char* table; const char* hand; const char* tapped; const char* selected; const char* result; };
    const Case cases[] = {
        {"7S", "7C 9D", "7C", "", "7C"},
        {"7D", "7C 9D", "7C", "", ""},
        {"2S", "2H 5C", "2H", "", "2H"},
        {"2H", "2D 5C", "2D", "", ""},
        {"2S", "9S 9C 9D 9H 3C", "9C", "", "9S 9C 9D 9H"},
        {"2S", "4S 4C 5S 5C 6S 6C KD", "5S", "", "4S 4C 5S 5C 6C 6S"},
        {"JC JD", "JS JH 10S 3C", "JS", "", "JS JH"},
        {"JC JD", "JS JH 10S 3C", "10S", "", ""},
        {"JC JH", "JS JD 3C", "JS", "", ""},      // the pair's top card is below the jack of hearts
        {"JS JD", "JC 3C", "JC", "", "JC"},       // no partner: the tapped card alone
        {"2S 2C", "7S 7C 7D 7H", "7D", "", "7S 7C 7D 7H"},
        {"6S 6C 6D", "8S 8C 3D", "8S", "", "8S 8C"},  // fewer than three is suggested
        {"5C 6D 7S", "8C 9S 9H 10D 10H 3S", "8C", "", "8C 9S 10H"},
        {"5C 6D 7S", "5S 6C 7H KD", "7H", "", "5S 6C 7H"},
        {"5C 6D 7H", "5S 6C 7D KD", "7D", "", ""},
        {"7S 7C 8S 8C 9S 9C", "8D 8H 9D 9H 10S 10C", "10S", "", "8D 8H 9D 9H 10S 10C"},
        {"7S 7C 8S 8C 9S 9C", "3S 3C 4S 4C 5S 5C 6S 6C", "5S", "", "3S 3C 4S 4C 5S 5C 6C 6S"},
        // Six or more selected: four pairs are tried before three.
        {"7S 7C 8S 8C 9S 9C", "9D 9H 10S 10C JS JC QS QC", "10S", "9D 9H 10S 10C JS JC",
         "9D 9H 10S 10C JC JS QC QS"},
        {"5S 5C 5D 5H", "9S 9C 9D 9H", "9S", "", "9S 9C 9D 9H"},
        {"KS KC KD KH", "9S 9C 9D 9H", "9S", "", ""},
        // On four pairs no four of a kind is ever suggested.
        {"3S 3C 4S 4C 5S 5C 6S 6C", "10S 10C 10D 10H 7D", "10S", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " / " + c.hand + " / " + c.tapped);
        Deck table, hand;
        const GMShedList clickable = hand.list(c.hand);
        EXPECT_EQ(names(logic()->findFightCard(hand.card(c.tapped), clickable, table.list(c.table),
                                               hand.list(c.selected))),
                  c.result);
    }
}

TEST(LogicTienLen, CompletesTwoSelectedCards)
{
    struct Case { const char* selected; const char* hand; const char* result; };
    const Case cases[] = {
        {"3S 5S", "3S 5S 4D 9C", "3S 4D 5S"},
        {"3S 5S", "3S 5S 9C", ""},
        {"4S 3S", "3S 4S 5C 6D 6H 8S", "3S 4S 5C 6H"},
        {"3S 4S", "3S 4S 5C 6D 8S", "3S 4S 5C 6D"},
        {"3S 4S", "3S 4S 9C", ""},
        {"KS 2C", "KS 2C AD", ""},
        {"7S 7C", "7S 7C 8S 8C 9D 9H 3S", "7S 7C 8C 8S 9H 9D"},
        {"7S 7C", "7S 7C 7H 8S 8C", "7S 7C 7H"},
        {"7S 7C", "7S 7C", "7S 7C"},
        {"7S", "7S 8S 9S", ""},
        {"7S 8S 9S", "7S 8S 9S", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.selected) + " / " + c.hand);
        Deck deck;
        const GMShedList hand = deck.list(c.hand);
        EXPECT_EQ(names(logic()->findAutoCards(deck.list(c.selected), {}, hand)), c.result);
    }
}

TEST(LogicTienLen, NarrowsASelection)
{
    struct Case { const char* selected; const char* table; const char* result; };
    const Case cases[] = {
        {"3S 3C KH", "", "3C 3S"},
        {"3S 4C 5D 9H", "", "3S 4C 5D"},
        {"3S 3C 4S 4C 5S 5C 9H", "", "3C 3S 4C 4S 5C 5S"},
        {"3S 3C 4S 4C 5S 5C 6S 6C 9H", "", "3C 3S 4C 4S 5C 5S 6C 6S"},
        {"3S 7C 9D", "", ""},
        // A valid selection, or any group on the table: unchanged.
        {"3S 4C 5D", "", "3S 4C 5D"},
        {"3S 3C KH", "9S", "3S 3C KH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        Deck deck, table;
        EXPECT_EQ(names(logic()->verifySelectedCard(deck.list(c.selected), table.list(c.table))), c.result);
    }
}

TEST(LogicTienLen, MatrixLeavesOutCardsItCannotPlace)
{
    // Shown-only cards carry suits 0..3; a rank beyond the matrix cannot be placed either.
    GMShedCard shownOnly{1, 11, 0};
    GMShedCard beyond{5, 20, 2};
    GMShedCard placed{3, 0, 1};
    const GMShedMatrix matrix = logic()->buildCardMatrix({&shownOnly, &beyond, &placed});
    int count = 0;
    for (int row = 0; row < GMShedMatrix::kRows; ++row)
        for (int rank = 0; rank < GMShedMatrix::kMaxWidth; ++rank) count += matrix.at(row, rank) ? 1 : 0;
    EXPECT_EQ(count, 1);
    EXPECT_EQ(matrix.at(0, 0), &placed);
    EXPECT_EQ(matrix.at(-1, 11), nullptr);
    EXPECT_EQ(matrix.at(0, 14), nullptr);
}

}  // namespace
