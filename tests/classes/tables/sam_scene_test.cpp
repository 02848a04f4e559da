// The Sam table (table 77, own id 22, alice 11, bob 33): the snapshot with card counts in every
// record, the deal of ten and the announcement, the turns with the Sam rules guiding the player,
// the end of the game with the announcer's pictures, the reset, auto-ready, the rejoin, and the
// guards on counts and times the server sends.
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/tables/GMCardInGame.h"
#include "Classes/tables/GMSamCard.h"
#include "Classes/tables/GMSamScene.h"
#include "Classes/tables/GMSamUser.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/TestHarness.h"
#include "support/TableHarness.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using testsupport::fields;
using testsupport::parts;
using testsupport::records;
using testsupport::SentRequest;

// Card index of a value (1 ace .. 13 king) and a suit (1 spades, 2 clubs, 3 diamonds, 4 hearts).
int card(int value, int suit) { return (suit - 1) * 13 + value; }

// Joins card indexes with "#", the list form of the card messages: {3, 42} becomes "3#42", and an
// empty list becomes an empty string, which stands for no cards.
std::string joinCards(const std::vector<int>& cards)
{
    std::string out;
    // The separator goes in front of each card but the first, so the text has no leading or
    // trailing "#".
    for (int c : cards) out += (out.empty() ? "" : "#") + std::to_string(c);
    return out;
}

// A "1105" player record: id, name, avatar, money, ready, waiting, an int and the card count,
// which every Sam record carries.
std::string player(const std::string& id, const std::string& name, bool waiting = false, const std::string& count = "10")
{
    // The ready field is fixed at "0": tests that need a ready player send CMD_READY afterwards.
    return fields({id, name, "", "50000", "0", waiting ? "1" : "0", "0", count});
}

// "1105" table fields: id, bet, playing, maximum, text, number, money type, the extra flag; in a
// deal an int, the current turn and the cards last played.
std::string tableFields(bool playing, const std::string& turn = "11", const std::string& last = "")
{
    std::string out = fields({"77", "1000", playing ? "1" : "0", "4", "", "12", "1", "0"});
    // The three deal fields exist only while playing, so turn and last have no effect when playing
    // is false.
    if (playing) out += std::string(SEPERATOR_ELEMENT) + fields({"0", turn, last});
    return out;
}

// Ten cards holding the threes of spades and hearts, nothing above a king, no four of a kind.
const std::vector<int> kHand = {card(3, 1), card(3, 4), card(5, 2), card(6, 3), card(8, 1),
                                card(9, 2), card(10, 3), card(11, 4), card(12, 1), card(13, 2)};

