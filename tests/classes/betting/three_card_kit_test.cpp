// The three-card kit shared by Ba Cay and Lieng: peeling a card's cover, the dealer's deal and
// rebuilt hands, and the seat's money count, side-bet buttons and shown hand.
#include "Classes/betting/GMBaCayCard.h"
#include "Classes/betting/GMBaCayUser.h"
#include "Classes/betting/GMCardInGameBaCay.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/ui/GMButtonFrame.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestHarness.h"
#include "engine/text/Label.h"
#include "support/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The id given to the signed-in user. The kit compares seats with it to tell my hand, which turns
// face up, from the others, which stay as backs.
constexpr double kMe = 22;

// Runs cards, dealer and seats in a real scene, with time moved forward by hand and touches
// injected, so animations can be checked partway. The seat's index ties the parts together: the
// dealer files each hand under it, and the side-bet buttons carry it as their tag. A card of the
// pool counts as free while it is invisible.
class ThreeCardKit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The card sheet has to be loaded before any card is created. The user id lives in a
        // shared object that outlasts a single test, so it is set again each time.
        ASSERT_TRUE(testsupport::loadSheet(harness, kPathCards, kKeyCards));
        GMCommon::getInstance()->mMe.mUserID = kMe;
        scene = eng::Scene::create();
        harness.enterScene(scene);
    }
    // Seats a player with 5000 who takes part in the deal. The index is also the key for reading
    // his hand back from the dealer, so two seats in one test need different ones.
    GMBaCayUser* seat(double userId, int index, const eng::Vec2& cards)
    {
        GMBaCayUser* s = GMBaCayUser::create();
        GMUserData record;
        record.userId = userId;
        record.name = "player" + std::to_string(int(userId));
        record.money = 5000;
        record.inDeal = true;
        s->onUserSitdownSuccess(record);
        s->setIndex(index);
        s->setDefaulPosCardHand(cards);
        scene->addChild(s);
        return s;
    }
    GMCardInGameBaCay* dealer()
    {
        GMCardInGameBaCay* d = GMCardInGameBaCay::create();
        scene->addChild(d);
        return d;
    }
    static int dealt(GMCardInGameBaCay* d)
    {
        int n = 0;
        for (int i = 0; i < GMCardInGameBaCay::kHands; ++i) n += int(d->listCardHandByID(i).size());
        return n;
    }

    eng::TestHarness harness;
    eng::Scene* scene = nullptr;
};

TEST_F(ThreeCardKit, ACoverPeelsAtTwoThirdsOfTheCardOrPastItAndReportsOncePerCard)
{
    GMBaCayCard* card = GMBaCayCard::create();
    scene->addChild(card);
    card->setPosition(eng::Vec2(400, 300));
    card->setIndex_Swicth_RO_CO(5);
    int peels = 0;
    card->setNanBai([&] { ++peels; });
    const float h = card->getBoundingBox().size.height;
    ASSERT_GT(h, 0);
    // A point 5 below the upper edge, inside the card. Moves are given as shares of the height, so
    // they hold for any card size.
    const float top = 300 + h / 2 - 5;

    // Just short of the share springs back; exactly at it peels.
    card->showMask(true);
    harness.touchDown(eng::Vec2(400, top));
    harness.touchMove(eng::Vec2(400, top - 0.64f * h));
    harness.touchUp(eng::Vec2(400, top - 0.64f * h));
    // Waits out the spring and a little more, so the cover is at rest at 0 when it is read.
    harness.advance(GMBaCayCard::kSpringSeconds + 0.05);
    EXPECT_TRUE(card->getCover()->isVisible());
    EXPECT_FLOAT_EQ(card->getCover()->getPositionY(), 0);
    EXPECT_EQ(peels, 0);

    // Up first, then down: only the downward part moves the cover.
    harness.touchDown(eng::Vec2(400, top - 20));
    harness.touchMove(eng::Vec2(400, top));
    // The touch starts at 20 below top, rises to top and drops to 30 below it. The cover stands at
    // -30, not -10, so it is measured from the highest point reached and not from where the touch
    // began.
    harness.touchMove(eng::Vec2(400, top - 30));
    EXPECT_FLOAT_EQ(card->getCover()->getPositionY(), -30);
    harness.touchMove(eng::Vec2(400, top - 20 - 0.65f * h));
    harness.touchUp(eng::Vec2(400, top - 20 - 0.65f * h));
    EXPECT_FALSE(card->getCover()->isVisible());
    EXPECT_TRUE(card->getIsNanBai());
    EXPECT_EQ(peels, 1);

    // Past the whole card and back up: still a peel, reported once for the card.
    GMBaCayCard* second = GMBaCayCard::create();
    scene->addChild(second);
    second->setPosition(eng::Vec2(800, 300));
    second->setIndex_Swicth_RO_CO(6);
    second->setNanBai([&] { ++peels; });
    second->showMask(true);
    harness.touchDown(eng::Vec2(800, top));
    harness.touchMove(eng::Vec2(800, top - 1.2f * h));
    // The finger ends just 5 below its start. Judged by the release point this would spring back,
    // so the furthest reach of 1.2 heights is what counts.
    harness.touchMove(eng::Vec2(800, top - 5));
    harness.touchUp(eng::Vec2(800, top - 5));
    EXPECT_FALSE(second->getCover()->isVisible());
    EXPECT_EQ(peels, 2);

    // A touch that starts off the card, or on a card without its cover, is not taken.
    card->showMask(true);
    card->resetMask();
    card->showMask(true);
    // This begins 95 above the card's edge and then runs down across the card. Where the touch
    // starts decides, so the cover stays at 0.
    harness.touchDown(eng::Vec2(400, top + 100));
    harness.touchMove(eng::Vec2(400, top - h));
    harness.touchUp(eng::Vec2(400, top - h));
    EXPECT_TRUE(card->getCover()->isVisible());
    EXPECT_FLOAT_EQ(card->getCover()->getPositionY(), 0);
    EXPECT_EQ(peels, 2);
}

