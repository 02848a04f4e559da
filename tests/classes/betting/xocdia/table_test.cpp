// The Xoc Dia table scene (table 5, own id 22, alice 11, bob 33): entering, stakes and their
// echoes, the road shared between clients, the back key, the settings, and the guards on what the
// server sends.
#include "Classes/screens/GMSelectGame.h"
#include "Classes/tables/GMBaseUser.h"
#include "Classes/ui/GMDialogSettingLieng.h"
#include "Classes/ui/GMDialogWait.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "tests/classes/betting/xocdia/XocDiaTableFixture.h"

#include <gtest/gtest.h>

namespace {

using testsupport::SentRequest;
using Btn = xocdia::GameView::Btn;

using XocDiaTable = XocDiaTableFixture;

// Runs the whole table scene on server messages and a stepped clock, checking what it sends, what
// the model holds and what the view shows. A touch only sends a request; the server's echo is what
// moves money. Betting is round state 2, the time after it 3, and shaking 1. A round end starts a
// fixed schedule: stakes given back at 1 s, coins shown at 3 s, balances settled at 5 s, shaking
// from 12 s and betting from 15 s. Most time steps below are placed just before or just after one
// of these moments.
TEST_F(XocDiaTable, EnteringANewTableOpensBettingWithTheTablesChips)
{
    // The waiting dialog is up before any table message has come in.
    EXPECT_TRUE(table.harness.findByType<GMDialogWait>());
    enterNew();
    table.harness.runFrames(2);
    const char* chips[] = {"1K", "2K", "5K", "10K", "20K"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(model()->getChipValue(i), std::vector<double>({1000, 2000, 5000, 10000, 20000})[i]);
        EXPECT_EQ(GMCommon::convertMoney(model()->getChipValue(i)), chips[i]);
    }
    // The locked sum is the table's bet times the factor of the current zone, so it is computed
    // here rather than written as a number.
    EXPECT_EQ(GMCommon::getInstance()->mMe.mLockedMoney, 1000.0 * GMSelectGame::GetkLockCurrentZone());
    EXPECT_EQ(scene->getRoundState(), 2);
    EXPECT_EQ(view->getSecondsLeft(), 30);
    EXPECT_EQ(xocdia::Params::myUserId, kMe);
    EXPECT_EQ(model()->getUserMoney(kMe), 1000000);

    view->touchBox(0);
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"3200", {"1", "1000", "0", "22", "5"}}}));
    EXPECT_EQ(model()->getUserMoney(kMe), 1000000);  // nothing counts before the echo
    stake(kMe, 1000, 0);
    // The echo takes the stake from the table balance, and the account's own money follows it:
    // 1000000 - 1000 = 999000.
    EXPECT_EQ(model()->getUserMoney(kMe), 999000);
    EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney1, 999000);
    EXPECT_EQ(view->getTotalLabel(0)->getString(), "1.000");
    EXPECT_EQ(view->getOwnLabel(0)->getString(), "1.000");
    table.harness.advance(30);
    EXPECT_EQ(scene->getRoundState(), 3);
}

TEST_F(XocDiaTable, TheRoadGoesOutOnRequestAndComesInCleaned)
{
    enterNew();
    for (int code : {3, 0, 4}) model()->addResult(code);
    table.give("3700", "");
    // An outgoing road is the table number and the codes joined by commas, closed with -1.
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"3800", {"5", "3,0,4,-1"}}}));

    struct Case
    {
        const char* text;
        std::vector<int> road;
    };
    // A -1 in the middle and the unknown code 9 are skipped without ending the road. Text that is
    // no number reads as 0, which is a valid code, so "x" becomes a 0 on the road.
    const Case cases[] = {{"2,0,5,-1", {2, 0, 5}}, {"2,-1,5,-1", {2, 5}}, {"2,9,5,-1", {2, 5}}, {"x,4,-1", {0, 4}}};
    for (const Case& c : cases) {
        // Emptied first because a road holding a single code would be kept behind the received one
        // and spoil the comparison.
        model()->init();
        table.give("3800", c.text);
        EXPECT_EQ(model()->getHistories(), c.road) << c.text;
        EXPECT_EQ(view->getRoadDots().size(), c.road.size()) << c.text;
    }
    // Another client's road is bounded like our own.
    std::string longRoad;
    // The alternating parities give each code a column of its own, the form that fills the road
    // fastest.
    for (int i = 0; i < 500; ++i) longRoad += (i % 2 ? "4," : "0,");
    table.give("3800", longRoad + "-1");
    EXPECT_LE(model()->getHistories().size(), size_t(xocdia::GameLogic::kRoadMaxCodes));
}