// Fixture for a Sam table with nobody seated yet. A test feeds server messages through the helpers
// below, lets the harness clock run, then reads the scene, its seats and the requests sent. The
// clock moves only through advance calls, so every delay in a test is the sum of the advances
// since the message that started it, including those made inside the helpers.
class SamTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(table.start());
        GMCommon::getInstance()->setEnableChangeRevedoz(false);
        GMCommon::getInstance()->mMe.mZoneID = GMSamScene::kZone;
        // The setting lives in a store shared by the tests. Left on, it would make the scene send
        // requests unasked and upset the exact comparisons of sent requests, so it is cleared here
        // before the scene exists and again in TearDown.
        eng::UserDefault::getInstance()->setBoolForKey(kAutoReady, false);
        scene = GMSamScene::create();
        table.enter(scene);
        // Reading the sent requests also empties the list, so whatever entering the table sent
        // does not show up in a test's first comparison.
        table.sent();
    }
    void TearDown() override { eng::UserDefault::getInstance()->setBoolForKey(kAutoReady, false); }

    std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }
    // Looks the seat up by user id, not by position. The result is null when the player has no
    // seat, so tests assert it before using it.
    GMSamUser* seatOf(double id) const { return scene->samSeat(id); }
    // Gives -1 for a player without a seat, which fails a comparison with an index instead of
    // dereferencing null.
    int indexOf(double id) const { return seatOf(id) ? seatOf(id)->getIndex() : -1; }
    // Sends the table state in three parts, the table fields, the player records and a closing
    // "0", then runs 0.1 s. Tests that measure a delay from the snapshot have to count that 0.1 s.
    void snapshot(const std::vector<std::string>& players, bool playing = false, const std::string& turn = "11",
                  const std::string& last = "")
    {
        table.give(CMD_TABLE_INFO, parts({tableFields(playing, turn, last), records(players), "0"}));
        table.harness.advance(0.1);
    }
    void aliceAndMe() { snapshot({player("11", "alice"), player("22", "player22")}); }
    // The fields are an int, the local player's cards, the announcement time in milliseconds and
    // the ids dealt in, joined with "#". No time passes here, so a test can look at the state
    // right after the deal.
    void deal(const std::vector<int>& own, const std::string& dealt = "22#11", const std::string& millis = "5000")
    {
        table.give(CMD_DEAL_CARDS, fields({"0", joinCards(own), millis, dealt}));
    }
    // A deal among the listed players, the announcement over and `first` to lead.
    void dealAndStart(const std::string& first, const std::string& dealt = "22#11")
    {
        deal(kHand, dealt);
        // Taps are held back for 1.5 s after the deal; 1.6 s gets past that, so the cards can be
        // pressed when this returns.
        table.harness.advance(1.6);
        // The "0" says nobody announced, so the second field just names the player to lead.
        table.give(CMD_SAM_ANNOUNCE, fields({"0", first}));
        table.sent();
    }
    // The server's report of a move: who acted, who is next, the cards, an int, the pass flag and
    // the new round flag. A pass is an empty card list with the flag set. The scene changes hands
    // on this report, for the local player's own plays too.
    void turn(const std::string& actor, const std::string& next, const std::vector<int>& cards, bool passed = false,
              bool newRound = false)
    {
        table.give(CMD_PLAY_CARDS,
                   fields({actor, next, joinCards(cards), "0", passed ? "1" : "0", newRound ? "1" : "0"}));
    }
    // "1114", end type 0: the winner, the last cards, the host; rows of id, change, money and cards.
    void end(const std::string& winner, const std::vector<std::vector<std::string>>& rows)
    {
        std::vector<std::string> texts;
        // Each row holds id, change and cards, in that order; the money after the game is always
        // 50000 and the last two fields are "0". A test that needs other values there builds the
        // message itself.
        for (const auto& r : rows) texts.push_back(fields({r[0], r[1], "50000", "", r[2], "0", "0"}));
        table.give(CMD_END_GAME, parts({fields({winner, "0", "", "", "11"}), records(texts), "1"}));
    }
    // Finds a card by its index, not by its place in the hand. It also finds cards lying in the
    // middle, which the snapshot and rejoin tests use to check the last played cards.
    GMSamCard* handCard(int index) const { return scene->getCardHand()->getCardByID(index); }
    // The indexes in the order the hand holds them, so a comparison checks the sorting as well as
    // the contents.
    std::vector<int> handIndexes() const
    {
        std::vector<int> out;
        for (GMSamCard* c : scene->getCardHand()->getHandCards()) out.push_back(c->getIndex());
        return out;
    }
    // Searches below the effect layer alone, so a node of the same name elsewhere in the scene
    // does not count. Null means the picture is not shown.
    eng::Node* picture(const std::string& name) const { return table.harness.findByName(name, scene->getEffectLayer()); }
    static int visibleCards(const std::vector<GMSamCard*>& cards)
    {
        int n = 0;
        for (GMSamCard* c : cards) n += c->isVisible() ? 1 : 0;
        return n;
    }
    // True when both buttons and the button with the ring are visible. A false result proves that
    // at least one of them is hidden, not that all three are.
    bool announcementShown() const
    {
        return scene->getBtnBaoSam()->isVisible() && scene->getBtnHuySam()->isVisible() &&
               scene->getBaoSamButton()->isVisible();
    }
    // One button serves both roles and its name tells them apart: start is the host's form, ok the
    // form for a player who is not the host. A missing or hidden button gives false for either.
    bool readyShown(bool start) const
    {
        auto* button = scene->getBtnReady();
        return button && button->isVisible() &&
               button->getName() == (start ? GMBaseGameScene::kNameReadyStart : GMBaseGameScene::kNameReadyOk);
    }

    testsupport::TableHarness table;
    // The helpers read this pointer, so a test that enters a second scene must assign it here; a
    // local variable would leave them looking at the old scene.
    GMSamScene* scene = nullptr;
};

