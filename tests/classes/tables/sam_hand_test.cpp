// The Sam hand: what it does its own way on the shared shedding hand: cards 95 apart in Sam order,
// taps refused 1.5 s after a deal, the Sam rules completing a tap and judging a play, the played
// row higher by ten, and the player's own cards sorted in the middle.
#include "Classes/core/GMConstants.h"
#include "Classes/tables/GMCardInGame.h"
#include "Classes/tables/GMSamCard.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestHarness.h"
#include "support/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Card index of a value (1 ace .. 13 king) and a suit (1 spades, 2 clubs, 3 diamonds, 4 hearts).
int card(int value, int suit) { return (suit - 1) * 13 + value; }

// The deal and play calls take card indexes as text, while the tests compute them as numbers.
std::vector<std::string> texts(const std::vector<int>& indexes)
{
    std::vector<std::string> out;
    for (int i : indexes) out.push_back(std::to_string(i));
    return out;
}

// Fixture with one Sam hand in a running scene. Tests deal by card index, advance the harness
// clock by hand and then read the hand back as indexes. The 22 given to initGame is the same
// number the tests later pass to updateDataTurn.
class SamHand : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::loadSheet(harness, kPathCards, kKeyCards));
        scene = eng::Scene::create();
        harness.enterScene(scene);
        hand = GMCardInGame::create();
        scene->addChild(hand);
        hand->initListCard(53);
        hand->initGame(22);
    }
    std::vector<int> handIndexes() const
    {
        std::vector<int> out;
        for (GMSamCard* c : hand->getHandCards()) out.push_back(c->getIndex());
        return out;
    }
    // Takes nodes from the hand's whole card set, not just from the dealt cards: the kings put on
    // the table in the tap test were never dealt.
    GMCardInGame::CardList cards(const std::vector<int>& indexes) const
    {
        GMCardInGame::CardList out;
        for (int i : indexes) out.pushBack(hand->getCardByID(i));
        return out;
    }
    bool picked(int index) { return hand->getCardByID(index)->getClicked(); }

    eng::TestHarness harness;
    eng::Scene* scene = nullptr;
    GMCardInGame* hand = nullptr;
};

TEST_F(SamHand, TenCardsLieNinetyFiveApartInSamOrderAndTapsWaitOneAndAHalfSeconds)
{
    std::vector<std::string> dealt = texts({card(2, 3), card(1, 1), card(13, 4), card(3, 2), card(3, 1), card(10, 2),
                                            card(4, 3), card(5, 4), card(6, 1), card(7, 2)});
    // Two entries outside 1..52. The ten cards expected below show that neither reaches the hand.
    dealt.push_back("0");
    dealt.push_back("53");
    hand->actionDealCard(dealt);
    // The clock stands at 1.4 s here, then at 1.6 s, one reading on each side of the 1.5 s limit.
    // Positions are read at 2.1 s.
    harness.advance(1.4);
    EXPECT_FALSE(hand->getMTouchEnabled());
    harness.advance(0.2);
    EXPECT_TRUE(hand->getMTouchEnabled());
    harness.advance(0.5);
    EXPECT_EQ(handIndexes(), (std::vector<int>{card(3, 1), card(3, 2), card(4, 3), card(5, 4), card(6, 1), card(7, 2),
                                               card(10, 2), card(13, 4), card(1, 1), card(2, 3)}));
    const auto& held = hand->getHandCards();
    // Ten cards have nine gaps, so the first lies 4.5 gaps left of 667. At scale 1 that is 667 -
    // 427.5 = 239.5, and the last is at 1094.5.
    const float first = 667.0f - 95.0f * 4.5f * hand->getScaleX();
    for (size_t i = 0; i < held.size(); ++i) EXPECT_FLOAT_EQ(held.at(i)->getPositionX(), first + 95.0f * i) << i;
    // The free strip of a covered card is 95 wide; the last card is hit over its whole width.
    const float x0 = held.at(0)->getPositionX();
    // With x0 - 60 as the left edge of the first card, the second begins at x0 + 95 - 60 = x0 +
    // 35. The touch at x0 + 30 falls short of it and the one at x0 + 40 is past it.
    EXPECT_EQ(hand->cardAt(eng::Vec2(x0 - 60 + 90, 120)), held.at(0));
    EXPECT_EQ(hand->cardAt(eng::Vec2(x0 - 60 + 100, 120)), held.at(1));
    EXPECT_EQ(hand->cardAt(eng::Vec2(held.back()->getPositionX() + 55, 120)), held.back());
}

TEST_F(SamHand, ATapCompletesAGroupThatBeatsTheTableBySamRank)
{
    hand->actionDealCard(texts({card(3, 1), card(1, 2), card(1, 3), card(9, 4), card(2, 1)}));
    harness.advance(2.0);
    hand->updateDataTurn(22, false, {cards({card(13, 1), card(13, 2)})});
    // One tap has to select both aces. By plain card value an ace is 1 and loses to a king's 13;
    // by Sam rank it is 14 and wins.
    hand->cardPressed(hand->getCardByID(card(1, 2)));
    EXPECT_TRUE(picked(card(1, 2)));
    EXPECT_TRUE(picked(card(1, 3))) << "a pair of aces beats a pair of kings";
    EXPECT_EQ(hand->checkCardFire().size(), 2u);

    // Clears the aces first, since checkCardFire judges the selection as a whole and the two must
    // be judged as a single.
    hand->noClickAllCard();
    hand->updateDataTurn(22, false, {cards({card(1, 4)})});
    hand->setCardClick(hand->getCardByID(card(2, 1)));
    EXPECT_EQ(hand->checkCardFire().size(), 1u) << "the two is the highest single";
    hand->noClickAllCard();
    hand->setCardClick(hand->getCardByID(card(9, 4)));
    EXPECT_TRUE(hand->checkCardFire().empty()) << "a nine does not beat an ace";
}

TEST_F(SamHand, OwnCardsInTheMiddleLieByRankThenSuitAndTheRowStandsThirtyAboveTheMiddle)
{
    hand->actionDealCard(texts({card(5, 4), card(5, 1), card(5, 2), card(8, 3)}));
    harness.advance(2.0);
    // Named in the order hearts, spades, clubs, so the spades, clubs, hearts order checked below
    // has to come from sorting.
    hand->actionHitCardSam_me(0, texts({card(5, 4), card(5, 1), card(5, 2)}));
    harness.advance(0.3);
    const auto& middle = hand->getTableCards();
    ASSERT_EQ(middle.size(), 3u);
    EXPECT_EQ(middle.at(0)->getIndex(), card(5, 1));
    EXPECT_EQ(middle.at(1)->getIndex(), card(5, 2));
    EXPECT_EQ(middle.at(2)->getIndex(), card(5, 4));
    // The played cards have left the hand; only the eight of diamonds remains.
    EXPECT_EQ(handIndexes(), (std::vector<int>{card(8, 3)}));
    const eng::Size size = eng::Director::getInstance()->getVisibleSize();
    EXPECT_FLOAT_EQ(hand->getCardByID(card(5, 4))->getPositionY(), std::floor(size.height / 2 + 30));
    EXPECT_FLOAT_EQ(hand->getCardByID(card(5, 4))->getPositionX(), size.width / 2 - 45);
}

}  // namespace
