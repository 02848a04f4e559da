// The places of the cards in front of a Phom seat, their moves, and the send checks.
#include "Classes/phom_maubinh/GMLogicPhom.h"
#include "Classes/core/GMConstants.h"
#include "tests/classes/phom_maubinh/PhomTestNodes.h"

#include "engine/actions/DelayTime.h"

#include <gtest/gtest.h>

namespace {

using namespace phomtest;

// Checks where the logic puts the cards in front of a seat, how long they take to get there and
// which cards can be added to a laid meld. Cards are placed on a scene, a layout method is called,
// and positions and z orders are read, for the moving variants after advancing the clock. The
// moving methods raise a card while it travels and settle its z order through an action on the
// card itself. The send checks at the end need no scene, as they only compare cards.
GMLogicPhom* layout() { return GMLogicPhom::getInstance(); }

class PhomLayout : public PhomCardTest
{
protected:
    // Cards on the table (so their actions run), all at `at`.
    GMCards onTable(const std::string& text, const eng::Vec2& at = eng::Vec2::ZERO)
    {
        GMCards cards = nodes(text);
        for (GMCard* card : cards) {
            // All cards start from one known point, so a test can tell a card that was placed from
            // one that was not touched, and can compute the distance of a move.
            card->setPosition(at);
            scene->addChild(card);
        }
        return cards;
    }
    static std::vector<float> xs(const GMCards& cards)
    {
        std::vector<float> out;
        for (GMCard* card : cards) out.push_back(card->getPositionX());
        return out;
    }
    static std::vector<int> zs(const GMCards& cards)
    {
        std::vector<int> out;
        for (GMCard* card : cards) out.push_back(card->getLocalZOrder());
        return out;
    }
};

TEST_F(PhomLayout, DiscardRowIsCentredOnTheAnchor)
{
    const eng::Vec2 anchor(100.0f, 50.0f);
    GMCards row = onTable("2S 5C 9D KH");
    // A running action would pull the card away from its new place later, so placing the row has
    // to stop it. The count of 0 below checks that.
    row[0]->runAction(eng::DelayTime::create(5.0f));
    layout()->GuestSetCardsFire(anchor, row, 10);
    // Neighbours are 27.5 apart, and four cards start 1.5 steps left of the anchor: 100 - 41.25 =
    // 58.75.
    EXPECT_EQ(xs(row), (std::vector<float>{58.75f, 86.25f, 113.75f, 141.25f}));
    EXPECT_EQ(zs(row), (std::vector<int>{10, 11, 12, 13}));
    for (GMCard* card : row) {
        EXPECT_EQ(card->getPositionY(), 50.0f);
        EXPECT_EQ(card->getGMDefautlPos(), card->getPosition());
        EXPECT_EQ(card->getScale(), 0.5f);
        EXPECT_EQ(card->getNumberOfRunningActions(), 0u);
    }
    GMCards single = onTable("7H");
    layout()->GuestSetCardsFire(anchor, single, 0);
    EXPECT_EQ(single[0]->getPosition(), anchor);
}

TEST_F(PhomLayout, MeldRowsStackAroundTheAnchor)
{
    GMCards hand = onTable("3S 4S 5S 7C 7D 7H 9H 10H JH QH");
    layout()->GuestSetCardsPhomHa(eng::Vec2::ZERO, groupsOf(hand, {"3S 4S 5S", "7C 7D 7H", "9H 10H JH QH"}), 20);
    EXPECT_EQ(hand[0]->getPositionY(), 30.0f);
    EXPECT_EQ(hand[3]->getPositionY(), 0.0f);
    EXPECT_EQ(hand[6]->getPositionY(), -30.0f);
    // The next meld starts 10 above where the last one ended: 20 to 22, then 23 + 10 = 33, then 36
    // + 10 = 46.
    EXPECT_EQ(zs(hand), (std::vector<int>{20, 21, 22, 33, 34, 35, 46, 47, 48, 49}));
    // A laid meld row spreads 240 half-size units over its cards.
    EXPECT_EQ(xs(hand), (std::vector<float>{-40.0f, 0.0f, 40.0f, -40.0f, 0.0f, 40.0f, -45.0f, -15.0f, 15.0f, 45.0f}));

    GMCards two = onTable("3S 4S 5S 7C 7D 7H");
    layout()->GuestSetCardsPhomHa(eng::Vec2(0.0f, 100.0f), groupsOf(two, {"3S 4S 5S", "7C 7D 7H"}), 0);
    // Two melds stand 45 apart, wider than the 30 used for three, and are again centred on the
    // anchor: 100 + 22.5 and 100 - 22.5.
    EXPECT_EQ(two[0]->getPositionY(), 122.5f);
    EXPECT_EQ(two[5]->getPositionY(), 77.5f);
    // With no melds there is no row to centre, and the result is the zero point.
    EXPECT_EQ(layout()->getPositionCardsPhom(0, 0), eng::Vec2::ZERO);
}

TEST_F(PhomLayout, EmptyMeldEndsThePlacement)
{
    const eng::Vec2 away(500.0f, 500.0f);
    GMCards hand = onTable("3S 4S 5S 7C 7D 7H", away);
    // The empty group in the middle ends the work, so the third meld is not placed although it has
    // cards. A caller must therefore leave no empty group before a filled one.
    GMCardGroups melds = groupsOf(hand, {"3S 4S 5S", "", "7C 7D 7H"});
    layout()->GuestSetCardsPhomHa(eng::Vec2::ZERO, melds, 0);
    EXPECT_NE(hand[0]->getPosition(), away);
    EXPECT_EQ(hand[3]->getPosition(), away);
}

TEST_F(PhomLayout, TakenCardsStandInAColumn)
{
    GMCards taken = onTable("7S 9D");
    layout()->GuestSetCardsEat(eng::Vec2(10.0f, 0.0f), taken);
    // Two cards are 50 apart, centred on the anchor with the first on top.
    EXPECT_EQ(taken[0]->getPosition(), eng::Vec2(10.0f, 25.0f));
    EXPECT_EQ(taken[1]->getPosition(), eng::Vec2(10.0f, -25.0f));
    EXPECT_EQ(zs(taken), (std::vector<int>{500, 501}));
}

struct EndHandCase
{
    int seat;
    const char* hand;
    float firstX;
};

TEST_F(PhomLayout, EndOfDealHandShiftsOnlyLongHandsAtTheFirstTwoSeats)
{
    const char* nine = "AS 2S 3S 4S 5S 6S 7S 8S 9S";
    const char* eight = "AS 2S 3S 4S 5S 6S 7S 8S";
    // Cards are 40 apart and centred, so nine start at -(8 * 40) / 2 = -160 and eight at -140.
    // Only nine cards get the extra shift, 50 to the right at seat 0 and 50 to the left at seat 1.
    const EndHandCase cases[] = {
        {0, nine, -160.0f + 50.0f}, {1, nine, -160.0f - 50.0f}, {2, nine, -160.0f},
        {3, nine, -160.0f},         {0, eight, -140.0f},        {1, eight, -140.0f},
    };
    for (const EndHandCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "seat " << c.seat << ", " << c.hand);
        GMCards hand = onTable(c.hand);
        layout()->sortCardsHandEndGameNoAction(c.seat, eng::Vec2::ZERO, hand);
        EXPECT_EQ(hand[0]->getPositionX(), c.firstX);
        EXPECT_EQ(hand[1]->getPositionX() - hand[0]->getPositionX(), 40.0f);
        EXPECT_EQ(hand[0]->getLocalZOrder(), 150);
        EXPECT_EQ(hand[0]->getScale(), 0.5f);
    }
}

