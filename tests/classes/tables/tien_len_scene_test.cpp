// The Tien Len table (table 77, own id 22, alice 11, bob 33, carol 44): the snapshot and the
// display order of the seats, sitting down and leaving, settings, the deal, plays, passes and
// cuts with the rules guiding the player, the end of the game and the reset, the rejoin, the
// moves to the background and back, and the guards on what the server sends.
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/tables/GMCardInGameTLMN.h"
#include "Classes/tables/GMSamCard.h"
#include "Classes/tables/GMTLUser.h"
#include "Classes/tables/GMTienLenScene.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "engine/testing/TestHarness.h"
#include "support/TableHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using testsupport::fields;
using testsupport::parts;
using testsupport::records;
using testsupport::SentRequest;

// Card index of a value (1 ace .. 13 king) and a suit (1 spades, 2 clubs, 3 diamonds, 4 hearts).
int card(int value, int suit) { return (suit - 1) * 13 + value; }

// Puts the separator before each card but the first: 8 and 21 give "8#21". An empty list gives an
// empty text, which is how a pass is sent.
std::string joinCards(const std::vector<int>& cards)
{
    std::string out;
    for (int c : cards) out += (out.empty() ? "" : "#") + std::to_string(c);
    return out;
}

// A player record of "1105" and "3": id, name, avatar, money, ready, waiting, an int, and the card
// count for a player who is not waiting.
std::string player(const std::string& id, const std::string& name, bool waiting = false, int count = 13)
{
    // A waiting record stops after seven fields. A reader that took the eighth regardless would
    // run into the next player's record.
    if (waiting) return fields({id, name, "", "50000", "0", "1", "0"});
    return fields({id, name, "", "50000", "0", "0", "0", std::to_string(count)});
}

// "1105" table fields: id, bet, playing, maximum, text, number, money type, card counts shown; in a
// deal an int, the current turn and the cards last played.
std::string tableFields(bool playing, const std::string& turn = "11", const std::string& last = "")
{
    std::string out = fields({"77", "1000", playing ? "1" : "0", "4", "", "12", "1", "1"});
    // The idle form has eight fields; a deal in progress adds three more, so the reader has to
    // look at the playing flag before it reads on.
    if (playing) out += std::string(SEPERATOR_ELEMENT) + fields({"0", turn, last});
    return out;
}

// Own hands: one with a card above the eight of spades (nine of diamonds), one without, and one
// holding four fours.
const std::vector<int> kHandWithNine = {card(3, 1), card(4, 1), card(5, 1), card(6, 1), card(7, 1),
                                        card(3, 2), card(4, 2), card(5, 2), card(6, 2), card(7, 2),
                                        card(3, 3), card(4, 3), card(9, 3)};
// The highest rank here is seven, so no single card beats an eight.
const std::vector<int> kHandBelowEight = {card(3, 1), card(4, 1), card(5, 1), card(6, 1), card(7, 1),
                                          card(3, 2), card(4, 2), card(5, 2), card(6, 2), card(7, 2),
                                          card(3, 3), card(4, 3), card(5, 3)};
// Thirteen cards, so playing the four fours leaves nine in the hand.
const std::vector<int> kHandFourFours = {card(4, 1), card(4, 2), card(4, 3), card(4, 4), card(6, 1),
                                         card(7, 1), card(8, 1), card(9, 2), card(10, 2), card(11, 2),
                                         card(12, 3), card(13, 3), card(5, 4)};

