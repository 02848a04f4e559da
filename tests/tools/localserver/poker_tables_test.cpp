// The local server's Poker tables over real TCP: the judge's hand types and order, watching a
// table and buying in beside the scripted players, a whole hand on the engine's clock (deal,
// blinds, bets on every turn, three streets with my point, the showdown rows), the five-seat
// setting of my own table and the rejoin snapshot.
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSeparators.h"
#include "engine/base/Clock.h"
#include "support/GameClient.h"
#include "support/LocalServerHarness.h"
#include "tools/localserver/PokerTables.h"
#include "tools/localserver/TableReplies.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using localserver::PokerTables;
using testsupport::GameClient;
using testsupport::LocalServerHarness;

constexpr double kTable = 15001;  // five scripted players, bet 1000

std::vector<std::string> split(const std::string& text, char separator) { return GMJsonMessageData::split(text, separator); }

// Checks the type of single hands first, then the score that ranks hands against each other.
TEST(PokerJudge, HandTypesAndTheirOrder)
{
    // Card n: value (n - 1) % 13 + 1 (1 the ace), suit (n - 1) / 13.
    struct Case
    {
        const char* what;
        std::vector<int> cards;
        int type;
    };
    // The near misses matter most. The wheel is 1, 2, 3, 4, 5 in mixed suits, with the ace low.
    // The high card hand is 2, 3, 4, 5, 7, one short of a straight. Three twos alone give 0
    // because five cards are needed, and a single card 0 spoils a hand that otherwise holds three
    // twos.
    const Case cases[] = {
        {"royal flush", {1, 10, 11, 12, 13}, 12},
        {"straight flush", {9, 10, 11, 12, 13}, 11},
        {"four of a kind", {2, 15, 28, 41, 5}, 9},
        {"full house", {2, 15, 28, 3, 16}, 8},
        {"flush", {1, 3, 5, 7, 9}, 7},
        {"the wheel", {1, 15, 29, 43, 5}, 5},
        {"three of a kind", {2, 15, 28, 4, 6}, 4},
        {"two pairs", {2, 15, 3, 16, 6}, 3},
        {"a pair", {2, 15, 3, 17, 6}, 2},
        {"high card", {2, 16, 30, 44, 7}, 1},
        {"best five of seven", {2, 15, 28, 41, 5, 6, 7}, 9},
        {"too few cards", {2, 15, 28}, 0},
        {"not a card", {0, 15, 28, 41, 5}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(PokerTables::judge(c.cards).type, c.type) << c.what;

    auto score = [](const std::vector<int>& cards) { return PokerTables::judge(cards).score; };
    // The ace has value 1 but must rank above the king's 13, so a score taken from the bare values
    // would fail here.
    EXPECT_GT(score({1, 14, 3, 17, 6}), score({13, 26, 3, 17, 6})) << "aces over kings";
    // Both hands are a pair of twos with a 4 and a 6; card 13 is a king and card 12 a queen.
    EXPECT_GT(score({2, 15, 13, 4, 6}), score({28, 41, 12, 4, 6})) << "the kicker decides";
    // Cards 26, 17 and 19 are again king, 4 and 6 in other suits, so the suits must not enter the
    // score.
    EXPECT_EQ(score({2, 15, 13, 4, 6}), score({28, 41, 26, 17, 19})) << "equal hands split";
    // In the wheel the ace counts low, which makes it five high. Counted high, it would wrongly
    // beat 2 to 6.
    EXPECT_GT(score({2, 16, 30, 44, 6}), score({1, 15, 29, 43, 5})) << "six high over the wheel";
    EXPECT_EQ(PokerTables::judge({2, 15, 28, 41, 5, 6, 7}).best.size(), 5u);
}

// Logs one client in and takes it to the poker zone on a held clock. The tests go on from there,
// either buying in at the scripted table or opening a table of their own.
class PokerTablesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes before the login and before the client sits down, so that the start delay of the
        // hand is counted on the held clock.
        eng::Clock::setSource(clock);
        ASSERT_TRUE(h.started());
        tables = h.server().tables();
        ASSERT_TRUE(tables);
        ASSERT_TRUE(me.connect(h.server().mainServer().getPort()));
        myId = me.login(h, "demo01", "demo123");
        ASSERT_GT(myId, 0);
        GMJsonMessage zone(CMD_ENTER_ZONE);
        zone.writeInt(PokerTables::kZone);
        zone.writeInt(1);
        zone.writeDouble(0);
        ASSERT_TRUE(me.ask(zone));
    }
    // Takes the source back, as it would otherwise stay set for the tests that follow.
    void TearDown() override { eng::Clock::setSource(nullptr); }

    std::vector<std::string> parts(const GMJsonMessage& m) const { return split(m.readDataReceiver(), SEPERATOR_DIFF_ARRAY[0]); }
    // Enters the table as a watcher, then buys in with the amount: "1106" to the table.
    std::optional<GMJsonMessage> buyIn(double amount)
    {
        GMJsonMessage enter(CMD_ENTER_TABLE);
        enter.writeDouble(kTable);
        enter.writeDouble(0);
        auto snapshot = me.ask(enter, CMD_TABLE_INFO);
        if (!snapshot || !snapshot->getSuccess()) return {};
        watched = parts(*snapshot);
        GMJsonMessage sit(CMD_SIT_DOWN);
        sit.writeDouble(kTable);
        sit.writeDouble(amount);
        return me.ask(sit, CMD_USER_SIT_DOWN);
    }
    // An amount of 0 does for a check and for a call alike, so the test need not work out what is
    // owed.
    GMJsonMessage betOf(double amount) const
    {
        GMJsonMessage m(CMD_BET);
        m.writeInt(PokerTables::kZone);
        m.writeDouble(kTable);
        m.writeDouble(amount);
        return m;
    }

    // Declared first so that it is destroyed last, after the client and the server.
    std::shared_ptr<eng::ManualClock> clock = std::make_shared<eng::ManualClock>();
    LocalServerHarness h;
    localserver::TableReplies* tables = nullptr;
    GameClient me;
    double myId = 0;
    std::vector<std::string> watched;
};

