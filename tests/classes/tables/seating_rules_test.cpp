// The seating rules every table follows when players come and go around the end of a deal, run
// over the seven card tables and Xoc Dia: a leaver's seat freed during the end display goes to a
// newcomer for good; a newcomer queued at a full table who leaves or is kicked is never seated;
// one queued twice takes one seat; the snapshot's players beyond the seats take the seats freed at
// the reset; and the watchers list is empty after the reset.
#include "Classes/betting/GMBaCayScene.h"
#include "Classes/betting/GMLiengScene.h"
#include "Classes/betting/PokerScene.h"
#include "Classes/betting/PopupPokerGetChip.h"
#include "Classes/betting/GMLiengGetChip.h"
#include "Classes/betting/xocdia/GameLogic.h"
#include "Classes/betting/xocdia/GameScene.h"
#include "Classes/betting/xocdia/Params.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/phom_maubinh/GMMauBinhScene.h"
#include "Classes/phom_maubinh/GMPhomScene.h"
#include "Classes/tables/GMSamScene.h"
#include "Classes/tables/GMTienLenScene.h"
#include "engine/platform/UserDefault.h"
#include "support/DialogTestSupport.h"
#include "support/TableHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using testsupport::fields;
using testsupport::parts;
using testsupport::records;
using testsupport::TableHarness;

// Runs five seating sequences against eight table games through one interface. Family turns
// abstract steps (snapshot, sitDown, gone, end, toReset) into the messages of one game, and the
// fixture builds the Family named by the test parameter and enters its scene, so the test bodies
// deal only in player ids and seat counts. The steps depend on order: snapshot fills the table,
// end starts the end display, and toReset moves the game time past the point where seats are freed
// and refilled. One harness, owned by the fixture and held by reference in the Family, carries the
// messages in and gives the scene to look at.
std::string num(double v) { return GMCommon::doubleToStr(v); }
// Derived from the id, so the rows and sit-down messages of one player agree on the name without a
// lookup table.
std::string name(double id) { return "player" + num(id); }

// One table family as the sequences drive it. The first id of a snapshot is the host.
class Family
{
public:
    // Keeps a reference and takes no ownership, so the harness must outlive the family.
    explicit Family(TableHarness& table) : table(table) {}
    virtual ~Family() = default;
    virtual void enter() = 0;
    // The id that players() puts first, which makes the local player the host of the snapshot. A
    // family that plays under another id must override this, or its own player would be missing
    // from the table.
    virtual double me() const { return TableHarness::kMe; }
    // The number of players that makes the table full: players(seats()) leaves no free seat and
    // players(seats() + 1) leaves one person over. The sequences index up to ids[2], so it must be
    // at least 3.
    virtual int seats() const = 0;
    // Idle table with these players.
    virtual void snapshot(const std::vector<double>& ids) = 0;
    // The deal ends; the leavers' rows send them away at the reset; the end display runs.
    virtual void end(const std::vector<double>& ids, const std::vector<double>& leavers) = 0;
    // Call it after end(): it moves the game time past the reset, so the leavers are gone and the
    // waiting players dealt with when it returns.
    virtual void toReset() = 0;
    // Used both for a free seat and for a full table; the message is the same, and the scene
    // decides whether the player sits or waits.
    virtual void sitDown(double id)
    {
        table.give(CMD_USER_SIT_DOWN, fields({num(id), name(id), "", "50000", "0", "1"}));
    }
    // Carries the id but not whether the player is seated or still queued, so the scene has to
    // find that out by itself.
    virtual void gone(double id) { table.give(CMD_LEAVE_TABLE, fields({num(id), "0", "0", "0"})); }
    virtual void kicked(double id)
    {
        table.give(CMD_KICKED_OUT, fields({num(id), name(id), name(id) + " out", "0", "0"}));
    }
    // The seats showing the player (1 once seated, 0 when not).
    virtual int seatsOf(double id) const
    {
        // Counts on past the first match, so a player shown in two seats gives 2 and fails a check
        // for 1.
        int n = 0;
        for (GMBaseUser* seat : TableHarness::seats(table.scene()))
            if (seat->getGMUserData().userId == id) ++n;
        return n;
    }
    virtual size_t watchers() const { return table.scene()->getObservers().size(); }

protected:
    // Decides the leave flag of a row in the end message. The comparison of doubles is exact,
    // which holds because the ids are whole numbers copied unchanged from the same list.
    static bool leaves(const std::vector<double>& leavers, double id)
    {
        return std::find(leavers.begin(), leavers.end(), id) != leavers.end();
    }
    TableHarness& table;
};

