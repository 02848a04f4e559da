// The Mau Binh table (table 77, own id 22, alice 11, carol 33): the start countdown, the snapshot
// of a deal in progress, seating during a deal and the watchers, the display order, the host mark,
// leave registration, the background and the guards on what the server sends.
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/phom_maubinh/GMMauBinhScene.h"
#include "Classes/phom_maubinh/GMMauBinhUser.h"
#include "Classes/tables/GMCard.h"
#include "Classes/ui/GMButtonFrame.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "support/LogCapture.h"
#include "support/TableHarness.h"
#include "tests/classes/phom_maubinh/MauBinhTableFixture.h"

#include <gtest/gtest.h>

namespace {

using testsupport::fields;
using testsupport::SentRequest;

// Feeds server messages into a table scene and checks what the seats, the labels and the outgoing
// requests show afterwards. A test first puts players down with snapshot(), may start a deal with
// deal(), and then sends single commands through table.give(). Timed effects are driven by
// table.harness.advance(), and onReset() stands for the clearing after a deal. The scene keeps its
// state through a whole test, so a later step starts from what the earlier ones left unless a new
// snapshot replaces it.
class MauBinhTable : public MauBinhTableFixture
{
protected:
    // alice and the local player seated, no deal.
    void twoSeated() { snapshot({player("11", "alice", true), player("22", "player22", true)}); }
    // alice and the local player in a deal of two, carol waiting beside them.
    void dealOfTwoWithCarolWaiting()
    {
        // deal() names the players of the deal by id, joined with #. Leaving out 33 is what keeps
        // carol seated but waiting.
        snapshot({player("11", "alice", true), player("22", "player22", true), player("33", "carol", true)});
        deal("22#11");
    }
};

// The label shows the time left with the fraction cut off: after 3.5 s another 3.5 s remain and it
// reads 3, not 4. The second step brings the clock to 7.1 s, just past the end.
TEST_F(MauBinhTable, StartCountdownRunsFromSevenToZeroInSevenSeconds)
{
    twoSeated();
    ASSERT_TRUE(scene->getStartText()->isVisible());
    EXPECT_EQ(scene->getStartLabel()->getString(), "7");
    EXPECT_FLOAT_EQ(scene->getStartRing()->getPercentage(), 100);
    table.harness.advance(3.5);
    EXPECT_EQ(scene->getStartLabel()->getString(), "3");
    table.harness.advance(3.6);
    EXPECT_EQ(scene->getStartLabel()->getString(), "0");
    EXPECT_FALSE(scene->getStartText()->isVisible());
    EXPECT_FALSE(scene->getStartLabel()->isVisible());
    // One player left: no countdown.
    twoSeated();
    // The third field decides what the message does: 0 takes the player off the table, while 1 and
    // -1 register and cancel a leave. The countdown of the second snapshot has to stop here,
    // because 22 is then alone.
    table.give(CMD_LEAVE_TABLE, fields({"11", "22", "0", "0"}));
    EXPECT_FALSE(scene->getStartText()->isVisible());
}

TEST_F(MauBinhTable, SnapshotOfARunningDealShowsTheOthersCardsAndSortingTexts)
{
    // The entry of alice carries thirteen card values and that of carol none, so one snapshot
    // covers known and face-down cards. The local player comes last in the list but is still shown
    // at place 0, which puts alice at place 1.
    snapshot({player("11", "alice", false, true, "1#2#3#4#5#6#7#8#9#10#11#12#13"), player("33", "carol", false),
              player("22", "player22", true)},
             true, 4, 40000);
    GMMauBinhUser* alice = seatOf(11);
    GMMauBinhUser* carol = seatOf(33);
    GMMauBinhUser* me = scene->getUserMe();
    ASSERT_TRUE(alice && carol && me);
    EXPECT_TRUE(alice->getGMUserData().inDeal);
    EXPECT_TRUE(carol->getGMUserData().inDeal);
    EXPECT_FALSE(me->getGMUserData().inDeal) << "the newcomer is outside the deal";
    EXPECT_EQ(me->getIndex(), 0);
    EXPECT_EQ(alice->getAllCards().size(), 13u);
    // The first chi receives the values 1 to 5. A mirrored seat holds them reversed, so position 0
    // has 5 rather than 1.
    EXPECT_EQ(alice->GetChi1Cards().at(0)->getIndex(), 5) << "known cards are shown, mirrored at place 1";
    EXPECT_EQ(carol->getAllCards().size(), 13u);
    EXPECT_EQ(carol->GetChi1Cards().at(0)->getIndex(), 0) << "unknown cards stay face down";
    EXPECT_TRUE(me->getAllCards().empty());
    // The 40000 of the snapshot counts milliseconds: 40 s less 5 s gives 35.
    EXPECT_EQ(scene->getTimeLabel()->getString(), "35") << "the time left less 5 s";
    table.harness.advance(0.2);
    EXPECT_TRUE(alice->getSortingLabel()->isVisible()) << "sorted: shown at once";
    EXPECT_TRUE(carol->getSortingLabel()->isVisible());
    EXPECT_FALSE(scene->getStartText()->isVisible());
    // The arrangement countdown shows after 1.5 s.
    EXPECT_FALSE(scene->getTimeHolder()->isVisible());
    // Together with the 0.2 s above this makes 1.7 s, just past the delay.
    table.harness.advance(1.5);
    EXPECT_TRUE(scene->getTimeHolder()->isVisible());
}

TEST_F(MauBinhTable, SittingDownWhileSeatedOrDuringADeal)
{
    snapshot({player("11", "alice", true), player("22", "player22", true), player("33", "carol", true)});
    // A seated player sitting again only moves to the end of the seated list.
    sitDown("11", "alice");
    ASSERT_EQ(scene->getSeated().size(), 3u);
    EXPECT_EQ(scene->getSeated().back(), seatOf(11));
    // A second seat for 11 would raise this count to 4.
    EXPECT_EQ(scene->getNumberUser(), 3);

    deal("22#11#33");
    sitDown("44", "dave");
    GMMauBinhUser* dave = seatOf(44);
    ASSERT_TRUE(dave);
    // A player who sits down during a deal gets the free fourth seat but no part in the deal, so
    // the two flags must be opposite.
    EXPECT_TRUE(dave->getGMUserData().waiting);
    EXPECT_FALSE(dave->getGMUserData().inDeal);
    // The table is full: the next two watch, and sit in arrival order when it clears.
    table.give(CMD_LEAVE_TABLE, fields({"44", "22", "0", "0"}));
    sitDown("44", "dave");
    sitDown("55", "erin");
    sitDown("66", "fay");
    // 11, 22, 33 and 44 fill the four seats, so 55 and 66 are left over.
    EXPECT_EQ(scene->getObservers().size(), 2u);
    table.give(CMD_LEAVE_TABLE, fields({"33", "22", "0", "0"}));
    table.give(CMD_LEAVE_TABLE, fields({"44", "22", "0", "0"}));
    // The two leaves free two seats, and the watchers are expected in them after this clearing.
    scene->onReset();
    ASSERT_TRUE(seatOf(55));
    ASSERT_TRUE(seatOf(66));
    const auto& seated = scene->getSeated();
    // Gives the position of a player's seat in the seated list. A seat that is not in the list
    // would give the list's size, because std::find then returns end().
    const auto at = [&](double id) { return std::find(seated.begin(), seated.end(), seatOf(id)) - seated.begin(); };
    EXPECT_LT(at(55), at(66));
    EXPECT_TRUE(scene->getObservers().empty());
}

TEST_F(MauBinhTable, SettingsOfThreePlayersChangeNoSeat)
{
    twoSeated();
    std::vector<bool> before;
    // The visibility is copied before the message, so that the loop below can compare each seat
    // with its earlier state.
    for (GMMauBinhUser* seat : scene->getSeats()) before.push_back(seat->isVisible());
    table.give(CMD_TABLE_SETTINGS, fields({"1000", "3"}));
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(scene->getSeats()[i]->isVisible(), before[i]);
    EXPECT_FALSE(table.toast().empty());
    // The second field is the number of players. With 2, places 1 and 3 disappear and the two that
    // remain, 0 and 2, face each other.
    table.give(CMD_TABLE_SETTINGS, fields({"1000", "2"}));
    EXPECT_TRUE(scene->getTwoPlayers());
    EXPECT_FALSE(scene->findUserbyIndexArr(1)->isVisible());
    EXPECT_FALSE(scene->findUserbyIndexArr(3)->isVisible());
}

TEST_F(MauBinhTable, DisplayOrderKeepsTheLocalPlayerAtZero)
{
    dealOfTwoWithCarolWaiting();
    EXPECT_EQ(placeOf(22), 0);
    EXPECT_EQ(placeOf(11), 2) << "two in the deal face each other";
    EXPECT_EQ(placeOf(33), 1);

    // Three seated, the local player outside the deal: still at place 0.
    snapshot({player("11", "alice", true), player("33", "carol", true), player("22", "player22", true)});
    // The local id 22 is not in this deal, so place 0 cannot depend on taking part in it.
    deal("11#33");
    EXPECT_EQ(placeOf(22), 0);
    EXPECT_FALSE(scene->getUserMe()->getGMUserData().inDeal);
}

TEST_F(MauBinhTable, HostMarkMovesOnlyBetweenDeals)
{
    twoSeated();
    ASSERT_EQ(scene->mOwnerId, 11);
    // Id 0 names no player, so the owner and the mark on his seat both stay.
    scene->switchOwnerTable(0);
    EXPECT_EQ(scene->mOwnerId, 11);
    EXPECT_TRUE(seatOf(11)->getGMUserData().host);

    deal("22#11");
    scene->switchOwnerTable(22);
    // The owner id changes at once, but the flag on the seat follows only with onReset(). Until
    // then the two disagree, and code that runs during a deal must not take one for the other.
    EXPECT_EQ(scene->mOwnerId, 22);
    EXPECT_FALSE(seatOf(22)->getGMUserData().host) << "the mark waits for the clearing";
    EXPECT_TRUE(seatOf(22)->getGMUserData().inDeal);
    scene->onReset();
    EXPECT_TRUE(seatOf(22)->getGMUserData().host);
}

TEST_F(MauBinhTable, LeaveRegistrationKeepsTheSeatAndToasts)
{
    twoSeated();
    table.give(CMD_LEAVE_TABLE, fields({"22", "11", "1", "0"}));
    EXPECT_EQ(table.toast(), text("register_leave_table"));
    EXPECT_EQ(scene->mLeaveState, 1);
    // Registering only records the wish: the seat stays occupied and remains the local player's.
    EXPECT_EQ(seatOf(22), scene->getUserMe());
    table.give(CMD_LEAVE_TABLE, fields({"22", "11", "-1", "0"}));
    EXPECT_EQ(table.toast(), text("cancel_leave_table"));
    EXPECT_EQ(scene->mLeaveState, -1);
    // Another player's registration changes nothing.
    table.give(CMD_LEAVE_TABLE, fields({"11", "11", "1", "0"}));
    EXPECT_EQ(scene->getNumberUser(), 2);
}

TEST_F(MauBinhTable, BackgroundBeforeTheComparisonClearsAndTheForegroundAsksAgain)
{
    twoSeated();
    deal("22#11");
    table.harness.advance(2.0);
    ASSERT_EQ(scene->getUserMe()->getAllCards().size(), 13u);
    scene->applicationDidEnterBackground();
    EXPECT_TRUE(scene->getUserMe()->getAllCards().empty());
    EXPECT_FALSE(scene->mIsPlaying);
    EXPECT_FALSE(scene->getBtnSortDone()->isVisible());
    EXPECT_FALSE(scene->getTimeHolder()->isVisible());
    // The capture has to exist before the call whose log line is checked.
    LogCapture log;
    scene->applicationWillEnterForeground();
    std::vector<SentRequest> sent = table.sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, "3");
    EXPECT_TRUE(log.contains("applicationWillEnterForeground::reconnect"));