// Runs the real scene against a scripted server: give delivers a message as the server would, sent
// takes out the requests made since the last call, and harness.advance moves the clock. Tests
// therefore clear or check the requests before the step whose traffic they compare.
class TienLenTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(table.start());
        GMCommon::getInstance()->setEnableChangeRevedoz(false);
        GMCommon::getInstance()->mMe.mZoneID = GMTienLenScene::kZone;
        // The stored setting decides whether a snapshot offers the ready button or sends ready by
        // itself, so it is fixed before the scene sees any message.
        eng::UserDefault::getInstance()->setBoolForKey(kAutoReady, false);
        scene = GMTienLenScene::create();
        table.enter(scene);
        // Drops the requests made while entering, so that a test sees just those it causes itself.
        table.sent();
    }
    // UserDefault is a shared instance that outlives the fixture, and some tests switch auto-ready
    // on. Without this the setting would leak into whatever runs next.
    void TearDown() override { eng::UserDefault::getInstance()->setBoolForKey(kAutoReady, false); }

    std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }
    // Gives null for a user without a seat; indexOf turns that into -1, so a missing player shows
    // up as a failed comparison and not as a crash.
    GMTLUser* seatOf(double id) const { return scene->findUserbyID(scene->getSeats(), id); }
    int indexOf(double id) const
    {
        GMTLUser* seat = seatOf(id);
        return seat ? seat->getIndex() : -1;
    }
    // The first player listed becomes the host, so the order of the records matters to the tests.
    // A snapshot replaces the one before it, which lets a test send several in a row.
    void snapshot(const std::vector<std::string>& players, bool playing = false, const std::string& turn = "11",
                  const std::string& last = "")
    {
        table.give(CMD_TABLE_INFO, parts({tableFields(playing, turn, last), records(players), "0"}));
        table.harness.advance(0.1);
    }
    // alice (host) and the local player, idle.
    void aliceAndMe() { snapshot({player("11", "alice"), player("22", "player22")}); }
    // The last parameter lists the ids that receive cards; anyone seated but not named there sits
    // the deal out. The clock is not advanced, so a test that needs the first turn running or taps
    // accepted has to move it past one second itself.
    void deal(const std::vector<int>& own, const std::string& first = "11", const std::string& dealt = "11#22")
    {
        table.give(CMD_DEAL_CARDS, fields({first, joinCards(own), "0", dealt}));
    }
    // Sends the six-field form of a turn. A cut carries four more fields and is written out in the
    // test that needs it.
    void turn(const std::string& actor, const std::string& next, const std::vector<int>& cards, bool passed = false,
              bool newRound = false)
    {
        table.give(CMD_PLAY_CARDS,
                   fields({actor, next, joinCards(cards), "0", passed ? "1" : "0", newRound ? "1" : "0"}));
    }
    // Looks the card up among all 52 by index, so it also finds cards lying in the middle, not
    // just those in the own hand.
    GMSamCard* handCard(int index) const { return scene->getCardHand()->getCardByID(index); }
    // Keeps the order in which the hand holds its cards, so it can be used to check sorting as
    // well as contents.
    std::vector<int> handIndexes() const
    {
        std::vector<int> out;
        for (GMSamCard* c : scene->getCardHand()->getHandCards()) out.push_back(c->getIndex());
        return out;
    }
    // Pictures shown on the effect layer, by frame name.
    eng::Node* picture(const std::string& name) const { return table.harness.findByName(name, scene->getEffectLayer()); }
    std::vector<std::string> moneyTexts() const
    {
        std::vector<std::string> out;
        for (eng::Node* n : eng::TestHarness::findAll(
                 [](eng::Node* n) { return n->getName() == GMShedTableScene::kNameMoney; }, scene->getEffectLayer()))
            if (auto* label = dynamic_cast<eng::LabelBMFont*>(n)) out.push_back(label->getString());
        return out;
    }
    // Counts what is shown and not what exists, since a seat can hold card objects that are
    // hidden.
    static int visibleCards(const std::vector<GMSamCard*>& cards)
    {
        int n = 0;
        for (GMSamCard* c : cards) n += c->isVisible() ? 1 : 0;
        return n;
    }
    // One button serves both purposes and its node name tells them apart: true asks for the start
    // form that the host gets, false for the ordinary ready form. A missing button counts as not
    // shown.
    bool readyShown(bool start) const
    {
        auto* button = scene->getBtnReady();
        return button && button->isVisible() &&
               button->getName() == (start ? GMBaseGameScene::kNameReadyStart : GMBaseGameScene::kNameReadyOk);
    }

    testsupport::TableHarness table;
    GMTienLenScene* scene = nullptr;
};

// ---- the snapshot and the seats ----

TEST_F(TienLenTable, ASnapshotSeatsTheHostAndTheLocalPlayerDiagonallyAndOffersReady)
{
    // With two players the local one takes display index 0 and the other index 2, the opposite
    // place of four. The bet of 1000 in the table fields appears as "$1K" in the title.
    aliceAndMe();
    GMTLUser* alice = seatOf(11);
    ASSERT_TRUE(alice);
    ASSERT_EQ(scene->getUserMe(), seatOf(22));
    EXPECT_EQ(scene->mOwnerId, 11);
    EXPECT_TRUE(alice->getGMUserData().host);
    EXPECT_TRUE(alice->getIconHost()->isVisible());
    EXPECT_FALSE(scene->getUserMe()->getIconHost()->isVisible());
    EXPECT_EQ(indexOf(22), 0);
    EXPECT_EQ(indexOf(11), 2);
    EXPECT_EQ(alice->getPosition(), scene->seatPosition(2));
    EXPECT_EQ(scene->getLbTableName()->getString(), GMCommon::getInstance()->GetCurrentZone() + " : $1K");
    EXPECT_TRUE(readyShown(false));
    // With auto-ready off, the snapshot must not send anything by itself; ready goes out after the
    // tap, naming table 77 and 1 for ready.
    EXPECT_TRUE(table.sent().empty());
    table.harness.advance(1.0);  // the waiting box closes
    table.tapNode(scene->getBtnReady());
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{CMD_READY, {"77", "1"}}}));
}

TEST_F(TienLenTable, ASecondRecordOfAPlayerInASnapshotIsDroppedAndLogged)
{
    // Ids 11 and 22 each come twice under different names, so the name that remains shows which
    // record was used.
    snapshot({player("11", "alice"), player("22", "player22"), player("11", "alice_again"),
              player("22", "me_again")});
    ASSERT_TRUE(seatOf(11));
    EXPECT_EQ(seatOf(11)->getGMUserData().name, "alice") << "the first record stands";
    EXPECT_EQ(scene->getUserMe(), seatOf(22));
    // Empty seats stay in the list, so the count goes by a positive user id and not by the size of
    // the list.
    int shown = 0;
    for (GMTLUser* seat : scene->getSeats()) shown += seat && seat->getGMUserData().userId > 0;
    EXPECT_EQ(shown, 2) << "one seat each";
    EXPECT_TRUE(table.harness.logContains("2 records of players listed before dropped"));
}

TEST_F(TienLenTable, WithAutoReadyOnTheSnapshotSendsReadyInstead)
{
    // The third argument is the auto-ready choice. The requests are cleared right after it, so the
    // comparison below sees just what the snapshot triggered.
    scene->onSettingConfirmed(false, false, true, true);
    table.sent();
    aliceAndMe();
    EXPECT_FALSE(readyShown(false));
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{CMD_READY, {"77", "1"}}}));
}

