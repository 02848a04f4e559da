// The Phom table (table 77, own id 22, alice 11, carol 33): what entering builds, the display
// order of the seats, the snapshot and rejoin with a deal in progress, seating, settings, leaving
// and kicks, and the guards on what the server sends.
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/phom_maubinh/GMButtonPhom.h"
#include "Classes/phom_maubinh/GMPhomScene.h"
#include "Classes/phom_maubinh/GMPhomUser.h"
#include "Classes/tables/GMCard.h"
#include "Classes/ui/GMDialogSettingPhom.h"
#include "Classes/ui/GMDialogWait.h"
#include "engine/platform/UserDefault.h"
#include "engine/text/Label.h"
#include "support/TableHarness.h"
#include "tests/classes/phom_maubinh/PhomTableFixture.h"

#include <gtest/gtest.h>

namespace {

using testsupport::fields;
using testsupport::parts;
using testsupport::records;
using testsupport::SentRequest;
using testsupport::TableHarness;

// A player record of "1105" and "3": id, name, avatar, money, ready, waiting, int, and for a
// player in the deal the discards, taken cards and laid melds.
std::string player(const std::string& id, const std::string& name, bool waiting, const std::string& fire = "",
                   const std::string& eat = "", const std::string& phom = "")
{
    // A waiting player's record ends after seven fields, so fire, eat and phom are dropped even if
    // given. A player in the deal always gets all ten, with empty texts for piles that hold
    // nothing.
    if (waiting) return fields({id, name, "", "5000", "0", "1", "0"});
    return fields({id, name, "", "5000", "0", "0", "0", fire, eat, phom});
}

// Table fields of "1105": id, bet, deal running, maximum, text, number, money type, bool, tai-gui.
std::string tableFields(bool playing, int maxPlayers = 4)
{
    std::string out = fields({"77", "1000", playing ? "1" : "0", std::to_string(maxPlayers), "", "3", "1", "0", "1"});
    // The separator is added by hand so that the deal fields continue the same list: nine fields
    // without a deal, thirteen with one.
    if (playing) out += std::string(SEPERATOR_ELEMENT) + fields({"0", "11", "20", "0"});
    return out;
}

// The helpers feed whole server messages through the table, so the tests see what the scene makes
// of a message rather than setting seats directly.
class PhomTable : public PhomTableFixture
{
protected:
    // Gives -1 when no seat holds the id, which matches no screen place, so a comparison with an
    // expected place fails instead of reading a null seat.
    int placeOf(double id) const
    {
        GMPhomUser* seat = seatOf(id);
        return seat ? seat->getIndex() : -1;
    }
    // The deal snapshot of the issue: alice and carol in the deal, the local player waiting.
    void dealSnapshot()
    {
        // Cards within one pile are joined by #. Alice's record comes first, and the host test
        // below relies on her being the host after this snapshot. The local player's waiting
        // record carries no cards.
        table.give(CMD_TABLE_INFO, parts({tableFields(true),
                                          records({player("11", "alice", false, "5#18", "", "1#14#27"),
                                                   player("33", "carol", false, "6#19#32"),
                                                   player("22", "player22", true)}),
                                          "0"}));
    }
    // The order of the records matters, because the screen places are derived from it. The flag
    // and the maximum go into the table fields, so a test that wants a two-player table must pass
    // 2 here as well.
    void snapshot(std::vector<std::string> players, bool playing = false, int maxPlayers = 4)
    {
        table.give(CMD_TABLE_INFO, parts({tableFields(playing, maxPlayers), records(players), "0"}));
    }

};

TEST_F(PhomTable, EntryBuildsSeatsDeckAndHiddenButtonsBehindTheWait)
{
    ASSERT_EQ(scene->getSeats().size(), 4u);
    for (int place = 0; place < 4; ++place) {
        GMPhomUser* seat = scene->findUserbyIndexArr(place);
        ASSERT_NE(seat, nullptr);
        EXPECT_EQ(seat->getPosition(), scene->seatPlace(place));
        EXPECT_EQ(seat->getPool().size(), 20u);
    }
    // Places are written as a point minus (640, 360), which moves the origin: place 0 comes out at
    // (-452.98, -32.41). The discard place below also scales its height by 0.9 first, giving
    // 538.54 * 0.9 - 360 = 124.686.
    EXPECT_EQ(scene->seatPlace(0), eng::Vec2(187.02f - 640.0f, 327.59f - 360.0f));
    EXPECT_EQ(scene->firePlace(2), eng::Vec2(0.0f, 538.54f * 0.9f - 360.0f));
    ASSERT_NE(scene->getDeckCard(), nullptr);
    EXPECT_FALSE(scene->getDeckCard()->isVisible());
    EXPECT_EQ(scene->getDeckCountLabel()->getString(), "52");
    // The same number picks the button and its title, so the Btn values and kButtonTitles must
    // keep the same order, with Count last.
    for (int b = 0; b < static_cast<int>(GMPhomScene::Btn::Count); ++b) {
        GMButtonPhom* button = scene->getButton(static_cast<GMPhomScene::Btn>(b));
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->isVisible());
        EXPECT_EQ(button->getTitleText(), text(GMPhomScene::kButtonTitles[b]));
    }
    // The wait dialog covers the table from entry until a snapshot is accepted; the thirty frames
    // after the snapshot give it time to go away.
    EXPECT_NE(table.harness.findByType<GMDialogWait>(), nullptr);
    snapshot({player("11", "alice", true), player("22", "player22", true)});
    table.harness.runFrames(30);
    EXPECT_EQ(table.harness.findByType<GMDialogWait>(), nullptr);
}

