// The shedding-game card node: its four rank setters, flags and reset; and the rules over card
// nodes: they hand back the nodes they were given, the Sam rules' results do not depend on the
// rank system the nodes held and leave the nodes' ranks alone, and a shown-only card (suits 0..3)
// handed to the rules is reported.
#include "Classes/core/GMConstants.h"
#include "Classes/tables/GMLogicSam.h"
#include "Classes/tables/GMLogicTienLen.h"
#include "Classes/tables/GMSamCard.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestHarness.h"
#include "support/DialogTestSupport.h"
#include "support/LogCapture.h"
#include "support/ShedDeck.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>

namespace {

using CardList = eng::Vector<GMSamCard*>;

// Fixture for tests over real card nodes. cards() turns names such as "9S 9C" into nodes and
// names() turns nodes back into names, so expected results can be written as text. Within one test
// a name always gives the same node, with whatever ranks it was last given. gtest builds a new
// fixture for each test, so no node or rank carries over to the next.
class SamCard : public ::testing::Test
{
protected:
    // The card sheet is loaded before a test creates its first node. If loading fails, the fatal
    // assertion keeps gtest from running the test body.
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::loadSheet(harness, kPathCards, kKeyCards));
        scene = eng::Scene::create();
        harness.enterScene(scene);
    }

    // Gives a new node on each call and does not enter it in mCards. A test can therefore hold two
    // nodes of one card, as the shown and the dealt two of hearts further down.
    GMSamCard* make()
    {
        GMSamCard* card = GMSamCard::create();
        scene->addChild(card);
        return card;
    }

    // One node per named card, dealt like the Sam hand deals them (setIndexHidenSam).
    CardList cards(const std::string& text)
    {
        CardList list;
        std::istringstream in(text);
        for (std::string name; in >> name;) {
            // operator[] adds a null entry for a name not seen before, and the reference lets the
            // new node be stored straight into that entry.
            GMSamCard*& card = mCards[name];
            if (!card) {
                card = make();
                // Runs only when the node is made. A later call with the same name must not deal
                // it again, or the ranks set by the rank system test would be overwritten before
                // the rules see them.
                card->setIndexHidenSam(shedtest::indexOf(name));
            }
            list.pushBack(card);
        }
        return list;
    }
    // Expects exactly one card name: an empty text leaves the list without a front, and of several
    // names only the first would come back.
    GMSamCard* card(const std::string& name) { return cards(name).front(); }

    // Reads the source index and not getIndex(), which is 0 after a reset and keeps its old value
    // for an index above 52. Rank conversions do not change the text.
    static std::string names(const CardList& list)
    {
        std::string text;
        for (GMSamCard* card : list) text += (text.empty() ? "" : " ") + shedtest::nameOf(card->getSourceIndex());
        return text;
    }

    eng::TestHarness harness;
    eng::Scene* scene = nullptr;
    // Plain pointers by card name; the map does not delete the nodes.
    std::map<std::string, GMSamCard*> mCards;
};