// ---- Tien Len and Sam ----

class Shed : public Family
{
public:
    // One class serves both games: the flag picks the zone and the scene, while the messages and
    // the reset delay are common to the two.
    Shed(TableHarness& table, bool sam) : Family(table), mSam(sam) {}
    void enter() override
    {
        GMCommon::getInstance()->mMe.mZoneID = mSam ? GMSamScene::kZone : GMTienLenScene::kZone;
        // This setting lives in UserDefault and outlasts a scene, so it is written here instead of
        // relying on what an earlier test left.
        eng::UserDefault::getInstance()->setBoolForKey(kAutoReady, false);
        // The cast gives the two arms of the conditional a common type; the Tien Len pointer then
        // converts to the base pointer by itself.
        GMBaseGameScene* scene = mSam ? static_cast<GMBaseGameScene*>(GMSamScene::create()) : GMTienLenScene::create();
        table.enter(scene);
    }
    int seats() const override { return 4; }
    void snapshot(const std::vector<double>& ids) override
    {
        std::vector<std::string> rows;
        for (double id : ids) rows.push_back(fields({num(id), name(id), "", "50000", "0", "0", "0", "10"}));
        table.give(CMD_TABLE_INFO, parts({fields({"77", "1000", "0", "4", "", "12", "1", "1"}), records(rows), "0"}));
    }
    // The header names ids[0] twice, so ids must not be empty. The sixth field of a row is the
    // leave flag: with leavers {101}, the row of 101 has "1" there and the others "0".
    void end(const std::vector<double>& ids, const std::vector<double>& leavers) override
    {
        std::vector<std::string> rows;
        for (double id : ids)
            rows.push_back(fields({num(id), "0", "50000", "", "", leaves(leavers, id) ? "1" : "0", "0"}));
        table.give(CMD_END_GAME, parts({fields({num(ids[0]), "0", "0", "", num(ids[0])}), records(rows), "1"}));
    }
    // The extra 0.3 s puts the time clearly past the reset timer; stopping exactly at the delay
    // could end a frame short of it.
    void toReset() override { table.harness.advance(GMShedTableScene::kResetDelay + 0.3); }

private:
    bool mSam;
};

// ---- Phom and Mau Binh ----

class Phom : public Family
{
public:
    using Family::Family;
    void enter() override
    {
        GMCommon::getInstance()->mMe.mZoneID = GMPhomScene::kZone;
        eng::UserDefault::getInstance()->setBoolForKey(kAutoReady, false);
        table.enter(GMPhomScene::create());
    }
    int seats() const override { return 4; }
    void snapshot(const std::vector<double>& ids) override
    {
        std::vector<std::string> rows;
        for (double id : ids) rows.push_back(fields({num(id), name(id), "", "5000", "0", "1", "0"}));
        table.give(CMD_TABLE_INFO,
                   parts({fields({"77", "1000", "0", "4", "", "3", "1", "0", "1"}), records(rows), "0"}));
    }
    // The leave flag is the seventh field here, one later than in the Tien Len and Sam rows, and
    // ids[0] stands in the first and third fields of the header.
    void end(const std::vector<double>& ids, const std::vector<double>& leavers) override
    {
        std::vector<std::string> rows;
        for (double id : ids)
            rows.push_back(fields({num(id), "1", "", "0", "5000", "0", leaves(leavers, id) ? "1" : "0"}));
        table.give(CMD_END_GAME, parts({fields({num(ids[0]), "0", num(ids[0]), "0"}), records(rows), "0"}));
    }
    void toReset() override { table.harness.advance(GMPhomScene::kResetDelay + 0.3); }
};

