// The Poker table's seating: the arrangement around the table and the five-seat mode with its
// settings, the snapshot, sitting down, the waiting list, leaving and removals, the buy-in and
// what its confirm sends, refusals and the background.
#include "PokerTableFixture.h"

#include "Classes/ui/GMDialogSettingPoker.h"
#include "Classes/ui/GMDialogWait.h"
#include "Classes/betting/GMBettingTableKit.h"
#include "engine/scene/Sprite.h"

namespace {

using testsupport::SentRequest;

// Plays the server's side against a live Poker scene: each test gives it coded messages, then
// reads the seats, places, toasts and dialogs, and the requests sent in reply. The fixture's
// helpers seat players through a snapshot and start or end a hand, so a test begins from a known
// table. A message given with false as its last argument stands for a refusal, whose body is the
// text to show. Reading the sent list empties it, so a bare read before an action discards earlier
// traffic.
class PokerTable : public PokerTableFixture
{
};

TEST_F(PokerTable, TheArrangementPutsMeAtTheBottomAndAnIdlePlayerBetweenTwoInTheHand)
{
    struct Case
    {
        const char* what;
        std::vector<Player> players;
        std::vector<double> inHand;  // empty: no hand
        std::vector<std::string> places;
    };
    const Case cases[] = {
        {"one seat, wherever it was", {{31}}, {}, {name(31)}},
        {"A, me, B", {{31}, {kMe}, {32}}, {}, {name(kMe), name(32), name(31)}},
        {"me in the hand with one other, two idle", {{kMe}, {31}, {32}, {33}}, {kMe, 32},
         {name(kMe), name(31), name(32), name(33)}},
        {"a watcher sees the idle one between the two", {{31}, {32}, {33}}, {31, 33}, {name(31), name(32), name(33)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seat(c.players);
        if (!c.inHand.empty()) {
            for (AvaPokerComp* s : scene->getSeatedUsers()) {
                const double id = s->getGMUserData().userId;
                // Written for each seat in both directions, so no flag survives from the snapshot.
                // Changing the record moves nobody by itself, hence the refresh afterwards.
                s->getGMUserData().inDeal = std::find(c.inHand.begin(), c.inHand.end(), id) != c.inHand.end();
            }
            scene->refreshDisplayUser();
        }
        EXPECT_EQ(places(), c.places);
    }
    // The single seat ends at place 0 even when its seat stood elsewhere.
    seat({{31}, {32}});
    // The third field of "1103" tells what kind of leave it is; 0 is a real departure, so 31 goes
    // and 32 is left alone at the table.
    table.give("1103", testsupport::fields({"31", "0", "0", "0"}));
    EXPECT_EQ(places(), (std::vector<std::string>{name(32)}));
}

TEST_F(PokerTable, FiveSeatModeUsesFivePlacesAndNeverHidesAPlayer)
{
    seat({{kMe}, {31}, {32}, {33}, {34}}, nullptr, 5);
    EXPECT_TRUE(scene->fiveSeatMode);
    for (double id : {kMe, 31.0, 32.0, 33.0, 34.0}) EXPECT_NE(placeOf(id), -1);
    // The five places in use are 0, 2, 4, 5 and 7. The list ends at the last taken place, so place
    // 8 is missing here and turns up among the hidden ones below.
    EXPECT_EQ(places(), (std::vector<std::string>{name(kMe), "", name(31), "", name(32), name(33), "", name(34)}));
    EXPECT_EQ(hiddenPlaces(), (std::vector<int>{1, 3, 6, 8}));

    // A sixth: the arrangement gives up, and every place shows so that nobody sits hidden.
    table.give("1106", testsupport::fields({"35", name(35), "1", "10000"}));
    EXPECT_TRUE(table.harness.logContains("change setting :: error 9->5"));
    EXPECT_TRUE(hiddenPlaces().empty());
    EXPECT_TRUE(seatOf(35)->isVisible());

    // Back to nine: every place shows and the seats take places 0 to 5.
    table.give("1242", testsupport::fields({"0", "9"}));
    EXPECT_FALSE(scene->fiveSeatMode);
    EXPECT_TRUE(hiddenPlaces().empty());
    EXPECT_EQ(places().size(), 6u);
    for (const std::string& n : places()) EXPECT_FALSE(n.empty());
}

TEST_F(PokerTable, TheSettingsMessageToastsWhoChangedItAndOnlyTheHostsDialogSends)
{
    // This reply makes me the owner, and the toast wording depends on that: the owner reads "me",
    // other players read "owner".
    table.give("1100", testsupport::fields({num(kTable), num(kBet), "5000", "9", "7", "1"}));
    ASSERT_TRUE(scene->getMySeat());
    EXPECT_EQ(scene->lIdOwner, kMe);
    // The first field is kept in mSettingBet and has to travel back unchanged when the host later
    // sends the settings. The order differs by direction: 3 then 5 arrives, while the request
    // carries 5 then 3 after the table id.
    table.give("1242", testsupport::fields({"3", "5"}));
    EXPECT_EQ(table.toast(), text("setting_phom_me") + " " + text("setting_phom_changed") + " : " + text("setting_poker_5") + ".");
    EXPECT_EQ(scene->mSettingBet, 3);

    // Four seated: the host's dialog sends five seats with the stored settings value.
    for (double id : {31.0, 32.0, 33.0}) table.give("1106", testsupport::fields({num(id), name(id), "1", "10000"}));
    // Drops earlier requests, so that the comparison below sees the dialog's own message and
    // nothing else.
    table.sent();
    scene->onGameSetting();
    auto* dialog = table.harness.findByType<GMDialogSettingPoker>();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->getCallBackOnConfirmSetting());
    dialog->getCallBackOnConfirmSetting()(true, true);
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"1242", {num(kTable), "5", "3"}}}));
    // Five seated, or nothing changed: nothing goes.
    scene->sendPokerTableSetting(false, true);
    table.give("1106", testsupport::fields({"34", name(34), "1", "10000"}));
    scene->sendPokerTableSetting(true, false);
    EXPECT_TRUE(table.sent().empty());

    // Another player's table: the owner's words.
    seat({{31}, {kMe}}, nullptr, 5);
    table.give("1242", testsupport::fields({"0", "9"}));
    EXPECT_EQ(table.toast(), text("setting_phom_owner") + " " + text("setting_phom_changed") + " : " + text("setting_poker_9") + ".");
    table.give("1242", "no", false);
    EXPECT_EQ(table.toast(), "no");
}