TEST_F(PokerTablesTest, AWatcherBuysInAndPlaysAHandToTheShowdown)
{
    auto sat = buyIn(20000);
    ASSERT_TRUE(sat && sat->getSuccess());
    ASSERT_EQ(watched.size(), 3u) << "table, players, an int";
    GMJsonMessageData head(watched[0]);
    EXPECT_EQ(head.readDouble(), kTable);
    EXPECT_EQ(head.readDouble(), 1000);
    EXPECT_FALSE(head.readBool());
    EXPECT_EQ(split(watched[1], SEPERATOR_ARRAY[0]).size(), 5u) << "I only watched";
    GMJsonMessageData seated(sat->readDataReceiver());
    EXPECT_EQ(seated.readDouble(), myId);
    seated.readUTF();
    seated.readUTF();
    EXPECT_EQ(seated.readDouble(), 20000);

    // With the clock standing still the hand must not begin. Moving it just past the start delay
    // then sets it off; the delay is read from default Settings, which the table is taken to run
    // on.
    EXPECT_FALSE(me.cameBeforeMarker(CMD_START_GAME));
    clock->advanceMillis(PokerTables::Settings().startMillis + 100);
    auto deal = me.next(CMD_START_GAME);
    ASSERT_TRUE(deal);
    GMJsonMessageData d(deal->readDataReceiver());
    // The declarators are initialized from left to right, so the four reads follow the order of
    // the fields. As arguments of one call they would have no fixed order.
    const double dealer = d.readDouble(), small = d.readDouble(), big = d.readDouble(), first = d.readDouble();
    // The scripted dealer's id comes from the table's: 15001 * 10 = 150010.
    EXPECT_EQ(dealer, kTable * 10);
    EXPECT_NE(small, big);
    EXPECT_NE(first, big);
    const std::vector<std::string> mine = split(d.readUTF(), '#');
    EXPECT_EQ(mine.size(), 2u);
    EXPECT_EQ(d.readDouble(), PokerTables::Settings().dealMillis);
    EXPECT_EQ(d.readInt(), PokerTables::Settings().turnMillis);
    // The five scripted players and me.
    EXPECT_EQ(split(d.readUTF(), '#').size(), 6u);

    // Not my turn: refused with its text. Then I check or call on every turn of mine.
    auto early = me.ask(betOf(0));
    ASSERT_TRUE(early);
    EXPECT_FALSE(early->getSuccess());
    int streets = 0, boardCards = 0;
    std::optional<GMJsonMessage> end;
    // Each step moves the clock by 1.3 seconds and then reads what has come: bets, streets, the
    // end. Eighty steps make 104 seconds of play, after which the missing end fails the test
    // instead of hanging it.
    for (int step = 0; step < 80 && !end; ++step) {
        clock->advanceMillis(1300);
        while (auto moved = me.next(CMD_BET, 200)) {
            ASSERT_TRUE(moved->getSuccess()) << moved->readDataReceiver();
            GMJsonMessageData f(moved->readDataReceiver());
            // The eighth field names the player to move next, so a bet message is also what tells
            // me that it is my turn.
            for (int i = 0; i < 7; ++i) f.readUTF();
            if (f.readDouble() == myId) me.send(betOf(0));
        }
        while (auto street = me.next(CMD_DEAL_CARDS_BETTING, 100)) {
            ++streets;
            GMJsonMessageData s(street->readDataReceiver());
            const double next = s.readDouble();
            EXPECT_FALSE(s.readUTF().empty()) << "the pots";
            // The flop adds three cards, the turn one and the river one, which gives the 5
            // expected after the loop.
            boardCards += int(split(s.readUTF(), '#').size());
            EXPECT_GE(s.readInt(), 100) << "my point: at least a high card";
            // A new street can open with me, and no bet message announces that turn, so it is
            // answered here as well.
            if (next == myId) me.send(betOf(0));
        }
        end = me.next(CMD_END_GAME, 100);
    }
    ASSERT_TRUE(end) << "the hand did not end";
    EXPECT_EQ(streets, 3) << "flop, turn and river";
    EXPECT_EQ(boardCards, 5);
    const std::vector<std::string> p = parts(*end);
    ASSERT_EQ(p.size(), 2u);
    GMJsonMessageData e(p[0]);
    e.readDouble();
    e.readDouble();
    e.readDouble();
    EXPECT_EQ(split(e.readUTF(), '#').size(), 5u);
    EXPECT_FALSE(e.readUTF().empty());
    double total = 0;
    bool mineSeen = false;
    for (const std::string& text : split(p[1], SEPERATOR_ARRAY[0])) {
        GMJsonMessageData r(text);
        const double id = r.readDouble();
        // Added up before the other players' rows are skipped below, so the total takes in
        // everybody's change.
        total += r.readDouble();
        r.readDouble();
        r.readInt();
        r.readBool();
        r.readDouble();
        r.readUTF();
        const int type = r.readInt();
        const std::string cards = r.readUTF(), best = r.readUTF();
        if (id != myId) continue;
        mineSeen = true;
        EXPECT_GE(type, 1);
        EXPECT_EQ(cards, mine[0] + "#" + mine[1]);
        EXPECT_EQ(split(best, '#').size(), 5u);
    }
    // Without this the checks on my row could pass simply by not having run.
    EXPECT_TRUE(mineSeen);
    // A pot shared by three may not divide evenly in a double, hence the small tolerance.
    EXPECT_NEAR(total, 0, 1e-6) << "the pots are shared out";
}

