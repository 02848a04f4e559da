// The local server's Lieng tables over real TCP: the hand values of its judge, sitting down with
// an amount beside the scripted players, a whole deal played on the engine's clock (deal, bets,
// a card turned up, the end rows), money brought to the table, and the rejoin snapshot.
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/tables/GMUserEndGame.h"
#include "engine/base/Clock.h"
#include "support/GameClient.h"
#include "support/LocalServerHarness.h"
#include "tools/localserver/LiengTables.h"
#include "tools/localserver/TableReplies.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using localserver::LiengTables;
using testsupport::GameClient;
using testsupport::LocalServerHarness;
using testsupport::requestOf;

constexpr double kTable = 9001;  // four scripted players, bet 1000

std::vector<std::string> split(const std::string& text, char separator) { return GMJsonMessageData::split(text, separator); }

// The value puts the kinds of hand into separate bands: 0 to 9 for a plain sum without its tens,
// 10 for three face cards, 100 plus the top card for a run, 10000 plus the card for three alike.
// An ace counts 1 in A 2 3 (103) but 14 in Q K A (114) and in three aces (10014). A hand that is
// not three cards, or that holds card 0, gives -1.
TEST(LiengJudge, HandValues)
{
    struct Case
    {
        std::vector<int> cards;
        int value;
    };
    // Card n is value (n - 1) % 13 + 1.
    const Case cases[] = {
        {{2, 3, 5}, 0},         // 2 + 3 + 5
        {{1, 8, 23}, 9},        // A + 8 + 10 (10 counts 0)
        {{11, 24, 38}, 10},     // J J Q: three face cards
        {{11, 25, 39}, 113},    // J Q K is a run
        {{4, 17, 30}, 10004},   // three fours
        {{1, 14, 27}, 10014},   // three aces, the best
        {{4, 5, 19}, 106},      // 4 5 6
        {{1, 2, 16}, 103},      // A 2 3
        {{1, 12, 26}, 114},     // Q K A
        {{1, 2}, -1},
        {{0, 2, 3}, -1},
    };
    // J Q K is both a run and three face cards and must come out as 113, so a judge has to look
    // for a run before it settles for 10.
    for (const Case& c : cases) EXPECT_EQ(LiengTables::handValue(c.cards), c.value) << ::testing::PrintToString(c.cards);
}

// The server runs on a clock that moves only when a test advances it. Starts and turns therefore
// happen at chosen moments, and no test waits for them in real time.
class LiengTablesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The clock is set before the harness is checked and before anyone connects, so the
        // tables' times are counted on it. The source is global to the engine, which is why
        // TearDown takes it away again.
        eng::Clock::setSource(clock);
        ASSERT_TRUE(h.started());
        tables = h.server().tables();
        ASSERT_TRUE(tables);
        ASSERT_TRUE(me.connect(h.server().mainServer().getPort()));
        myId = me.login(h, "demo01", "demo123");
        ASSERT_GT(myId, 0);
        // The zone is entered before any table request. Bets name the same zone, 9, in their first
        // field.
        GMJsonMessage zone(CMD_ENTER_ZONE);
        zone.writeInt(9);
        zone.writeInt(1);
        zone.writeDouble(0);
        ASSERT_TRUE(me.ask(zone));
    }
    void TearDown() override { eng::Clock::setSource(nullptr); }

    // Sits at the table with the amount; the snapshot's parts.
    std::vector<std::string> sit(double amount)
    {
        GMJsonMessage m(CMD_SIT_DOWN);
        m.writeDouble(kTable);
        m.writeDouble(amount);
        // The answer to sitting down comes under the table info code and not under the request's
        // own, so the code to wait for is given.
        auto reply = me.ask(m, CMD_TABLE_INFO);
        // A refusal gives an empty list, which the callers' check for four parts catches.
        if (!reply || !reply->getSuccess()) return {};
        return split(reply->readDataReceiver(), SEPERATOR_DIFF_ARRAY[0]);
    }
    // The fields are zone, table and amount. An amount of 0 adds nothing to the bet and is
    // answered as a call.
    GMJsonMessage betOf(double amount) const
    {
        GMJsonMessage m(CMD_BET);
        m.writeDouble(9);
        m.writeDouble(kTable);
        m.writeDouble(amount);
        return m;
    }

    // Shared with the engine's clock, which holds it as its source. It is declared before the
    // harness, so it is destroyed after it.
    std::shared_ptr<eng::ManualClock> clock = std::make_shared<eng::ManualClock>();
    LocalServerHarness h;
    localserver::TableReplies* tables = nullptr;
    GameClient me;
    double myId = 0;
};

