// The Tien Len hand: the deal in card order, the hit test of overlapping cards, the selection the
// rules complete and correct, the legal play, the cards played into the middle, and the reset.
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/tables/GMCardInGameTLMN.h"
#include "Classes/tables/GMSamCard.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestHarness.h"
#include "support/DialogTestSupport.h"
#include "support/TableHarness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Card index of a value (1 ace .. 13 king) and a suit (1 spades, 2 clubs, 3 diamonds, 4 hearts).
int card(int value, int suit) { return (suit - 1) * 13 + value; }

// Each test runs on a new fixture object, so the clock, the scene and the 52 cards start afresh
// and no selection or dealt card carries over. The hand is driven directly here, without the table
// scene or a server.
class TienLenHand : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The sheet has to be loaded before the cards are created. If this fails, SetUp stops and
        // gtest skips the test body, so the null hand is not dereferenced.
        ASSERT_TRUE(testsupport::loadSheet(harness, kPathCards, kKeyCards));
        scene = eng::Scene::create();
        harness.enterScene(scene);
        hand = GMCardInGameTLMN::create();
        scene->addChild(hand);
        // The argument is one past the highest card index: 53 gives the 52 cards with indexes 1 to
        // 52.
        hand->initListCard(53);
        hand->initGame(22);
    }
    // Passes the indexes as text, the form actionDealCard takes, and then runs 2 s. That outlasts
    // both the one-second touch block and the cards' moves, so a test can tap at resting positions
    // straight away.
    void deal(const std::vector<int>& indexes)
    {
        std::vector<std::string> texts;
        for (int i : indexes) texts.push_back(std::to_string(i));
        hand->actionDealCard(texts);
        harness.advance(2.0);
    }
    // A tap at a point of the hand's space.
    void tapAt(const eng::Vec2& local) { harness.tap(hand->convertToWorldSpace(local)); }
    // Taps through the real touch path. The card must exist, since the pointer is used unchecked,
    // and its current height is read, so a card already raised is hit as well.
    void tapCard(int index)
    {
        GMSamCard* c = hand->getCardByID(index);
        // A card reaches 60 units to each side of its centre. The tap lands 20 units in from the
        // left edge, well inside the 83 units that a neighbour on the right leaves free.
        tapAt(eng::Vec2(c->getPositionX() - 60 + 20, c->getPositionY()));
    }
    bool picked(int index) { return hand->getCardByID(index)->getClicked(); }

    eng::TestHarness harness;
    eng::Scene* scene = nullptr;
    GMCardInGameTLMN* hand = nullptr;
};

TEST_F(TienLenHand, FiftyTwoCardObjectsWaitFaceDownInTheMiddle)
{
    // The lookups below probe both ends of the range: 0 and 53 lie just outside it and give null,
    // while 52 is the last valid index.
    ASSERT_EQ(hand->getCards().size(), 52u);
    EXPECT_EQ(hand->getCardByID(0), nullptr);
    EXPECT_EQ(hand->getCardByID(53), nullptr);
    GMSamCard* c = hand->getCardByID(52);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getIndex(), 52);
    EXPECT_FALSE(c->isVisible());
    EXPECT_FLOAT_EQ(c->getScale(), 0.65f);
    EXPECT_EQ(c->getPosition(), hand->getPosCardInCenter() + eng::Vec2(31, 44));
}

TEST_F(TienLenHand, TheDealLaysTheCardsOutInCardOrderAndBlocksTapsForASecond)
{
    // The indexes are 2, 42, 14, 3, 39 and 20, so neither the order given nor plain index order
    // matches the expected layout of 3, 42, 20, 39, 14, 2.
    const std::vector<int> dealt = {card(2, 1), card(3, 4), card(1, 2), card(3, 1), card(13, 3), card(7, 2)};
    std::vector<std::string> texts;
    for (int i : dealt) texts.push_back(std::to_string(i));
    texts.push_back("99");                            // unknown: skipped
    texts.push_back(std::to_string(card(7, 2)));      // named twice: dealt once
    // Called directly because the deal helper would run 2 s and hide the block. Taps are still
    // refused at 0.9 s and accepted at 1.1 s.
    hand->actionDealCard(texts);
    EXPECT_FALSE(hand->getMTouchEnabled());
    harness.advance(0.9);
    EXPECT_FALSE(hand->getMTouchEnabled());
    harness.advance(0.2);
    EXPECT_TRUE(hand->getMTouchEnabled());
    // The touch block ends before this check of the layout; the extra second lets the cards come
    // to rest, so exact positions can be compared.
    harness.advance(1.0);
    const auto& cards = hand->getHandCards();
    ASSERT_EQ(cards.size(), dealt.size());
    // Threes first (spades before hearts), then 7, K, A, and the two last.
    const std::vector<int> order = {card(3, 1), card(3, 4), card(7, 2), card(13, 3), card(1, 2), card(2, 1)};
    for (size_t i = 0; i < cards.size(); ++i) {
        EXPECT_EQ(cards.at(i)->getIndex(), order[i]) << i;
        EXPECT_TRUE(cards.at(i)->isFaceShown());
        EXPECT_FLOAT_EQ(cards.at(i)->getPositionX(), hand->slotX(i));
        EXPECT_FLOAT_EQ(cards.at(i)->getPositionY(), 120.0f);
        EXPECT_FLOAT_EQ(cards.at(i)->getScale(), 1.0f);
    }
}

