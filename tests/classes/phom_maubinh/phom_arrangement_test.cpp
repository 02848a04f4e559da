// The arranged order of the own hand and its slots.
#include "Classes/phom_maubinh/GMLogicPhom2.h"
#include "tests/classes/phom_maubinh/PhomTestNodes.h"

#include <gtest/gtest.h>

namespace {

using namespace phomtest;

// Checks the order in which the own hand is arranged and where the cards then stand. sort() turns
// a hand and its melds into an order, and the me_sortCardsHand methods give each card of that
// order its slot, at once or with a move. The shared logic object is given the hand and the melds
// on each call.
GMLogicPhom2* logic() { return GMLogicPhom2::getInstance(); }

// The melds name cards of the same hand, and the expected order lists every card of the hand once.
struct SortCase
{
    const char* what;
    const char* hand;
    std::vector<std::string> melds;
    const char* order;
};

using PhomArrangement = PhomCardTest;

TEST_F(PhomArrangement, OrdersMeldsPairsNearCardsThenTheRest)
{
    // Suits of one value rank S, C, D, H: of 9H 9C 9D the pair is 9C 9D, and 9H goes to the rest
    // after 2S. A chain may skip one value within a suit, so 3H 5H 7H stays together ahead of the
    // lower-ranked 4C. 6S and 8S are near each other in the same way, so neither joins the pair of
    // sevens.
    const SortCase cases[] = {
        {"pair with a relative of the first card's suit", "7S 7H 8S 2C 5D", {}, "8S 7S 7H 2C 5D"},
        {"pair with a relative of the second card's suit", "7S 7H 8H 2C 5D", {}, "7S 7H 8H 2C 5D"},
        {"three of a value make one pair", "9H 9C 9D 2S", {}, "9C 9D 2S 9H"},
        {"four of a value make two pairs", "9H 9C 9D 9S", {}, "9S 9C 9D 9H"},
        {"chain of near cards before the rest", "3H 5H 7H 4C", {}, "3H 5H 7H 4C"},
        {"two relatives around the pair", "5S 7S 7D 9S", {}, "5S 7S 7D 9S"},
        {"near cards of each other are no relatives", "6S 7S 7D 8S", {}, "7S 7D 6S 8S"},
        {"three relatives", "5S 7S 7D 9S 8D", {}, "5S 7S 7D 8D 9S"},
        {"pairs by value, highest first", "3C 3D 9S 9H", {}, "9S 9H 3C 3D"},
        {"melds first, in their own order", "2C 3S KD 4S 5S", {"5S 4S 3S"}, "5S 4S 3S 2C KD"},
        {"rest by value then suit", "KD 2H 9C 2S", {}, "2S 2H 9C KD"},
        {"empty hand", "", {}, ""},
    };
    for (const SortCase& c : cases) {
        SCOPED_TRACE(c.what);
        GMCards hand = nodes(c.hand);
        EXPECT_EQ(cardsText(logic()->sort(hand, groupsOf(hand, c.melds))), c.order);
    }
}

TEST_F(PhomArrangement, SlotsLieAlongTheBottom)
{
    // Slots 0 to 9 are 92 units apart: -418 + 9 * 92 = 410.
    EXPECT_EQ(logic()->me_getDefaultPosCardByIndex(0), eng::Vec2(-418.0f, -240.0f));
    EXPECT_EQ(logic()->me_getDefaultPosCardByIndex(9), eng::Vec2(410.0f, -240.0f));
}

class PhomHandSlots : public PhomCardTest
{
protected:
    // The base SetUp() comes first, since the cards are added to its scene. They need to be in the
    // scene for their moves to run.
    void SetUp() override
    {
        PhomCardTest::SetUp();
        hand = nodes("7S 7H 8S 2C 5D");
        for (GMCard* card : hand) scene->addChild(card);
    }

    GMCards hand;
};

TEST_F(PhomHandSlots, ReconnectPlacesEveryCardAtOnce)
{
    GMCards list;
    logic()->me_sortCardsHandReconnect(list, hand, {});
    ASSERT_EQ(nodesText(list), "8S 7S 7H 2C 5D");
    for (size_t i = 0; i < list.size(); ++i) {
        const eng::Vec2 slot = logic()->me_getDefaultPosCardByIndex(static_cast<int>(i));
        EXPECT_EQ(list[i]->getPosition(), slot);
        EXPECT_EQ(list[i]->getGMDefautlPos(), slot);
        // The z order rises with the slot, so each card lies over its left neighbour.
        EXPECT_EQ(list[i]->getLocalZOrder(), 300 + static_cast<int>(i));
    }
}

TEST_F(PhomHandSlots, SortMovesTheCardsInTwoTenthsOfASecond)
{
    // The hand list may be the hand itself.
    logic()->me_sortCardsHand(hand, hand, {});
    ASSERT_EQ(nodesText(hand), "8S 7S 7H 2C 5D");
    EXPECT_EQ(hand[4]->getLocalZOrder(), 304);
    // Half of the move time: the last card has its new z order already but is still over a unit
    // away from its slot.
    harness.advance(0.1);
    EXPECT_FALSE(hand[4]->getPosition().fuzzyEquals(logic()->me_getDefaultPosCardByIndex(4), 1.0f));
    harness.advance(0.1);
    for (size_t i = 0; i < hand.size(); ++i)
        EXPECT_TRUE(hand[i]->getPosition().fuzzyEquals(logic()->me_getDefaultPosCardByIndex(static_cast<int>(i)), 0.01f));
}

TEST_F(PhomHandSlots, MeldGroupsNamingACardTwiceListItOnce)
{
    GMCards list;
    // 7S is in both groups. It keeps its place in the first, and the second adds only 8S.
    GMCardGroups groups = groupsOf(hand, {"7S 7H", "7S 8S"});
    logic()->me_sortCardsHandReconnect(list, hand, groups);
    EXPECT_EQ(nodesText(list), "7S 7H 8S 2C 5D");
}

}  // namespace
