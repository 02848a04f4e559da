// The Lieng table's seating: the display order, the snapshot, sitting down through the buy-in box
// and what its confirm sends, leaving and the host mark, the settings and the background.
#include "LiengTableFixture.h"

#include "Classes/betting/GMLiengGetChip.h"
#include "Classes/betting/GMLiengPopupOpenCard.h"
#include "Classes/betting/GMCardInGameBaCay.h"
#include "Classes/betting/GMBaCayCard.h"
#include "Classes/tables/GMFrameBet.h"
#include "Classes/ui/GMDialogSettingLieng.h"
#include "Classes/ui/GMDialogWait.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

namespace {

using testsupport::SentRequest;

class LiengTable : public LiengTableFixture
{
};

TEST_F(LiengTable, TheDisplayOrderPutsMeFirstAndAWaitingPlayerBetweenTwoInTheDeal)
{
    struct Case
    {
        const char* what;
        std::vector<Player> players;
        bool playing;
        std::vector<std::string> places;
    };
    const Case cases[] = {
        {"idle, me third", {{31}, {32}, {kMe}}, false, {name(kMe), name(31), name(32)}},
        // Two in the deal (one of them me) and a waiting third: he sits between them.
        {"me in the deal", {{31}, {kMe}, {33, 50000, true}}, true, {name(kMe), name(33), name(31)}},
        // A watcher sees the same.
        {"no seat of mine", {{31}, {32}, {33, 50000, true}}, true, {name(31), name(33), name(32)}},
        // Three in the deal: the waiting players follow the last one.
        {"three in the deal", {{31}, {34, 50000, true}, {32}, {kMe}}, true, {name(kMe), name(31), name(32), name(34)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seat(c.players, c.playing);
        // In a running snapshot I am out of the deal; the order takes me as dealt in the second case.
        if (std::string(c.what) == "me in the deal") {
            seatOf(kMe)->getGMUserData().inDeal = true;
            scene->refreshDisplayUser();
        }
        EXPECT_EQ(places(), c.places);
        if (seatOf(kMe)) {
            EXPECT_EQ(seatOf(kMe)->getIndex(), 0);
        }
    }
}

TEST_F(LiengTable, AShortSnapshotOnlyResetsAndTenRecordsShowNine)
{
    seat({{kMe}, {31}});
    scene->showDialogWaiting(true);
    table.give("1105", testsupport::parts({"x", "y", "z"}));
    table.harness.advance(0.5);
    EXPECT_FALSE(scene->IsDisPlayingDialog());
    EXPECT_EQ(places(), (std::vector<std::string>{name(kMe), name(31)})) << "the seats stay";

    std::vector<Player> ten;
    for (int i = 0; i < 10; ++i) ten.push_back({double(40 + i)});
    seat(ten);
    EXPECT_EQ(scene->getNumberUser(), 9);
    EXPECT_EQ(scene->findUserbyID(49), nullptr);
}

TEST_F(LiengTable, AnIdOfZeroOrMissingMatchesNoSeat)
{
    seat({{kMe}, {31}});
    // A ready with no id must not mark an empty seat.
    table.give("1110", testsupport::fields({"0", "1"}));
    table.give("1110", "");
    for (GMBaCayUser* s : scene->getAllSeats()) {
        EXPECT_FALSE(s->getGMUserData().ready);
        EXPECT_TRUE(s->getGMUserData().isEmpty() || s->getGMUserData().userId > 0);
    }
    EXPECT_EQ(scene->findUserbyID(0), nullptr);
    EXPECT_EQ(scene->getNumberUser(), 2);
}

TEST_F(LiengTable, EnteringARunningGameShowsBacksBetsAndLastActionsWithoutACountdown)
{
    seat({{31, 40000, false, 1, 3000}, {32, 40000, false, -1, 1000}, {kMe, 90000, true}}, true);
    EXPECT_TRUE(scene->mIsPlaying);
    EXPECT_EQ(scene->getDealer()->listCardHandByID(seatOf(31)->getIndex()).size(), 3u);
    EXPECT_EQ(scene->getDealer()->listCardHandByID(seatOf(32)->getIndex()).size(), 3u);
    EXPECT_TRUE(scene->getDealer()->listCardHandByID(0).empty()) << "I wait";
    for (GMBaCayCard* c : scene->getDealer()->listCardHandByID(seatOf(31)->getIndex())) {
        EXPECT_FALSE(c->isFaceShown());
    }
    table.harness.advance(1.5);
    EXPECT_TRUE(scene->getBetFrame(seatOf(31)->getIndex())->isVisible());
    EXPECT_EQ(scene->getPotLabel()->getString(), GMCommon::convertMoney(4000));
    EXPECT_EQ(pictures("lieng_status:poker_to.png"), 0) << "a raise picture goes after its second";
    EXPECT_EQ(pictures("lieng_status:poker_bo.png"), 1) << "a fold stays";
    EXPECT_FALSE(scene->getCountdownLabel()->isVisible());
}

TEST_F(LiengTable, TheHostMarkMovesOnlyAfterTheGameEnds)
{
    seat({{31}, {kMe}, {32}});
    start(31, "1#2#3", 6, {31, kMe, 32});
    EXPECT_TRUE(seatOf(31)->getGMUserData().inDeal);
    // The host leaves during the game: the id moves, the mark waits.
    table.give("1103", testsupport::fields({"31", "32", "0", "0"}));
    EXPECT_EQ(scene->lIdOwner, 32);
    EXPECT_FALSE(seatOf(32)->getIconHost()->isVisible());
    end({row(kMe, 1000, 50000, 6), row(32, -1000, 48000, 2)});
    table.harness.advance(GMLiengScene::kResetDelay + 0.1);
    EXPECT_TRUE(seatOf(32)->getIconHost()->isVisible());
}

TEST_F(LiengTable, LeaveAnswersDuringAGameOnlyToastAndMarkTheLeave)
{
    seat({{31}, {kMe}});
    start(31, "1#2#3", 6, {31, kMe});
    table.give("1103", testsupport::fields({num(kMe), "31", "2", "0"}));
    EXPECT_EQ(table.toast(), text("cancel_leave_table"));
    EXPECT_TRUE(scene->getRegisterOut());
    EXPECT_EQ(scene->mLeaveState, -1);
    EXPECT_TRUE(table.atTable());
    table.give("1103", testsupport::fields({num(kMe), "31", "1", "0"}));
    EXPECT_EQ(table.toast(), text("register_leave_table"));
    EXPECT_EQ(scene->mLeaveState, 1);
}

TEST_F(LiengTable, TheBuyInConfirmBringsSitsOrOpensATable)
{
    GMCommon::getInstance()->mMe.mRoomType = 2;
    // Nobody seated: the create-table request carries the bet the box opened with.
    table.give("1105", snapshot({}, false));
    ASSERT_EQ(scene->getNumberUser(), 0);
    scene->cbMySitDown();
    ASSERT_TRUE(scene->getGetChip()->isVisible());
    const double amount = scene->getGetChip()->amountValue;
    scene->getGetChip()->onAgree();
    EXPECT_EQ(GMLiengGetChip::lminMoney, 0);
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"1100", {"7", "0", "1000", "2", num(amount)}}}));
    EXPECT_TRUE(table.harness.findByType<GMDialogWait>()) << "the wait";

    // Players seated: sit down with the amount.
    seat({{31}, {32}});
    scene->cbMySitDown();
    scene->getGetChip()->onAgree();
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"1105", {num(kTable), num(amount)}}}));

    // After a reset's offer: bring the money.
    scene->setIsGetChipEndGame(true);
    GMLiengGetChip::lminMoney = kBet;
    ASSERT_TRUE(scene->getGetChip()->showGetChipBox(true));
    scene->getGetChip()->onAgree();
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"121010", {num(kTable), num(amount)}}}));
    EXPECT_FALSE(scene->getIsGetChipEndGame());
}