// The setters split an index the same way but number it differently. Index 15 has (15 - 1) / 13 =
// 1, the second suit, and 14 % 13 = 1, the two. setIndexHidenTL makes that rank 13, suit 2, and
// setIndexSam rank 1, suit 2. setIndexTL alone counts suits from 0, so its index 14 has suit 1
// where the others would say 2.
TEST_F(SamCard, RankSettersFollowTheirSystems)
{
    using Setter = void (GMSamCard::*)(int);
    struct Case { const char* setter; Setter set; int index; int rank; int suit; bool faceUp; };
    const Case cases[] = {
        {"setIndexTL", &GMSamCard::setIndexTL, 1, 11, 0, true},
        {"setIndexTL", &GMSamCard::setIndexTL, 2, 13, 0, true},
        {"setIndexTL", &GMSamCard::setIndexTL, 14, 11, 1, true},
        {"setIndexHidenTL", &GMSamCard::setIndexHidenTL, 1, 11, 1, false},
        {"setIndexHidenTL", &GMSamCard::setIndexHidenTL, 13, 10, 1, false},
        {"setIndexHidenTL", &GMSamCard::setIndexHidenTL, 15, 13, 2, false},
        {"setIndexHidenSam", &GMSamCard::setIndexHidenSam, 2, 15, 1, false},
        {"setIndexHidenSam", &GMSamCard::setIndexHidenSam, 13, 13, 1, false},
        {"setIndexHidenSam", &GMSamCard::setIndexHidenSam, 14, 14, 2, false},
        {"setIndexSam", &GMSamCard::setIndexSam, 1, 0, 1, true},
        {"setIndexSam", &GMSamCard::setIndexSam, 13, 12, 1, true},
        {"setIndexSam", &GMSamCard::setIndexSam, 15, 1, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setter) + " " + std::to_string(c.index));
        // A new node for each row, so a setter that leaves a field alone cannot pass on a value
        // from the row before.
        GMSamCard* card = make();
        (card->*c.set)(c.index);
        EXPECT_EQ(card->getRank(), c.rank);
        EXPECT_EQ(card->getSuit(), c.suit);
        EXPECT_EQ(card->getSourceIndex(), c.index);
        EXPECT_EQ(card->getIndex(), c.index);
        EXPECT_EQ(card->isFaceShown(), c.faceUp);
    }
}

TEST_F(SamCard, IndexAboveTheDeck)
{
    // Suit -1 from setIndexHidenTL; the other setters keep the suit they had. The node's own
    // index and face do not take an index above 52.
    struct Case { const char* setter; void (GMSamCard::*set)(int); int suit; };
    const Case cases[] = {
        {"setIndexHidenTL", &GMSamCard::setIndexHidenTL, -1},
        {"setIndexTL", &GMSamCard::setIndexTL, 4},
        {"setIndexHidenSam", &GMSamCard::setIndexHidenSam, 4},
        {"setIndexSam", &GMSamCard::setIndexSam, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setter);
        GMSamCard* card = make();
        // Card 40 has (40 - 1) / 13 = 3, so suit 4 when counted from 1. That is the suit the last
        // three rows expect to survive, and 40 is the index the node must still report.
        card->setIndexHidenSam(40);
        (card->*c.set)(53);
        EXPECT_EQ(card->getSuit(), c.suit);
        EXPECT_EQ(card->getSourceIndex(), 53);
        EXPECT_EQ(card->getIndex(), 40);
    }
}

TEST_F(SamCard, FlagsResetAndRanksBack)
{
    // A new node starts neither dimmed nor clicked. The test then takes one card, index 27, the
    // ace of diamonds, through every step, so the order of the steps matters.
    GMSamCard* card = make();
    EXPECT_FALSE(card->getIsDim());
    EXPECT_FALSE(card->getClicked());

    card->setIndexHidenSam(27);
    card->show();
    card->setDimCard(true);
    card->setClicked(true);
    EXPECT_TRUE(card->getIsDim());
    EXPECT_EQ(card->getFace()->getColor(), eng::Color3B(77, 77, 77));

    // reset keeps the dimmed flag and the rank fields, and deselects (its face is undimmed).
    card->reset();
    EXPECT_TRUE(card->getIsDim());
    EXPECT_FALSE(card->getClicked());
    EXPECT_EQ(card->getIndex(), 0);
    EXPECT_EQ(card->getRank(), 14);
    EXPECT_EQ(card->getSourceIndex(), 27);
    card->setDimCard(false);
    EXPECT_FALSE(card->getIsDim());
    EXPECT_EQ(card->getFace()->getColor(), eng::Color3B(255, 255, 255));

    // After a conversion, resetRanks gives the Sam rank of the card index back.
    CardList list;
    list.pushBack(card);
    GMLogicSam::getInstance()->convertListSamType(list);
    EXPECT_EQ(card->getRank(), 0);
    // The ace was converted to rank 0 and comes back as 14. getIndex() has been 0 since the reset,
    // so the rank has to come from something the node kept, such as source index 27.
    card->resetRanks();
    EXPECT_EQ(card->getRank(), 14);
    EXPECT_EQ(card->getSuit(), 3);
}