// ---- the snapshot ----

TEST_F(SamTable, ASnapshotSeatsAsAtTienLenAndEveryRecordCarriesItsCount)
{
    // bob waits and still carries a count field: carol's record reads whole after it.
    snapshot({player("11", "alice"), player("22", "player22"), player("33", "bob", true, "0"), player("44", "carol")});
    ASSERT_TRUE(seatOf(44));
    EXPECT_EQ(seatOf(44)->getGMUserData().name, "carol");
    EXPECT_EQ(scene->getUserMe(), seatOf(22));
    // The local player is second in the records and still sits at index 0.
    EXPECT_EQ(indexOf(22), 0);
    // No field of the snapshot names the host. Here it is alice, the first record; in the
    // auto-ready test further down it is player22, who is alone.
    EXPECT_EQ(scene->mOwnerId, 11);
    EXPECT_TRUE(seatOf(11)->getGMUserData().host);
    EXPECT_TRUE(readyShown(false));
}

TEST_F(SamTable, RefusedSeatingAndChatMessagesAreIgnored)
{
    aliceAndMe();
    for (const char* code : {CMD_LEAVE_TABLE, CMD_USER_SIT_DOWN, CMD_KICKED_OUT, CMD_CHAT}) {
        // The false marks a refusal, whose payload is a message text instead of data. Read as data
        // it could unseat somebody, so the seats are checked again after the loop.
        table.give(code, "Không gửi được", false);
        EXPECT_EQ(table.serverBox(), nullptr) << code;
        EXPECT_TRUE(table.atTable()) << code;
    }
    EXPECT_TRUE(seatOf(11));
    EXPECT_EQ(scene->getUserMe(), seatOf(22));
}

TEST_F(SamTable, ADealInProgressGivesEachPlayerInItTheirBacksAndTheHandASecondLater)
{
    // Player22 is not in the records, so the local user watches. The three records cover an
    // ordinary count, one far above a Sam hand and a waiting player, whose default count of 10
    // must not turn into backs.
    snapshot({player("11", "alice", false, "7"), player("33", "bob", false, "1000000000"), player("44", "carol", true)},
             true, "33", joinCards({card(8, 1)}));
    GMSamUser* alice = seatOf(11);
    ASSERT_TRUE(alice && seatOf(33) && seatOf(44));
    EXPECT_EQ(alice->getHandCards().size(), 7u);
    EXPECT_EQ(seatOf(33)->getHandCards().size(), 10u) << "a count of 10^9 gives ten backs";
    EXPECT_EQ(seatOf(44)->getHandCards().size(), 0u) << "a waiting player gets none";
    // The backs exist at once but stay hidden, so the size and the visibility are checked apart.
    EXPECT_EQ(visibleCards(alice->getHandCards()), 0);
    // With the 0.1 s of the snapshot helper this is 1.1 s after the message, just past the one
    // second delay.
    table.harness.advance(1.0);
    EXPECT_EQ(visibleCards(alice->getHandCards()), 7);
    EXPECT_TRUE(handCard(card(8, 1))->isVisible()) << "the last played card in the middle";
    // The turn field of the snapshot was 33, so the ring runs at bob's seat without a separate
    // turn message.
    EXPECT_TRUE(seatOf(33)->getTurnTimer()->isVisible());
}

// ---- the deal and the announcement ----