// The time does not grow evenly with the distance: 300 units take 0.225 s but 500 only 0.24 s.
// Very short moves are held at 0.1 s, so 5 units do not look like a jump.
TEST_F(PhomLayout, MoveTimeFollowsTheDistance)
{
    GMCards cards = onTable("7S");
    EXPECT_FLOAT_EQ(GMLogicPhom::moveTime(cards[0], eng::Vec2(500.0f, 0.0f)), 0.24f);
    EXPECT_FLOAT_EQ(GMLogicPhom::moveTime(cards[0], eng::Vec2(300.0f, 0.0f)), 0.225f);
    EXPECT_FLOAT_EQ(GMLogicPhom::moveTime(cards[0], eng::Vec2(5.0f, 0.0f)), 0.1f);
}

TEST_F(PhomLayout, DiscardMovesAboveEverythingAndSettlesItsZOrderOnArrival)
{
    // A 500-unit move takes 0.24 s.
    GMCards row = onTable("7S", eng::Vec2(-500.0f, 0.0f));
    layout()->sortCardsFire(eng::Vec2::ZERO, row, 30);
    // The card is raised as soon as the move starts, so it passes over the cards that lie on the
    // table.
    EXPECT_EQ(row[0]->getLocalZOrder(), GMLogicPhom::kPhomZoderMovingCard);
    harness.advance(0.2);
    EXPECT_EQ(row[0]->getLocalZOrder(), GMLogicPhom::kPhomZoderMovingCard);
    EXPECT_LT(row[0]->getPositionX(), 0.0f);
    // Now 0.3 s have passed, more than the 0.24 s of the move, so place and final z order are both
    // settled.
    harness.advance(0.1);
    EXPECT_EQ(row[0]->getLocalZOrder(), 30);
    EXPECT_TRUE(row[0]->getPosition().fuzzyEquals(eng::Vec2::ZERO, 0.01f));

    // A 5-unit move takes the least time, 0.1 s; the own discards move in 0.8 of it.
    GMCards near = onTable("8S", eng::Vec2(-5.0f, 0.0f));
    layout()->me_sortCardsFire(eng::Vec2::ZERO, near, 31);
    // 0.8 of 0.1 s is 0.08 s: at 0.067 s the card is still moving, and at 0.084 s it has arrived.
    harness.advance(0.067);
    EXPECT_EQ(near[0]->getLocalZOrder(), GMLogicPhom::kPhomZoderMovingCard);
    harness.advance(0.017);
    EXPECT_EQ(near[0]->getLocalZOrder(), 31);
}