// Every Sam operation the hand and table call, run with the cards first set to each of the four
// rank systems: the same result every time, and the nodes' ranks as they were before the call.
TEST_F(SamCard, SamResultsDoNotDependOnTheRanksTheNodesHeld)
{
    auto* sam = GMLogicSam::getInstance();
    // The cards field must name every card that call uses. A card left out would be created inside
    // the call with fresh Sam ranks, and its ranks would not be compared. The call returns text so
    // that lists, flags and group types can share one comparison.
    struct Case { const char* what; const char* cards; std::function<std::string()> call; const char* result; };
    // The ace and the two change place with the group: the ace is low in A-2-3 and high in Q-K-A,
    // while K-A-2 is no run. As singles the ace beats the king and the two beats the ace. Mind the
    // argument order: canFight takes the table first, isValidFight takes the player's own cards
    // first.
    const std::vector<Case> cases = {
        {"canFight on A-2-3", "AS 2C 3D 2D 3H 4S 9C",
         [&] { return names(sam->canFight(cards("AS 2C 3D"), cards("2D 3H 4S 9C"))); }, "2D 3H 4S"},
        {"canFight on J-Q-K", "JS QC KD QS KC AH 3S QD",
         [&] { return names(sam->canFight(cards("JS QC KD"), cards("QS KC AH 3S QD"))); }, "QD KC AH QS"},
        {"canFight on a king", "KS AC 2D 5S", [&] { return names(sam->canFight(cards("KS"), cards("AC 2D 5S"))); },
         "AC 2D"},
        {"canFight on a pair", "9S 9C 10S 10C 2D 2H",
         [&] { return names(sam->canFight(cards("9S 9C"), cards("10S 10C 2D 2H"))); }, "10S 10C 2D 2H"},
        {"isValidFight 2-3-4 on A-2-3", "2S 3C 4D AH 2H 3H",
         [&] { return std::to_string(sam->isValidFight(cards("2S 3C 4D"), cards("AH 2H 3H"))); }, "1"},
        {"isValidFight a two on an ace", "2C AH",
         [&] { return std::to_string(sam->isValidFight(cards("2C"), cards("AH"))); }, "1"},
        {"isValidFight K-A-2", "KS AC 2D", [&] { return std::to_string(sam->isValidFight(cards("KS AC 2D"), {})); },
         "0"},
        {"getGroupType Q-K-A", "QS KC AD", [&] { return std::to_string(sam->getGroupType(cards("QS KC AD"))); }, "5"},
        {"getSortSolution", "2S 3C AD KH",
         [&] { return names(sam->getSortSolution(cards("2S 3C AD KH")).front()); }, "3C KH AD 2S"},
        {"findFightCard 2-3-4 on A-2-3", "AS 2C 3D 2D 3H 4S",
         [&] { return names(sam->findFightCard(card("3H"), cards("2D 3H 4S"), cards("AS 2C 3D"))); }, "2D 3H 4S"},
        {"findFightCard an ace on a king", "KS AC QD",
         [&] { return names(sam->findFightCard(card("AC"), cards("AC QD"), cards("KS"))); }, "AC"},
        {"findAutoCards 2 and 3", "2S 3C 4D 5H 9S",
         [&] { return names(sam->findAutoCards(cards("2S 3C"), {}, cards("2S 3C 4D 5H 9S"))); }, "2S 3C 4D 5H"},
        {"findAutoCards Q and K", "QS KC AD",
         [&] { return names(sam->findAutoCards(cards("QS KC"), {}, cards("QS KC AD"))); }, "QS KC AD"},
        {"verifySelectedCard", "AS 2C 3D 9H",
         [&] { return names(sam->verifySelectedCard(cards("AS 2C 3D 9H"), {})); }, "AS 2C 3D"},
    };
    const std::pair<const char*, std::function<void(const CardList&)>> systems[] = {
        {"Sam ranks", [&](const CardList& c) { sam->convertToCardSam(c); }},
        {"Tien Len ranks", [&](const CardList& c) { sam->convertToCardTLMN(c); }},
        {"ace-low ranks", [&](const CardList& c) { sam->convertListSamType(c); }},
        {"Sam table ranks", [&](const CardList& c) { sam->convertListTLMNType(c); }},
    };
    for (const Case& c : cases)
        for (const auto& [system, setTo] : systems) {
            SCOPED_TRACE(std::string(c.what) + " from " + system);
            const CardList all = cards(c.cards);
            setTo(all);
            // Read after setTo, so the later comparison is with the system just set. A rule that
            // converts ranks for its own work and does not put them back fails here.
            std::vector<int> before;
            for (GMSamCard* node : all) before.push_back(node->getRank());
            EXPECT_EQ(c.call(), c.result);
            std::vector<int> after;
            for (GMSamCard* node : all) after.push_back(node->getRank());
            EXPECT_EQ(after, before);
        }
}