TEST_F(ThreeCardKit, TheDealerDealsOnePerPassThenTurnsMyCardsAndCallsBackAtOnce)
{
    GMCardInGameBaCay* d = dealer();
    GMBaCayUser* me = seat(kMe, 0, eng::Vec2(0, -100));
    GMBaCayUser* other = seat(33, 4, eng::Vec2(200, 200));
    int calls = 0;
    d->setCallbackAfterDealCard([&] { ++calls; });
    d->setDealCard({me, other}, "1#14#27");
    d->dealCard();
    // The first card leaves at once, without waiting for a pass of the timer.
    EXPECT_EQ(dealt(d), 1);
    // Five cards are out after 0.70 s and the sixth comes before 0.80 s. With even gaps that means
    // about 0.15 s each: the fifth at 0.60, the sixth at 0.75.
    harness.advance(0.70);
    EXPECT_EQ(dealt(d), 5);
    EXPECT_EQ(calls, 0);
    harness.advance(0.10);
    EXPECT_EQ(dealt(d), 6);
    EXPECT_EQ(calls, 1) << "right after the sixth card";
    ASSERT_EQ(d->listCardHandByID(0).size(), 3u);
    ASSERT_EQ(d->listCardHandByID(4).size(), 3u);
    // The callback has already run, yet my cards are still face down: it marks the end of the
    // deal, not of the turning.
    EXPECT_FALSE(d->listCardHandByID(0)[0]->isFaceShown());
    harness.advance(1.2);
    std::vector<int> mine;
    for (GMBaCayCard* c : d->listCardHandByID(0)) {
        EXPECT_TRUE(c->isFaceShown());
        mine.push_back(c->getIndex());
    }
    EXPECT_EQ(mine, (std::vector<int>{1, 14, 27}));
    // Id 27 is drawn with picture 40, while getIndex keeps the id. Code that compares cards needs
    // the first number, code that draws them the second.
    EXPECT_EQ(d->listCardHandByID(0)[2]->getPictureIndex(), 40) << "the three-card numbering";
    for (GMBaCayCard* c : d->listCardHandByID(4)) {
        EXPECT_FALSE(c->isFaceShown());
    }
    EXPECT_TRUE(d->listCardHandByID(9).empty());
    EXPECT_TRUE(d->listCardHandByID(-1).empty());

    // No card ids: backs for everybody, nothing turns.
    d->setDealCard({me, other}, "");
    d->dealCard();
    // Longer than the deal and the turning took together above, so a card that was going to turn
    // would have done so. The count is 6 and not 12, because a new deal replaces the old hands.
    harness.advance(2.5);
    EXPECT_EQ(dealt(d), 6);
    for (GMBaCayCard* c : d->listCardHandByID(0)) {
        EXPECT_FALSE(c->isFaceShown());
    }
    EXPECT_EQ(calls, 2);
}