TEST_F(TienLenHand, ACoveredCardsFreeStripSelectsItAndItsCoveredPartTheNext)
{
    // The five cards overlap, so the hit test has to choose between neighbours. A point at x0 + 40
    // is 100 units from the first card's left edge: still within its width of 120, but past the 83
    // free units, so the second card gets it.
    deal({card(3, 1), card(7, 4), card(9, 2), card(11, 3), card(13, 1)});
    const auto& cards = hand->getHandCards();
    const float x0 = cards.at(0)->getPositionX();
    EXPECT_EQ(hand->cardAt(eng::Vec2(x0 - 60 + 40, 120)), cards.at(0));
    EXPECT_EQ(hand->cardAt(eng::Vec2(x0 + 40, 120)), cards.at(1)) << "past the 83 free units";
    EXPECT_EQ(hand->cardAt(eng::Vec2(x0, 120 + 80)), nullptr) << "above the card";
    const float xLast = cards.back()->getPositionX();
    // Nothing covers the last card, so its right half counts too: 55 from the centre is inside the
    // half width of 60, and 65 is outside.
    EXPECT_EQ(hand->cardAt(eng::Vec2(xLast + 55, 120)), cards.back()) << "the last card over its full width";
    EXPECT_EQ(hand->cardAt(eng::Vec2(xLast + 65, 120)), nullptr);

    tapAt(eng::Vec2(x0 - 60 + 40, 120));
    EXPECT_TRUE(cards.at(0)->getClicked());
    EXPECT_GT(cards.at(0)->getPositionY(), 120.0f) << "a picked card stands higher";
}

TEST_F(TienLenHand, TwoPicksThatMakeNothingKeepTheLast)
{
    // A three and a seven are neither a pair nor part of a run the rules would accept, so the
    // second tap replaces the first pick instead of adding to it.
    deal({card(3, 1), card(7, 4), card(9, 2), card(11, 3), card(13, 1)});
    tapCard(card(3, 1));
    tapCard(card(7, 4));
    EXPECT_FALSE(picked(card(3, 1)));
    EXPECT_TRUE(picked(card(7, 4)));
}

TEST_F(TienLenHand, ASameRankPickAmongThreeSwaps)
{
    deal({card(3, 1), card(3, 2), card(4, 1), card(5, 1), card(9, 4)});
    // The run is put together through setCardClick, so the tap on the three of clubs is the one
    // pick that goes through the touch path.
    for (int i : {card(3, 1), card(4, 1), card(5, 1)}) hand->setCardClick(hand->getCardByID(i));
    tapCard(card(3, 2));
    EXPECT_FALSE(picked(card(3, 1)));
    EXPECT_TRUE(picked(card(3, 2)));
    EXPECT_TRUE(picked(card(4, 1)));
    EXPECT_TRUE(picked(card(5, 1)));
    EXPECT_EQ(hand->checkCardFire().size(), 3u) << "3-4-5 is a play on a new round";
}

TEST_F(TienLenHand, DimmedCardsAreIgnoredAndDroppedFromTheSelection)
{
    deal({card(3, 1), card(7, 4), card(9, 2)});
    GMSamCard* seven = hand->getCardByID(card(7, 4));
    hand->setCardClick(seven);
    // The list names the cards that stay bright. The seven is missing from it and gets dimmed, yet
    // it keeps its picked state until another card is tapped.
    GMLogicTienLen::CardList keep;
    keep.pushBack(hand->getCardByID(card(3, 1)));
    keep.pushBack(hand->getCardByID(card(9, 2)));
    hand->dimSelfCardExcept(keep);
    EXPECT_TRUE(seven->getIsDim());
    tapCard(card(7, 4));
    EXPECT_TRUE(seven->getClicked()) << "a tap on a dimmed card does nothing";
    tapCard(card(9, 2));
    EXPECT_FALSE(seven->getClicked()) << "the next tap puts the dimmed card down";
    EXPECT_TRUE(picked(card(9, 2)));
}

