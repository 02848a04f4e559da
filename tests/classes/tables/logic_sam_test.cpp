// The Sam rules over light cards (dealt in Sam ranks, as the Sam hand keeps them): classification,
// beating by rank only, the playable cards with their two passes, and the suggestions.
#include "Classes/tables/GMLogicSam.h"
#include "support/ShedDeck.h"

#include <gtest/gtest.h>

namespace {

using shedtest::Deck;
using shedtest::names;

GMLogicSam* logic()
{
    return GMLogicSam::getInstance();
}

// A new deck for each side of each case, since the rules rewrite the rank stored in the cards and
// one case must not leave its ranks to the next.
Deck samDeck()
{
    return Deck(gmshed::samRank);
}

TEST(LogicSam, ClassifiesGroups)
{
    // type is the number of equal cards for groups of one to four, 5 for a run of three or more,
    // and 0 for what is no group.
    struct Case { const char* cards; int type; };
    // The ace is low once a two is in the group: A-2-3 counts 0 1 2 and all thirteen values 0 to
    // 12. Without a two it follows the king.
    const Case cases[] = {
        {"", 0},
        {"7H", 1},
        {"2S 2C", 2},
        {"9S 9C 9D", 3},
        {"9S 9C 9D 9H", 4},
        {"2S 3C 4D", 5},
        {"AS 2C 3D", 5},
        {"QS KC AD", 5},
        {"KS AC 2D", 0},   // with a two the ace counts 0 and the king 12
        {"JS QC KD AH", 5},
        {"AS 2C 3D 4H 5S 6C 7D 8H 9S 10C JD QH KS", 5},
        {"3S 3C 4S 4C 5S 5C", 0},
        {"3S 4C 6D 7H 8S", 0},
        {"3S 4C", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cards);
        Deck deck = samDeck();
        EXPECT_EQ(logic()->getGroupType(deck.list(c.cards)), c.type);
    }
}

TEST(LogicSam, BeatsByRankOnly)
{
    struct Case { const char* mine; const char* table; bool beats; };
    // Suits don't count, so equal ranks don't beat each other, and a run needs a table run of its
    // own length. Four of a kind beats a single two but neither a king nor a pair of twos. On an
    // empty table a valid group is enough, while an empty selection beats nothing.
    const Case cases[] = {
        {"2H", "2S", false},
        {"KH", "KS", false},
        {"AS", "KS", true},
        {"2C", "AH", true},
        {"2S 2C", "AS AC", true},
        {"QS KC AD", "JS QC KD", true},
        {"2S 3C 4D", "AS 2C 3D", true},
        {"3S 4C 5D", "2S 3C 4D", true},
        {"AS 2C 3D", "AH 2H 3H", false},
        {"AS 2C 3D", "2H 3H 4H", false},
        {"AS 2C 3D", "3H 4H 5H", false},
        {"3S 4C 5D 6H", "3H 4H 5H", false},
        {"7S 7C 7D 7H", "2S", true},
        {"7S 7C 7D 7H", "2S 2C", false},
        {"7S 7C 7D 7H", "KS", false},
        {"8S 8C 8D 8H", "7S 7C 7D 7H", true},
        {"3S 4C 5D", "", true},
        {"9S 9C", "", true},
        {"3S 4C", "", false},
        {"", "3S", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mine) + " on " + c.table);
        Deck mine = samDeck(), table = samDeck();
        EXPECT_EQ(logic()->isValidFight(mine.list(c.mine), table.list(c.table)), c.beats);
    }
}