TEST_F(LiengTable, SettingsOpenWithTheOwnerFlag)
{
    seat({{kMe}, {31}});
    scene->onGameSetting();
    EXPECT_TRUE(table.harness.findByType<GMDialogSettingLieng>());
}

TEST_F(LiengTable, BackgroundOutsideADealGoesToTheLobbyInOneLeavesTheTable)
{
    seat({{kMe}, {31}});
    scene->applicationDidEnterBackground();
    table.harness.runFrames(2);
    EXPECT_FALSE(table.atTable());
    const std::vector<SentRequest> sent = table.sent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].code, "110701");
    EXPECT_EQ(sent[1], (SentRequest{"121002", {num(kMe)}}));
    EXPECT_EQ(sent[2], (SentRequest{"1103", {num(kTable)}}));
}

TEST_F(LiengTable, BackgroundInADealSendsTheLeaveAgainOnReturn)
{
    seat({{31}, {kMe}});
    start(31, "1#2#3", 6, {31, kMe});
    table.sent();
    scene->applicationDidEnterBackground();
    EXPECT_TRUE(table.atTable());
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"1103", {num(kTable)}}}));
    scene->applicationDidEnterBackground();  // nothing while out
    scene->applicationWillEnterForeground();
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"1103", {num(kTable)}}}));
}

}  // namespace