TEST_F(SamTable, TheDealOffersTheAnnouncementAfterItAndTheRingRunsTheAnnouncementTime)
{
    aliceAndMe();
    // The raw indexes are 2, 27, 26, 42, 3, 20, 10, 43, 35 and 25. A sort by index would begin
    // with the two of spades (2) and put the seven of clubs (20) before the three of hearts (42),
    // so the order expected below can come from the ranks alone.
    std::vector<int> shuffled = {card(2, 1), card(1, 3), card(13, 2), card(3, 4), card(3, 1),
                                 card(7, 2), card(10, 1), card(4, 4), card(9, 3), card(12, 2)};
    deal(shuffled);
    // Sam ranks: the ace above the king and the two above all; a rank by suit.
    EXPECT_EQ(handIndexes(), (std::vector<int>{card(3, 1), card(3, 4), card(4, 4), card(7, 2), card(9, 3), card(10, 1),
                                               card(12, 2), card(13, 2), card(1, 3), card(2, 1)}));
    EXPECT_EQ(seatOf(11)->getHandCards().size(), 10u);
    EXPECT_FALSE(scene->getCardHand()->getMTouchEnabled());
    EXPECT_FALSE(announcementShown());
    // This step must end before 1.5 s and the 0.35 s step below must end after it, so the two
    // touch checks hold while kSamDealSeconds lies between 1.1 and 1.45.
    table.harness.advance(GMSamScene::kSamDealSeconds + 0.05);
    EXPECT_TRUE(announcementShown());
    EXPECT_EQ(scene->getBtnBaoSam()->getOpacity(), GMShedTableScene::kOpacityOn);
    EXPECT_EQ(scene->getBtnHuySam()->getOpacity(), GMShedTableScene::kOpacityOn);
    EXPECT_FALSE(scene->getCardHand()->getMTouchEnabled()) << "taps wait 1.5 s after the deal";
    table.harness.advance(0.35);
    EXPECT_TRUE(scene->getCardHand()->getMTouchEnabled());
    // Five seconds of ring: about half gone 2.5 s after it started.
    table.harness.advance(2.5 - 0.35 - 0.05);
    EXPECT_NEAR(scene->getBaoSamTimer()->getPercentage(), 50.0f, 2.0f);
    // Taps select nothing while the announcement runs.
    GMSamCard* first = handCard(card(3, 1));
    // A card's position is relative to the card hand while the harness taps in world coordinates,
    // hence the conversion. The same point is tapped again after the refusal and then selects the
    // card, which shows that this tap hit it and was held back.
    table.harness.tap(scene->getCardHand()->convertToWorldSpace(first->getPosition() - eng::Vec2(40, 0)));
    EXPECT_FALSE(first->getClicked());

    // Announcing sends "1" and changes nothing on screen until the server answers. Declining,
    // below, sends "0" and hides the buttons at once.
    table.tapNode(scene->getBtnBaoSam());
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{CMD_SAM_ANNOUNCE, {"77", "1"}}}));
    EXPECT_TRUE(announcementShown()) << "the buttons wait for the answer";
    table.tapNode(scene->getBtnHuySam());
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{CMD_SAM_ANNOUNCE, {"77", "0"}}}));
    EXPECT_FALSE(announcementShown());
    EXPECT_FALSE(scene->getCardHand()->getIsBaoSam());
    table.harness.tap(scene->getCardHand()->convertToWorldSpace(first->getPosition() - eng::Vec2(40, 0)));
    EXPECT_TRUE(first->getClicked()) << "declined, taps select again";
}