// Shares the snapshot row layout of Phom, but needs a sheet loaded before the scene is created and
// a list of thirteen numbers at the end of each result row.
class MauBinh : public Family
{
public:
    using Family::Family;
    void enter() override
    {
        // A failed ASSERT leaves just this function. Because enter() runs inside SetUp, gtest
        // still sees the fatal failure and does not run the test body.
        ASSERT_TRUE(testsupport::loadSheet(table.harness, kPathBinh, kKeyBinh));
        GMCommon::getInstance()->mMe.mZoneID = GMMauBinhScene::kZone;
        table.enter(GMMauBinhScene::create());
    }
    int seats() const override { return 4; }
    void snapshot(const std::vector<double>& ids) override
    {
        std::vector<std::string> rows;
        for (double id : ids) rows.push_back(fields({num(id), name(id), "", "5000", "0", "1", "0"}));
        table.give(CMD_TABLE_INFO,
                   parts({fields({"77", "1000", "0", "4", "", "3", "1", "0", "40000"}), records(rows), "0"}));
    }
    // The header is the bare id of ids[0], and the leave flag is the sixth field. The number list
    // is the same for each player, as the sequences check seats and not results.
    void end(const std::vector<double>& ids, const std::vector<double>& leavers) override
    {
        std::vector<std::string> rows;
        for (double id : ids)
            rows.push_back(fields({num(id), "5000", "0", "0", "0", leaves(leavers, id) ? "1" : "0", "0", "0",
                                   "1#14#27#2#3#13#25#35#46#18#43#32#21"}));
        table.give(CMD_END_GAME, parts({num(ids[0]), records(rows)}));
    }
    void toReset() override { table.harness.advance(GMMauBinhScene::kResetDelay + 0.3); }
};

// ---- Lieng, Poker and Ba Cay ----

class Lieng : public Family
{
public:
    using Family::Family;
    void enter() override
    {
        // The sheets are loaded before GMLiengScene::create() at the end, so they are there when
        // the scene is built.
        for (const auto& [path, key] : {std::pair{kPathLieng, kKeyLieng}, std::pair{kPathPoker, kKeyPoker},
                                        std::pair{kPathBinh, kKeyBinh}})
            ASSERT_TRUE(testsupport::loadSheet(table.harness, path, key));
        GMCommon* common = GMCommon::getInstance();
        common->mMe.mZoneID = GMLiengScene::kZone;
        common->mMe.mMoneyType = 1;
        common->mMe.mMoney1 = 1000000;
        // A static of the popup class, which keeps its value from one test to the next; it is
        // cleared here and again in TearDown.
        GMLiengGetChip::lminMoney = 0;
        table.enter(GMLiengScene::create());
    }
    int seats() const override { return GMLiengScene::kSeats; }
    // Adds a fourth part that repeats ids[0], which the other families do not send, so an empty
    // list is not allowed here either.
    void snapshot(const std::vector<double>& ids) override
    {
        std::vector<std::string> rows;
        for (double id : ids) rows.push_back(fields({num(id), name(id), "1", "50000", "0", "0", "0", "-2", "0"}));
        table.give(CMD_TABLE_INFO, parts({fields({"77", "1000", "0", "9", "", "7", "1"}), records(rows), "0", num(ids[0])}));
    }
    // The leave flag is the fourth field, straight after the money, and the header names no
    // player.
    void end(const std::vector<double>& ids, const std::vector<double>& leavers) override
    {
        std::vector<std::string> rows;
        for (double id : ids)
            rows.push_back(fields({num(id), "0", "50000", leaves(leavers, id) ? "1" : "0", "0", "900000", "", "0", "1000"}));
        table.give(CMD_END_GAME, parts({fields({"0", "0", "0", "0", "0", "2000"}), records(rows)}));
    }
    void toReset() override { table.harness.advance(GMLiengScene::kResetDelay + 0.3); }
};

// Follows Lieng in the layout of the snapshot rows and the place of the leave flag, but its
// snapshot has three parts instead of four and its result rows have ten fields instead of nine.
class Poker : public Family
{
public:
    using Family::Family;
    void enter() override
    {
        for (const auto& [path, key] : {std::pair{kPathPoker, kKeyPoker}, std::pair{kPathBinh, kKeyBinh}})
            ASSERT_TRUE(testsupport::loadSheet(table.harness, path, key));
        GMCommon* common = GMCommon::getInstance();
        common->mMe.mZoneID = PokerScene::kZone;
        common->mMe.mMoneyType = 1;
        common->mMe.mMoney1 = 1000000;
        PopupPokerGetChip::lMinMoney = 0;
        table.enter(PokerScene::create());
    }
    int seats() const override { return PokerScene::kSeats; }
    void snapshot(const std::vector<double>& ids) override
    {
        std::vector<std::string> rows;
        for (double id : ids) rows.push_back(fields({num(id), name(id), "1", "10000", "0", "0", "0", "-2", "0"}));
        table.give(CMD_TABLE_INFO, parts({fields({"77", "100", "0", "9", "", "7", "1"}), records(rows), "0"}));
    }
    void end(const std::vector<double>& ids, const std::vector<double>& leavers) override
    {
        std::vector<std::string> rows;
        for (double id : ids)
            rows.push_back(fields({num(id), "0", "10000", leaves(leavers, id) ? "1" : "0", "0", "900000", "", "0", "", ""}));
        table.give(CMD_END_GAME, parts({fields({"0", "0", "0", "", ""}), records(rows)}));
    }
    void toReset() override { table.harness.advance(PokerScene::kResetDelay + 0.3); }
};