TEST_F(TienLenTable, ADealInProgressGivesBacksOnlyToPlayersInItAndAWaitingRecordHasNoCount)
{
    // carol waits (no count field), so bob's record follows at once; the local player watches.
    snapshot({player("11", "alice", false, 9), player("44", "carol", true), player("33", "bob", false, 1000000000)},
             true, "33", joinCards({card(8, 1)}));
    // Together with the 0.1 s inside snapshot this makes 1.2 s, time enough for the count badges
    // to appear.
    table.harness.advance(1.1);
    ASSERT_TRUE(seatOf(44) && seatOf(33));
    // The record marked as waiting makes carol a bystander, so she has no card backs although the
    // table is in the middle of a deal.
    EXPECT_FALSE(seatOf(44)->getGMUserData().inDeal);
    EXPECT_EQ(seatOf(44)->getHandCards().size(), 0u);
    EXPECT_EQ(seatOf(11)->getHandCards().size(), 9u);
    // The count comes from the server and is limited to a full hand of 13 before cards are shown.
    // The pool of 20 card objects does not grow with it either.
    EXPECT_EQ(seatOf(33)->getHandCards().size(), 13u) << "a count of 10^9 gives a hand";
    EXPECT_EQ(seatOf(33)->getPool().size(), 20u);
    EXPECT_TRUE(seatOf(11)->getCountBadge()->isVisible());
    EXPECT_EQ(seatOf(11)->getCountLabel()->getString(), "9");
    EXPECT_TRUE(handCard(card(8, 1))->isVisible()) << "the last played card in the middle";
    EXPECT_EQ(scene->getCurrentTurnId(), 33);
    EXPECT_TRUE(seatOf(33)->getTurnTimer()->isVisible());
    for (GMTLUser* seat : scene->getSeats()) {
        if (seat->isEmptySeat()) {
            EXPECT_EQ(seat->getLook(), GMBaseUser::kLookSitDown);
        }
    }
}

// The display order: the local player first, two players diagonal, an idle player between two in
// the game.
TEST_F(TienLenTable, SeatOrderCases)
{
    // Each case pairs a snapshot with the display index expected for each user id. Index 0 belongs
    // to the local player when seated; otherwise, as in the last case, to the first player listed.
    struct Case
    {
        const char* what;
        std::vector<std::string> players;
        bool playing;
        std::vector<std::pair<double, int>> expected;  // user id, display index
    };
    const std::vector<Case> cases = {
        {"the local player alone", {player("22", "player22")}, false, {{22, 0}}},
        {"two players", {player("11", "alice"), player("22", "player22")}, false, {{22, 0}, {11, 2}}},
        {"four seated, two in the game, the local player idle",
         {player("11", "alice"), player("33", "bob", true), player("44", "carol"), player("22", "player22", true)},
         true,
         {{22, 0}, {11, 1}, {44, 2}, {33, 3}}},
        {"four watched, two in the game: an idle one between them",
         {player("11", "alice"), player("33", "bob", true), player("44", "carol"), player("55", "dave", true)},
         true,
         {{11, 0}, {33, 1}, {44, 2}, {55, 3}}},
    };
    // All cases run on the same scene, one snapshot after another, so each also checks that
    // nothing of the previous seating remains. The trace names the case in a failure message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        snapshot(c.players, c.playing);
        for (auto [id, index] : c.expected) EXPECT_EQ(indexOf(id), index) << "user " << id;
    }
}

TEST_F(TienLenTable, AnIdlePlayerSitsBetweenTwoInTheGameOnceTheDealStarts)
{
    snapshot({player("11", "alice"), player("22", "player22"), player("33", "bob"), player("44", "carol")});
    // Four are seated but cards go to 11 and 22 alone. Those two get the opposite places 0 and 2,
    // and the idle 33 and 44 fill 1 and 3 between them.
    deal(kHandWithNine, "11", "11#22");
    EXPECT_EQ(indexOf(22), 0);
    EXPECT_EQ(indexOf(11), 2) << "the two in the game sit diagonally";
    EXPECT_EQ(indexOf(33), 1);
    EXPECT_EQ(indexOf(44), 3);
}

// ---- sitting down, leaving, the host ----

TEST_F(TienLenTable, SittingDownTwiceMovesTheSeatOnlyAndAFullTableKeepsThePlayerWaiting)
{
    snapshot({player("11", "alice"), player("22", "player22"), player("33", "bob")});
    // Alice is seated already, so the count stays at 3 and she moves to the end of the seating
    // order instead of getting a second entry.
    table.give(CMD_USER_SIT_DOWN, fields({"11", "alice", "", "50000", "0", "1"}));
    EXPECT_EQ(scene->getNumberUser(), 3);
    ASSERT_EQ(scene->getSeatedUsers().size(), 3u);
    EXPECT_EQ(scene->getSeatedUsers().back(), seatOf(11));

    table.give(CMD_USER_SIT_DOWN, fields({"44", "carol", "", "50000", "0", "1"}));
    deal(kHandWithNine, "11", "11#22#33#44");
    // All four places are taken, so dave goes to the observers. His record says ready, which the
    // check after the reset contrasts with the state he is seated in.
    table.give(CMD_USER_SIT_DOWN, fields({"55", "dave", "", "50000", "1", "1"}));
    EXPECT_FALSE(seatOf(55));
    ASSERT_EQ(scene->getObservers().size(), 1u);

    // bob leaves during the deal; dave takes the seat at the reset, not as one in the game.
    table.give(CMD_LEAVE_TABLE, fields({"33", "11", "0", "0"}));
    // Bob's place is free now, but a deal is running and the seating is left alone until the
    // reset.
    EXPECT_FALSE(seatOf(55));
    table.give(CMD_END_GAME, parts({fields({"22", "0", "0", "", "11"}),
                                    records({fields({"22", "3000", "53000", "", "", "0", "0"}),
                                             fields({"11", "-1000", "49000", "", "5", "0", "0"})}),
                                    "1"}));
    // The reset runs kResetDelay after the end message; the extra 0.2 s makes sure it has happened
    // before the seats are read.
    table.harness.advance(GMShedTableScene::kResetDelay + 0.2);
    ASSERT_TRUE(seatOf(55));
    EXPECT_TRUE(scene->getObservers().empty());
    EXPECT_FALSE(seatOf(55)->getGMUserData().ready) << "joined during a deal: a waiting record";
}