TEST_F(PhomTable, ARefusedSnapshotWithNobodySeatedLeadsBackToTheLobby)
{
    // The false marks the answer as refused, and the body is then a plain message for the box
    // instead of table data.
    table.give(CMD_TABLE_INFO, parts({"table closed"}), false);
    EXPECT_EQ(table.serverBoxText(), "table closed");
    ASSERT_TRUE(table.confirmServerBox());
    table.harness.runFrames(2);
    EXPECT_FALSE(table.atTable());
    // Two requests are expected here, the second naming table 77. Being kicked or standing up,
    // tested further down, expects the first one alone.
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"110701", {"4", "1", "0"}}, {"1103", {"77"}}}));
}

// One snapshot and the places it must lead to. Players are listed in the order the server sends
// them, which differs from the order on screen once the local player is among them.
struct OrderCase
{
    const char* what;
    std::vector<std::string> players;
    bool playing;
    std::vector<std::pair<double, int>> places;  // user id, screen place
};

TEST_F(PhomTable, SeatsShowInDisplayOrder)
{
    // With the local player seated, the order is turned until that player comes first. In the last
    // case 11, 33, 22, 44 becomes 22, 44, 11, 33 on places 0 to 3. Two players sit opposite each
    // other, on 0 and 2. In the first case id 22 is absent, so the records fill places 0, 1, 2 as
    // sent, and carol's waiting flag changes nothing.
    const OrderCase cases[] = {
        {"two in the deal and a watcher",
         {player("11", "alice", false), player("33", "carol", true), player("44", "dave", false)},
         true,
         {{11, 0}, {33, 1}, {44, 2}}},
        {"the local player alone", {player("22", "player22", true)}, false, {{22, 0}}},
        {"two seated, no deal", {player("11", "alice", true), player("22", "player22", true)}, false, {{22, 0}, {11, 2}}},
        {"four seated, the local player first",
         {player("11", "alice", true), player("33", "carol", true), player("22", "player22", true),
          player("44", "dave", true)},
         false,
         {{22, 0}, {44, 1}, {11, 2}, {33, 3}}},
    };
    // All cases run on one scene, so each snapshot must also replace the seating left by the case
    // before it.
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.what);
        snapshot(c.players, c.playing);
        for (const auto& [id, place] : c.places) {
            EXPECT_EQ(placeOf(id), place) << "player " << id;
            // The seat's index and its position on screen are separate values, so both are
            // checked: a seat could carry the right index and still stand at its old place.
            EXPECT_EQ(seatOf(id)->getPosition(), scene->seatPlace(place)) << "player " << id;
        }
    }
}

TEST_F(PhomTable, TwoPlayerTablesHidePlacesOneAndThreeThroughSeatExchanges)
{
    // Three players still use the full layout: nothing is hidden and solo mode stays off. Only a
    // maximum of two switches it on.
    scene->changeMAxUSer(3);
    for (GMPhomUser* seat : scene->getSeats()) EXPECT_TRUE(seat->isVisible());
    EXPECT_FALSE(scene->getSoloMode());
    scene->changeMAxUSer(2);
    EXPECT_TRUE(scene->getSoloMode());
    // Seating moves the seats between places; the hidden look stays with places 1 and 3.
    snapshot({player("11", "alice", true), player("33", "carol", true), player("22", "player22", true)}, false, 2);
    // Seats are looked up by place, not by player, because the seat objects may have been
    // exchanged by the snapshot.
    for (int place = 0; place < 4; ++place)
        EXPECT_EQ(scene->findUserbyIndexArr(place)->isVisible(), place == 0 || place == 2) << "place " << place;
}

