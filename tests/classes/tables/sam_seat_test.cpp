// The Sam seat: what it adds to the Tien Len seat (the announcement mark, the slower deal, the
// faces of revealed cards, a rejoin's played cards) and its end-of-game reset.
#include "Classes/core/GMConstants.h"
#include "Classes/tables/GMSamCard.h"
#include "Classes/tables/GMSamUser.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/TestHarness.h"
#include "support/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Fixture for one Sam seat outside any table. The seat gets its pool of cards on a separate layer
// and its count badge before a test starts, since the deal, the reveal and the rejoin cards all
// work on those.
class SamSeat : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The card, mark and badge pictures come from these sheets, so they are loaded before the
        // seat is created.
        for (const auto& [path, key] : {std::pair{kPathCards, kKeyCards}, std::pair{kPathPhom, kKeyPhom},
                                        std::pair{kPathRes, kKeyRes}, std::pair{kPathSam, kKeySam}})
            ASSERT_TRUE(testsupport::loadSheet(harness, path, key));
        scene = eng::Scene::create();
        harness.enterScene(scene);
        layer = eng::Node::create();
        scene->addChild(layer);
        seat = GMSamUser::create();
        scene->addChild(seat);
        seat->createPoolCardWithTarget(layer, GMTLUser::kPoolCards);
        seat->initNumOfCard(kBadge);
    }
    // Counts visible cards, because pool cards are hidden and kept when a game ends, not removed.
    static int shown(const std::vector<GMSamCard*>& cards)
    {
        return static_cast<int>(std::count_if(cards.begin(), cards.end(), [](GMSamCard* c) { return c->isVisible(); }));
    }

    const eng::Vec2 kBadge{301, 327};
    eng::TestHarness harness;
    eng::Scene* scene = nullptr;
    eng::Node* layer = nullptr;
    GMSamUser* seat = nullptr;
};

TEST_F(SamSeat, TheMarkFollowsTheAnnouncementAndTheResetClearsIt)
{
    ASSERT_TRUE(seat->getSamMark());
    EXPECT_FALSE(seat->getSamMark()->isVisible());
    EXPECT_EQ(seat->getSamMark()->getPosition(), eng::Vec2(seat->getContentSize().width - 20, 40));
    seat->showSam(true);
    EXPECT_TRUE(seat->getSamMark()->isVisible());
    EXPECT_TRUE(seat->getIsBaoSam());
    // Backs, badge and mark are all put up first, so the one reset has each of them to clear.
    seat->runEffectdistributeCards(10, kBadge);
    seat->showNumOfCardHand(true, kBadge);
    seat->resetCardEndGame();
    EXPECT_FALSE(seat->getSamMark()->isVisible());
    EXPECT_FALSE(seat->getIsBaoSam());
    EXPECT_FALSE(seat->getCountBadge()->isVisible());
    EXPECT_TRUE(seat->getHandCards().empty());
    EXPECT_EQ(shown(seat->getPool()), 0);
}

TEST_F(SamSeat, BacksArriveSixHundredthsOfASecondApart)
{
    seat->runEffectdistributeCards_Guest(10, kBadge);
    // At 0.27 s the fifth back has landed and the sixth, 0.06 s behind it, has not.
    harness.advance(0.06 * 4 + 0.03);
    const auto& hand = seat->getHandCards();
    ASSERT_EQ(hand.size(), 10u);
    EXPECT_EQ(hand[4]->getPosition(), kBadge);
    EXPECT_NE(hand[5]->getPosition(), kBadge) << "the sixth back is still on its way";
    // Brings the total to 0.67 s, enough for the tenth back, which leaves 0.54 s after the first.
    harness.advance(0.06 * 5 + 0.1);
    EXPECT_EQ(hand[9]->getPosition(), kBadge);
    seat->runEffectdistributeCards(1000000000, kBadge);
    EXPECT_EQ(seat->getHandCards().size(), 10u) << "never more than a Sam hand";
}

TEST_F(SamSeat, ARevealShowsTheCardsFaceUpAndARejoinShowsTheRecordsPlayedCards)
{
    seat->showCardEndGame("1#14#27", kBadge);
    ASSERT_EQ(seat->getHandCards().size(), 3u);
    for (GMSamCard* card : seat->getHandCards()) EXPECT_TRUE(card->isFaceShown());
    EXPECT_EQ(seat->getHandCards()[1]->getIndex(), 14);
    // An empty list clears the three cards of the earlier reveal instead of leaving them.
    seat->showCardEndGame("", kBadge);
    EXPECT_TRUE(seat->getHandCards().empty());

    GMUserData& record = seat->getGMUserData();
    record.userId = 11;
    // Both flags are set so that the checks at the end can show that displaying the played cards
    // clears them.
    record.ready = record.host = true;
    // The played cards are read from this text of the record; the call itself takes no argument.
    record.gameText1 = "5#6#7";
    seat->showCardsObserver();
    const auto& fire = seat->getFireCards();
    ASSERT_EQ(fire.size(), 3u);
    // Guards against one pool card being handed out repeatedly, which would leave a single card
    // showing the last index.
    EXPECT_NE(fire[0], fire[1]) << "each played card has its own pool card";
    for (size_t i = 0; i < fire.size(); ++i) {
        EXPECT_EQ(fire[i]->getIndex(), int(5 + i));
        EXPECT_TRUE(fire[i]->isFaceShown());
    }
    EXPECT_FALSE(record.ready);
    EXPECT_FALSE(record.host);
}

}  // namespace