class BaCay : public Family
{
public:
    // The local player's id for this game. It must differ from the ids that players() counts up
    // from 101 and from the newcomers' 555 and 666, or seatsOf would mix two people up.
    static constexpr double kOwn = 222;
    using Family::Family;
    void enter() override
    {
        // Set before the scene is created and equal to what me() returns, so the first row of the
        // snapshot is the local player.
        GMCommon::getInstance()->mMe.mUserID = kOwn;
        GMCommon::getInstance()->mMe.mZoneID = GMBaCayScene::kZone;
        table.enter(GMBaCayScene::create());
    }
    double me() const override { return kOwn; }
    int seats() const override { return GMBaCayScene::kSeats; }
    void snapshot(const std::vector<double>& ids) override
    {
        std::vector<std::string> rows;
        for (double id : ids) rows.push_back(fields({num(id), name(id), "3", "5000", "0", "0", "0"}));
        table.give(CMD_TABLE_INFO,
                   parts({fields({"77", "100", "0", "9", "", "4", "1", "0", ""}), records(rows), "0"}));
    }
    // The leave flag is the sixth field. The message closes with an empty third part, and no
    // header field depends on ids.
    void end(const std::vector<double>& ids, const std::vector<double>& leavers) override
    {
        std::vector<std::string> rows;
        for (double id : ids)
            rows.push_back(fields({num(id), "0", "5000", "5", "", leaves(leavers, id) ? "1" : "0", "0"}));
        table.give(CMD_END_GAME, parts({fields({"0", "0"}), records(rows), ""}));
    }
    // The margin past the delay is 0.5 s here, against 0.3 s for the other seated games.
    void toReset() override { table.harness.advance(GMBaCayScene::kResetDelay + 0.5); }
};

// ---- Xoc Dia: no seats, a list of players; a leaver with stakes stays until the round ends ----

class XocDia : public Family
{
public:
    using Family::Family;
    void enter() override
    {
        for (auto [path, key] : {std::pair{kPathXocDia, kKeyXocDia}, {kPathPoker, kKeyPoker}})
            ASSERT_TRUE(testsupport::loadSheet(table.harness, path, key));
        GM_ME_Data& me = GMCommon::getInstance()->mMe;
        me.mZoneID = xocdia::GameScene::kZone;
        me.mMoney1 = 1000000;
        table.enter(xocdia::GameScene::create());
    }
    // Not a limit of this game, just a player count for the sequences. players(5) is therefore
    // listed in full, and the player beyond the seats is expected to be present like the others.
    int seats() const override { return 4; }
    // The name is the third field here, after an empty one, while the seated games send it second.
    void snapshot(const std::vector<double>& ids) override
    {
        std::vector<std::string> rows;
        for (double id : ids) rows.push_back(fields({num(id), "", name(id), "50000", "0", "0", "0", "0", "0", "0"}));
        table.give(CMD_TABLE_INFO, parts({fields({"5", "1000", "0", "0", "", "3", "1", "-1", "-1", "30", "15", "0", "-1", "-1"}),
                                          records(rows), "0"}));
    }
    void end(const std::vector<double>& ids, const std::vector<double>& leavers) override
    {
        // A leaver with a stake on the table stays until the round's end. The round's records
        // name everyone still at the table (one left out has gone).
        (void)ids;
        // The bet has to come before the leave: the stake is what keeps the player listed until
        // the result, where the row can carry the leave flag.
        for (double id : leavers) {
            table.give(CMD_XOCDIA_BET, fields({num(id), "1000", "0"}));
            gone(id);
        }
        table.harness.advance(30.5);
        std::vector<std::string> rows;
        // Taken from the game's own list instead of ids, so a newcomer who sat down after the
        // snapshot also gets a record and is not treated as gone.
        for (double id : xocdia::GameLogic::getInstance()->getAllUserIds())
            rows.push_back(fields({"0", num(id), "0", leaves(leavers, id) ? "1" : "0"}));
        table.give(CMD_END_GAME_XOCDIA, parts({"-1", "2", "-1", records(rows)}));
    }
    void toReset() override { table.harness.advance(12.1); }
    // Four fields instead of the six that the seated games use.
    void sitDown(double id) override { table.give(CMD_USER_SIT_DOWN, fields({num(id), name(id), "", "50000"})); }
    void gone(double id) override { table.give(CMD_LEAVE_TABLE, fields({num(id), "-1", "0", "0"})); }
    // This game is sent no separate kick message; being kicked is played as a leave.
    void kicked(double id) override { gone(id); }
    // Being in the game's player list stands for having a seat, which lets the same checks run
    // unchanged.
    int seatsOf(double id) const override { return xocdia::GameLogic::getInstance()->hasUser(id) ? 1 : 0; }
    size_t watchers() const override { return table.scene()->getObservers().size(); }
};