TEST_F(PhomTable, AHostChangeDuringADealOnlyRecordsTheId)
{
    dealSnapshot();
    // Without this the test would prove nothing: alice must hold the host mark before the change
    // for its staying with her to mean something.
    ASSERT_TRUE(seatOf(11)->getGMUserData().host);
    scene->switchOwnerTable(33);
    EXPECT_EQ(scene->mOwnerId, 33);
    EXPECT_TRUE(seatOf(11)->getGMUserData().host);
    EXPECT_FALSE(seatOf(33)->getGMUserData().host);
    // An id of 0 names nobody and must leave the recorded host as it was.
    scene->switchOwnerTable(0);
    EXPECT_EQ(scene->mOwnerId, 33);
}

TEST_F(PhomTable, BlockingTouchesTwiceKeepsTheLaterTime)
{
    // The first block runs to 1.0 and the second, set at 0.5, to 1.5. At 1.2 the first has run out
    // but touches must stay blocked; at 1.6 both are over. If the first block's end released
    // touches, the check at 1.2 would fail.
    scene->blockTouchByTime(1.0f);
    table.harness.advance(0.5);
    scene->blockTouchByTime(1.0f);
    table.harness.advance(0.7);
    EXPECT_FALSE(scene->getIsTouch());
    table.harness.advance(0.4);
    EXPECT_TRUE(scene->getIsTouch());
}

TEST_F(PhomTable, DealSnapshotLaysOutEverySeatsCards)
{
    dealSnapshot();
    GMPhomUser* alice = seatOf(11);
    GMPhomUser* carol = seatOf(33);
    ASSERT_NE(alice, nullptr);
    ASSERT_NE(carol, nullptr);
    // The counts follow the texts of the snapshot: 5#18 gives two discards, 6#19#32 gives three,
    // and 1#14#27 is one meld of three cards.
    EXPECT_EQ(alice->getCardsFire().size(), 2u);
    ASSERT_EQ(alice->getPhomHa().size(), 1u);
    EXPECT_EQ(alice->getPhomHa()[0].size(), 3u);
    EXPECT_EQ(carol->getCardsFire().size(), 3u);
    EXPECT_TRUE(carol->getPhomHa().empty());
    EXPECT_EQ(scene->getDeckCount(), 46);
    EXPECT_EQ(scene->getDeckCountLabel()->getString(), "46");
    EXPECT_TRUE(scene->getDeckCard()->isVisible());
    // Alice's discards lie in a row at her discard place; her one stand-in card at her card source.
    const eng::Vec2 fire = scene->firePlace(alice->getIndex());
    // The first of the two discards lies 27.5 to the left of the discard place, so the row does
    // not begin at the place itself.
    EXPECT_EQ(alice->getCardsFire()[0]->getPosition(), fire + eng::Vec2(-27.5f, 0.0f));
    ASSERT_EQ(alice->getCardsHand().size(), 1u);
    EXPECT_EQ(alice->getCardsHand()[0]->getPosition(), scene->cardSourcePlace(alice->getIndex()));
    EXPECT_TRUE(table.harness.logContains("mNumOfCardsCenter :: 46"));
    EXPECT_FALSE(seatOf(22)->getGMUserData().inDeal);
}

TEST_F(PhomTable, NewcomersDuringADealWaitOrWatch)
{
    dealSnapshot();
    // Taken before anyone arrives, to show that dave's sitting down moves no one while cards are
    // on the table.
    const int carolPlace = placeOf(33);
    table.give(CMD_USER_SIT_DOWN, fields({"44", "dave", "", "5000", "0", "0"}));
    GMPhomUser* dave = seatOf(44);
    ASSERT_NE(dave, nullptr);
    EXPECT_TRUE(dave->getGMUserData().waiting);
    EXPECT_FALSE(dave->getGMUserData().inDeal);
    EXPECT_EQ(placeOf(33), carolPlace) << "no reorder during the deal";
    // Dave took the fourth and last seat, so erin gets none and is kept among the observers.
    table.give(CMD_USER_SIT_DOWN, fields({"55", "erin", "", "5000", "0", "0"}));
    EXPECT_EQ(seatOf(55), nullptr);
    ASSERT_EQ(scene->getObservers().size(), 1u);
    EXPECT_EQ(scene->getObservers()[0].userId, 55);
}