TEST_F(SamTable, AnnouncementTimesBecomeWholeSecondsWithinBounds)
{
    // Milliseconds are cut down to whole seconds, so 1999 gives 1 and 999 gives 0, and negative
    // times become 0. The value 1e12 would be 10^9 seconds; it is held at INT_MAX / 1000, which
    // still fits an int when turned back into milliseconds.
    const std::vector<std::pair<double, int>> cases = {
        {5000, 5}, {1999, 1}, {999, 0}, {-5, 0}, {1e12, INT_MAX / 1000}};
    for (auto [millis, seconds] : cases) EXPECT_EQ(GMSamScene::wholeSeconds(millis), seconds) << millis;

    aliceAndMe();
    deal(kHand, "22#11", "-5");
    table.harness.advance(GMSamScene::kSamDealSeconds + 0.05);
    // A time of zero does not suppress the offer: the buttons appear, with nothing left on the
    // ring.
    EXPECT_TRUE(announcementShown());
    EXPECT_EQ(scene->getBaoSamTimer()->getPercentage(), 0.0f) << "a negative time: an empty ring";
}

TEST_F(SamTable, ASeatedPlayerNotDealtInSeesNoButtonsAndTheFirstSeatGetsBacksOnlyWhenInTheDeal)
{
    snapshot({player("11", "alice"), player("22", "player22"), player("33", "bob")});
    // The message carries a full hand although player22 is not among the dealt ids. The ids
    // decide: no hand is shown and no backs are given, while the other two get ten each.
    deal(kHand, "11#33");
    table.harness.advance(GMSamScene::kSamDealSeconds + 0.1);
    EXPECT_FALSE(announcementShown());
    EXPECT_TRUE(handIndexes().empty());
    EXPECT_TRUE(scene->getUserMe()->getHandCards().empty());
    EXPECT_EQ(seatOf(11)->getHandCards().size(), 10u);
    EXPECT_EQ(seatOf(33)->getHandCards().size(), 10u);

    // Watching, the seat at index 0 shows a player in the deal and gets the backs.
    scene = GMSamScene::create();
    table.enter(scene);
    snapshot({player("11", "alice"), player("33", "bob")});
    // Nobody local is seated, so index 0 belongs to alice. That index is the local player's place
    // otherwise, whose cards go to the hand and not to backs; the check keeps the test on that
    // special case.
    ASSERT_EQ(indexOf(11), 0);
    deal({}, "11#33");
    EXPECT_EQ(seatOf(11)->getHandCards().size(), 10u);
    EXPECT_FALSE(announcementShown());
}

TEST_F(SamTable, TheAnswerStartsTheTurnAndMarksAnAnnouncer)
{
    aliceAndMe();
    deal(kHand);
    table.harness.advance(1.6);
    // The first field tells whether somebody announced. The second names the player to lead, and
    // with "1" that same player is the announcer, as the second answer below shows.
    table.give(CMD_SAM_ANNOUNCE, fields({"0", "11"}));
    EXPECT_FALSE(announcementShown());
    EXPECT_FALSE(scene->getCardHand()->getIsBaoSam());
    EXPECT_EQ(scene->getCurrentTurnId(), 11);
    EXPECT_TRUE(seatOf(11)->getTurnTimer()->isVisible());
    EXPECT_FALSE(seatOf(11)->getSamMark()->isVisible());
    EXPECT_EQ(scene->getSamUserId(), 0);
    // The turn starts with the answer, so half of kTurnSeconds from here leaves the ring at 50
    // percent.
    table.harness.advance(GMShedTableScene::kTurnSeconds / 2);
    EXPECT_NEAR(seatOf(11)->getTurnTimer()->getPercentage(), 50.0f, 1.0f);

    table.give(CMD_SAM_ANNOUNCE, fields({"1", "11"}));
    EXPECT_TRUE(seatOf(11)->getSamMark()->isVisible());
    EXPECT_TRUE(seatOf(11)->getIsBaoSam());
    EXPECT_EQ(scene->getSamUserId(), 11);
    EXPECT_TRUE(scene->getSamAnnounced());
}

// ---- turns ----