TEST_F(TienLenTable, AHostChangeDuringAGameChangesOnlyTheId)
{
    snapshot({player("11", "alice"), player("22", "player22"), player("33", "bob")});
    deal(kHandWithNine, "11", "11#22#33");
    // Alice, the host, leaves and the message names 33 as the next one. The id is stored at once,
    // while the host flag and the places on screen wait, so the table does not shift under a
    // running deal.
    table.give(CMD_LEAVE_TABLE, fields({"11", "33", "0", "0"}));
    EXPECT_EQ(scene->mOwnerId, 33);
    EXPECT_FALSE(seatOf(33)->getGMUserData().host);
    EXPECT_TRUE(seatOf(33)->getGMUserData().inDeal);
    EXPECT_EQ(indexOf(33), 1) << "no rearrangement during the deal";
}

TEST_F(TienLenTable, LeavingMessagesForTheLocalPlayer)
{
    aliceAndMe();
    // The fields are the leaver, the host, the kind of message and a reason. Kind 1 registers a
    // wish to leave, 2 withdraws it and 0 is the departure itself. A state of -1 means that
    // nothing is registered.
    table.give(CMD_LEAVE_TABLE, fields({"33", "11", "1", "0"}));
    EXPECT_EQ(scene->mLeaveState, -1) << "another player's registration changes nothing here";
    table.give(CMD_LEAVE_TABLE, fields({"22", "11", "1", "0"}));
    EXPECT_EQ(scene->mLeaveState, 1);
    EXPECT_EQ(table.toast(), text("register_leave_table"));
    table.give(CMD_LEAVE_TABLE, fields({"22", "11", "2", "0"}));
    EXPECT_EQ(scene->mLeaveState, -1);
    // Kind 0 for the own id takes the player off the table, and reason 3 selects the time-out
    // text. The half second lets the change of scene finish.
    table.give(CMD_LEAVE_TABLE, fields({"22", "11", "0", "3"}));
    table.harness.advance(0.5);
    EXPECT_FALSE(table.atTable());
    EXPECT_EQ(table.toast(), text("leave_table_time_out"));
}

TEST_F(TienLenTable, ARefusedChatLineShowsTheServersText)
{
    aliceAndMe();
    // The last argument marks the reply as refused; its text is then shown in a box as the server
    // sent it.
    table.give(CMD_CHAT, "Bạn đang bị cấm chat", false);
    EXPECT_EQ(table.serverBoxText(), "Bạn đang bị cấm chat");
}

// ---- settings ----

TEST_F(TienLenTable, SettingsSendTheChangeOnlyWhenTheTableSettingsChanged)
{
    // The local player is listed first and so hosts this table, as changing its settings requires.
    snapshot({player("22", "player22"), player("11", "alice")});
    // Sets the bet to 2000, which differs from the 1000 of the snapshot. The request below carries
    // 2000, so it must be built from the latest settings and not from the first ones.
    table.give(CMD_TABLE_SETTINGS, fields({"2000", "4", "1"}));
    table.sent();
    scene->onSettingConfirmed(false, false, true, true);
    EXPECT_TRUE(table.sent().empty()) << "the host is ready: auto-ready alone sends nothing";
    EXPECT_TRUE(eng::UserDefault::getInstance()->getBoolForKey(kAutoReady, false));
    // The first argument now asks for a table of two, down from the maximum of 4 just received.
    // That is a change of the table itself, so a request goes out even though auto-ready stays as
    // it was.
    scene->onSettingConfirmed(true, true, true, true);
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{CMD_TABLE_SETTINGS, {"77", "2", "2000", "1"}}}));
}

TEST_F(TienLenTable, ASettingsMessageClearsReadyAndAppliesThePlayerCount)
{
    aliceAndMe();
    // Makes the local player ready first; otherwise the check that new settings clear the flag
    // would pass without proving anything.
    table.give(CMD_READY, fields({"22", "1"}));
    table.give(CMD_TABLE_SETTINGS, fields({"3000", "2", "0"}));
    EXPECT_TRUE(scene->getSetting(0));
    EXPECT_TRUE(scene->getHidenPoker());
    EXPECT_FALSE(scene->getUserMe()->getGMUserData().ready);
    // A maximum of 2 leaves the opposite places 0 and 2, so 1 and 3 disappear.
    EXPECT_FALSE(scene->findUserbyIndexArr(1)->isVisible());
    EXPECT_FALSE(scene->findUserbyIndexArr(3)->isVisible());
    EXPECT_TRUE(readyShown(false));
    EXPECT_EQ(scene->mSettingBet, 3000);
}

