// The Tai Xiu window on the window harness with the test clock: opening and subscribing, the
// information message, the one-second clock with its resync and watchdog, the waiting phase, the
// pot pulse, whole session ids, and the close and subscribe rules of "tx_ontop".
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/MiniGameManager.h"
#include "Classes/core/SFSConnectionMiniGame.h"
#include "Classes/minigames/TaiXiu.h"
#include "Classes/screens/GMMenuMiniLayer.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "engine/text/Label.h"
#include "engine/text/LabelBMFont.h"
#include "support/MiniWindowHarness.h"
#include "TaiXiuFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TaiXiuClock : public taixiutest::TaiXiuWindowTest
{
};

using taixiutest::Strings;

TEST_F(TaiXiuClock, OpeningSubscribesTheInformationShowsAndTheClockCountsDown)
{
    TaiXiu* w = open();
    ASSERT_NE(w, nullptr);
    // The chat history is asked while the window is built, the subscription right after.
    EXPECT_EQ(bench.sentMini(), (Strings{"2198", "2200 TAI_XUU|0"}));
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(bench.screen()->IsShowDialogWaitingMiniGame());
    EXPECT_FALSE(MiniGameManager::getInstance()->getNeedSubscribeTaiXiu());

    info(20);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(bench.screen()->IsShowDialogWaitingMiniGame());
    EXPECT_EQ(w->getSessionLabel()->getString(), "#1001");
    EXPECT_EQ(timer(w), "20");
    EXPECT_TRUE(w->getSideButton(true)->isEnabled());
    EXPECT_EQ(w->getAmountField(false)->getOpacity(), 255);

    bench.harness().advance(1.0);
    EXPECT_EQ(timer(w), "19");
    EXPECT_TRUE(launcherShows("00:19"));
    bench.harness().advance(1.0);
    EXPECT_EQ(timer(w), "18");
    // Updates keep the server seconds in step, so the watchdog stays quiet down to 5.
    for (int s = 17; s >= 6; --s) {
        update(s + 1);
        bench.harness().advance(1.0);
        ASSERT_EQ(w->getCountdown(), s);
        EXPECT_TRUE(w->getSideButton(false)->isEnabled()) << s;
    }
    update(6);
    bench.harness().advance(1.0);
    EXPECT_EQ(timer(w), "05");
    EXPECT_TRUE(launcherShows("00:05"));
    EXPECT_FALSE(w->getSideButton(true)->isEnabled());
    EXPECT_FALSE(w->getAmountField(true)->isEnabled());
    EXPECT_EQ(w->getAmountField(true)->getOpacity(), 150);
    EXPECT_EQ(w->getAmountField(true)->getTitleText(), "0");
    EXPECT_TRUE(bench.sentMini().empty());
}

TEST_F(TaiXiuClock, BettingUpdatesResyncOnlyPastOneSecond)
{
    TaiXiu* w = open();
    ASSERT_NE(w, nullptr);
    info(20);
    bench.harness().advance(3.0);
    ASSERT_EQ(w->getCountdown(), 17);
    update(15);
    EXPECT_EQ(w->getCountdown(), 15);
    bench.harness().advance(1.0);
    ASSERT_EQ(w->getCountdown(), 14);
    update(15);  // one second off: kept
    EXPECT_EQ(w->getCountdown(), 14);
    update(13);
    EXPECT_EQ(w->getCountdown(), 14);
    EXPECT_TRUE(w->getTimerLabel()->isVisible());
}

TEST_F(TaiXiuClock, WithoutUpdatesTheSixthTickReportsTheConnectionLostOnceAndStops)
{
    TaiXiu* w = open();
    ASSERT_NE(w, nullptr);
    info(20);
    bench.harness().advance(5.0);
    EXPECT_EQ(w->getCountdown(), 15);
    EXPECT_TRUE(SFSConnectionMiniGame::getInstance()->getIsLogin());
    bench.harness().advance(1.0);
    EXPECT_FALSE(SFSConnectionMiniGame::getInstance()->getIsLogin());
    EXPECT_TRUE(MiniGameManager::getInstance()->getNeedSubscribeTaiXiu());
    EXPECT_TRUE(w->isClockRestartPending());
    bench.harness().advance(3.0);
    EXPECT_EQ(w->getCountdown(), 14);
    EXPECT_EQ(bench.harness().countLogLines("GMMenuMiniLayer::onGMEventConnectionLost"), 1);
    // The next betting update restarts the clock from the server's seconds.
    update(12);
    bench.harness().advance(1.0);
    EXPECT_EQ(w->getCountdown(), 11);
}