struct FamilyCase
{
    // Becomes the last part of the test name, so it must be unique in the table and use just
    // letters, digits and underscores, as gtest requires.
    const char* name;
    // A factory and not an instance, because a Family needs the harness of a fixture, and each
    // test gets a fixture of its own.
    std::function<std::unique_ptr<Family>(TableHarness&)> make;
    // Found by gtest through argument-dependent lookup; without it a failure would print the bytes
    // of the struct instead of the name.
    friend void PrintTo(const FamilyCase& family, std::ostream* out) { *out << family.name; }
};

// Each row runs all five sequences, so the eight rows give 40 tests. A new table needs a Family
// subclass and one row here.
const FamilyCase kFamilies[] = {
    {"TienLen", [](TableHarness& t) { return std::make_unique<Shed>(t, false); }},
    {"Sam", [](TableHarness& t) { return std::make_unique<Shed>(t, true); }},
    {"Phom", [](TableHarness& t) { return std::make_unique<Phom>(t); }},
    {"MauBinh", [](TableHarness& t) { return std::make_unique<MauBinh>(t); }},
    {"Lieng", [](TableHarness& t) { return std::make_unique<Lieng>(t); }},
    {"Poker", [](TableHarness& t) { return std::make_unique<Poker>(t); }},
    {"BaCay", [](TableHarness& t) { return std::make_unique<BaCay>(t); }},
    {"XocDia", [](TableHarness& t) { return std::make_unique<XocDia>(t); }},
};

class SeatingRules : public ::testing::TestWithParam<FamilyCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(table.start());
        // Set before enter(), so the scene is already built under this setting.
        GMCommon::getInstance()->setEnableChangeRevedoz(false);
        family = GetParam().make(table);
        family->enter();
        // Reading the sent requests also clears them, so those made while entering are not left
        // for the test.
        table.sent();
    }
    // Undoes the statics and stored settings that outlive the fixture; otherwise a value set for
    // one family would reach the next test in the same process.
    void TearDown() override
    {
        eng::UserDefault::getInstance()->setBoolForKey(kAutoReady, false);
        GMLiengGetChip::lminMoney = 0;
        PopupPokerGetChip::lMinMoney = 0;
        xocdia::Params::lHostId = -1;
    }
    // The local player first (the host), then others up to `count` players.
    std::vector<double> players(int count) const
    {
        // With the usual own id 22, players(3) gives {22, 101, 102}; for Ba Cay it gives {222,
        // 101, 102}.
        std::vector<double> ids{family->me()};
        for (int i = 1; i < count; ++i) ids.push_back(100 + i);
        return ids;
    }

    // Declared before family, so it is destroyed after it and the reference inside the family
    // stays valid.
    TableHarness table;
    std::unique_ptr<Family> family;
};

// Far from the ids that players() hands out, so a match in seatsOf is the newcomer and nobody from
// the snapshot.
constexpr double kNewcomer = 555;
constexpr double kOther = 666;