// ---- the deal and the turns ----

TEST_F(TienLenTable, TheDealLaysTheHandOutInCardOrderAndStartsTheFirstTurnAfterTheDeal)
{
    aliceAndMe();
    std::vector<int> shuffled = kHandWithNine;
    // The hand is sent back to front, so the order checked at the end has to come from the hand's
    // own sorting.
    std::reverse(shuffled.begin(), shuffled.end());
    deal(shuffled);
    EXPECT_EQ(handIndexes().size(), 13u);
    // Alice leads, so the play button is visible but dimmed for the local player.
    EXPECT_EQ(scene->getBtnFire()->getOpacity(), GMShedTableScene::kOpacityDim);
    EXPECT_TRUE(scene->getBtnFire()->isVisible());
    EXPECT_FALSE(scene->getCardHand()->getMTouchEnabled()) << "taps refused for a second";
    EXPECT_FALSE(readyShown(false));

    GMTLUser* alice = seatOf(11);
    // The badge and the first turn start between 0.85 s and 0.95 s after the deal, and taps are
    // accepted by 1.05 s. The three steps of the clock bracket these moments.
    table.harness.advance(0.85);
    EXPECT_FALSE(alice->getCountBadge()->isVisible());
    table.harness.advance(0.1);
    EXPECT_TRUE(alice->getCountBadge()->isVisible());
    EXPECT_EQ(alice->getCountLabel()->getString(), "13");
    EXPECT_EQ(scene->getCurrentTurnId(), 11);
    table.harness.advance(0.1);
    EXPECT_TRUE(scene->getCardHand()->getMTouchEnabled());
    // The countdown runs 27.08 s: half gone at half that time.
    table.harness.advance(GMTienLenScene::kFirstTurnSeconds / 2 - 0.13);
    // The 0.13 s taken off above is about what the countdown had already run by then. The
    // tolerance of one percent allows for roughly 0.27 s of the 27.08 s.
    EXPECT_NEAR(alice->getTurnTimer()->getPercentage(), 50.0f, 1.0f);
    // In card order: ranks from three up, the same rank by suit.
    for (size_t i = 1; i < handIndexes().size(); ++i) {
        const int a = handIndexes()[i - 1], b = handIndexes()[i];
        // Maps an index to a rank that starts at three: index 3 gives (2 + 11) % 13 = 0, the ace
        // gives 11 and the two gives 12. For equal ranks the index itself decides, since it grows
        // with the suit.
        const int rankA = ((a - 1) % 13 + 11) % 13, rankB = ((b - 1) % 13 + 11) % 13;
        EXPECT_TRUE(rankA < rankB || (rankA == rankB && a < b)) << a << " before " << b;
    }
}

TEST_F(TienLenTable, OnTheOwnTurnWhatCannotBeatIsDimmedAndAHigherCardIsPlayed)
{
    aliceAndMe();
    deal(kHandWithNine);
    table.harness.advance(1.2);
    // An eight of spades is on the table and the turn passes to the local player. In this hand the
    // nine of diamonds alone beats it, so the other twelve cards must be dimmed.
    turn("11", "22", {card(8, 1)});
    const int nine = card(9, 3);
    for (GMSamCard* c : scene->getCardHand()->getHandCards())
        EXPECT_EQ(c->getIsDim(), c->getIndex() != nine) << c->getIndex();
    EXPECT_TRUE(scene->getArrowDanhBai()->isVisible());
    EXPECT_FALSE(scene->getCannotFight());
    EXPECT_EQ(scene->getBtnBoLuot()->getOpacity(), GMShedTableScene::kOpacityOn);
    // Presses the card directly, without a touch point, because the hit test has its own tests.
    // The nine of diamonds has index 2 * 13 + 9 = 35, and that is the number sent.
    scene->getCardHand()->cardPressed(handCard(nine));
    table.harness.advance(0.1);
    table.tapNode(scene->getBtnFire());
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{CMD_PLAY_CARDS, {"5", "77", std::to_string(nine)}}}));
    // The button dims as soon as the request is sent, without waiting for the reply, so a second
    // tap cannot send the play again.
    EXPECT_EQ(scene->getBtnFire()->getOpacity(), GMShedTableScene::kOpacityDim);
    EXPECT_FALSE(scene->getArrowDanhBai()->isVisible());
}

TEST_F(TienLenTable, WithNothingHigherThePassArrowShowsAndPassIsSent)
{
    aliceAndMe();
    deal(kHandBelowEight);
    table.harness.advance(1.2);
    // The same eight as before, but this hand has nothing above a seven: the arrow moves to the
    // pass button and no card is picked for the player.
    turn("11", "22", {card(8, 1)});
    EXPECT_TRUE(scene->getArrowBoLuot()->isVisible());
    EXPECT_TRUE(scene->getCannotFight());
    EXPECT_EQ(scene->getBtnFire()->getOpacity(), GMShedTableScene::kOpacityDim);
    for (GMSamCard* c : scene->getCardHand()->getHandCards()) EXPECT_FALSE(c->getClicked());
    table.tapNode(scene->getBtnFire());
    EXPECT_TRUE(table.sent().empty()) << "a dimmed button takes no touch";
    table.tapNode(scene->getBtnBoLuot());
    // A pass is the same request as a play, just without a card index at the end.
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{CMD_PLAY_CARDS, {"5", "77"}}}));
    EXPECT_EQ(scene->getBtnBoLuot()->getOpacity(), GMShedTableScene::kOpacityDim);
}