TEST_F(XocDiaTable, TheBackKeyLeavesWhileShakingAndRegistersAfterAStake)
{
    // 35 s is past the 30 s of betting, so the table is entered while shaking. With no stake
    // placed the back key leaves at once: the leave request and the lobby request go out, and the
    // scene changes without waiting for an answer.
    enterNew(35);  // shaking
    EXPECT_EQ(scene->getRoundState(), 1);
    scene->onBackButtonKey();
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"1103", {"5"}}, {"110701", {"10", "1", "0"}}}));
    table.harness.runFrames(2);
    EXPECT_FALSE(table.atTable());
}

// Once the player has staked, the back key only switches a registration on and off: three presses
// end with it on, and nothing is sent. The leave goes out when the next round starts, 12 s after
// the round end: at 11.5 s the player is still at the table, at 12.5 s the request has been sent.
TEST_F(XocDiaTable, ARegisteredLeaveGoesAtTheNextRoundStart)
{
    enterNew();
    view->touchBox(1);
    // Empties the record of the stake just sent, so that the later check for no requests concerns
    // the back key alone.
    table.sent();
    stake(kMe, 1000, 1);
    scene->onBackButtonKey();
    EXPECT_TRUE(scene->getLeaveRegistered());
    EXPECT_EQ(smallNotice(), text("register_leave_table"));
    scene->onBackButtonKey();
    EXPECT_EQ(smallNotice(), text("cancel_leave_table"));
    scene->onBackButtonKey();
    EXPECT_TRUE(table.sent().empty());
    table.harness.advance(31);
    endRound(-1, 2, {row(0, kMe, 1000)});
    table.harness.advance(11.5);
    EXPECT_TRUE(table.atTable());
    table.harness.advance(1);
    EXPECT_EQ(table.sent().front(), (SentRequest{"1103", {"5"}}));
}

TEST_F(XocDiaTable, TheSettingsButtonOpensTheSoundSettings)
{
    enterNew();
    scene->onGameSetting();
    table.harness.runFrames(5);
    EXPECT_TRUE(table.harness.findByType<GMDialogSettingLieng>());
}

// At 25 s the betting is still open, so the stakes in the records count: they enter the door
// totals, lay chips and come off the balance received, 50000 - 3000 = 47000. The clock goes on
// with the 5 s that remain.
TEST_F(XocDiaTable, ASnapshotKeepsOpenStakesAndTheRoundClock)
{
    snapshot(25, -1, {player(kAlice, "alice", 50000, "3000|0|0|0|0|0"), player(kMe, "player22", 80000, "0|2000|0|0|0|0")});
    EXPECT_EQ(scene->getRoundState(), 2);
    EXPECT_EQ(view->getSecondsLeft(), 5);
    EXPECT_EQ(model()->getBetMoney(0), 3000);
    EXPECT_EQ(model()->getUserMoney(kAlice), 47000);
    EXPECT_EQ(view->getOwnLabel(1)->getString(), "");  // a newcomer's snapshot shows totals only
    EXPECT_EQ(view->getTotalLabel(1)->getString(), "2.000");
    EXPECT_EQ(view->getChipsOf(kAlice).size(), 1u);
    table.harness.advance(5.1);
    EXPECT_EQ(scene->getRoundState(), 3);
}

// At 35 s the betting is over, so the stakes in the record are dropped and alice's 50000 stays
// undiminished. The round is 45 s long, which leaves 10 s of shaking before a full 30 s of
// betting.
TEST_F(XocDiaTable, ASnapshotAfterBettingShakesThenBets)
{
    snapshot(35, -1, {player(kAlice, "alice", 50000, "3000|0|0|0|0|0")});
    EXPECT_EQ(scene->getRoundState(), 1);
    EXPECT_EQ(model()->getBetMoney(0), 0);
    EXPECT_EQ(model()->getUserMoney(kAlice), 50000);
    table.harness.advance(9.9);
    EXPECT_EQ(scene->getRoundState(), 1);
    table.harness.advance(0.2);
    EXPECT_EQ(scene->getRoundState(), 2);
    table.harness.advance(29.8);
    EXPECT_EQ(scene->getRoundState(), 2);
    table.harness.advance(0.3);
    EXPECT_EQ(scene->getRoundState(), 3);
}

