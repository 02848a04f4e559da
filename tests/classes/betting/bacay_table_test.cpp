// The Ba Cay table on the table harness (table 77, zone 11, own id 222): the snapshot with the
// banker first, the order of play, sitting down during a hand, full tables, chat, the settings
// dialog, the background rules and the reset between hands.
#include "Classes/betting/GMBaCayScene.h"
#include "Classes/betting/GMBaCayUser.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/tables/GMChatToast.h"
#include "Classes/tables/GMFrameBet.h"
#include "Classes/tables/GMSliderBetBacay.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMDialogSettingLieng.h"
#include "engine/text/Label.h"
#include "BaCayTableFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace bacaytest;

TEST_F(BaCayTable, ASnapshotSeatsMeAtPlaceZeroAndMarksTheBanker)
{
    table.give(CMD_TABLE_INFO, snapshot(false, {seatRecord(111, 10000), seatRecord(kMe, 5000)}));
    ASSERT_NE(scene->getUserMe(), nullptr);
    EXPECT_EQ(scene->getUserMe()->getGMUserData().userId, kMe);
    EXPECT_EQ(indexOf(kMe), 0);
    EXPECT_EQ(scene->getUserMe()->getPosition(), GMBaCayScene::seatPosition(0));
    EXPECT_EQ(indexOf(111), 1);
    EXPECT_EQ(scene->BankerId, 111);
    EXPECT_TRUE(scene->findUserbyID(111)->getGMUserData().host);
    EXPECT_FALSE(scene->getUserMe()->getGMUserData().host);
    EXPECT_EQ(scene->mBet, 100);
    EXPECT_EQ(scene->mMatchId, 77);
    // Two players, me not waiting: the start countdown runs from 8.
    EXPECT_TRUE(scene->getCountdownLabel()->isVisible());
    EXPECT_EQ(scene->getCountdownLabel()->getString(), "8");
    table.harness.advance(8.1);
    EXPECT_FALSE(scene->getCountdownLabel()->isVisible());
}

TEST_F(BaCayTable, PlayersOutOfTheHandSitAfterThoseInIt)
{
    // In a hand: the banker and 333 play, 444 waits; I have just sat down.
    table.give(CMD_TABLE_INFO, snapshot(true, {seatRecord(111, 10000), seatRecord(444, 3000, true), seatRecord(kMe, 5000),
                                               seatRecord(333, 4000)}));
    EXPECT_EQ(indexOf(kMe), 0);
    EXPECT_EQ(indexOf(333), 1);
    EXPECT_EQ(indexOf(111), 2);
    EXPECT_EQ(indexOf(444), 3);
    for (double id : {111.0, 333.0, 444.0, kMe})
        EXPECT_EQ(scene->findUserbyID(id)->getPosition(), GMBaCayScene::seatPosition(indexOf(id))) << id;
    EXPECT_EQ(scene->getNumberUserPlaying(), 2);

    // A newcomer during the hand waits, at the end of the order.
    table.give(CMD_USER_SIT_DOWN, fields({"555", "player555", "3", "7000", "0", "1"}));
    GMBaCayUser* newcomer = scene->findUserbyID(555);
    ASSERT_NE(newcomer, nullptr);
    EXPECT_TRUE(newcomer->getGMUserData().waiting);
    EXPECT_FALSE(newcomer->getGMUserData().inDeal);
    EXPECT_EQ(scene->getPlayList().back(), newcomer);
}

TEST_F(BaCayTable, ShortSnapshotsFullTablesAndUnknownSeats)
{
    std::vector<std::string> ten;
    for (int i = 0; i < 10; ++i) ten.push_back(seatRecord(i == 0 ? kMe : 300 + i, 1000));
    table.give(CMD_TABLE_INFO, snapshot(false, ten));
    EXPECT_EQ(scene->getNumberUser(), 9) << "nine seats show nine records";
    EXPECT_EQ(scene->getPlayList().size(), 9u);

    // No free seat: the newcomer waits among the watchers, after the tenth record.
    table.give(CMD_USER_SIT_DOWN, fields({"555", "player555", "3", "7000", "0", "1"}));
    EXPECT_EQ(scene->findUserbyID(555), nullptr);
    ASSERT_EQ(scene->getObservers().size(), 2u);
    EXPECT_EQ(scene->getObservers()[0].userId, 309);
    EXPECT_EQ(scene->getObservers()[1].userId, 555);

    // A snapshot of two parts only resets: the seats stay.
    table.give(CMD_TABLE_INFO, parts({fields({"78", "500", "1"}), records(ten)}));
    EXPECT_EQ(scene->getNumberUser(), 9);
    EXPECT_EQ(scene->mMatchId, 77);
    EXPECT_EQ(scene->mBet, 100);
    EXPECT_FALSE(scene->mIsPlaying);

    // Chat from nobody seated shows nothing; from a seat a bubble.
    table.give(CMD_CHAT, fields({"xin chào", "", "999"}));
    EXPECT_TRUE(bubbles().empty());
    table.give(CMD_CHAT, fields({"xin chào", "", "301"}));
    EXPECT_EQ(bubbles().size(), 1u);
}