TEST_F(TienLenTable, PlayWithoutALegalSelectionOnlyToasts)
{
    aliceAndMe();
    // The local player leads, so the button accepts the tap, but nothing is picked. The client
    // answers with its own text and sends nothing to the server.
    deal(kHandWithNine, "22");
    table.harness.advance(1.2);
    table.tapNode(scene->getBtnFire());
    EXPECT_EQ(table.toast(), text("thongBao_chua_chon_bai"));
    EXPECT_TRUE(table.sent().empty());
}

TEST_F(TienLenTable, APassShowsItsPictureAndANewRoundClearsTheTable)
{
    aliceAndMe();
    deal(kHandWithNine);
    table.harness.advance(1.2);
    // Alice's eight opens the list of groups played in this round, which is what later plays are
    // compared with.
    turn("11", "22", {card(8, 1)});
    ASSERT_EQ(scene->getRoundGroups().size(), 1u);
    turn("22", "11", {}, true);
    EXPECT_TRUE(picture("sam_boluot.png"));
    EXPECT_EQ(scene->getRoundGroups().size(), 1u) << "a pass adds no group";
    // The flag for a new round empties the list before the ten is added, so its size is 1 again
    // and not 2.
    turn("11", "22", {card(10, 2)}, false, true);
    ASSERT_EQ(scene->getRoundGroups().size(), 1u);
    EXPECT_EQ(scene->getRoundGroups().back().front()->getIndex(), card(10, 2));
    EXPECT_FALSE(handCard(card(8, 1))->isVisible()) << "the old round left the table";
    // The cards kept at the seat are not emptied by the new round: alice's eight and her ten are
    // both there.
    EXPECT_EQ(seatOf(11)->getFireCards().size(), 2u);
}

TEST_F(TienLenTable, ACutShowsItsPictureAndTheMoneyOnlyWithTheCutFields)
{
    aliceAndMe();
    deal(kHandFourFours);
    table.harness.advance(1.2);
    turn("11", "22", {card(2, 1)});
    const std::vector<int> four = {card(4, 1), card(4, 2), card(4, 3), card(4, 4)};
    // Ten fields instead of six: the extra four are two user ids and two amounts, from which one
    // label with a gain and one with a loss are made.
    table.give(CMD_PLAY_CARDS,
               fields({"22", "11", joinCards(four), "0", "0", "0", "11", "22", "5000", "5000"}));
    EXPECT_TRUE(picture("sam_tuquy.png"));
    std::vector<std::string> money = moneyTexts();
    // Sorted so that the comparison does not depend on the order of the labels on the effect
    // layer.
    std::sort(money.begin(), money.end());
    EXPECT_EQ(money, (std::vector<std::string>{GMCommon::convertSmartMoney(5000), GMCommon::convertSmartMoney(-5000)}));
    EXPECT_EQ(handIndexes().size(), 9u);

    // Lets the picture and the money of the cut run out, so that anything found after the next
    // turn would have to come from that turn.
    table.harness.advance(5.0);
    turn("11", "22", {card(5, 1)}, false, true);
    EXPECT_TRUE(moneyTexts().empty()) << "six fields: no cut";
    EXPECT_FALSE(picture("sam_tuquy.png"));
}

TEST_F(TienLenTable, ARefusedPlayToastsAndGivesBothButtonsBackOnTheOwnTurn)
{
    aliceAndMe();
    deal(kHandWithNine, "22");
    table.harness.advance(1.2);
    // Puts the button in the state it has after a play was sent, so the refusal has something to
    // restore.
    scene->getBtnFire()->setOpacity(GMShedTableScene::kOpacityDim);
    // The text "null" is not meant for the player and is replaced by the client's own message; the
    // second refusal has a real text, which is shown unchanged.
    table.give(CMD_PLAY_CARDS, "null", false);
    EXPECT_EQ(table.toast(), text("tlmn_has_error"));
    EXPECT_EQ(scene->getBtnFire()->getOpacity(), GMShedTableScene::kOpacityOn);
    EXPECT_EQ(scene->getBtnBoLuot()->getOpacity(), GMShedTableScene::kOpacityOn);
    table.give(CMD_PLAY_CARDS, "Chưa đến lượt bạn", false);
    EXPECT_EQ(table.toast(), "Chưa đến lượt bạn");
}

// ---- the end of the game and the reset ----