TEST_F(XocDiaTable, TheRoundEndGivesBackOpensPaysAndStartsOver)
{
    enterNew();
    table.give("1106", testsupport::fields({"11", "alice", "", "50000"}));
    for (int i = 0; i < 4; ++i) stake(kAlice, 1000, 1);
    stake(kMe, 2000, 0);
    table.harness.advance(30.5);
    // 2000 of alice's 4000 on door 1 is to be given back. The final balances come from the nets in
    // these records and are not worked out from the coins: the local player's even door does not
    // win here, yet the record's 2000 is paid.
    endRound(1, 1, {row(2000, kAlice, -2000), row(0, kMe, 2000)});  // one white: three red, odd
    EXPECT_EQ(scene->getRoundState(), 3);
    table.harness.advance(0.9);
    EXPECT_EQ(model()->getUserBetMoney(kAlice, 1), 4000);
    table.harness.advance(0.2);
    EXPECT_EQ(model()->getUserBetMoney(kAlice, 1), 2000);  // given back at 1 s
    // 50000 - 4000 + 2000. Her net of -2000 from 50000 gives the same 48000, so the settlement
    // must leave this balance unchanged.
    EXPECT_EQ(model()->getUserMoney(kAlice), 48000);
    EXPECT_FALSE(view->getCoin(0)->isVisible());
    table.harness.advance(2);  // 3.1 s
    EXPECT_TRUE(view->getCoin(0)->isVisible());
    int white = 0;
    // A coin entry of false is a white face. Which of the four is white is left open; only their
    // number is checked.
    for (int i = 0; i < 4; ++i) white += !scene->getCoins()[i];
    EXPECT_EQ(white, 1);
    EXPECT_EQ(model()->getHistories(), std::vector<int>{5});
    // The road already shows the result while the stake is still out: 1000000 - 2000. The payment
    // follows two seconds later.
    EXPECT_EQ(model()->getUserMoney(kMe), 998000);
    table.harness.advance(2);  // 5.1 s: settled from the balance before the round
    EXPECT_EQ(model()->getUserMoney(kMe), 1002000);
    EXPECT_EQ(model()->getUserMoney(kAlice), 48000);
    EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney1, 1002000);
    table.harness.advance(6.8);  // 11.9 s
    EXPECT_EQ(scene->getRoundState(), 3);
    table.harness.advance(0.2);
    EXPECT_EQ(scene->getRoundState(), 1);  // shaking at 12 s
    table.harness.advance(3);
    EXPECT_EQ(scene->getRoundState(), 2);  // betting from 15 s
    table.harness.advance(29.8);
    EXPECT_EQ(scene->getRoundState(), 2);
    table.harness.advance(0.3);
    EXPECT_EQ(scene->getRoundState(), 3);  // to 45 s
}

// The cap applies to the stake already on the door plus the new chip, and may be reached but not
// passed. Door 0 takes 100000: 99000 + 2000 is refused, 99000 + 1000 is sent. Door 3 takes 20000:
// 19000 + 2000 is refused, 19000 + 1000 is sent.
TEST_F(XocDiaTable, CapsOfTheDoorsAreCheckedBeforeSending)
{
    enterNew();
    stake(kMe, 99000, 0);
    clearNotice();
    scene->handleBet(0, 2000);
    EXPECT_TRUE(table.sent().empty());
    EXPECT_EQ(smallNotice(), xocdia::GameScene::capNotice(text("xocdia_no_more_bet"), 100000));
    EXPECT_NE(smallNotice().find("100.000"), std::string::npos);
    scene->handleBet(0, 1000);
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"3200", {"1", "1000", "0", "22", "5"}}}));
    stake(kMe, 19000, 3);
    scene->handleBet(3, 2000);
    EXPECT_TRUE(table.sent().empty());
    EXPECT_NE(smallNotice().find("20.000"), std::string::npos);
    scene->handleBet(3, 1000);
    EXPECT_EQ(table.sent().size(), 1u);
    // The cap goes in by plain substitution: a table text with other marks shows as written.
    EXPECT_EQ(xocdia::GameScene::capNotice("%n tối đa %s %d", 20000), "%n tối đa 20.000 %d");
    // Not enough money at the table.
    GMCommon::getInstance()->mMe.mMoney1 = 0;
    // 500 at the table is less than the 1000 chip, so the stake is stopped before anything is
    // sent.
    model()->setUserMoneyUpdated(kMe, 500);
    scene->handleBet(1, 1000);
    EXPECT_TRUE(table.sent().empty());
    EXPECT_EQ(smallNotice(), text("xocdia_not_enough_money_to_bet"));
}