    // Outside the deal: the enter-table request.
    snapshot({player("11", "alice", true), player("33", "carol", true), player("22", "player22", true)});
    deal("11#33");
    scene->applicationDidEnterBackground();
    scene->applicationWillEnterForeground();
    // The whole list is compared, so the request sent earlier in this test must no longer be in
    // the record. The only field is the table id.
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"121007", {"77"}}}));
}

TEST_F(MauBinhTable, SnapshotsSeatAtMostFourAndNobodyForIdZero)
{
    LogCapture log;
    // Six entries come in: id 0 is dropped, 11, 22, 33 and 44 take the four seats, and 55 becomes
    // a watcher.
    snapshot({player("11", "alice", true), player("0", "ghost", true), player("22", "player22", true),
              player("33", "carol", true), player("44", "dave", true), player("55", "erin", true)});
    EXPECT_EQ(scene->getNumberUser(), 4);
    EXPECT_EQ(scene->findUserbyID(0), nullptr);
    ASSERT_EQ(scene->getObservers().size(), 1u);
    EXPECT_EQ(scene->getObservers()[0].userId, 55);
    EXPECT_TRUE(log.contains("no seat for erin"));
    // Messages about id 0 act on no seat.
    table.give(CMD_USER_SIT_DOWN, fields({"0", "ghost", "", "5000", "0", "1"}));
    table.give(CMD_READY, fields({"0", "1"}));
    EXPECT_EQ(scene->getNumberUser(), 4);
}

}  // namespace