TEST_F(TienLenTable, ANormalEndRevealsOnlyTheOthersAndStoresTheMoney)
{
    snapshot({player("22", "player22"), player("11", "alice")});
    deal(kHandWithNine, "22");
    table.harness.advance(1.2);
    // Selects the balance that the end of the game writes to mMoney1.
    GMCommon::getInstance()->mMe.mMoneyType = true;
    const std::vector<int> aliceCards = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    // The first part names the winner, the cards played last and, in its fifth field, the next
    // host. Each row then gives a user, the gain, the new balance and, in the fifth field, the
    // cards still held.
    table.give(CMD_END_GAME, parts({fields({"22", "0", "0", joinCards({card(9, 3)}), "22"}),
                                    records({fields({"22", "13000", "-20", "", "", "0", "0"}),
                                             fields({"11", "-13000", "37000", "", joinCards(aliceCards), "0", "0"}),
                                             fields({"0", "5", "5", "", "", "2", "1"})}),
                                    "1"}));
    EXPECT_TRUE(scene->getGameEnded());
    EXPECT_TRUE(picture("sam_win.png"));
    EXPECT_TRUE(picture("sam_cong.png")) << "thirteen cards still held: frozen";
    EXPECT_FALSE(picture("sam_lose.png"));
    EXPECT_EQ(visibleCards(seatOf(11)->getHandCards()), 13);
    EXPECT_EQ(visibleCards(scene->getUserMe()->getHandCards()), 0);
    // The revealed cards start 80 beside the seat's centre, within its frame: they draw over it.
    scene->sortAllChildren();
    // After sorting, the children stand in drawing order, so a later position means drawn on top.
    // The card layer must come after alice's seat, or the seat would cover her revealed cards.
    const auto& drawn = scene->getChildren();
    const auto layer = std::find(drawn.begin(), drawn.end(), scene->getChildByName(GMShedTableScene::kNameCardLayer));
    ASSERT_NE(layer, drawn.end());
    EXPECT_GT(layer - drawn.begin(), std::find(drawn.begin(), drawn.end(), seatOf(11)) - drawn.begin());
    // The row gives a balance of -20, which is stored as 0 both at the seat and in the player's
    // own data.
    EXPECT_EQ(scene->getUserMe()->getGMUserData().money, 0);
    EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney1, 0);
    EXPECT_EQ(seatOf(11)->getGMUserData().money, 37000);
    // The row for user 0 carries the 2 that otherwise marks a player for removal at the reset. It
    // matches no seat, so nobody is listed.
    EXPECT_TRUE(scene->getUsersToClear().empty()) << "the row naming 0 changes nothing";
    EXPECT_EQ(scene->mOwnerId, 22);
    EXPECT_FALSE(scene->getBtnFire()->isVisible());

    // Touches wait for the reset; after 4 s the host sees the start button once alice is ready.
    table.give(CMD_READY, fields({"11", "1"}));
    // Runs just past the delayed reset. Alice got ready during the end display and this survives
    // it, so the host is offered the start button at once.
    table.harness.advance(GMShedTableScene::kResetDelay + 0.1);
    EXPECT_FALSE(scene->getGameEnded());
    EXPECT_FALSE(scene->mIsPlaying);
    EXPECT_TRUE(readyShown(true));
    EXPECT_EQ(visibleCards(seatOf(11)->getHandCards()), 0);
    EXPECT_TRUE(scene->getUserMe()->getGMUserData().host);

}

TEST_F(TienLenTable, TheHostNamedByTheEndTakesTheMarkAtTheReset)
{
    aliceAndMe();
    deal(kHandWithNine, "22");
    // The end names the local player as host while alice still has the mark; the two checks below
    // look on either side of the reset.
    table.give(CMD_END_GAME, parts({fields({"22", "0", "0", "", "22"}),
                                    records({fields({"22", "1000", "51000", "", "", "0", "0"})}), "1"}));
    EXPECT_TRUE(seatOf(11)->getIconHost()->isVisible()) << "the mark changes at the reset";
    table.harness.advance(GMShedTableScene::kResetDelay + 0.1);
    EXPECT_TRUE(scene->getUserMe()->getIconHost()->isVisible());
    EXPECT_FALSE(seatOf(11)->getIconHost()->isVisible());
}

TEST_F(TienLenTable, AnInstantWinRevealsTheOwnCardsToo)
{
    aliceAndMe();
    deal(kHandWithNine, "22");
    table.harness.advance(1.2);
    // This header has 3 in its second field and four fields in place of the five of a normal end.
    // Here the local player's 13 cards are laid open too, while a normal end leaves them hidden at
    // the seat.
    table.give(CMD_END_GAME, parts({fields({"11", "3", "0", "11"}),
                                    records({fields({"22", "-13000", "37000", "", joinCards(kHandWithNine), "0", "0"}),
                                             fields({"11", "13000", "63000", "", joinCards({1, 14, 27, 40}), "0", "0"})}),
                                    "1"}));
    EXPECT_TRUE(picture("sam_toitrang2.png"));
    EXPECT_TRUE(picture("sam_lose.png"));
    EXPECT_EQ(visibleCards(scene->getUserMe()->getHandCards()), 13);
    EXPECT_EQ(visibleCards(seatOf(11)->getHandCards()), 4);
}

TEST_F(TienLenTable, TimedOutAtTheEndTheLocalPlayerIsTakenToTheLobbyAtTheReset)
{
    aliceAndMe();
    deal(kHandWithNine, "22");
    table.harness.advance(1.2);
    // The 2 in the sixth field of the own row marks the local player as timed out. The result is
    // still shown in full, and the move to the lobby comes with the reset.
    table.give(CMD_END_GAME, parts({fields({"11", "0", "0", "", "11"}),
                                    records({fields({"22", "-1000", "49000", "", "5", "2", "0"}),
                                             fields({"11", "1000", "51000", "", "", "0", "0"})}),
                                    "1"}));
    EXPECT_TRUE(table.atTable());
    table.harness.advance(GMShedTableScene::kResetDelay + 0.5);
    EXPECT_FALSE(table.atTable());
    EXPECT_EQ(table.toast(), text("leave_table_time_out"));
}