TEST_F(SamTable, APlaySendsTheCardsBySamRankThenSuitAndPassSendsTheZone)
{
    aliceAndMe();
    dealAndStart("22");
    table.harness.advance(0.1);
    EXPECT_EQ(scene->getBtnBoLuot()->getOpacity(), GMShedTableScene::kOpacityDim) << "a new round: no pass";
    EXPECT_TRUE(scene->getArrowDanhBai()->isVisible());
    // The hearts are pressed before the spades, yet the request must read "3#42": the cards are
    // sent in sorted order, not in the order of the taps.
    scene->getCardHand()->cardPressed(handCard(card(3, 4)));
    scene->getCardHand()->cardPressed(handCard(card(3, 1)));
    table.harness.advance(0.1);
    table.tapNode(scene->getBtnFire());
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{CMD_PLAY_CARDS, {"37", "77", "3#42"}}}));

    // Sending a play leaves the hand alone; the server's report takes the two cards out, 10 - 2 =
    // 8.
    turn("22", "11", {card(3, 1), card(3, 4)});
    EXPECT_TRUE(scene->getCardHand()->getHandCards().size() == 8u);
    // The player's own cards lie in the middle sorted by rank, then suit.
    const auto& middle = scene->getCardHand()->getTableCards();
    ASSERT_EQ(middle.size(), 2u);
    EXPECT_EQ(middle.at(0)->getIndex(), card(3, 1));
    // With the threes gone player22 holds eight single ranks and no pair to put on the sevens. The
    // pass goes out under the code of a play, with the card field left off.
    turn("11", "22", {card(7, 1), card(7, 2)});
    table.harness.advance(0.6);
    table.tapNode(scene->getBtnBoLuot());
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{CMD_PLAY_CARDS, {"37", "77"}}}));
}

// Nothing beats a single two: the pass arrow and a dimmed play button, whether the player before
// played or passed; a selection that cannot play is dropped either way.
TEST_F(SamTable, NothingThatBeatsTheTableDimsThePlayButtonAfterAPlayOrAPass)
{
    for (bool beforeMePassed : {false, true}) {
        SCOPED_TRACE(beforeMePassed ? "bob passed" : "alice played");
        // A fresh scene for each pass of the loop keeps the first round's table cards and dimming
        // out of the second.
        scene = GMSamScene::create();
        table.enter(scene);
        snapshot({player("11", "alice"), player("22", "player22"), player("33", "bob")});
        dealAndStart("11", "22#11#33");
        // The king is selected while it is still alice's turn, so there is a selection to drop
        // when the two arrives.
        scene->getCardHand()->cardPressed(handCard(card(13, 2)));
        ASSERT_TRUE(handCard(card(13, 2))->getClicked());
        if (beforeMePassed) {
            turn("11", "33", {card(2, 1)});
            // A pass puts no cards down, so the two from alice is still what player22 has to beat.
            turn("33", "22", {}, true);
        } else {
            turn("11", "22", {card(2, 1)});
        }
        EXPECT_TRUE(scene->getArrowBoLuot()->isVisible());
        EXPECT_TRUE(scene->getCannotFight());
        EXPECT_EQ(scene->getBtnFire()->getOpacity(), GMShedTableScene::kOpacityDim);
        EXPECT_FALSE(handCard(card(13, 2))->getClicked());
        for (GMSamCard* c : scene->getCardHand()->getHandCards()) EXPECT_TRUE(c->getIsDim()) << c->getIndex();
    }
}

TEST_F(SamTable, APlayerLeftWithOneCardShowsTheCount)
{
    aliceAndMe();
    dealAndStart("11");
    GMSamUser* alice = seatOf(11);
    // A run of nine from three to jack, none of them in kHand: 10 - 9 leaves one back, at which
    // the badge appears.
    turn("11", "22", {card(3, 2), card(4, 2), card(5, 1), card(6, 1), card(7, 3), card(8, 2), card(9, 1),
                      card(10, 2), card(11, 1)});
    EXPECT_EQ(alice->getHandCards().size(), 1u);
    EXPECT_TRUE(alice->getCountBadge()->isVisible());
    EXPECT_EQ(alice->getCountLabel()->getString(), "1");
}

// ---- the end of the game ----