// A new table opens with nine seats. The change to five is checked in the reply and again on the
// server's own table.
TEST_F(PokerTablesTest, MyOwnTableSwitchesToFiveSeats)
{
    GMJsonMessage create(CMD_ENTER_NEW_TABLE);
    create.writeInt(0);
    create.writeInt(0);
    create.writeDouble(1000);
    create.writeInt(1);
    create.writeDouble(50000);
    auto created = me.ask(create, CMD_ENTER_NEW_TABLE);
    ASSERT_TRUE(created && created->getSuccess());
    GMJsonMessageData c(created->readDataReceiver());
    const double table = c.readDouble();
    EXPECT_EQ(c.readDouble(), 1000);
    EXPECT_EQ(c.readDouble(), 50000);
    EXPECT_EQ(c.readInt(), 9);
    GMJsonMessage five(CMD_TABLE_SETTINGS);
    five.writeDouble(table);
    five.writeInt(5);
    five.writeDouble(0);
    auto changed = me.ask(five, CMD_TABLE_SETTINGS);
    ASSERT_TRUE(changed && changed->getSuccess());
    GMJsonMessageData s(changed->readDataReceiver());
    EXPECT_EQ(s.readDouble(), 0) << "the settings value";
    EXPECT_EQ(s.readInt(), 5);
    EXPECT_EQ(tables->table(table)->maxPlayers, 5);
}