TEST_F(PhomTable, SettingsMessageHidesPlacesAndComposesItsToast)
{
    snapshot({player("11", "alice", true), player("22", "player22", true)});
    // The bet stays at the snapshot's 1000 while the maximum drops from 4 to 2, and the expected
    // toast names the solo table and the rule but no bet.
    table.give(CMD_TABLE_SETTINGS, fields({"1000", "2", "0", "1", "0"}));
    EXPECT_TRUE(scene->getSoloMode());
    EXPECT_TRUE(scene->getTaiGui());
    EXPECT_FALSE(scene->findUserbyIndexArr(1)->isVisible());
    EXPECT_FALSE(scene->findUserbyIndexArr(3)->isVisible());
    EXPECT_EQ(table.toast(), text("setting_phom_owner") + " " + text("setting_phom_changed") + " : " +
                                 text("setting_phom_solo") + ". " + text("setting_phom_law") + " " +
                                 text("setting_phom_taiguiuden") + ".");
    // A refused settings or ready message shows its text as a toast, unlike the refused table
    // snapshot, which opens a box to confirm.
    table.give(CMD_TABLE_SETTINGS, "only the host", false);
    EXPECT_EQ(table.toast(), "only the host");
    table.give(CMD_READY, "not now", false);
    EXPECT_EQ(table.toast(), "not now");
}

TEST_F(PhomTable, ChangingTaiGuiSendsTheLastSettingsBetAndStoresAutoReady)
{
    snapshot({player("22", "player22", true), player("11", "alice", true)});
    // The bet differs from the 1000 of the snapshot, so the request at the end shows which of the
    // two was used.
    table.give(CMD_TABLE_SETTINGS, fields({"2500", "4", "0", "1", "0"}));
    // Called for its effect: requests made so far are taken out, leaving only the settings request
    // for the comparison below.
    table.sent();
    scene->onGameSetting();
    auto* dialog = table.harness.findByType<GMDialogSettingPhom>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->getCallBackOnConfirmSetting());
    // The callback is run directly in place of taps on the dialog, so only the scene's answer to a
    // confirmed setting is under test.
    dialog->getCallBackOnConfirmSetting()(true, false, false, true);
    EXPECT_TRUE(eng::UserDefault::getInstance()->getBoolForKey(kAutoReady, false));
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"1242", {"77", "4", "2500", "1", "1", "0"}}}));
}

TEST_F(PhomTable, LeavingAndKicks)
{
    snapshot({player("11", "alice", true), player("22", "player22", true), player("33", "carol", true)});
    // With 2 in the third field the leave is reported as cancelled and the player stays; carol's
    // message below has 0 there and empties her seat.
    table.give(CMD_LEAVE_TABLE, fields({"22", "11", "2", "0"}));
    EXPECT_EQ(table.toast(), text("cancel_leave_table"));
    EXPECT_EQ(scene->mLeaveState, -1);

    // Carol and alice leave: the local player is left alone and becomes host.
    table.give(CMD_LEAVE_TABLE, fields({"33", "11", "0", "0"}));
    EXPECT_EQ(seatOf(33), nullptr);
    table.give(CMD_KICKED_OUT, fields({"11", "alice", "bye", "0", "22", "0"}));
    EXPECT_EQ(seatOf(11), nullptr);
    EXPECT_TRUE(seatOf(22)->getGMUserData().host);
    EXPECT_EQ(scene->mOwnerId, 22);
    // The toast is built from the name and a local text; the "bye" sent with the kick does not
    // appear in it.
    EXPECT_EQ(table.toast(), std::string("alice ") + text("MeKickUser"));

    // A kick of the local player's own id leaves the table without a box to confirm.
    table.give(CMD_KICKED_OUT, fields({"22", "player22", "out", "0", "0", "0"}));
    table.harness.runFrames(2);
    EXPECT_FALSE(table.atTable());
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"110701", {"4", "1", "0"}}}));
}

TEST_F(PhomTable, TheLocalSeatsStandUpOpensTheLobby)
{
    snapshot({player("11", "alice", true), player("22", "player22", true)});
    // The seat is told directly, with no server message before it, and must lead to the lobby by
    // itself.
    seatOf(22)->onUserStandUp();
    table.harness.runFrames(2);
    EXPECT_FALSE(table.atTable());
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"110701", {"4", "1", "0"}}}));
}