TEST_F(TienLenTable, ADealDuringTheEndDisplayResetsFirst)
{
    aliceAndMe();
    deal(kHandWithNine, "22");
    table.harness.advance(1.2);
    table.give(CMD_END_GAME, parts({fields({"11", "0", "0", "", "11"}),
                                    records({fields({"22", "-1000", "49000", "", "5#6", "0", "0"}),
                                             fields({"11", "1000", "51000", "", joinCards({40, 41}), "0", "0"})}),
                                    "1"}));
    ASSERT_EQ(visibleCards(seatOf(11)->getHandCards()), 2);
    // The next deal comes while the reset of the finished game is still pending. It has to clear
    // the old round at once, or the thirteen new cards would join what is left of the old hand.
    deal(kHandBelowEight, "22");
    EXPECT_FALSE(scene->getGameEnded());
    EXPECT_TRUE(scene->mIsPlaying);
    EXPECT_EQ(handIndexes().size(), 13u);
    // Waits past the moment the old reset was due. If it were still scheduled, it would end the
    // new deal and empty the hand.
    table.harness.advance(GMShedTableScene::kResetDelay + 0.5);
    EXPECT_TRUE(scene->mIsPlaying) << "the old reset does not run over the new deal";
    EXPECT_EQ(handIndexes().size(), 13u);
}

// ---- rejoin, background and foreground ----

TEST_F(TienLenTable, ARejoinRebuildsTheHandTheTableTheBacksAndTheTurn)
{
    // money type, bet, number, playing, counts shown, int, turn, last played, own cards, table id,
    // double, maximum players.
    const std::string head = fields({"1", "1000", "12", "1", "1", "0", "22", joinCards({card(8, 1)}),
                                     joinCards(kHandWithNine), "77", "0", "4"});
    // One message has to rebuild everything: the own hand and the last played card come from the
    // head, and the opponents' backs from the counts in their records.
    table.give(CMD_RECONNECT_TABLE,
               parts({head, records({player("11", "alice", false, 7), player("22", "player22", false, 13)}), "0"}));
    ASSERT_EQ(scene->getUserMe(), seatOf(22));
    EXPECT_EQ(handIndexes().size(), 13u);
    // A card to beat lies on the table, so the rejoined round is not a new one and passing is
    // allowed.
    EXPECT_FALSE(scene->getNewRound());
    EXPECT_TRUE(scene->getBtnBoLuot()->isVisible());
    EXPECT_TRUE(scene->getArrowDanhBai()->isVisible());
    EXPECT_EQ(seatOf(11)->getHandCards().size(), 7u);
    EXPECT_EQ(scene->getCurrentTurnId(), 22);
    // The hand is laid out anew after a rejoin; by 1.6 s the cards that cannot beat the eight are
    // dimmed and the nine is not.
    table.harness.advance(1.6);
    EXPECT_TRUE(handCard(card(8, 1))->isVisible());
    EXPECT_TRUE(handCard(card(3, 1))->getIsDim());
    EXPECT_FALSE(handCard(card(9, 3))->getIsDim());
    EXPECT_TRUE(seatOf(11)->getCountBadge()->isVisible());
    // The turn of 18 s: a third gone at 6 s.
    table.harness.advance(6.0 - 1.6);
    // After 6 of the 18 s, 12 are left, which is 66.7 percent; the timer counts down from full.
    EXPECT_NEAR(scene->getUserMe()->getTurnTimer()->getPercentage(), 100.0f * 12 / 18, 1.0f);
}

TEST_F(TienLenTable, TheBackgroundKeepsOnlyAPlayerInTheDeal)
{
    aliceAndMe();
    deal(kHandWithNine, "22");
    // The local player holds cards in a running deal, so neither going to the background nor
    // coming back may take the player off the table.
    scene->applicationDidEnterBackground();
    table.harness.advance(0.3);
    EXPECT_TRUE(table.atTable());
    scene->applicationWillEnterForeground();
    table.harness.advance(0.3);
    EXPECT_TRUE(table.atTable());
}

TEST_F(TienLenTable, TheBackgroundTakesAWatcherToTheLobbyLeavingTheTable)
{
    // The local id 22 is not in the list, so this player just watches and holds no seat worth
    // keeping.
    snapshot({player("11", "alice"), player("33", "bob")});
    scene->applicationDidEnterBackground();
    table.harness.advance(0.5);
    EXPECT_FALSE(table.atTable());
    const std::vector<SentRequest> sent = table.sent();
    // The order counts: the request to enter the zone goes out first, then the one to leave table
    // 77. For the first one just the code is compared.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].code, CMD_ENTER_ZONE);
    EXPECT_EQ(sent[1], (SentRequest{CMD_LEAVE_TABLE, {"77"}}));
}

TEST_F(TienLenTable, TheForegroundResetsAFinishedGameThenKeepsASeatedPlayer)
{
    aliceAndMe();
    deal(kHandWithNine, "22");
    table.give(CMD_END_GAME, parts({fields({"11", "0", "0", "", "11"}),
                                    records({fields({"22", "-1000", "49000", "", "5", "0", "0"})}), "1"}));
    // Called during the end display, before the delayed reset is due, so the reset has to run
    // inside this call; the check after it does not advance the clock.
    scene->applicationWillEnterForeground();
    EXPECT_FALSE(scene->getGameEnded());
    table.harness.advance(0.3);
    // No deal is running any more, yet the seat is enough to stay, unlike the watcher in the test
    // before.
    EXPECT_TRUE(table.atTable()) << "seated at an idle table";
}

}  // namespace
