// The Bau Cua window on the window harness with the test clock: opening and the stored room, the
// round clock with its resync and drift guard, the held result and its reveal, the history strip
// (at most 50 rows), rooms and currencies (one change of room per switch), stakes, confirm, the
// bet reply, cancel and re-bet, Close storing the rooms, the news push and the chat settings; the peek
// and the prize push; what lies clear of what on the board.
#include "Classes/core/GMClippingText.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/core/MiniGameManager.h"
#include "Classes/core/SFSConnectionMiniGame.h"
#include "Classes/minigames/Baucua.h"
#include "Classes/minigames/GMMiniChat.h"
#include "Classes/minigames/MiniGameEffects.h"
#include "Classes/screens/GMMenuMiniLayer.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMToast.h"
#include "engine/platform/UserDefault.h"
#include "engine/text/Label.h"
#include "engine/ui/ListView.h"
#include "support/MiniWindowHarness.h"
#include "WindowLayout.h"

#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

class BauCua : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bench.start());
        eng::UserDefault::getInstance()->setIntegerForKey(Baucua::kKeyRoomMoney1, 0);
        eng::UserDefault::getInstance()->setIntegerForKey(Baucua::kKeyRoomMoney2, 0);
        Baucua::registerInRegistry();
        bench.screen()->getGMMenuMiniLayer()->cbBauCua();
        ASSERT_TRUE(bench.harness().runUntil([&] {
            w = dynamic_cast<Baucua*>(bench.screen()->getChildByName(kNameMiniBauCua));
            return w && w->getBoard();
        }));
    }
    void TearDown() override { GMRegistry::getInstance()->clear(); }

    void info(int seconds, bool open = true, int room = 0, const std::string& stakes = "0,0,0,0,0,0", const char* history = nullptr)
    {
        if (history)
            bench.deliver(CMD_BAUCUA_INFO, {"501", std::to_string(seconds), open ? "true" : "false", stakes, std::to_string(room), history});
        else
            bench.deliver(CMD_BAUCUA_INFO, {"501", std::to_string(seconds), open ? "true" : "false", stakes, std::to_string(room)});
    }
    void update(int seconds, bool open = true) { bench.deliver(CMD_BAUCUA_UPDATE, {std::to_string(seconds), open ? "true" : "false", "0,0,0,0,0,0"}); }
    void betting(int seconds)
    {
        for (int i = 0; i < seconds; ++i) {
            update(w->getCountDown());
            bench.harness().advance(1.0);
        }
    }
    std::string revedoz(const char* key) const { return GMCommon::getInstance()->getRevedozForKey(key); }
    static std::string texts(int count)
    {
        std::string s;
        for (int i = 0; i < count; ++i) s += std::string(i ? "," : "") + std::to_string(i % 6 + 1);
        return s;
    }

    testsupport::MiniWindowHarness bench;
    Baucua* w = nullptr;
};

TEST_F(BauCua, OpeningSubscribesTheStoredRoomAndTheClockFollowsTheServer)
{
    EXPECT_EQ(bench.sentMini(), (Strings{"2230", "2200 BAU_CUA|0"}));
    EXPECT_FALSE(w->isVisible());
    info(30);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->getSessionLabel()->getString(), "#501");
    EXPECT_EQ(w->getTimerLabel()->getString(), "00:30");
    betting(11);
    ASSERT_EQ(w->getCountDown(), 19);
    update(20);
    EXPECT_EQ(w->getCountDown(), 19);
    update(17);
    EXPECT_EQ(w->getCountDown(), 17);
    // No more updates: the drift guard fires on the sixth tick and the clock stands.
    bench.harness().advance(5.0);
    EXPECT_EQ(w->getCountDown(), 12);
    EXPECT_TRUE(SFSConnectionMiniGame::getInstance()->getIsLogin());
    bench.harness().advance(1.0);
    EXPECT_EQ(w->getCountDown(), 11);
    EXPECT_FALSE(SFSConnectionMiniGame::getInstance()->getIsLogin());
    EXPECT_TRUE(MiniGameManager::getInstance()->getNeedSubscribeTaiXiu());
    bench.harness().advance(3.0);
    EXPECT_EQ(w->getCountDown(), 11);
    EXPECT_TRUE(bench.harness().logContains("GMMenuMiniLayer::onGMEventConnectionLost"));
    // The next betting update restarts it at the server's time.
    update(9);
    EXPECT_EQ(w->getCountDown(), 9);
    bench.harness().advance(1.0);
    EXPECT_EQ(w->getCountDown(), 8);
}