TEST_F(LiengTablesTest, ADealStartsByItselfAndPlaysToTheEndWithTheRowsOfEveryPlayer)
{
    const std::vector<std::string> snapshot = sit(20000);
    ASSERT_EQ(snapshot.size(), 4u);
    GMJsonMessageData head(snapshot[0]);
    EXPECT_EQ(head.readDouble(), kTable);
    EXPECT_EQ(head.readDouble(), 1000);
    EXPECT_FALSE(head.readBool());
    const std::vector<std::string> players = split(snapshot[1], SEPERATOR_ARRAY[0]);
    ASSERT_EQ(players.size(), 5u);
    // The newcomer is the last of the five records, after the four scripted players.
    GMJsonMessageData mine(players.back());
    EXPECT_EQ(mine.readDouble(), myId);
    mine.readUTF();
    mine.readUTF();
    EXPECT_EQ(mine.readDouble(), 20000) << "the amount brought, not the balance";
    EXPECT_EQ(GMJsonMessageData(snapshot[3]).readDouble(), kTable * 10) << "the host";

    // No deal before the start time (counted from the server's next look at the table, which the
    // marker request makes); then "1108" with my three cards and their value.
    EXPECT_FALSE(me.cameBeforeMarker(CMD_START_GAME));
    // Stops 100 ms short of the start. The 200 ms further down then carry the clock to 100 ms past
    // it, so the start is pinned down from both sides.
    clock->advanceMillis(LiengTables::Settings().startMillis - 100);
    EXPECT_FALSE(me.cameBeforeMarker(CMD_START_GAME));
    clock->advanceMillis(200);
    auto deal = me.next(CMD_START_GAME);
    ASSERT_TRUE(deal);
    GMJsonMessageData d(deal->readDataReceiver());
    EXPECT_EQ(d.readDouble(), kTable * 10) << "the host acts first";
    std::vector<int> hand;
    for (const std::string& c : split(d.readUTF(), '#')) hand.push_back(GMJsonMessageData::parseInt(c));
    ASSERT_EQ(hand.size(), 3u);
    // The value sent with the cards is checked against the judge tested above, as the cards differ
    // from deal to deal.
    EXPECT_EQ(d.readInt(), LiengTables::handValue(hand));
    EXPECT_EQ(d.readInt(), LiengTables::Settings().turnMillis);
    EXPECT_EQ(split(d.readUTF(), '#').size(), 5u);

    // I turn a card up; everybody hears it. A second of the same position is refused.
    GMJsonMessage show(CMD_TURN_CARD);
    // The fields are table, card and position. Position 1 counts from 0, so it goes with hand[1].
    show.writeDouble(kTable);
    show.writeInt(hand[1]);
    show.writeInt(1);
    auto shown = me.ask(show);
    ASSERT_TRUE(shown && shown->getSuccess());
    GMJsonMessageData s(shown->readDataReceiver());
    EXPECT_EQ(s.readDouble(), myId);
    EXPECT_EQ(s.readInt(), hand[1]);
    EXPECT_EQ(s.readInt(), 1);
    auto again = me.ask(show);
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->getSuccess());

    // Not my turn yet: refused. The scripted players call in turn, I call on mine.
    auto early = me.ask(betOf(0));
    ASSERT_TRUE(early);
    EXPECT_FALSE(early->getSuccess());
    std::optional<GMJsonMessage> end;
    // Each step moves the clock on, which lets the scripted players act, and then reads the bets
    // that came of it. The limit of 20 steps makes a stalled deal fail at the check after the loop
    // instead of running forever.
    for (int step = 0; step < 20 && !end; ++step) {
        clock->advanceMillis(1300);
        while (auto moved = me.next(CMD_BET, 300)) {
            ASSERT_TRUE(moved->getSuccess()) << moved->readDataReceiver();
            GMJsonMessageData f(moved->readDataReceiver());
            f.readDouble();
            f.readDouble();
            f.readDouble();
            EXPECT_EQ(f.readInt(), LiengTables::kCall);
            f.readDouble();
            f.readDouble();
            // The seventh field names the player to act next. The answer is sent without waiting,
            // because its reply is a bet message too and has to be read by this same loop, which
            // looks there for the next player.
            if (f.readDouble() == myId) me.send(betOf(0));
        }
        end = me.next(CMD_END_GAME, 300);
    }
    ASSERT_TRUE(end);
    const std::vector<std::string> parts = split(end->readDataReceiver(), SEPERATOR_DIFF_ARRAY[0]);
    ASSERT_EQ(parts.size(), 2u);
    GMJsonMessageData last(parts[0]);
    last.readDouble();
    last.readDouble();
    last.readDouble();
    last.readDouble();
    last.readInt();
    EXPECT_EQ(last.readDouble(), 5000) << "the pot: five bets called";
    const std::vector<GMUserEndGame> rows = GMUserEndGame::readRows(parts[1], GMUserEndGame::Layout::Lieng);
    ASSERT_EQ(rows.size(), 5u);
    double total = 0;
    for (const GMUserEndGame& r : rows) {
        // The changes are net of what each player put in. With a pot of 5000 from five players, a
        // single winner shows 4000 and the other four show -1000 each, which adds up to 0.
        total += r.dMoneyChange;
        std::vector<int> cards;
        for (const std::string& c : split(r.sCards, '#')) cards.push_back(GMJsonMessageData::parseInt(c));
        EXPECT_EQ(cards.size(), 3u) << "nobody folded: every hand shows";
        EXPECT_EQ(r.iPoint, LiengTables::handValue(cards));
        if (r.dUserId == myId) {
            EXPECT_GT(r.dTotalMoney, 0) << "my balance after the game";
        }
    }
    EXPECT_NEAR(total, 0, 1e-6) << "the pot is shared out";
}