// Without a player as host only doors 0 and 1 are replayed, so the 500 on door 2 is left out
// although the model remembers it.
TEST_F(XocDiaTable, BetAgainWithTheHouseRepeatsTheEvenAndOddDoorsOnly)
{
    xocdia::Params::myUserId = kMe;
    enterNew();
    table.give("1106", testsupport::fields({"11", "alice", "", "50000"}));
    stake(kMe, 1000, 0);
    stake(kMe, 2000, 1);
    model()->bet(2, 500, kMe);  // as a snapshot with a host would leave it
    table.harness.advance(30.5);
    endRound(-1, 2, {row(0, kMe, 0), row(0, kAlice, 0)});
    table.harness.advance(15.1);
    EXPECT_EQ(scene->getRoundState(), 2);
    // Drops whatever was sent during the round change, so that only the repeated stakes are
    // compared.
    table.sent();
    scene->handleBetAgain();
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"3200", {"1", "1000", "0", "22", "5"}},
                                                      {"3200", {"1", "2000", "1", "22", "5"}}}));
    // The doubled amounts are twice those of the last round, 1000 and 2000. What bet again has
    // just sent does not count, as no echo has come back.
    scene->handleBetAgainX2();
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"3200", {"1", "2000", "0", "22", "5"}},
                                                      {"3200", {"1", "4000", "1", "22", "5"}}}));
}

// In "3900" the field after the id is 1 for double and 0 for cancel. Doubling stakes each door
// once more: 50000 - 1500 - 1500 = 47000. Cancelling returns the doubled stakes as well, so the
// balance is 50000 again.
TEST_F(XocDiaTable, DoubleReplaysEveryStakeAndCancelGivesThemBack)
{
    enterNew();
    table.give("1106", testsupport::fields({"11", "alice", "", "50000"}));
    stake(kAlice, 1000, 0);
    stake(kAlice, 500, 4);
    table.give("3900", testsupport::fields({"11", "1"}));
    EXPECT_EQ(model()->getUserBetMoney(kAlice, 0), 2000);
    EXPECT_EQ(model()->getUserBetMoney(kAlice, 4), 1000);
    EXPECT_EQ(model()->getUserMoney(kAlice), 47000);
    table.give("3900", testsupport::fields({"11", "0"}));
    EXPECT_EQ(model()->getUserBetMoney(kAlice, 0), 0);
    EXPECT_EQ(model()->getBetMoney(4), 0);
    EXPECT_EQ(model()->getUserMoney(kAlice), 50000);
}

// 3000 - 2500 leaves 500, less than the smallest chip of 1000. The player is told when the next
// round starts, 12 s after the round end, and the leave request goes out once the box is
// confirmed.
TEST_F(XocDiaTable, TooPoorToStayIsToldAndLeaves)
{
    GMCommon::getInstance()->mMe.mMoney1 = 3000;
    enterNew();
    stake(kMe, 2500, 0);
    table.harness.advance(30.5);
    endRound(-1, 1, {row(0, kMe, -2500)});  // odd: the stake is lost, 500 left, below the smallest chip
    table.harness.advance(12);
    ASSERT_TRUE(table.serverBox());
    EXPECT_EQ(table.serverBoxText(), text("xocdia_not_enough_money_to_stay_in_room"));
    table.sent();
    EXPECT_TRUE(table.confirmServerBox());
    EXPECT_EQ(table.sent().front(), (SentRequest{"1103", {"5"}}));
}

TEST_F(XocDiaTable, MalformedServerMessagesChangeNothing)
{
    enterNew();
    table.give("1106", testsupport::fields({"11", "alice", "", "50000"}));
    stake(kAlice, 1000, 9);
    stake(kAlice, 1000, -1);
    EXPECT_EQ(model()->getUserMoney(kAlice), 50000);
    // Doors 2 and 3 are valid, but the single bad door 9 makes the whole refusal void.
    table.give("3400", testsupport::parts({testsupport::fields({"9", "2", "3"}), ""}));
    EXPECT_FALSE(model()->hasRefusedBet());
    EXPECT_TRUE(view->getRefusedDoors().empty());
    table.give("3500", testsupport::fields({"5000", "9"}));
    EXPECT_EQ(model()->getBoughtBet(), -1);
    table.harness.advance(30.5);
    endRound(-1, 7, {row(0, kMe, 5000)});  // seven white faces of four coins
    EXPECT_TRUE(model()->getHistories().empty());
    // Past the 5 s at which balances are settled. The record's net of 5000 must not be paid,
    // because a result that cannot exist voids the round end.
    table.harness.advance(6);
    EXPECT_EQ(model()->getUserMoney(kMe), 1000000);
    // The coins are possible this time and only the give-back door is wrong, so just after 1 s
    // alice must not have gained the 500.
    endRound(9, 2, {row(500, kAlice, 0), ""});  // door 9: nothing given back
    table.harness.advance(1.1);
    EXPECT_EQ(model()->getUserMoney(kAlice), 50000);
    // Short and empty messages read as empty fields.
    for (const char* code : {"1100", "1105", "3", "3200", "3300", "3400", "3500", "3600", "1114", "1106", "1103",
                             "1300", "3800", "3900", "3910", "UPDATE_MY_MONEY"})
        table.give(code, "");
    EXPECT_TRUE(table.atTable());
}