TEST(LogicSam, PlayableCards)
{
    struct Case { const char* table; const char* hand; const char* playable; };
    // names lists the cards in the order of the result, so that order is checked too: with two
    // queens the run QD KC AH comes first and the spare QS after it. A hand card is playable when
    // it belongs to some group that beats the table, as with all three aces on a pair of nines.
    const Case cases[] = {
        {"KS", "AC 2D 5S", "AC 2D"},
        {"KS", "KH QD", ""},
        {"2S", "7S 7C 7D 7H 2D AH", "7S 7C 7D 7H"},
        {"9S 9C", "10S 10C AS AC AD 2D 2H 9D 4S 4C", "10S 10C AS AC AD 2D 2H"},
        {"9S 9C 9D", "JS JC JD 2S 2C 2D 9H", "JS JC JD 2S 2C 2D"},
        {"9S 9C 9D 9H", "JS JC JD JH 8S 8C 8D 8H", "JS JC JD JH"},
        {"JS QC KD", "QS KC AH 3S QD", "QD KC AH QS"},
        {"QS KC AD", "KS AS 2S 3S 4S", ""},
        {"AD QS KC", "KS AS 2S 3S 4S", ""},
        {"JS QC KD AH", "10S JC QD KH AS", ""},
        // Runs with the ace and the two low are found in the second pass.
        {"AS 2C 3D", "2D 3H 4S 9C", "2D 3H 4S"},
        {"AS 2C 3D", "3H 4S 5D 9C", "3H 4S 5D"},
        {"4S 5C 6D", "AH 2D 3C", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " / " + c.hand);
        Deck table = samDeck(), hand = samDeck();
        EXPECT_EQ(names(logic()->canFight(table.list(c.table), hand.list(c.hand))), c.playable);
    }

    // Which pass finds a run on A-2-3: 3-4-5 already with the ace and two high, 2-3-4 only low.
    struct Pass { const char* hand; bool firstPass; };
    // The first pass works on Tien Len ranks, where three is 2, ace 13 and two 15. 3-4-5 gives 2 3
    // 4 and is found; 2-3-4 gives 15 2 3 and needs the ace-low pass.
    for (const Pass& p : {Pass{"3H 4S 5D", true}, Pass{"2D 3H 4S", false}}) {
        SCOPED_TRACE(p.hand);
        Deck table = samDeck(), hand = samDeck();
        const GMShedList group = logic()->normalizeTurnedList(table.list("AS 2C 3D"));
        const GMShedList cards = hand.list(p.hand);
        logic()->convertListTLMNType(cards);
        EXPECT_EQ(logic()->canFightWithDataChanged(group, cards).empty(), !p.firstPass);
    }
}