TEST_F(PhomLayout, StoppingACardDropsItsDelayedZOrder)
{
    GMCards row = onTable("7S", eng::Vec2(-500.0f, 0.0f));
    layout()->sortCardsFire(eng::Vec2::ZERO, row, 30);
    // The final z order is set by an action of the card, so stopping its actions cancels that too
    // and leaves it at the moving value. Code that stops a card in flight has to set the z order
    // itself.
    row[0]->stopAllActions();
    harness.advance(1.0);
    EXPECT_EQ(row[0]->getLocalZOrder(), GMLogicPhom::kPhomZoderMovingCard);
}

TEST_F(PhomLayout, MeldCardsStartOneAfterAnother)
{
    GMCards meld = onTable("3S 4S 5S", eng::Vec2(0.0f, -500.0f));
    float delay = 0.1f;
    layout()->me_SortCardsPhomDown(eng::Vec2::ZERO, meld, 40, delay);
    // The delay is passed by reference and moved on for the next meld. Each card starts an eighth
    // of the move time after the one before, 0.03 s, so three cards take it from 0.1 to 0.19.
    EXPECT_FLOAT_EQ(delay, 0.1f + 3 * 0.24f * 0.125f);
    harness.advance(0.1 + 0.24 + 0.09 + 0.05);
    for (GMCard* card : meld) EXPECT_TRUE(card->getPosition().fuzzyEquals(card->getGMDefautlPos(), 0.01f));
    EXPECT_EQ(zs(meld), (std::vector<int>{40, 41, 42}));

    GMCards other = onTable("7C 7D 7H", eng::Vec2(0.0f, -500.0f));
    float otherDelay = 0.0f;
    layout()->sortCardsPhomDown(eng::Vec2::ZERO, other, 40, otherDelay);
    // Read without advancing the clock, so these values hold from the start of the move. They
    // begin one above the base, 41 for 40, unlike the own cards above.
    EXPECT_EQ(zs(other), (std::vector<int>{41, 42, 43}));
}

// place has a different meaning in the two tests that use it: an end of the meld in the send
// check, and an index into the meld in the check of the response.
struct GuiCase
{
    const char* meld;
    const char* card;
    int place;
};

TEST_F(PhomLayout, SendCheckFindsTheEndACardFits)
{
    // -1 is the front, 1 the end and 0 no fit. The ace is low only: it goes before 2S 3S 4S but
    // not after JS QS KS. A set takes a card at the end until it has four, and two cards are no
    // meld to add to.
    const GuiCase cases[] = {
        {"5S 6S 7S", "4S", -1}, {"5S 6S 7S", "8S", 1},      {"5S 6S 7S", "8H", 0}, {"5S 6S 7S", "9S", 0},
        {"7S 7C 7D", "7H", 1},  {"7S 7C 7D 7H", "7H", 0},   {"7S 7C 7D 7H", "8S", 0},
        {"2S 3S 4S", "AS", -1}, {"JS QS KS", "AS", 0},       {"5S 6S", "7S", 0},
    };
    for (const GuiCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.meld << " + " << c.card);
        EXPECT_EQ(layout()->checkGuiPhom(nodes(c.meld), cardNode(c.card)), c.place);
    }
}

TEST_F(PhomLayout, SendingFindsAChainInOneCall)
{
    GMCards meld = nodes("5S 6S 7S");
    GMCards candidates = nodes("9S 8S 4S 2H");
    // 9S does not fit 5S 6S 7S at first. Once 8S has been accepted the search begins again from
    // the first candidate, so 9S comes before 4S in the result.
    EXPECT_EQ(nodesText(layout()->guiPhom(meld, candidates)), "8S 9S 4S");
    // The meld grows only inside the call, and the caller's list keeps its three cards.
    EXPECT_EQ(nodesText(meld), "5S 6S 7S");
    EXPECT_EQ(nodesText(layout()->guiPhom(nodes("7S 7C 7D"), nodes("7H 8S"))), "7H");
    EXPECT_EQ(nodesText(layout()->guiPhom(nodes("5S 6S"), nodes("7S"))), "");
}

TEST_F(PhomLayout, SentCardIsShownAtItsPlaceInTheMeld)
{
    // Here -1 means no fit and 0 is a valid place, the opposite of the send check. 8S goes to 3,
    // behind the three cards of the run, while a fourth card of a set goes to 0.
    const GuiCase cases[] = {
        {"5S 6S 7S", "4S", 0}, {"5S 6S 7S", "8S", 3}, {"7S 7C 7D", "7H", 0},
        {"5S 6S 7S", "8H", -1}, {"5S 6S", "7S", -1},
    };
    for (const GuiCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.meld << " + " << c.card);
        EXPECT_EQ(layout()->checkGuiPhomResponse(nodes(c.meld), cardNode(c.card)), c.place);
    }
}

}  // namespace
