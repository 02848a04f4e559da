// The Tien Len seat's card pool: dealt backs (a server count clamped to a hand), the count badge,
// one back less per played card, the reveal at the end and its lay-out, and the idle pool.
#include "Classes/core/GMConstants.h"
#include "Classes/tables/GMSamCard.h"
#include "Classes/tables/GMTLUser.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestHarness.h"
#include "engine/text/Label.h"
#include "support/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Fixture that seats one player beside a separate card layer. The seat and the layer are siblings
// under the scene, and the pool's cards become children of the layer, not of the seat. Each test
// gets a fresh harness, scene and seat, so a pool starts with its 20 idle cards and no hand.
class TienLenSeat : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The sheets are loaded before any node is made. A failed load ends SetUp here, and the
        // test body is then skipped instead of running with null pointers.
        for (const auto& [path, key] : {std::pair{kPathCards, kKeyCards}, std::pair{kPathPhom, kKeyPhom},
                                        std::pair{kPathRes, kKeyRes}})
            ASSERT_TRUE(testsupport::loadSheet(harness, path, key));
        scene = eng::Scene::create();
        harness.enterScene(scene);
        layer = eng::Node::create();
        scene->addChild(layer);
        seat = GMTLUser::create();
        seat->setPosition(191, 327);
        scene->addChild(seat);
        seat->createPoolCardWithTarget(layer, GMTLUser::kPoolCards);
        seat->initNumOfCard(kBadge);
    }
    static int shown(const std::vector<GMSamCard*>& cards)
    {
        // Counts visible cards only, so it tells cards on the table from idle ones when it is
        // given the whole pool.
        return static_cast<int>(std::count_if(cards.begin(), cards.end(), [](GMSamCard* c) { return c->isVisible(); }));
    }

    const eng::Vec2 kBadge{301, 327};
    eng::TestHarness harness;
    eng::Scene* scene = nullptr;
    eng::Node* layer = nullptr;
    GMTLUser* seat = nullptr;
};

TEST_F(TienLenSeat, DealtBacksLandAtThePointAndTheBadgeCountsThem)
{
    ASSERT_EQ(seat->getPool().size(), 20u);
    EXPECT_FALSE(seat->getCountBadge()->isVisible());
    seat->runEffectdistributeCards(13, kBadge);
    // Runs the clock 1.18 seconds (0.48 + 0.4 + 0.3) because the backs travel to the point; the
    // exact position checks below need the movement to be over.
    harness.advance(0.04 * 12 + 0.4 + 0.3);
    ASSERT_EQ(seat->getHandCards().size(), 13u);
    EXPECT_EQ(shown(seat->getHandCards()), 13);
    for (GMSamCard* card : seat->getHandCards()) {
        EXPECT_EQ(card->getPosition(), kBadge);
        EXPECT_FALSE(card->isFaceShown());
        EXPECT_FLOAT_EQ(card->getScale(), kScaleCardsPhom);
    }
    seat->showNumOfCardHand(true, kBadge);
    EXPECT_TRUE(seat->getCountBadge()->isVisible());
    EXPECT_EQ(seat->getCountLabel()->getString(), "13");
    EXPECT_EQ(seat->getCountBadge()->getLocalZOrder(), 666);
}

TEST_F(TienLenSeat, AServerCountIsClampedToAHand)
{
    // The counts give hands of 13, 13, 0 and 0. The reset after each pass returns the cards, so
    // the next count starts from an idle pool.
    for (int count : {1000000000, 14, -5, 0}) {
        seat->runEffectdistributeCards_Guest(count, kBadge);
        EXPECT_EQ(seat->getHandCards().size(), static_cast<size_t>(std::clamp(count, 0, 13))) << count;
        seat->resetPool();
    }
    EXPECT_EQ(seat->getPool().size(), 20u) << "no card beyond the pool was made";
}

TEST_F(TienLenSeat, APoolInUseGrowsByOne)
{
    seat->runEffectdistributeCards_Guest(13, kBadge);
    harness.advance(0.3);
    // Each free card must be shown before asking for the next, since a hidden card counts as free
    // and could be handed out again. 13 dealt plus 7 shown uses all 20, so the next request has to
    // make card 21.
    for (int i = 0; i < 7; ++i) seat->getCardFreedom()->setVisible(true);
    EXPECT_EQ(seat->getPool().size(), 20u);
    GMSamCard* extra = seat->getCardFreedom();
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(seat->getPool().size(), 21u);
    EXPECT_FALSE(extra->isVisible());
    EXPECT_EQ(extra->getParent(), layer);
}

TEST_F(TienLenSeat, PlayedCardsTakeOneBackEachAndAnEmptyHandShowsZero)
{
    seat->runEffectdistributeCards_Guest(2, kBadge);
    // The pointer stays usable after the card leaves the hand, because the pool still holds it.
    GMSamCard* played = seat->getHandCards().front();
    seat->eraseCardHand(played);
    EXPECT_EQ(seat->getHandCards().size(), 1u);
    EXPECT_EQ(seat->getCountLabel()->getString(), "1");
    seat->eraseCardHand(nullptr);
    EXPECT_EQ(seat->getHandCards().size(), 1u) << "nothing without a card";
    // One card is left and the same pointer is passed twice, so a repeated card and one call too
    // many must still end at an empty hand and a label of 0.
    seat->eraseCardHand(played);
    seat->eraseCardHand(played);
    EXPECT_TRUE(seat->getHandCards().empty());
    EXPECT_EQ(seat->getCountLabel()->getString(), "0");

    seat->pushbackCardFire(played);
    seat->pushbackCardFire(nullptr);
    ASSERT_EQ(seat->getFireCards().size(), 1u);
    // Shown by hand so that the end-of-turn reset has something to hide.
    played->setVisible(true);
    seat->resetCardEndTurn();
    EXPECT_FALSE(played->isVisible());
}