TEST_F(PokerTable, TheSnapshotSeatsNineAtMostAndCountsDownForTwo)
{
    seat({{31}, {kMe}});
    EXPECT_TRUE(scene->getStartCountdown()->isCounting());
    EXPECT_EQ(scene->getMySeat(), seatOf(kMe));
    EXPECT_EQ(placeOf(kMe), 0);

    scene->showDialogWaiting(true);
    // A body that cannot be read as a snapshot still has to close the waiting dialog, or the
    // player would be stuck behind it. The half second gives the dialog time to go, and the two
    // seats from the previous snapshot are kept.
    table.give("1105", testsupport::parts({"x", "y"}));
    table.harness.advance(0.5);
    EXPECT_FALSE(scene->IsDisPlayingDialog());
    EXPECT_EQ(scene->getNumberUser(), 2) << "the seats stay";

    std::vector<Player> ten;
    // Ids 40 to 49; the first nine are seated in order and 49 is left out. Looking up 0 or a
    // negative id gives null, so an empty seat cannot be mistaken for a player.
    for (int i = 0; i < 10; ++i) ten.push_back({double(40 + i)});
    seat(ten);
    EXPECT_EQ(scene->getNumberUser(), 9);
    EXPECT_EQ(scene->findUserbyID(49), nullptr);
    EXPECT_EQ(scene->findUserbyID(0), nullptr);
    EXPECT_EQ(scene->findUserbyID(-3), nullptr);
}

TEST_F(PokerTable, WhoIsInTheHandDiffersBetweenTheSnapshotAndTheRejoin)
{
    // Last action 0 and no bet at an idle table: in the hand from "1105".
    seat({{31, 10000, false, 0, 0}, {32, 10000, true}, {kMe}});
    EXPECT_TRUE(seatOf(31)->getGMUserData().inDeal);
    EXPECT_FALSE(seatOf(32)->getGMUserData().inDeal) << "a watcher in a seat never is";
    EXPECT_TRUE(seatOf(32)->getGMUserData().waiting);

    // The same record in a "3" at an idle table: not in the hand.
    using namespace testsupport;
    // The two records differ, besides id and name, in the sixth field: 0 for 31 and 1 for me. At
    // an idle table that is enough to put me in the hand and keep 31 out, whereas the snapshot
    // above counted 31 in with zeros.
    table.give("3", parts({fields({"1", num(kBet), num(kTable), "7", "9", "0", "0", "0", "0", "", "", "", "0"}),
                           records({fields({"31", name(31), "10000", "0", "0", "0", "0"}),
                                    fields({num(kMe), name(kMe), "10000", "0", "0", "1", "0"})})}));
    EXPECT_FALSE(seatOf(31)->getGMUserData().inDeal);
    EXPECT_TRUE(seatOf(kMe)->getGMUserData().inDeal);
}