TEST(LogicSam, TapSuggestions)
{
    // A non-empty result need not beat the table: on three sixes a tapped eight brings up the pair
    // 8S 8C, though three are needed. When the hand offers no partner, as with 9S 5D on a pair,
    // the result is empty.
    struct Case { const char* table; const char* hand; const char* tapped; const char* result; };
    const Case cases[] = {
        {"KS", "AC QD 5S", "AC", "AC"},
        {"KS", "AC QD 5S", "QD", ""},
        {"KS", "2C QD", "2C", "2C"},
        {"2S", "7S 7C 7D 7H 2H", "7D", "7S 7C 7D 7H"},
        {"2S", "7S 7C 7D 7H 2H", "2H", ""},
        {"8S 8C", "9S 9D 8D", "9S", "9S 9D"},
        {"8S 8C", "9S 9D 8D", "8D", ""},
        {"8S 8C", "9S 5D", "9S", ""},
        {"6S 6C 6D", "8S 8C 3D", "8S", "8S 8C"},
        {"6S 6C 6D 6H", "9S 9C 9D 9H", "9D", "9S 9C 9D 9H"},
        {"4S 5C 6D", "7S 7H 8C 9S 9D", "7S", "7S 8C 9D"},
        {"4S 5C 6D", "AS 2C 3D", "3D", ""},
        {"5S 6C 7D 8H", "AS 2C 3D 9S", "3D", ""},
        {"AS 2C 3D", "2D 3H 4S", "3H", "2D 3H 4S"},
        {"JS QC KD", "QS KC AH", "QS", "QS KC AH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " / " + c.hand + " / " + c.tapped);
        Deck table = samDeck(), hand = samDeck();
        const GMShedList clickable = hand.list(c.hand);
        EXPECT_EQ(names(logic()->findFightCard(hand.card(c.tapped), clickable, table.list(c.table))), c.result);
    }
}

TEST(LogicSam, CompletesTwoSelectedCards)
{
    struct Case { const char* selected; const char* hand; const char* result; };
    // Gaps are filled and runs go on upwards as far as the hand reaches: 2S 3C takes 4D and 5H and
    // stops before 9S. 3S 5C without a four gives nothing, and K-2 is not joined by the ace, as a
    // run doesn't wrap.
    const Case cases[] = {
        {"QS KC", "QS KC AD 5H", "QS KC AD"},
        {"2S 3C", "2S 3C 4D 5H 9S", "2S 3C 4D 5H"},
        {"AS 2C", "AS 2C 3D 4H", "AS 2C 3D 4H"},
        {"3S 5C", "3S 5C 4D", "3S 4D 5C"},
        {"3S 5C", "3S 5C 9D", ""},
        {"KS 2C", "KS 2C AD", ""},
        {"JS JC", "JS JC JD 3S", "JS JC JD"},
        // No consecutive pairs at Sam.
        {"7S 7C", "7S 7C 8S 8C 9D 9H", "7S 7C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.selected) + " / " + c.hand);
        Deck deck = samDeck();
        const GMShedList hand = deck.list(c.hand);
        EXPECT_EQ(names(logic()->findAutoCards(deck.list(c.selected), {}, hand)), c.result);
    }
}

TEST(LogicSam, NarrowsToRunsOnly)
{
    struct Case { const char* selected; const char* table; const char* result; };
    // On an empty table cards outside the run are dropped, such as KH beside 5-6-7. With 9S on the
    // table the selection comes back whole, even though 5-6-9 is no run.
    const Case cases[] = {
        {"5S 6C 7D KH", "", "5S 6C 7D"},
        {"5S 5C KH", "", ""},               // pairs and threes are not looked for
        {"AS 2C 3D 9H", "", "AS 2C 3D"},
        {"JS QC KD 5H", "", "JS QC KD"},
        {"QS KC AD 5H", "", ""},             // neither pass reaches an ace above the king
        {"5S 6C 7D", "", "5S 6C 7D"},
        {"5S 6C 9D", "9S", "5S 6C 9D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        Deck deck = samDeck(), table = samDeck();
        EXPECT_EQ(names(logic()->verifySelectedCard(deck.list(c.selected), table.list(c.table))), c.result);
    }
}

TEST(LogicSam, ConversionsSetEachRankSystem)
{
    Deck deck = samDeck();
    const GMShedList cards = deck.list("3S KC AD 2H");
    auto ranks = [&] {
        std::string text;
        for (const GMShedCard* card : cards) text += std::to_string(card->rank) + " ";
        return text;
    };
    logic()->convertListTLMNType(cards);
    // The two is 15, leaving a gap after the ace at 13, so no run can go from ace to two.
    EXPECT_EQ(ranks(), "2 12 13 15 ");
    logic()->convertListSamType(cards);
    EXPECT_EQ(ranks(), "2 12 0 1 ");
    // Returns a list but also rewrites the given cards, which is why ranks() changes.
    EXPECT_EQ(logic()->convertToCardTLMN(cards).size(), 4u);
    EXPECT_EQ(ranks(), "0 10 11 13 ");
    logic()->convertToCardSam(cards);
    EXPECT_EQ(ranks(), "3 13 14 15 ");
    // sortList: a single in Tien Len ranks, a mixed group with a two ace-low.
    EXPECT_EQ(names(logic()->sortList(deck.list("2H KC AD"))), "AD 2H KC");
    EXPECT_EQ(names(logic()->sortList(deck.list("AD KC QS"))), "QS KC AD");
    EXPECT_EQ(logic()->sortList(deck.list("2H"))[0]->rank, 13);
}

}  // namespace