TEST_F(TienLenSeat, RevealLaysThirteenCardsOutInTwoRows)
{
    std::string text;
    // Builds "4#8#12" and so on up to 52, which is why card b is expected to have index (b + 1) *
    // 4.
    for (int i = 1; i <= 13; ++i) text += (i > 1 ? "#" : "") + std::to_string(i * 4);
    const eng::Vec2 point(400, 300);
    seat->setIndex(0);
    seat->showCardEndGame(text, point);
    const std::vector<GMSamCard*>& cards = seat->getHandCards();
    ASSERT_EQ(cards.size(), 13u);
    float left = 1e9f, right = -1e9f;
    for (size_t b = 0; b < cards.size(); ++b) {
        EXPECT_TRUE(cards[b]->isFaceShown());
        EXPECT_EQ(cards[b]->getIndex(), static_cast<int>(b + 1) * 4);
        EXPECT_FLOAT_EQ(cards[b]->getPositionY(), b % 2 ? 325.0f : 275.0f);
        // Even cards lie above their odd neighbours: card 2 has order 42, while cards 1 and 3 have
        // 31 and 33.
        EXPECT_EQ(cards[b]->getLocalZOrder(), b % 2 ? 30 + int(b) : 40 + int(b));
        left = std::min(left, cards[b]->getPositionX());
        right = std::max(right, cards[b]->getPositionX());
    }
    EXPECT_FLOAT_EQ(left, 480.0f);
    EXPECT_FLOAT_EQ(right, 720.0f) << "seven columns from x + 80 to x + 320";

    // Seat index 2 mirrors the lay-out. Card 2 is in the second column, so it sits one 40-unit
    // step beyond the 80-unit gap, at x 280, and card 1 has order 30 - 1 instead of 30 + 1.
    seat->setIndex(2);
    seat->showCardEndGame("1#2#3", point);
    EXPECT_FLOAT_EQ(seat->getHandCards()[2]->getPositionX(), 400 - 80 - 40.0f) << "right side runs leftwards";
    EXPECT_EQ(seat->getHandCards()[1]->getLocalZOrder(), 29);

    // A new reveal replaces the previous one, so an empty text clears the hand and hides the whole
    // pool.
    seat->showCardEndGame("", point);
    EXPECT_TRUE(seat->getHandCards().empty());
    EXPECT_EQ(shown(seat->getPool()), 0);
    seat->showCardEndGame("0#99#x#5#5", point);
    ASSERT_EQ(seat->getHandCards().size(), 1u) << "only real cards, each once";
    EXPECT_EQ(seat->getHandCards()[0]->getIndex(), 5);
}

TEST_F(TienLenSeat, ChangeToPositionOnlyForAPlayerInTheDeal)
{
    seat->runEffectdistributeCards_Guest(3, kBadge);
    harness.advance(0.3);
    const eng::Vec2 moved(900, 500);
    // The seat is not in the deal yet, so this call must leave the cards where they were dealt.
    seat->changeToPosition(moved);
    EXPECT_EQ(seat->getHandCards()[0]->getPosition(), kBadge);
    seat->getGMUserData().inDeal = true;
    seat->changeToPosition(moved);
    for (GMSamCard* card : seat->getHandCards()) EXPECT_EQ(card->getPosition(), moved);

    seat->resetPool();
    seat->changeToPosition(moved);
    ASSERT_EQ(seat->getHandCards().size(), 1u) << "a seat with no shown card gets one free card";
    EXPECT_EQ(seat->getHandCards()[0]->getPosition(), moved);
}

TEST_F(TienLenSeat, EndOfGameIdlesThePoolAndObserversLoseTheirMarks)
{
    GMUserData user;
    user.userId = 11;
    user.name = "alice11";
    user.host = true;
    user.inDeal = true;
    user.waiting = false;
    seat->onUserSitdownSuccess(user);
    seat->refreshStatus();
    seat->runEffectdistributeCards_Guest(5, kBadge);
    // One card is dimmed first, so the check on the whole pool proves that the reset undoes it.
    seat->getHandCards()[0]->setDimCard(true);
    seat->resetCardEndGame();
    EXPECT_TRUE(seat->getHandCards().empty());
    EXPECT_EQ(shown(seat->getPool()), 0);
    for (GMSamCard* card : seat->getPool()) {
        EXPECT_FALSE(card->getIsDim());
        EXPECT_EQ(card->getIndex(), 0);
    }
    EXPECT_TRUE(seat->getGMUserData().waiting);
    EXPECT_FALSE(seat->getGMUserData().inDeal);
    // Called after the game-end reset: that one changes the waiting and deal flags, this one takes
    // away the host flag and its icon.
    seat->showCardsObserver();
    EXPECT_FALSE(seat->getIconHost()->isVisible());
    EXPECT_FALSE(seat->getGMUserData().host);
}

}  // namespace