TEST_F(PokerTable, SittingDownMovesAReturningPlayerOrWaitsWhenTheTableIsFull)
{
    seat({{31}, {kMe}, {32}});
    // Player 31 already has a seat, so the message must not create a second one; the count stays
    // at three and his seat goes behind the others.
    table.give("1106", testsupport::fields({"31", name(31), "1", "10000"}));
    ASSERT_EQ(scene->getSeatedUsers().size(), 3u);
    EXPECT_EQ(scene->getSeatedUsers().back(), seatOf(31)) << "only moved to the end";

    std::vector<Player> nine;
    // Ids 40 to 47 and me make nine, a full table. The next two arrivals get no seat and wait in
    // the order they came.
    for (int i = 0; i < 8; ++i) nine.push_back({double(40 + i)});
    nine.push_back({kMe});
    seat(nine);
    table.give("1106", testsupport::fields({"50", name(50), "1", "10000"}));
    table.give("1106", testsupport::fields({"51", name(51), "1", "10000"}));
    ASSERT_EQ(scene->getObservers().size(), 2u);
    EXPECT_EQ(scene->getObservers()[0].userId, 50);

    // A leave or a removal of somebody without a seat takes him off the waiting list.
    table.give("1103", testsupport::fields({"50", "0", "0", "0"}));
    table.give("1116", testsupport::fields({"51", name(51), "bye", "0", "0", "0"}));
    EXPECT_TRUE(scene->getObservers().empty());
    EXPECT_EQ(scene->getNumberUser(), 9);
}

TEST_F(PokerTable, ARefusedSnapshotWithNobodySeatedReturnsToTheLobbyOnConfirm)
{
    table.give("1105", "Bàn đầy", false);
    EXPECT_EQ(table.serverBoxText(), "Bàn đầy");
    ASSERT_TRUE(table.confirmServerBox());
    // Leaving takes effect over the following frames, so the scene is checked after they have run.
    table.harness.runFrames(2);
    EXPECT_FALSE(table.atTable());
    const std::vector<SentRequest> sent = table.sent();
    ASSERT_EQ(sent.size(), 2u);
    // The leave request goes first and the lobby request second; the background path further down
    // sends them the other way round.
    EXPECT_EQ(sent[0], (SentRequest{"1103", {num(kTable)}}));
    EXPECT_EQ(sent[1].code, "110701");
}

TEST_F(PokerTable, TheBuyInConfirmSitsDownOrOpensATableWithTheOpeningMinimum)
{
    // The room type goes out as the fourth field of the request that opens a table.
    GMCommon::getInstance()->mMe.mRoomType = 2;
    seat({});
    ASSERT_EQ(scene->getNumberUser(), 0);
    PopupPokerGetChip::lMinMoney = 500;
    scene->cbMySitDown();
    ASSERT_TRUE(scene->getBuyInPopup()->isVisible());
    // Read before the confirm, so the expected request holds the amount the popup offered.
    const double amount = scene->getBuyInPopup()->amountValue;
    scene->getBuyInPopup()->onAgree();
    EXPECT_EQ(PopupPokerGetChip::lMinMoney, 0) << "the confirm clears the shared minimum";
    // With nobody seated the confirm opens a table with "1100" and the minimum of 500. With
    // players seated, as below, it sends "1105" with the table id and the amount instead.
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"1100", {"7", "0", "500", "2", num(amount)}}}));
    EXPECT_TRUE(table.harness.findByType<GMDialogWait>());

    seat({{31}, {32}});
    scene->cbMySitDown();
    ASSERT_TRUE(scene->getBuyInPopup()->isVisible()) << "the table bet stands in for a cleared minimum";
    scene->getBuyInPopup()->onAgree();
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"1105", {num(kTable), num(scene->getBuyInPopup()->amountValue)}}}));

    // "1100" seats me as the host at place 0.
    table.give("1100", testsupport::fields({num(kTable), num(kBet), "5000", "9", "7", "1"}));
    ASSERT_TRUE(scene->getMySeat());
    EXPECT_EQ(placeOf(kMe), 0);
    EXPECT_TRUE(scene->getMySeat()->getGMUserData().host);
    EXPECT_EQ(scene->getMySeat()->getCurrMoney(), 5000);
}