TEST_F(SamCard, TienLenNodeFormsHandBackTheNodes)
{
    // These nodes are made by hand because cards() would deal them with Sam ranks.
    auto* tl = GMLogicTienLen::getInstance();
    CardList hand, table;
    for (const char* name : {"2H", "9S", "9C", "9D", "9H"}) {
        GMSamCard* node = make();
        node->setIndexHidenTL(shedtest::indexOf(name));
        hand.pushBack(node);
    }
    GMSamCard* two = make();
    two->setIndexHidenTL(shedtest::indexOf("2S"));
    table.pushBack(two);

    const CardList playable = tl->canFight(table, hand);
    EXPECT_EQ(names(playable), "2H 9S 9C 9D 9H");
    // Looks for the node itself in the hand; equal names would also be found on copies.
    for (GMSamCard* node : playable) EXPECT_TRUE(hand.contains(node));
    // hand.at(2) is the nine of clubs. Tapping it against a single two brings in the other three
    // nines, because a pair or a triple would not cut the two.
    EXPECT_EQ(names(tl->findFightCard(hand.at(2), hand, table, {})), "9S 9C 9D 9H");
    EXPECT_EQ(tl->getGroupType(playable), GMLogicTienLen::kGroupNone);
    EXPECT_EQ(names(tl->getSortSolutions(hand).front()), "9S 9C 9D 9H 2H");
    // The five cards together are no group, and the table is empty, so the selection is narrowed.
    // The result is a pair with the higher suit first, not the four nines.
    EXPECT_EQ(names(tl->verifySelectedCard(playable, {})), "9H 9D");
}

TEST_F(SamCard, ShownOnlyCardsAreReported)
{
    auto* tl = GMLogicTienLen::getInstance();
    GMSamCard* shown = make();
    // The two of hearts has index 41, and (41 - 1) / 13 = 3. Counted from 1, suit 3 means
    // diamonds, and such a card could not beat the two of diamonds on the table.
    shown->setIndexTL(shedtest::indexOf("2H"));  // suit 3
    GMSamCard* dealt = make();
    dealt->setIndexHidenTL(shedtest::indexOf("2H"));
    GMSamCard* onTable = make();
    onTable->setIndexHidenTL(shedtest::indexOf("2D"));
    CardList table;
    table.pushBack(onTable);

    LogCapture log;
    CardList hand;
    hand.pushBack(shown);
    EXPECT_EQ(names(tl->canFight(table, hand)), "2H") << "read from its card index, not as a diamond";
    EXPECT_TRUE(log.contains("a shown-only card was handed to the shedding rules")) << log.dump();

    // Without this the report from the first hand would still be in the log and the last check
    // would fail.
    log.clear();
    CardList dealtHand;
    dealtHand.pushBack(dealt);
    // The same card with suit 4 gives the same answer without a report, so the report depends on
    // how the node was set and not on which card it is.
    EXPECT_EQ(names(tl->canFight(table, dealtHand)), "2H");
    EXPECT_FALSE(log.contains("shown-only")) << log.dump();
}

}  // namespace