TEST_F(PhomTable, GuardsOnSnapshots)
{
    // Six records for four seats: id 0 is skipped and takes no seat, 11, 22, 33 and 44 sit down,
    // and erin is left over as an observer.
    snapshot({player("11", "alice", true), player("0", "nobody", true), player("22", "player22", true),
              player("33", "carol", true), player("44", "dave", true), player("55", "erin", true)});
    EXPECT_EQ(scene->getNumberUser(), 4);
    EXPECT_EQ(seatOf(55), nullptr);
    ASSERT_EQ(scene->getObservers().size(), 1u);
    EXPECT_EQ(scene->getObservers()[0].userId, 55);
    EXPECT_TRUE(table.harness.logContains("no seat for erin"));

    // Card texts keep card indexes 1..52, each once.
    table.give(CMD_TABLE_INFO,
               parts({tableFields(true), records({player("11", "alice", false, "0#5#53#5#18", "", "1#14#27;1#40#53"),
                                                   player("22", "player22", true)}),
                      "0"}));
    GMPhomUser* alice = seatOf(11);
    ASSERT_NE(alice, nullptr);
    // From 0#5#53#5#18 the 0 and 53 fall outside 1 to 52 and the second 5 is a repeat, which
    // leaves 5 and 18 in their order.
    std::vector<int> fire;
    for (GMCard* card : alice->getCardsFire()) fire.push_back(card->getIndex());
    EXPECT_EQ(fire, (std::vector<int>{5, 18}));
    // Repeats are checked across a player's melds, not just within one: 1#40#53 keeps only 40. The
    // short meld stays in the list rather than being thrown away.
    ASSERT_EQ(alice->getPhomHa().size(), 2u);
    EXPECT_EQ(alice->getPhomHa()[1].size(), 1u) << "1 was read in the first meld, 53 is no card";
}

TEST_F(PhomTable, RejoinRebuildsTheOwnHandWithItsMelds)
{
    // Money type, bet, number, deal running, bool, tai-gui, turn, deck, own cards, int, table, maximum.
    const std::string head = fields({"1", "1000", "3", "1", "0", "1", "11", "20", "2#3#4#9#22#35#48#13", "0", "77", "4"});
    table.give(CMD_RECONNECT_TABLE,
               parts({head, records({player("11", "alice", false, "5#18", "", ""),
                                     player("22", "player22", false, "6", "4", "40#41#42")})}));
    GMPhomUser* me = seatOf(22);
    ASSERT_NE(me, nullptr);
    ASSERT_EQ(scene->getUserMe(), me);
    // The hand holds the three nines and 2-3-4 of spades; melds first.
    std::vector<int> order;
    for (GMCard* card : scene->getHandList()) order.push_back(card->getIndex());
    // All eight own cards must be in the hand; the discard 6 and the laid 40#41#42 come from the
    // player record and are kept apart from it.
    ASSERT_EQ(order.size(), 8u);
    // An index is suit * 13 + value with suits from 0, so 9, 22, 35 and 48 all have value 9 and 2,
    // 3, 4 are a run. That makes two groups and leaves 13 over.
    EXPECT_EQ(me->getPhomGroups().size(), 2u);
    // The taken card 4 comes from the player record while the hand comes from the head, so the
    // mark has to be carried over to the matching hand card.
    EXPECT_TRUE(me->me_FindCardHand(4)->getEated());
    ASSERT_EQ(me->getPhomHa().size(), 1u);
    // Restoring alice's turn evens the piles out: alice's later discard moves to the player after her.
    EXPECT_EQ(me->getCardsFire().size(), 2u);
    // Each card must stand at the default place for its index in the arranged list, so the order
    // and the positions cannot drift apart.
    for (size_t i = 0; i < scene->getHandList().size(); ++i)
        EXPECT_EQ(scene->getHandList()[i]->getPosition(),
                  GMLogicPhom2::getInstance()->me_getDefaultPosCardByIndex(static_cast<int>(i)));
    EXPECT_TRUE(scene->getButton(GMPhomScene::Btn::Sort)->isVisible());
    // The other side of the move: the records gave alice two discards and the local player one,
    // and afterwards it is one and two, with none lost.
    EXPECT_EQ(seatOf(11)->getCardsFire().size(), 1u);
    EXPECT_EQ(scene->getCurrentTurnId(), 11);
}

}  // namespace