TEST_F(BauCua, TheLastFiveSecondsAreRedAndTakeNoTaps)
{
    info(8);
    betting(2);
    ASSERT_EQ(w->getCountDown(), 6);
    EXPECT_EQ(w->getTimerLabel()->getColor(), eng::Color3B(255, 230, 0));
    w->tapSymbol(2);
    EXPECT_EQ(w->shownStake(2), 1000);
    betting(1);
    EXPECT_EQ(w->getCountDown(), 5);
    EXPECT_EQ(w->getTimerLabel()->getColor(), eng::Color3B(255, 40, 40));
    w->tapSymbol(2);
    EXPECT_EQ(w->shownStake(2), 1000);
}

TEST_F(BauCua, ABettingUpdateBelowZeroEndsTheCountAndHoldsNoResult)
{
    info(10);
    update(-3);
    bench.deliver(CMD_BAUCUA_RESULT, {"1,2,3", ""});
    EXPECT_FALSE(w->hasHeldResult()) << "a 0 the count never reaches holds nothing";
    const int count = w->getCountDown();
    bench.harness().advance(2.0);
    EXPECT_EQ(w->getCountDown(), count) << "the clock stands at the end of betting";
}

TEST_F(BauCua, AnEarlyResultIsRevealedWhenTheClockReachesZero)
{
    info(2);
    betting(1);
    bench.deliver(CMD_BAUCUA_RESULT, {"5,5,2", "5,2"});
    EXPECT_TRUE(w->hasHeldResult());
    bench.harness().advance(1.0);  // 0
    bench.harness().advance(1.0);  // the tick that finds 0 replays it
    EXPECT_FALSE(w->hasHeldResult());
    bench.harness().advance(1.65);  // the shake
    EXPECT_TRUE(w->getDie(0)->isVisible());
    EXPECT_EQ(w->getDiceHistory(), (Strings{"2", "5", "5"}));
    bench.harness().advance(0.25 + 0.2 + 7 * 0.2);  // settle, bowl aside, the chaser
    EXPECT_EQ(w->getBowl()->getTag(), -1);
    EXPECT_TRUE(w->getX2Badge()->isVisible());
    EXPECT_LT(w->getX2Badge()->getPosition().distance(w->getSymbolButton(5)->getPosition()), 70.0f) << "on the crab";
    EXPECT_GT(w->getSymbolButton(5)->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(w->getSymbolButton(1)->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(w->getHistoryList()->getItems().size(), 1u);
    // The end of the waiting phase stops the effects and resets the board.
    update(0, false);
    EXPECT_FALSE(w->getX2Badge()->isVisible());
    EXPECT_EQ(w->getSymbolButton(1)->getOpacity(), 255);
}

TEST_F(BauCua, APeekedBowlOpensAfterFiveSecondsOrWhenDraggedPastOneHundredNinety)
{
    info(0, false);
    testsupport::tapNode(bench.harness(), bench.harness().findByName("bc_peek", w->getBoard()));
    const auto toPeek = [&] {
        bench.deliver(CMD_BAUCUA_RESULT, {"1,2,3", ""});
        bench.harness().advance(1.65 + 0.25);  // the shake and the settle
        ASSERT_EQ(w->getBowl()->getTag(), 1);
    };
    // Untouched, it opens after 5 s and the chaser runs.
    toPeek();
    bench.harness().advance(4.8);
    EXPECT_EQ(w->getBowl()->getTag(), 1);
    EXPECT_EQ(w->getBoard()->getNumberOfRunningActions(), 0u);
    bench.harness().advance(0.4);
    EXPECT_EQ(w->getBowl()->getTag(), -1);
    EXPECT_EQ(w->getBoard()->getNumberOfRunningActions(), 1u);
    bench.harness().advance(2.0);

    // Dragged 100 points it stays; past 190 it opens at once, and only once.
    update(0, false);
    toPeek();
    const eng::Vec2 at = w->getBowl()->getParent()->convertToWorldSpace(w->getBowl()->getPosition());
    bench.harness().touchDown(at);
    bench.harness().touchMove(at + eng::Vec2(100, 0));
    EXPECT_EQ(w->getBowl()->getTag(), 1);
    bench.harness().touchMove(at + eng::Vec2(200, 0));
    bench.harness().touchUp(at + eng::Vec2(200, 0));
    EXPECT_EQ(w->getBowl()->getTag(), -1);
    EXPECT_EQ(w->getBoard()->getNumberOfRunningActions(), 1u);
    bench.harness().advance(1.5);
    EXPECT_EQ(w->getBoard()->getNumberOfRunningActions(), 0u);
    bench.harness().advance(5.0);  // the cancelled 5 s opening starts no second chaser
    EXPECT_EQ(w->getBoard()->getNumberOfRunningActions(), 0u);
}

TEST_F(BauCua, APrizePushRestartsTheClockOfAHeldResultAndFloatsWhenTheRevealEnds)
{
    info(1);
    bench.deliver(CMD_BAUCUA_RESULT, {"2,2,4", "2,2"});
    ASSERT_TRUE(w->hasHeldResult());
    bench.harness().advance(1.0);  // 0: the next tick would replay it in 1 s
    bench.harness().advance(0.5);
    bench.deliver(EVENT_MONEY_BAU_CUA_NOTIFICATION, {"5000", "1", "123"});
    bench.harness().advance(0.9);
    EXPECT_TRUE(w->hasHeldResult()) << "the push put the replay one second after itself";
    bench.harness().advance(0.2);
    EXPECT_FALSE(w->hasHeldResult());
    bench.sentMain();
    bench.harness().advance(1.65 + 0.25 + 0.25 + 7 * 0.2);
    eng::Node* prize = bench.harness().findByName(MiniGameEffects::kNameEffect, w->getBoard());
    ASSERT_NE(prize, nullptr);
    EXPECT_NE(eng::TestHarness::findByText(GMCommon::convertSmartMoney(5000), prize), nullptr);
    EXPECT_EQ(bench.sentMain().size(), 1u) << "the current money is asked for";
    const float money1Y = prize->getPositionY();
    // A money 2 prize floats lower; a failed push keeps nothing.
    update(0, false);
    bench.deliver(EVENT_MONEY_BAU_CUA_NOTIFICATION, {"7000", "1"}, false);
    bench.deliver(EVENT_MONEY_BAU_CUA_NOTIFICATION, {"3000", "0"});
    bench.deliver(CMD_BAUCUA_RESULT, {"1,2,3", ""});
    bench.harness().advance(1.65 + 0.25 + 0.25 + 7 * 0.2 + 0.1);  // the first prize has gone meanwhile
    std::vector<eng::Node*> floats = eng::TestHarness::findAll(
        [](eng::Node* n) { return n->getName() == MiniGameEffects::kNameEffect; }, w->getBoard());
    ASSERT_EQ(floats.size(), 1u);
    EXPECT_LT(floats[0]->getPositionY(), money1Y);
    EXPECT_NE(eng::TestHarness::findByText(GMCommon::convertSmartMoney(3000), floats[0]), nullptr);
}

TEST_F(BauCua, TheOpenedBowlTheBadgeAndThePrizeLeaveTheTextsFree)
{
    bench.deliver(CMD_BAUCUA_INFO, {"501", "0", "false", "0,0,0,0,0,0", "0"});
    bench.deliver(EVENT_MONEY_BAU_CUA_NOTIFICATION, {"5000", "1"});
    bench.deliver(CMD_BAUCUA_RESULT, {"5,5,2", "5,2"});
    bench.harness().advance(1.65 + 0.25 + 0.25 + 7 * 0.2 + 0.3);
    ASSERT_EQ(w->getBowl()->getTag(), -1);
    ASSERT_TRUE(w->getX2Badge()->isVisible());
    // The banner's picture is its first sprite; the bowl rests aside.
    eng::Sprite* banner = nullptr;
    for (eng::Node* child : w->getBanner()->getChildren())
        if ((banner = dynamic_cast<eng::Sprite*>(child))) break;
    EXPECT_TRUE(layouttest::apart(w->getBowl(), banner));
    // The symbol's name is written across the middle of its picture.
    const eng::Rect picture = layouttest::worldBox(w->getSymbolButton(5)->getChildByTag(99));
    const eng::Rect name(picture.getMidX() - 30, picture.getMidY() - 12, 60, 24);
    EXPECT_FALSE(layouttest::worldBox(w->getX2Badge()).intersectsRect(name));
    eng::Node* prize = bench.harness().findByName(MiniGameEffects::kNameEffect, w->getBoard());
    ASSERT_NE(prize, nullptr);
    EXPECT_TRUE(layouttest::apart(prize, w->getTotalBetLabel(2)));
}

TEST_F(BauCua, TheBalanceLiesOutsideTheBettingPanel)
{
    EXPECT_FALSE(layouttest::worldBox(w->getConfirmButton()->getParent()).intersectsRect(layouttest::worldBox(w->getMoneyLabel())));
}

// The betting panel lies over the board's lower part and takes its touches; the history panel
// stands at the board's left.
TEST_F(BauCua, NothingOfTheBoardHidesUnderTheBettingPanelOrOverTheHistory)
{
    eng::Node* betting = w->getConfirmButton()->getParent();
    for (int symbol = 1; symbol <= 6; ++symbol) EXPECT_TRUE(layouttest::apart(betting, w->getMyBetLabel(symbol))) << symbol;
    eng::Node* history = w->getHistoryList()->getParent();
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(layouttest::apart(history, w->getBoard()->getChildByName("bc_btn" + std::to_string(i)))) << i;
}

TEST_F(BauCua, TheHistoryStripKeepsFiftyRowsAsTheDiceHistoryKeepsFiftyResults)
{
    info(0, false, 0, "0,0,0,0,0,0", texts(59).c_str());
    EXPECT_TRUE(w->getHistoryList()->getItems().empty());
    info(0, false, 0, "0,0,0,0,0,0", texts(60).c_str());
    EXPECT_EQ(w->getHistoryList()->getItems().size(), 20u);
    EXPECT_EQ(w->getStatsList()->getItems().size(), 6u);
    info(0, false);  // five fields: the strip stays
    EXPECT_EQ(w->getHistoryList()->getItems().size(), 20u);
    for (int i = 0; i < 51; ++i) {
        info(0, false);
        bench.deliver(CMD_BAUCUA_RESULT, {"1,2,3", ""});
        bench.harness().advance(1.9);
    }
    EXPECT_EQ(w->getDiceHistory().size(), 150u);
    EXPECT_EQ(w->getHistoryList()->getItems().size(), 50u);
}

TEST_F(BauCua, StakesConfirmAndTheBetReply)
{
    info(30);
    GM_ME_Data& me = GMCommon::getInstance()->mMe;
    me.mMoney1 = 25000;
    w->chooseChip(1);
    EXPECT_EQ(w->getChipValue(), 10000);
    w->tapSymbol(1);
    w->tapSymbol(1);
    EXPECT_EQ(w->shownStake(1), 20000);
    w->tapSymbol(1);
    EXPECT_EQ(w->shownStake(1), 20000);
    EXPECT_EQ(bench.toastText(), revedoz("minipoker_hettien"));
    w->xoa();
    EXPECT_EQ(w->shownStake(1), 0);

    me.mMoney1 = 5000000;
    w->chooseChip(0);
    w->tapSymbol(2);
    w->tapSymbol(2);
    w->xacNhan();
    EXPECT_EQ(bench.sentMini(), (Strings{"2230", "2200 BAU_CUA|0", "2330 501|0|100001|0,2000,0,0,0,0"}));
    EXPECT_EQ(w->getConfirmButton()->getOpacity(), 150);
    bench.deliver(CMD_BAUCUA_BET, {"0", "", "", "0"});
    EXPECT_EQ(w->shownStake(2), 0);
    EXPECT_EQ(bench.toastText(), revedoz("tx_string2"));
    EXPECT_EQ(w->getConfirmButton()->getOpacity(), 255);

    w->tapSymbol(5);
    w->tapSymbol(5);
    w->tapSymbol(5);
    w->tapSymbol(5);
    w->tapSymbol(5);
    w->xacNhan();
    bench.sentMini();
    bench.deliver(CMD_BAUCUA_BET, {"1", "5000", "", "4995000"});
    EXPECT_EQ(me.mMoney1, 4995000);
    EXPECT_EQ(w->getMyBetLabel(5)->getColor(), eng::Color3B(255, 230, 0));
    EXPECT_EQ(w->getConfirmButton()->getOpacity(), 255);
    w->xacNhan();
    EXPECT_EQ(bench.toastText(), revedoz("bc_string2"));
    w->datLai();
    EXPECT_EQ(bench.toastText(), revedoz("bc_string8"));
    // Next round: the re-bet fills crab once.
    info(30);
    w->datLai();
    EXPECT_EQ(w->shownStake(5), 5000);
    w->datLai();
    EXPECT_EQ(bench.toastText(), revedoz("bc_string10"));
    // Stakes beyond 32 bits are written whole.
    EXPECT_EQ(w->stakesText(), "0,0,0,0,5000,0");
}

TEST_F(BauCua, TheCurrencySwitchSendsOneChangeOfRoom)
{
    info(30);
    bench.sentMini();
    eng::UserDefault::getInstance()->setIntegerForKey(Baucua::kKeyRoomMoney2, 4);
    w->onBauCuaCurrencyToggle();
    EXPECT_EQ(bench.sentMini(), Strings{"2210 BAU_CUA|0|4"});
    EXPECT_EQ(w->getLevelText(), "10K");
    info(30, true, 4);
    EXPECT_FALSE(w->isMoney1());
    EXPECT_EQ(w->getMoneyLabel()->getString(), "200.000");
    // In a 10K room a chip only moves the highlight.
    w->chooseChip(3);
    EXPECT_EQ(w->getChipValue(), 1000);
    // Back to money 1 with nothing stored: one change of room, to room 0.
    eng::UserDefault::getInstance()->setIntegerForKey(Baucua::kKeyRoomMoney1, 0);
    w->onBauCuaCurrencyToggle();
    EXPECT_EQ(bench.sentMini(), Strings{"2210 BAU_CUA|4|0"});
    info(6, true, 0);
    w->onBauCuaCurrencyToggle();
    EXPECT_EQ(bench.sentMini(), Strings{"2210 BAU_CUA|0|4"});
    info(5, true, 4);
    w->onBauCuaCurrencyToggle();
    auto* toast = dynamic_cast<GMToast*>(w->getBoard()->getChildByName("showGMToast_Taixiu"));
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->getLabel()->getString(), revedoz("tx_string6"));
    EXPECT_TRUE(bench.sentMini().empty());
}

TEST_F(BauCua, CloseStoresTheHighestRoomWithAnAcceptedBet)
{
    for (int room : {1, 2}) {
        info(30, true, room);
        w->tapSymbol(3);
        w->xacNhan();
        bench.deliver(CMD_BAUCUA_BET, {"1", "1000", "", "4999000"});
    }
    bench.sentMini();
    // A new round's information clears the flags, so the bets are taken in one round here.
    w->Close();
    EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey(Baucua::kKeyRoomMoney1), 2);
    EXPECT_EQ(bench.sentMini(), Strings{"2220 BAU_CUA|2"});
    EXPECT_EQ(bench.screen()->getChildByName(kNameMiniBauCua), nullptr);
}