TEST_F(BaCayTable, ANewTableMakesMeItsBanker)
{
    table.give(CMD_ENTER_NEW_TABLE, fields({"88", "200", "9000", "9", "12", "1"}));
    ASSERT_NE(scene->getUserMe(), nullptr);
    EXPECT_EQ(scene->BankerId, kMe);
    EXPECT_TRUE(scene->getUserMe()->getGMUserData().host);
    EXPECT_EQ(scene->getUserMe()->getGMUserData().money, 9000);
    EXPECT_EQ(scene->mMatchId, 88);
    EXPECT_EQ(scene->getPlayList().size(), 1u);
}

TEST_F(BaCayTable, LeavesAndTheBankerPassing)
{
    table.give(CMD_TABLE_INFO, snapshot(false, {seatRecord(111, 10000), seatRecord(kMe, 5000), seatRecord(333, 4000)}));
    // 111 leaves, 333 becomes the banker.
    table.give(CMD_LEAVE_TABLE, fields({"111", "333", "0", "0"}));
    EXPECT_EQ(scene->findUserbyID(111), nullptr);
    EXPECT_EQ(scene->BankerId, 333);
    EXPECT_TRUE(scene->findUserbyID(333)->getGMUserData().host);
    EXPECT_EQ(scene->getPlayList().size(), 2u);
    // A registration answer for somebody else changes nothing; mine is a toast.
    table.give(CMD_LEAVE_TABLE, fields({"333", "333", "1", "0"}));
    EXPECT_FALSE(scene->getRegisterOut());
    table.give(CMD_LEAVE_TABLE, fields({"222", "333", "1", "0"}));
    EXPECT_TRUE(scene->getRegisterOut());
    EXPECT_EQ(table.toast(), GMCommon::getInstance()->getStringforKey("register_leave_table"));
    // My own leave: to the lobby.
    table.give(CMD_LEAVE_TABLE, fields({"222", "333", "0", "3"}));
    table.harness.runFrames(2);
    EXPECT_FALSE(table.atTable());
}

TEST_F(BaCayTable, TheSettingsOpenTheThreeCardDialog)
{
    table.give(CMD_TABLE_INFO, snapshot(false, {seatRecord(111, 10000), seatRecord(kMe, 5000)}));
    scene->onGameSetting();
    EXPECT_NE(dynamic_cast<GMDialogSettingLieng*>(scene->getChildByName(GMBaCayScene::kNameSettingsDialog)), nullptr);
}

TEST_F(BaCayTable, TheBackgroundOutsideAHandLeavesForTheLobby)
{
    table.give(CMD_TABLE_INFO, snapshot(false, {seatRecord(111, 10000), seatRecord(kMe, 5000)}));
    scene->applicationDidEnterBackground();
    table.harness.runFrames(2);
    EXPECT_FALSE(table.atTable());
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"110701", {"11", "1", "0"}}, {"1103", {"77"}}}));
}

TEST_F(BaCayTable, TheBackgroundInAHandOnlyAsksToLeaveAndAgainOnReturn)
{
    table.give(CMD_TABLE_INFO, snapshot(true, {seatRecord(111, 10000), seatRecord(kMe, 5000)}));
    scene->getUserMe()->getGMUserData().inDeal = true;
    scene->applicationDidEnterBackground();
    scene->applicationDidEnterBackground();
    EXPECT_TRUE(table.atTable());
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"1103", {"77"}}})) << "once while away";
    scene->applicationWillEnterForeground();
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"1103", {"77"}}}));
    // Once the server has confirmed the leave, nothing more.
    table.give(CMD_LEAVE_TABLE, fields({"222", "111", "1", "0"}));
    scene->applicationWillEnterForeground();
    EXPECT_TRUE(table.sent().empty());
}

TEST_F(BaCayTable, TheBetButtonSendsTheSliderAmountOrTheTableBet)
{
    table.give(CMD_TABLE_INFO, snapshot(false, {seatRecord(111, 10000), seatRecord(kMe, 5000)}));
    scene->getSlider()->setVisible(true);
    scene->getBtnDatCuoc()->setVisible(true);
    scene->getSlider()->mCurrentMoney = 0;
    scene->callbackBtnDatCuoc();
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"2000", {"11", "77", "100"}}})) << "a slider at 0 bets the table bet";
    EXPECT_FALSE(scene->getSlider()->isVisible());
    EXPECT_FALSE(scene->getBtnDatCuoc()->isVisible());
    scene->getSlider()->mCurrentMoney = 350;
    scene->callbackBtnDatCuoc();
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"2000", {"11", "77", "350"}}}));
    EXPECT_EQ(scene->getChosenBet(), 350);
}