TEST_F(SamTable, EndPicturesForTheAnnouncerAndForAHandStillWhole)
{
    // What matters is that there are ten cards, a hand from which nothing was played.
    const std::string ten = joinCards({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    struct Case
    {
        const char* what;
        const char* announcer;  // "" for nobody
        const char* winner;
        std::vector<std::vector<std::string>> rows;
        std::vector<std::string> shown, notShown;
    };
    // Who announced and who won choose the pictures. A winning announcer gets sam_samthanhcong and
    // the others sam_lose; a beaten announcer gets sam_denlang and the winner sam_win. Ten cards
    // still held give sam_cong when nobody announced, but sam_lose after somebody else's
    // announcement, as the last row shows.
    const std::vector<Case> cases = {
        {"the announcer wins", "11", "11", {{"11", "20000", ""}, {"22", "-20000", "5#6"}},
         {"sam_samthanhcong.png", "sam_lose.png"}, {"sam_win.png", "sam_denlang.png"}},
        {"the announcer is beaten", "11", "22", {{"22", "20000", ""}, {"11", "-20000", "5#6"}},
         {"sam_win.png", "sam_denlang.png"}, {"sam_samthanhcong.png", "sam_lose.png"}},
        {"ten cards held, nobody announced", "", "22", {{"22", "15000", ""}, {"11", "-15000", ten}},
         {"sam_win.png", "sam_cong.png"}, {"sam_lose.png"}},
        {"ten cards held after another's announcement", "33", "33",
         {{"33", "20000", ""}, {"11", "-10000", ten}, {"22", "-10000", "5"}},
         {"sam_samthanhcong.png", "sam_lose.png"}, {"sam_cong.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene = GMSamScene::create();
        table.enter(scene);
        snapshot({player("11", "alice"), player("22", "player22"), player("33", "bob")});
        deal(kHand, "22#11#33");
        table.harness.advance(1.6);
        // An empty announcer is tested by its first character, the terminating zero: the answer is
        // then "0" and alice leads.
        table.give(CMD_SAM_ANNOUNCE, fields({*c.announcer ? "1" : "0", *c.announcer ? c.announcer : "11"}));
        end(c.winner, c.rows);
        EXPECT_TRUE(scene->getGameEnded());
        for (const std::string& name : c.shown) EXPECT_TRUE(picture(name)) << name;
        for (const std::string& name : c.notShown) EXPECT_FALSE(picture(name)) << name;
        // The marks go as soon as the game ends, with no time advanced; they do not wait for the
        // reset.
        for (GMTLUser* seat : scene->getSeats()) EXPECT_FALSE(static_cast<GMSamUser*>(seat)->getSamMark()->isVisible());
    }
}

TEST_F(SamTable, TheResetFollowsFourSecondsLaterAndALocalPlayerToClearEndsAtTheLobby)
{
    aliceAndMe();
    dealAndStart("11");
    // A second answer, now with "1", makes alice the announcer, so the reset has something to
    // clear.
    table.give(CMD_SAM_ANNOUNCE, fields({"1", "11"}));
    end("11", {{"11", "1000", ""}, {"22", "-1000", "5#6"}});
    EXPECT_EQ(visibleCards(seatOf(11)->getHandCards()), 0);
    // The checks lie 0.2 s before and 0.2 s after the reset, which pins its time from both sides.
    table.harness.advance(GMShedTableScene::kResetDelay - 0.2);
    EXPECT_TRUE(scene->getGameEnded());
    table.harness.advance(0.4);
    EXPECT_FALSE(scene->getGameEnded());
    EXPECT_FALSE(scene->mIsPlaying);
    EXPECT_EQ(scene->getSamUserId(), 0);
    EXPECT_TRUE(scene->getSamAnnounced()) << "kept until the next announcement answer";
    EXPECT_TRUE(readyShown(false));

    dealAndStart("11");
    // Built by hand because end() fixes the sixth field of a row at "0". The local player's row
    // has "2" there, which takes them off the table once the reset is due.
    table.give(CMD_END_GAME, parts({fields({"11", "0", "", "", "11"}),
                                    records({fields({"22", "-1000", "49000", "", "5", "2", "0"}),
                                             fields({"11", "1000", "51000", "", "", "0", "0"})}),
                                    "1"}));
    // The player stays until the reset delay has run out and then finds the reason in a toast at
    // the lobby.
    table.harness.advance(GMShedTableScene::kResetDelay + 0.5);
    EXPECT_FALSE(table.atTable());
    EXPECT_EQ(table.toast(), text("leave_table_time_out"));
}

TEST_F(SamTable, WithAutoReadyTheHostStartsOnceEveryOtherPlayerIsReadyButNeverAlone)
{
    scene->onSettingConfirmed(false, false, true, false);
    snapshot({player("22", "player22")});
    // With nobody else seated, "every other player is ready" holds trivially, so being alone has
    // to be ruled out separately.
    EXPECT_TRUE(table.sent().empty()) << "alone: no start";
    table.give(CMD_USER_SIT_DOWN, fields({"11", "alice", "", "50000", "0", "1"}));
    table.give(CMD_USER_SIT_DOWN, fields({"33", "bob", "", "50000", "0", "1"}));
    table.give(CMD_READY, fields({"11", "1"}));
    EXPECT_TRUE(readyShown(true));
    EXPECT_TRUE(table.sent().empty()) << "bob is not ready yet";
    table.give(CMD_READY, fields({"33", "1"}));
    // Kept in a variable because reading the list empties it, and both the number of requests and
    // the code are checked.
    const std::vector<SentRequest> sent = table.sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, CMD_START_GAME);
}

// ---- the rejoin ----

TEST_F(SamTable, ARejoinShowsTheRemainingTurnTheAnnouncerAndTheLastCardsAndItsPicturesAtTheEnd)
{
    // money type, bet, table, number, maximum, playing, last played, turn, own cards, announced,
    // announcer, remaining turn in ms.
    const std::string head = fields({"1", "1000", "77", "12", "4", "1", joinCards({card(4, 2)}), "22",
                                     joinCards(kHand), "1", "11", "12500"});
    // id, name, money, ready, waiting, card count.
    const std::string alice = fields({"11", "alice", "50000", "0", "0", "6"});
    const std::string me = fields({"22", "player22", "50000", "0", "0", "10"});
    table.give(CMD_RECONNECT_TABLE, parts({head, records({alice, me}), "0"}));
    ASSERT_EQ(scene->getUserMe(), seatOf(22));
    EXPECT_EQ(handIndexes().size(), 10u);
    EXPECT_EQ(seatOf(11)->getHandCards().size(), 6u);
    EXPECT_TRUE(seatOf(11)->getSamMark()->isVisible());
    EXPECT_EQ(scene->getSamUserId(), 11);
    // Cards are lying on the table, so the local player has to beat the four of clubs and is not
    // opening a round.
    EXPECT_FALSE(scene->getNewRound());
    EXPECT_TRUE(scene->getArrowDanhBai()->isVisible()) << "the fives and up beat a four";
    // The checks at 1.4 s and 1.6 s enclose the 1.5 s after which the last cards appear.
    table.harness.advance(1.4);
    EXPECT_FALSE(handCard(card(4, 2))->isVisible());
    table.harness.advance(0.2);
    EXPECT_TRUE(handCard(card(4, 2))->isVisible()) << "the last played cards 1.5 s later";
    EXPECT_TRUE(handCard(card(3, 1))->getIsDim());
    // A countdown of 12 s: half gone at 6 s.
    table.harness.advance(6.0 - 1.6);
    EXPECT_NEAR(scene->getUserMe()->getTurnTimer()->getPercentage(), 50.0f, 1.5f);

    // No announcement answer was sent in this test, so the announcer's picture depends on the id
    // restored from the rejoin message.
    end("22", {{"22", "20000", ""}, {"11", "-20000", "5#6"}});
    EXPECT_TRUE(picture("sam_denlang.png")) << "the announcer of before the rejoin failed";
}

}  // namespace