TEST_F(BauCua, NewsReplacesTheBannerOnlyWithTheExchangeOn)
{
    const std::string item = std::string("Tin") + SEPERATOR_ELEMENT + "A" + SEPERATOR_ELEMENT + "B" + SEPERATOR_ELEMENT + "C";
    GMCommon::getInstance()->setEnableChangeRevedoz(false);
    bench.deliver(testsupport::MiniWindowHarness::messageText(CMD_BAUCUA_TICKER, true, item));
    EXPECT_TRUE(GMClippingText::mVecDataBauCua.empty());
    GMCommon::getInstance()->setEnableChangeRevedoz(true);
    bench.deliver(testsupport::MiniWindowHarness::messageText(CMD_BAUCUA_TICKER, true, item + SEPERATOR_ARRAY));
    ASSERT_EQ(GMClippingText::mVecDataBauCua.size(), 1u);
    EXPECT_NE(eng::TestHarness::findByText("Tin", w->getBanner()), nullptr);
    GMClippingText::mVecDataBauCua.clear();
    // The chat is built hidden with its button; lines still arrive, newest on top.
    EXPECT_FALSE(w->getChat()->isVisible());
    bench.deliver(CMD_BAUCUA_CHAT, {"Spam"}, false);
    EXPECT_EQ(w->getChat()->lineLabel(0)->getString(), "System :  Spam");
}

}  // namespace