TEST_F(BaCayTable, ThreePeelsDimTheRevealButton)
{
    scene->getBtnLatBai()->setOpacity(255);
    scene->cbNanbaiSuccess();
    scene->cbNanbaiSuccess();
    EXPECT_EQ(scene->getBtnLatBai()->getOpacity(), 255);
    scene->cbNanbaiSuccess();
    EXPECT_EQ(scene->getBtnLatBai()->getOpacity(), 150);
    EXPECT_EQ(scene->getPeelCount(), 0);
}

TEST(BaCayBets, TheMostAPlayerMayBet)
{
    struct Row
    {
        double bet, banker;
        int players;
        double own, most;
    };
    const Row rows[] = {
        {100, 1000, 5, 5000, 250},   // the banker's money shared by four
        {100, 10000, 2, 5000, 500},  // five table bets
        {100, 10000, 2, 300, 300},   // my own money
        {100, 1000, 1, 5000, 0},     // alone: nothing to bet against
        {100, 0, 3, 5000, 0},        // no banker
    };
    for (const Row& r : rows)
        EXPECT_EQ(GMBaCayScene::maxBet(r.bet, r.banker, r.players, r.own), r.most) << r.banker << " " << r.players;
}

TEST_F(BaCayTable, AHandStartsWithTheBetControlsAndTheBankersCountdown)
{
    table.give(CMD_TABLE_INFO, snapshot(false, {seatRecord(111, 10000), seatRecord(kMe, 5000)}));
    // One id: no hand.
    table.give(CMD_START_GAME, fields({"10000", "0", "111"}));
    EXPECT_FALSE(scene->mIsPlaying);
    EXPECT_FALSE(scene->getSlider()->isVisible());

    table.give(CMD_START_GAME, fields({"10000", "0", "111#222"}));
    EXPECT_TRUE(scene->mIsPlaying);
    EXPECT_TRUE(scene->getUserMe()->getGMUserData().inDeal);
    EXPECT_TRUE(scene->getSlider()->isVisible());
    EXPECT_EQ(scene->getSlider()->getMinimum(), 100);
    EXPECT_EQ(scene->getSlider()->getMaximum(), 500);
    EXPECT_TRUE(scene->getBtnDatCuoc()->isVisible());
    EXPECT_TRUE(scene->getPotPanel()->isVisible());
    EXPECT_FALSE(scene->getCountdownLabel()->isVisible());

    // A refused bet in the bet phase gives the controls back to bet again.
    scene->callbackBtnDatCuoc();
    EXPECT_FALSE(scene->getBtnDatCuoc()->isVisible());
    table.give(CMD_BET, "Không đủ tiền", false);
    EXPECT_EQ(table.toast(), "Không đủ tiền");
    EXPECT_TRUE(scene->getBtnDatCuoc()->isVisible());
    EXPECT_TRUE(scene->getSlider()->isVisible());

    // My bet comes back: my money counts down and my chip shows it.
    scene->callbackBtnDatCuoc();
    table.give(CMD_BET, fields({"100", "222"}));
    EXPECT_TRUE(scene->getIsDatCuoc());
    EXPECT_EQ(scene->getUserMe()->getGMUserData().money, 4900);
    EXPECT_EQ(scene->getUserMe()->getGMUserData().betInDeal, 100);
    GMFrameBet* chip = scene->getBetChip(scene->getUserMe()->getIndex());
    ASSERT_NE(chip, nullptr);
    EXPECT_TRUE(chip->isVisible());
    table.harness.advance(0.6);
    EXPECT_EQ(chip->getShownAmount(), 100);

    // Once the deal has closed the bet phase, a late refusal brings nothing back.
    table.give(CMD_DEAL_CARDS, parts({"1#2#3"}));
    EXPECT_FALSE(scene->isBetPhaseOpen());
    table.give(CMD_BET, "Hết giờ đặt cược", false);
    EXPECT_FALSE(scene->getBtnDatCuoc()->isVisible());
    EXPECT_FALSE(scene->getSlider()->isVisible());
}

TEST_F(BaCayTable, TheBankerGetsNoBetControls)
{
    table.give(CMD_TABLE_INFO, snapshot(false, {seatRecord(kMe, 10000), seatRecord(111, 5000)}));
    table.give(CMD_START_GAME, fields({"10000", "0", "222#111"}));
    EXPECT_TRUE(scene->mIsPlaying);
    EXPECT_FALSE(scene->getSlider()->isVisible());
    EXPECT_FALSE(scene->getBtnDatCuoc()->isVisible());
}

}  // namespace