TEST_F(TaiXiuClock, TheWaitingPhaseShowsItsSecondsAndClosesTheBowlAtZero)
{
    TaiXiu* w = open();
    ASSERT_NE(w, nullptr);
    info(0, false);
    EXPECT_TRUE(launcherShows("00:00"));
    EXPECT_FALSE(w->getSideButton(true)->isEnabled());
    update(7, 3);
    EXPECT_EQ(w->getWaitLabel()->getString(), "00:07");
    EXPECT_TRUE(w->getWaitLabel()->isVisible());
    EXPECT_FALSE(w->getTimerLabel()->isVisible());
    update(12, 3);
    EXPECT_EQ(w->getWaitLabel()->getString(), "00:12");
    w->getBowl()->setPosition(w->getBowlRest()->getPosition() + eng::Vec2(200, 0));
    w->getBowl()->setTag(7);
    update(1, 3);
    EXPECT_EQ(w->getBowl()->getTag(), 7);
    EXPECT_EQ(w->getBowl()->getActionByTag(TaiXiu::kTagBowlClose), nullptr);
    update(0, 3);
    EXPECT_EQ(w->getBowl()->getTag(), -1);
    EXPECT_NE(w->getBowl()->getActionByTag(TaiXiu::kTagBowlClose), nullptr);
    bench.harness().advance(0.25);
    EXPECT_NEAR(w->getBowl()->getPosition().x, w->getBowlRest()->getPosition().x, 0.01);
    // A betting update brings the timer back and hides the waiting time.
    update(20, 1);
    EXPECT_TRUE(w->getTimerLabel()->isVisible());
    EXPECT_FALSE(w->getWaitLabel()->isVisible());
}

TEST_F(TaiXiuClock, AStuckPotPulsesOnItsThirdUnchangedUpdate)
{
    TaiXiu* w = open();
    ASSERT_NE(w, nullptr);
    info(20);
    eng::Label* pot = w->getPotLabel(true);
    std::vector<bool> pulsed;
    for (int i = 0; i < 8; ++i) {
        update(10, 1, 1000000, 0);
        pulsed.push_back(pot->getNumberOfRunningActions() > 0);
        bench.harness().advance(0.2);
    }
    // Changed, then unchanged 1, 2, 3 (pulse, count back to 0), 1, 2, 3 (pulse), 1.
    EXPECT_EQ(pulsed, (std::vector<bool>{true, false, false, true, false, false, true, false}));
    EXPECT_EQ(pot->getString(), "1.000.000");
    EXPECT_EQ(w->getCountLabel(true)->getString(), "(3)");
    // An empty pot, or betting closed, never pulses while unchanged.
    eng::Label* xiu = w->getPotLabel(false);
    for (int i = 0; i < 4; ++i) {
        update(10, 1, 1000000, 0);
        EXPECT_EQ(xiu->getNumberOfRunningActions(), 0u);
        bench.harness().advance(0.2);
    }
}

TEST_F(TaiXiuClock, SessionIdsPastTwoToTheThirtyOneStayWhole)
{
    TaiXiu* w = open();
    ASSERT_NE(w, nullptr);
    info(20, true, "3000000001");
    EXPECT_EQ(w->getSessionLabel()->getString(), "#3000000001");
    EXPECT_EQ(w->getCurrentSession(), 3000000001.0);
    // The money-2 room shows the second id.
    bench.deliver(CMD_TAIXIU_INFO, {"1", "5", "9007199254740", "20", "true", "", ""});
    EXPECT_EQ(w->getSessionLabel()->getString(), "#5");  // the currency switch is set by the first information only
    EXPECT_EQ(TaiXiu::sessionText(9007199254740.0), "#9007199254740");
}

TEST_F(TaiXiuClock, CloseFollowsTxOnTopAndForceCloseAlwaysEnds)
{
    GMCommon* common = GMCommon::getInstance();
    TaiXiu* w = open();
    ASSERT_NE(w, nullptr);
    info(20);
    bench.sentMini();

    common->mTaiXiuOnTop = true;
    w->Close();
    EXPECT_TRUE(bench.sentMini().empty());
    EXPECT_FALSE(w->getPanel()->isVisible());
    EXPECT_EQ(bench.screen()->getChildByName(kNameMiniTaiXiu), w);
    // Kept on top, the clock still runs and feeds the launcher.
    bench.harness().advance(1.0);
    EXPECT_TRUE(launcherShows("00:19"));

    // Opening again only shows the panel, unless the manager asks for a new subscription.
    w->subscribeRequest();
    EXPECT_TRUE(w->getPanel()->isVisible());
    EXPECT_TRUE(bench.sentMini().empty());
    MiniGameManager::getInstance()->setNeedSubscribeTaiXiu(true);
    w->subscribeRequest();
    EXPECT_EQ(bench.sentMini(), Strings{"2200 TAI_XUU|0"});
    EXPECT_FALSE(MiniGameManager::getInstance()->getNeedSubscribeTaiXiu());

    common->mTaiXiuOnTop = false;
    w->Close();
    EXPECT_EQ(bench.sentMini(), Strings{"2220 TAI_XUU|0"});
    EXPECT_EQ(bench.screen()->getChildByName(kNameMiniTaiXiu), nullptr);
    EXPECT_FALSE(bench.screen()->hasGMEvent(CMD_TAIXIU_INFO));

    common->mTaiXiuOnTop = true;
    TaiXiu* again = open();
    ASSERT_NE(again, nullptr);
    bench.sentMini();
    MiniGameManager::getInstance()->ClearAllMiniWithUnsubscribe();  // the close-all paths force it
    EXPECT_EQ(bench.sentMini(), Strings{"2220 TAI_XUU|0"});
    EXPECT_EQ(bench.screen()->getChildByName(kNameMiniTaiXiu), nullptr);
    EXPECT_EQ(MiniGameManager::getInstance()->getNumberMiniGameActi(), 0);
}

}  // namespace