TEST_F(ThreeCardKit, AnExhaustedPoolStopsTheDealAndRebuiltHandsHoldThreeCardsAtMost)
{
    GMCardInGameBaCay* d = dealer();
    GMBaCayUser* me = seat(kMe, 0, eng::Vec2(0, -100));
    GMBaCayUser* other = seat(33, 2, eng::Vec2(200, 0));
    int calls = 0;
    d->setCallbackAfterDealCard([&] { ++calls; });
    d->setDealCard({me, other}, "1#2#3");
    // Only two free cards are left in the pool.
    const eng::Vector<GMBaCayCard*>& pool = d->getPool();
    // Marks the rest of the pool as taken. Two cards go out of the six needed, and the callback
    // must not run for a deal that stopped early.
    for (size_t i = 2; i < pool.size(); ++i) pool.at(i)->setVisible(true);
    d->dealCard();
    harness.advance(2.0);
    EXPECT_EQ(dealt(d), 2);
    EXPECT_EQ(calls, 0) << "no after-deal step";

    // A rejoin with four ids for my hand takes three cards; with an empty pool nothing.
    d->resetCardEndGame();
    d->onMeReconnect({me, other}, "1#2#3#4");
    EXPECT_EQ(d->listCardHandByID(0).size(), 3u);
    EXPECT_EQ(d->listCardHandByID(2).size(), 3u);
    EXPECT_TRUE(d->listCardHandByID(0)[0]->isFaceShown());
    // With nothing free, both rebuild calls leave the existing hands of three as they are, neither
    // emptied nor extended.
    for (GMBaCayCard* c : d->getPool()) c->setVisible(true);
    d->onMeReconnect({me, other}, "5#6");
    d->onGuestConnect(other);
    EXPECT_EQ(d->listCardHandByID(0).size(), 3u);
    EXPECT_EQ(d->listCardHandByID(2).size(), 3u);
}

TEST_F(ThreeCardKit, TheSeatCountsItsMoneyInTenStepsAndDisabledButtonsIgnoreTouches)
{
    GMBaCayUser* s = seat(33, 3, eng::Vec2(0, 0));
    s->setPosition(eng::Vec2(500, 300));
    // Counts from 1000 to 0 in steps of 100. The seat's 5000 stays on the label until the first
    // step writes 900, so 1000 itself never appears.
    s->effectUpdateMoney(1000, 0);
    std::vector<std::string> shown;
    for (int frame = 0; frame < 40; ++frame) {
        harness.advance(eng::TestHarness::kFrameSeconds);
        const std::string now = s->getLbMoney()->getString();
        // Keeps a text just when it differs from the last one, so the list holds the steps and not
        // the frames.
        if (shown.empty() || shown.back() != now) shown.push_back(now);
        if (frame == 26) {
            EXPECT_NE(now, GMCommon::convertMoney(0)) << "the last step comes at 0.5 s";
        }
    }
    std::vector<std::string> expected = {GMCommon::convertMoney(5000)};
    for (int m = 900; m >= 100; m -= 100) expected.push_back(GMCommon::convertMoney(m));
    expected.push_back(GMCommon::convertMoney(0));
    EXPECT_EQ(shown, expected);

    int taps = 0, tag = -1;
    s->initButton(scene, 1000, [&](GMButtonFrame* b, int) { ++taps, tag = b->getTag(); }, nullptr, nullptr);
    GMButtonFrame* button = s->getBtnDanhBien1();
    ASSERT_TRUE(button);
    s->showBtn(true);
    button->setOpacity(GMBaCayUser::kDisabledOpacity);
    // A disabled button is told by its opacity and must not show the press effect either, so the
    // scale is compared while the finger is down.
    const float scale = button->getScaleX();
    harness.touchDown(button->convertToWorldSpaceAR(eng::Vec2::ZERO));
    EXPECT_FLOAT_EQ(button->getScaleX(), scale);
    harness.touchUp(button->convertToWorldSpaceAR(eng::Vec2::ZERO));
    EXPECT_EQ(taps, 0);
    button->setOpacity(255);
    testsupport::tapNode(harness, button);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(tag, 3) << "the seat's index";
}

TEST_F(ThreeCardKit, ShowingAHandTurnsOnlyTheCardsTheSeatHolds)
{
    GMBaCayUser* s = seat(33, 1, eng::Vec2(0, 0));
    s->createPoolCardWithTarget(scene, 3);
    s->runEffectdistributeCards_Guest(2, eng::Vec2(300, 300));
    ASSERT_EQ(s->getHand().size(), 2u);
    // Three ids for a hand of two: the third is ignored. The 40 checked below is the picture of id
    // 27, not the extra id "40".
    s->showAllCardHand({"1", "27", "40"});
    harness.advance(1.5);
    EXPECT_EQ(s->getHand().at(0)->getIndex(), 1);
    EXPECT_EQ(s->getHand().at(1)->getPictureIndex(), 40);
    EXPECT_TRUE(s->getHand().at(1)->isFaceShown());
    EXPECT_TRUE(s->getCardShow());
    // The pool grows when it runs out.
    s->runEffectdistributeCards_Guest(2, eng::Vec2(300, 300));
    EXPECT_EQ(s->getPool().size(), 4u);
    s->resetCardEndGame();
    EXPECT_TRUE(s->getHand().empty());
    EXPECT_FALSE(s->getCardShow());
}

}  // namespace