TEST_F(TienLenHand, TheLegalPlayDependsOnTheRound)
{
    deal({card(3, 1), card(9, 2), card(10, 3)});
    EXPECT_TRUE(hand->checkCardFire().empty()) << "nothing picked";
    hand->setCardClick(hand->getCardByID(card(9, 2)));
    // The second argument says whether the round is new and the third lists the groups played in
    // it. Not new but without a group is a contradictory state, and the answer is no play rather
    // than a free one.
    hand->updateDataTurn(22, false, {});
    EXPECT_TRUE(hand->checkCardFire().empty()) << "a round without a group to beat";
    GMLogicTienLen::CardList eight;
    // The eight was not dealt to this hand. getCardByID searches all 52 cards, so it can stand in
    // for a card played by someone else.
    eight.pushBack(hand->getCardByID(card(8, 1)));
    hand->updateDataTurn(22, false, {eight});
    EXPECT_EQ(hand->checkCardFire().size(), 1u) << "a nine beats an eight";
    hand->updateDataTurn(22, true, {});
    EXPECT_EQ(hand->checkCardFire().size(), 1u);
}

TEST_F(TienLenHand, PlayedRowsLandCentredOnANewRoundAndOffsetOtherwise)
{
    const eng::Size size = eng::Director::getInstance()->getVisibleSize();
    // Without an earlier updateDataTurn the hand is on a new round, so the row gets no random
    // offset. The second card lies 83 * 0.6 = 49.8 units to the right of the first.
    hand->actionHitCardSam_me(2, {std::to_string(card(5, 1)), std::to_string(card(5, 2))});
    harness.advance(0.2);
    EXPECT_FLOAT_EQ(hand->getCardByID(card(5, 1))->getPositionX(), size.width / 2 - 30);
    EXPECT_FLOAT_EQ(hand->getCardByID(card(5, 2))->getPositionX(), size.width / 2 - 30 + 83 * 0.6f);
    EXPECT_FLOAT_EQ(hand->getCardByID(card(5, 1))->getPositionY(), std::floor(size.height / 2 + 40));
    EXPECT_TRUE(hand->getCardByID(card(5, 1))->isFaceShown());
    EXPECT_EQ(hand->getTableCards().size(), 2u);

    // Passing false ends the new-round state, which is what makes the next row land with an
    // offset.
    hand->updateDataTurn(11, false, {});
    // The seed is set twice: once to draw the expected offset and once more so that the play draws
    // the same number. This holds while the offset is the first random number the play takes. A
    // draw of 4 gives 4 * 5 - 30 = -10, which moves the row 10 to the right and 10 down.
    testsupport::TableHarness::seedRandom(7);
    const float offset = static_cast<float>(GMCommon::random(0, 12) * 5 - 30);
    testsupport::TableHarness::seedRandom(7);
    hand->actionHitCardSam_me(-1, {std::to_string(card(6, 1)), "99"});
    harness.advance(0.2);
    EXPECT_FLOAT_EQ(hand->getCardByID(card(6, 1))->getPositionX(), size.width / 2 - 30 - offset);
    EXPECT_FLOAT_EQ(hand->getCardByID(card(6, 1))->getPositionY(), std::floor(size.height / 2 + 40) + offset);
    EXPECT_EQ(hand->getTableCards().size(), 3u) << "the unknown index is skipped";

    hand->dimCardFight();
    EXPECT_TRUE(hand->getCardByID(card(5, 1))->getIsDim());
    hand->clearCardNewRound();
    EXPECT_FALSE(hand->getCardByID(card(5, 1))->isVisible());
}

TEST_F(TienLenHand, OwnPlaysLeaveTheHandAndItCloses)
{
    deal({card(3, 1), card(7, 4), card(9, 2), card(11, 3)});
    hand->actionHitCardSam_me(0, {std::to_string(card(7, 4))});
    // At 0.4 s the remaining three cards have closed the gap while taps are still blocked; the
    // further 0.2 s passes the end of the block.
    harness.advance(0.4);
    const auto& cards = hand->getHandCards();
    ASSERT_EQ(cards.size(), 3u);
    for (size_t i = 0; i < cards.size(); ++i) EXPECT_FLOAT_EQ(cards.at(i)->getPositionX(), hand->slotX(i));
    EXPECT_FALSE(hand->getMTouchEnabled()) << "0.5 s block after a play";
    harness.advance(0.2);
    EXPECT_TRUE(hand->getMTouchEnabled());
}

TEST_F(TienLenHand, ResetReturnsEveryCardToTheMiddle)
{
    deal({card(3, 1), card(7, 4)});
    // One card is dimmed and the other picked, so the reset has both states to undo. The checks
    // follow without advancing the clock, so the reset has to take effect at once, on all 52 cards
    // and not just the two dealt.
    hand->getCardByID(card(3, 1))->setDimCard(true);
    hand->setCardClick(hand->getCardByID(card(7, 4)));
    hand->onResetGame();
    EXPECT_TRUE(hand->getHandCards().empty());
    for (GMSamCard* c : hand->getCards()) {
        EXPECT_FALSE(c->isVisible());
        EXPECT_FALSE(c->getIsDim());
        EXPECT_FALSE(c->getClicked());
        EXPECT_FALSE(c->isFaceShown());
    }
}

}  // namespace