// The rejoin is pushed by the server without a request from the client, and is turned down as long
// as no hand is running.
TEST_F(PokerTablesTest, TheRejoinAndTheSnapshotOfARunningHand)
{
    ASSERT_TRUE(buyIn(20000));
    EXPECT_FALSE(tables->pushRejoin(myId)) << "no hand yet";
    EXPECT_FALSE(me.cameBeforeMarker(CMD_START_GAME));
    clock->advanceMillis(PokerTables::Settings().startMillis + 100);
    auto deal = me.next(CMD_START_GAME);
    ASSERT_TRUE(deal);
    GMJsonMessageData d(deal->readDataReceiver());
    // Steps over the dealer, the two blinds and the first to act; my cards come next and are kept
    // to compare with the rejoin.
    for (int i = 0; i < 4; ++i) d.readDouble();
    const std::string cards = d.readUTF();
    ASSERT_TRUE(tables->pushRejoin(myId));
    auto rejoin = me.next(CMD_RECONNECT_TABLE);
    ASSERT_TRUE(rejoin);
    const std::vector<std::string> p = parts(*rejoin);
    ASSERT_EQ(p.size(), 2u);
    GMJsonMessageData head(p[0]);
    head.readBool();
    EXPECT_EQ(head.readDouble(), 1000);
    EXPECT_EQ(head.readDouble(), kTable);
    head.readInt();
    EXPECT_EQ(head.readInt(), 9);
    EXPECT_TRUE(head.readBool());
    EXPECT_EQ(head.readDouble(), kTable * 10) << "the dealer";
    head.readDouble();
    // One and a half times the table's bet of 1000. No other bet has been made yet, so the single
    // pot below holds the same sum.
    EXPECT_EQ(head.readDouble(), 1500) << "the blinds";
    EXPECT_EQ(head.readUTF(), cards);
    EXPECT_EQ(head.readUTF(), "1500") << "one pot";
    EXPECT_EQ(head.readUTF(), "") << "no board yet";
    EXPECT_EQ(split(p[1], SEPERATOR_ARRAY[0]).size(), 6u);

    // A newcomer's snapshot of the running hand: the hand's fields, the players in it.
    const std::string snapshot = PokerTables::snapshot(*tables->table(kTable));
    const std::vector<std::string> sp = split(snapshot, SEPERATOR_DIFF_ARRAY[0]);
    ASSERT_EQ(sp.size(), 3u);
    GMJsonMessageData s(sp[0]);
    for (int i = 0; i < 2; ++i) s.readDouble();
    EXPECT_TRUE(s.readBool());
    // Past these four the eighth field is the dealer, sent because a hand is running.
    for (int i = 0; i < 4; ++i) s.readUTF();
    EXPECT_EQ(s.readDouble(), kTable * 10);
    for (const std::string& text : split(sp[1], SEPERATOR_ARRAY[0])) {
        GMJsonMessageData r(text);
        for (int i = 0; i < 5; ++i) r.readUTF();
        EXPECT_FALSE(r.readBool()) << "everybody seated is in the hand";
    }
}

}  // namespace