// With ids {22, 101, 102}, player 102 is flagged to leave at the reset but goes during the end
// display, and 555 sits down. The reset must then apply the flag to player 102 and not to the
// seat, which by now belongs to 555.
TEST_P(SeatingRules, ALeaversSeatFreedInTheEndDisplayStaysTheNewcomers)
{
    const std::vector<double> ids = players(3);
    family->snapshot(ids);
    const double leaver = ids[2];
    family->end(ids, {leaver});
    family->gone(leaver);
    family->sitDown(kNewcomer);
    // An ASSERT, because keeping the seat at the reset means nothing unless the newcomer had it
    // before.
    ASSERT_EQ(family->seatsOf(kNewcomer), 1);
    family->toReset();
    ASSERT_TRUE(table.atTable());
    EXPECT_EQ(family->seatsOf(leaver), 0);
    EXPECT_EQ(family->seatsOf(kNewcomer), 1) << "the newcomer keeps the seat the leaver freed";
    // The bystander shows that the reset cleared no seat beyond the leaver's.
    EXPECT_EQ(family->seatsOf(ids[1]), 1);
}

// The table is full, so both newcomers have to wait; one then leaves and the other is kicked. Two
// players go at the reset, which frees a seat for each of them, so a queue entry left behind would
// show up as a seated player instead of being hidden by lack of room.
TEST_P(SeatingRules, AQueuedNewcomerWhoLeavesOrIsKickedIsNeverSeated)
{
    const std::vector<double> ids = players(family->seats());
    family->snapshot(ids);
    family->sitDown(kNewcomer);
    family->sitDown(kOther);
    family->gone(kNewcomer);
    family->kicked(kOther);
    family->end(ids, {ids[1], ids[2]});
    family->toReset();
    ASSERT_TRUE(table.atTable());
    EXPECT_EQ(family->seatsOf(kNewcomer), 0);
    EXPECT_EQ(family->seatsOf(kOther), 0);
    EXPECT_EQ(family->watchers(), 0u);
}

// Two seats are freed for one newcomer who was announced twice. A second queue entry would find
// room too, and seatsOf would give 2.
TEST_P(SeatingRules, ANewcomerQueuedTwiceTakesOneSeat)
{
    const std::vector<double> ids = players(family->seats());
    family->snapshot(ids);
    family->sitDown(kNewcomer);
    family->sitDown(kNewcomer);
    family->end(ids, {ids[1], ids[2]});
    family->toReset();
    ASSERT_TRUE(table.atTable());
    EXPECT_EQ(family->seatsOf(kNewcomer), 1);
    EXPECT_EQ(family->watchers(), 0u);
}

TEST_P(SeatingRules, TheSnapshotsPlayersBeyondTheSeatsTakeTheSeatsFreedAtTheReset)
{
    std::vector<double> ids = players(family->seats() + 1);
    family->snapshot(ids);
    // Read before pop_back, which makes another player the last one.
    const double beyond = ids.back();
    ids.pop_back();
    // With four seats the snapshot holds {22, 101, 102, 103, 104}. Player 104 is over and has no
    // row in ids, 101 leaves, and the single seat freed must go to 104.
    family->end(ids, {ids[1]});
    family->toReset();
    ASSERT_TRUE(table.atTable());
    EXPECT_EQ(family->seatsOf(ids[1]), 0);
    EXPECT_EQ(family->seatsOf(beyond), 1);
    EXPECT_EQ(family->watchers(), 0u);
}

TEST_P(SeatingRules, AWatcherWhoFindsNoSeatAtTheResetIsNoLongerListed)
{
    std::vector<double> ids = players(family->seats() + 1);
    family->snapshot(ids);
    ids.pop_back();
    // Nobody leaves, so no seat comes free for the player left over. The list of watchers must
    // still end up empty, and those who were seated keep their seats.
    family->end(ids, {});
    family->toReset();
    ASSERT_TRUE(table.atTable());
    EXPECT_EQ(family->watchers(), 0u);
    for (double id : ids) EXPECT_EQ(family->seatsOf(id), 1) << num(id);
}

// The last argument names each case after its family, giving EveryTable/SeatingRules.<test>/Phom
// and the like in place of a bare index.
INSTANTIATE_TEST_SUITE_P(EveryTable, SeatingRules, ::testing::ValuesIn(kFamilies),
                         [](const ::testing::TestParamInfo<FamilyCase>& info) { return std::string(info.param.name); });

}  // namespace