// A player missing from the records of a round end is marked for removal at the next round start.
// The local player is exempt, since removing them would leave the scene running without its own
// player. The touch after 15.1 s shows that betting still works for them.
TEST_F(XocDiaTable, ARoundEndWithoutMyRecordKeepsMeAtTheTable)
{
    enterNew();
    table.give("1106", testsupport::fields({"11", "alice", "", "50000"}));
    table.harness.advance(30.5);
    endRound(-1, 2, {});  // nobody's record: alice goes, the local player stays
    EXPECT_EQ(scene->getPendingRemovals(), std::vector<double>{kAlice});
    table.harness.advance(12.1);
    EXPECT_FALSE(model()->hasUser(kAlice));
    EXPECT_TRUE(model()->hasUser(kMe));
    table.harness.advance(3);
    clearNotice();
    table.sent();
    view->touchBox(0);
    EXPECT_EQ(table.sent().size(), 1u);
}

// 3e9 is beyond the range of a signed 32-bit integer, so amounts have to stay doubles all the way
// through. In requests they must be written out in full digits, not in exponent form.
TEST_F(XocDiaTable, LargeStakesStayWhole)
{
    GMCommon::getInstance()->mMe.mMoney1 = 1e10;
    enterNew();
    table.give("1106", testsupport::fields({"11", "alice", "", "9000000000"}));
    stake(kAlice, 3e9, 1);
    EXPECT_EQ(model()->getBetMoney(1), 3e9);
    EXPECT_EQ(model()->getUserMoney(kAlice), 6e9);
    scene->sendMuaBetRequest(3e9);
    scene->sendBetRequest(3e9, 0);
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"3600", {"5", "3000000000"}},
                                                      {"3200", {"1", "3000000000", "0", "22", "5"}}}));
}

// A leave message takes bob away at once, as he has nothing on the table. Alice has a stake, so
// she and her chip stay until the round has been settled, and she goes at the round start 12 s
// after its end.
TEST_F(XocDiaTable, PlayersLeavingWithStakesStayUntilTheNextRound)
{
    enterNew();
    table.give("1106", testsupport::fields({"11", "alice", "", "50000"}));
    table.give("1106", testsupport::fields({"33", "bob", "", "50000"}));
    stake(kAlice, 1000, 0);
    table.give("1103", testsupport::fields({"11", "-1", "0", "0"}));
    table.give("1103", testsupport::fields({"33", "-1", "0", "0"}));
    EXPECT_TRUE(model()->hasUser(kAlice));
    EXPECT_FALSE(model()->hasUser(kBob));
    EXPECT_EQ(view->getChipsOf(kAlice).size(), 1u);
    table.harness.advance(30.5);
    endRound(-1, 2, {row(0, kAlice, 1000, true)});
    table.harness.advance(12.1);
    EXPECT_FALSE(model()->hasUser(kAlice));
    EXPECT_FALSE(view->knows(kAlice));
}

// When the leave message names the local player, the server has already ended the stay: only the
// lobby request goes out, with no "1103" in reply. The last field selects the text, here 3 for the
// time-out, and it is shown after the scene change so that it is not lost with the table.
TEST_F(XocDiaTable, LeavingForTheServersReasonTellsItInTheLobby)
{
    enterNew();
    table.give("1103", testsupport::fields({"22", "-1", "0", "3"}));
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"110701", {"10", "1", "0"}}}));
    table.harness.runFrames(3);
    EXPECT_FALSE(table.atTable());
    EXPECT_EQ(table.toast(), text("leave_table_time_out"));
}

}  // namespace