TEST_F(LiengTablesTest, MoneyBroughtToTheTableAndTheRejoinSnapshot)
{
    ASSERT_EQ(sit(20000).size(), 4u);
    GMJsonMessage bring(CMD_BRING_MONEY);
    bring.writeDouble(kTable);
    bring.writeDouble(10000);
    auto brought = me.ask(bring);
    ASSERT_TRUE(brought && brought->getSuccess());
    GMJsonMessageData b(brought->readDataReceiver());
    EXPECT_EQ(b.readDouble(), myId);
    // The reply gives the new amount at the table, 20000 + 10000, and not the amount added.
    EXPECT_EQ(b.readDouble(), 30000);
    GMJsonMessage tooMuch(CMD_BRING_MONEY);
    tooMuch.writeDouble(kTable);
    tooMuch.writeDouble(1e12);
    auto refused = me.ask(tooMuch);
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->getSuccess());

    EXPECT_FALSE(tables->pushRejoin(myId)) << "no deal yet";
    // Besides checking that no deal has come, the marker request makes the server look at the
    // table, and the start time counts from there. Without it the clock would be advanced before
    // the countdown had begun.
    EXPECT_FALSE(me.cameBeforeMarker(CMD_START_GAME));
    clock->advanceMillis(LiengTables::Settings().startMillis + 100);
    auto deal = me.next(CMD_START_GAME);
    ASSERT_TRUE(deal);
    GMJsonMessageData d(deal->readDataReceiver());
    d.readDouble();
    const std::string cards = d.readUTF();
    // The snapshot is pushed straight from the server's table object, so no real reconnect is
    // needed. The call returned false before the deal, when there was nothing to rejoin.
    ASSERT_TRUE(tables->pushRejoin(myId));
    auto rejoin = me.next(CMD_RECONNECT_TABLE);
    ASSERT_TRUE(rejoin);
    const std::vector<std::string> parts = split(rejoin->readDataReceiver(), SEPERATOR_DIFF_ARRAY[0]);
    ASSERT_EQ(parts.size(), 2u);
    GMJsonMessageData head(parts[0]);
    head.readBool();
    EXPECT_EQ(head.readDouble(), 1000);
    EXPECT_EQ(head.readDouble(), kTable);
    head.readInt();
    head.readInt();
    EXPECT_TRUE(head.readBool());
    EXPECT_EQ(head.readDouble(), kTable * 10) << "the host's turn";
    // 5000 is five players at a bet of 1000, though nobody has acted since the deal.
    EXPECT_EQ(head.readDouble(), 5000);
    // The cards are compared as the text that came with the deal, so their order has to be the
    // same as well.
    EXPECT_EQ(head.readUTF(), cards);
    EXPECT_EQ(split(parts[1], SEPERATOR_ARRAY[0]).size(), 5u);
}

}  // namespace