TEST_F(PokerTable, LeavesDuringAHandOnlyToastAndAnEndedHandKeepsTheLeaverSeated)
{
    seat({{31}, {kMe}, {32}});
    start({31, kMe, 32}, 31);
    // During a hand a third field of 1 registers the leave and 2 withdraws it. Neither frees the
    // seat; mLeaveState goes to 1 and back to -1.
    table.give("1103", testsupport::fields({num(kMe), "0", "1", "0"}));
    EXPECT_EQ(table.toast(), text("register_leave_table"));
    EXPECT_EQ(scene->mLeaveState, 1);
    table.give("1103", testsupport::fields({num(kMe), "0", "2", "0"}));
    EXPECT_EQ(table.toast(), text("cancel_leave_table"));
    EXPECT_EQ(scene->mLeaveState, -1);

    end({row(31, 100, 10100), row(kMe, -100, 9900)});
    // Sent after the result but before the table is reset. The seat stays until kResetDelay has
    // passed, and the extra 0.1 s steps over that moment. My own leave was withdrawn, so the reset
    // must not take me away.
    table.give("1103", testsupport::fields({"32", "0", "0", "0"}));
    EXPECT_TRUE(seatOf(32)) << "kept until the reset";
    table.harness.advance(PokerScene::kResetDelay + 0.1);
    EXPECT_FALSE(seatOf(32));
    EXPECT_TRUE(table.atTable());
}

TEST_F(PokerTable, KicksAndChatAndMoneyBrought)
{
    table.give("1100", testsupport::fields({num(kTable), num(kBet), "5000", "9", "7", "1"}));
    table.give("1106", testsupport::fields({"31", name(31), "1", "10000"}));
    // The amount replaces the seat's money and is not added to it: 10000 becomes 12345, not 22345.
    table.give("121010", testsupport::fields({"31", "12345"}));
    EXPECT_EQ(seatOf(31)->getCurrMoney(), 12345);
    table.give("121010", "không đủ tiền", false);
    EXPECT_EQ(table.toast(), "không đủ tiền");
    table.give("1300", testsupport::fields({"chào", "", "31"}));
    EXPECT_TRUE(table.harness.findByName("GMChatToast_show"));
    table.give("1116", testsupport::fields({"31", name(31), "server words", "0", "0", "0"}));
    EXPECT_FALSE(seatOf(31));
    EXPECT_EQ(table.toast(), name(31) + " " + text("MeKickUser")) << "the host's own words";
    EXPECT_FALSE(scene->getStartCountdown()->isCounting());
}

TEST_F(PokerTable, BackgroundOutsideAHandGoesToTheLobbyAndInAHandOnlyLeaves)
{
    seat({{kMe}, {31}});
    scene->applicationDidEnterBackground();
    table.harness.runFrames(2);
    EXPECT_FALSE(table.atTable());
    std::vector<SentRequest> sent = table.sent();
    ASSERT_EQ(sent.size(), 3u);
    // The order counts: lobby first, then "121002" with my id, and the leave request last.
    EXPECT_EQ(sent[0].code, "110701");
    EXPECT_EQ(sent[1], (SentRequest{"121002", {num(kMe)}}));
    EXPECT_EQ(sent[2], (SentRequest{"1103", {num(kTable)}}));

    // The first scene was left, so the fixture's pointer has to be set to a new one before its
    // helpers are used again.
    table.enter(scene = PokerScene::create());
    seat({{31}, {kMe}});
    start({31, kMe}, 31);
    table.sent();
    scene->applicationDidEnterBackground();
    scene->applicationDidEnterBackground();  // nothing while out
    EXPECT_TRUE(table.atTable());
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"1103", {num(kTable)}}}));
    // Coming back sends the same "1103" a second time, with the table id as its one field.
    scene->applicationWillEnterForeground();
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"1103", {num(kTable)}}}));
}

}  // namespace
