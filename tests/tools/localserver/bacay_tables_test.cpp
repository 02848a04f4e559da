// The local server's Ba Cay tables (zone 11) over real TCP: a newcomer's snapshot comes in the Ba
// Cay form with the banker first, a table the player opens makes him its banker, the points of
// its judge, and a whole hand on the engine's clock with its side bets, the rejoin and the sale.
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/tables/GMUserEndGame.h"
#include "engine/base/Clock.h"
#include "support/GameClient.h"
#include "support/LocalServerHarness.h"
#include "tools/localserver/BaCayTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using testsupport::GameClient;
using testsupport::LocalServerHarness;
using testsupport::requestOf;

std::vector<std::string> split(const std::string& text, const char* separator)
{
    return GMJsonMessageData::split(text, separator[0]);
}

TEST(BaCayTables, ANewcomerSitsBesideTheBankerAndAnotherPlayer)
{
    LocalServerHarness h;
    ASSERT_TRUE(h.started());
    GameClient client;
    ASSERT_TRUE(client.connect(h.server().mainServer().getPort()));
    const double me = client.login(h, "demo01", "demo123");
    ASSERT_GT(me, 0);

    // Table 11006 of the lobby scenario: two scripted players, no deal, bet 5000.
    auto snapshot = client.ask(requestOf(CMD_ENTER_TABLE, {11006}), CMD_TABLE_INFO);
    ASSERT_TRUE(snapshot && snapshot->getSuccess());
    const std::vector<std::string> parts = split(snapshot->readDataReceiver(), SEPERATOR_DIFF_ARRAY);
    ASSERT_EQ(parts.size(), 3u);
    GMJsonMessageData head(parts[0]);
    EXPECT_EQ(head.readDouble(), 11006);
    EXPECT_EQ(head.readDouble(), 5000);
    EXPECT_FALSE(head.readBool()) << "no deal";
    EXPECT_EQ(head.readInt(), 9);
    head.readUTF();
    EXPECT_EQ(head.readInt(), 6);
    EXPECT_EQ(head.size(), 9);

    const auto tables = h.server().tables()->table(11006);
    ASSERT_TRUE(tables);
    const std::vector<std::string> records = split(parts[1], SEPERATOR_ARRAY);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(GMJsonMessageData(records.front()).readDouble(), tables->hostId) << "the banker first";
    for (const std::string& text : records) {
        GMJsonMessageData r(text);
        EXPECT_GT(r.readDouble(), 0);
        EXPECT_FALSE(r.readUTF().empty()) << "a name";
        EXPECT_FALSE(r.readUTF().empty()) << "an avatar number";
        EXPECT_GT(r.readDouble(), 0) << "money";
        EXPECT_EQ(r.size(), 7);
    }
    EXPECT_EQ(GMJsonMessageData(records.back()).readDouble(), me);
}

TEST(BaCayTables, TheBankerComesFirstWhereverHeSits)
{
    localserver::TableReplies::Table table;
    table.id = 1;
    table.bet = 100;
    table.maxPlayers = 9;
    table.hostId = 30;
    for (double id : {20, 30, 40}) {
        localserver::TableReplies::Seat s;
        s.userId = id;
        s.name = "p";
        table.seats.push_back(s);
    }
    const std::vector<std::string> parts = split(localserver::BaCayTables::snapshot(table), SEPERATOR_DIFF_ARRAY);
    ASSERT_EQ(parts.size(), 3u);
    std::vector<double> ids;
    for (const std::string& r : split(parts[1], SEPERATOR_ARRAY)) ids.push_back(GMJsonMessageData(r).readDouble());
    EXPECT_EQ(ids, (std::vector<double>{30, 20, 40}));
}

TEST(BaCayJudge, Points)
{
    struct Case
    {
        std::vector<int> cards;
        int points;
    };
    // Card n is number (n - 1) % 13 + 1 of block (n - 1) / 13; the blocks' kinds are 2, 1, 3, 4.
    const Case cases[] = {
        {{13, 26, 39}, 12},  // three kings
        {{9, 10, 11}, 13},   // 9 10 J of one kind
        {{9, 23, 11}, 10},   // mixed kinds: 30 is 10
        {{40, 4, 5}, 11},    // A 4 5, the ace of the last kind
        {{1, 4, 5}, 10},     // another ace
        {{1, 2, 3}, 13},     // A 2 3 of one kind
        {{2, 3, 5}, 10},
        {{2, 3, 6}, 1},
        {{1, 2}, -1},
        {{0, 2, 3}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(localserver::BaCayTables::points(c.cards), c.points) << ::testing::PrintToString(c.cards);
}

class BaCayHandTest : public ::testing::Test
{
protected:
    static constexpr double kTable = 11006;  // two scripted players, bet 5000

    void SetUp() override
    {
        eng::Clock::setSource(clock);
        ASSERT_TRUE(h.started());
        tables = h.server().tables();
        ASSERT_TRUE(tables);
        ASSERT_TRUE(me.connect(h.server().mainServer().getPort()));
        myId = me.login(h, "demo01", "demo123");
        ASSERT_GT(myId, 0);
        auto snapshot = me.ask(requestOf(CMD_ENTER_TABLE, {kTable}), CMD_TABLE_INFO);
        ASSERT_TRUE(snapshot && snapshot->getSuccess());
        const auto table = tables->table(kTable);
        ASSERT_TRUE(table);
        banker = table->hostId;
        for (const auto& s : table->seats)
            if (s.userId != banker && s.userId != myId) other = s.userId;
        ASSERT_GT(other, 0);
    }
    void TearDown() override { eng::Clock::setSource(nullptr); }

    std::optional<GMJsonMessage> ask(const char* command, std::initializer_list<double> values, const char* reply = "")
    {
        return me.ask(requestOf(command, values), reply);
    }
    // Parts of a message's payload.
    static std::vector<std::string> partsOf(const GMJsonMessage& m) { return split(m.readDataReceiver(), SEPERATOR_DIFF_ARRAY); }

    std::shared_ptr<eng::ManualClock> clock = std::make_shared<eng::ManualClock>();
    LocalServerHarness h;
    localserver::TableReplies* tables = nullptr;
    GameClient me;
    double myId = 0, banker = 0, other = 0;
};

TEST_F(BaCayHandTest, AHandFromTheBetsToTheEndWithItsSideBets)
{
    const localserver::BaCayTables::Settings phases;
    // The hand starts by itself, counted from the server's next look at the table.
    EXPECT_FALSE(me.cameBeforeMarker(CMD_START_GAME));
    clock->advanceMillis(phases.startMillis + 100);
    auto start = me.next(CMD_START_GAME);
    ASSERT_TRUE(start);
    GMJsonMessageData s(start->readDataReceiver());
    EXPECT_EQ(s.readInt(), phases.betMillis);
    s.readInt();
    const std::vector<std::string> ids = split(s.readUTF(), "#");
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(GMJsonMessageData::parseDouble(ids[0]), banker) << "the banker first";

    // The scripted player bets the table bet and offers me a duel of it.
    clock->advanceMillis(phases.thinkMillis + 100);
    auto scripted = me.next(CMD_BET);
    ASSERT_TRUE(scripted);
    GMJsonMessageData b(scripted->readDataReceiver());
    EXPECT_EQ(b.readDouble(), 5000);
    EXPECT_EQ(b.readDouble(), other);
    auto offer = me.next(CMD_BACAY_SIDE_BET);
    ASSERT_TRUE(offer);
    GMJsonMessageData o(offer->readDataReceiver());
    o.readDouble();
    EXPECT_EQ(o.readDouble(), other);
    EXPECT_EQ(o.readDouble(), myId);
    EXPECT_EQ(o.readInt(), 0);

    // My bet: refused above five table bets, echoed to everybody otherwise; once only.
    auto tooMuch = ask(CMD_BET, {11, kTable, 30000});
    ASSERT_TRUE(tooMuch);
    EXPECT_FALSE(tooMuch->getSuccess());
    auto mine = ask(CMD_BET, {11, kTable, 10000});
    ASSERT_TRUE(mine && mine->getSuccess());
    GMJsonMessageData e(mine->readDataReceiver());
    EXPECT_EQ(e.readDouble(), 10000);
    EXPECT_EQ(e.readDouble(), myId);
    auto again = ask(CMD_BET, {11, kTable, 10000});
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->getSuccess());

    // I answer the duel, bet on the other hand and join the chicken pot.
    auto duel = ask(CMD_BACAY_SIDE_BET, {kTable, other, myId, 5000});
    ASSERT_TRUE(duel && duel->getSuccess());
    GMJsonMessageData d(duel->readDataReceiver());
    d.readDouble();
    d.readDouble();
    d.readDouble();
    EXPECT_EQ(d.readInt(), 1) << "accepted";
    auto keCua = ask(CMD_BACAY_BET_OTHER_SEAT, {kTable, other, 5000});
    ASSERT_TRUE(keCua && keCua->getSuccess());
    auto bankerKeCua = ask(CMD_BACAY_BET_OTHER_SEAT, {kTable, banker, 5000});
    ASSERT_TRUE(bankerKeCua);
    EXPECT_FALSE(bankerKeCua->getSuccess()) << "nobody bets on the banker's hand";
    auto pot = ask(CMD_BACAY_JOIN_POT, {kTable, myId});
    ASSERT_TRUE(pot && pot->getSuccess());

    // The deal: my three cards and the bets of the hand.
    clock->advanceMillis(phases.betMillis - phases.thinkMillis);
    auto deal = me.next(CMD_DEAL_CARDS);
    ASSERT_TRUE(deal);
    const std::vector<std::string> dealt = partsOf(*deal);
    ASSERT_EQ(dealt.size(), 2u);
    EXPECT_EQ(split(dealt[0], "#").size(), 3u);
    EXPECT_EQ(split(dealt[1], SEPERATOR_ARRAY).size(), 3u);
    auto late = ask(CMD_BET, {11, kTable, 5000});
    ASSERT_TRUE(late);
    EXPECT_FALSE(late->getSuccess()) << "the bets are closed";

    // The rejoin snapshot of a dealt hand holds my cards.
    ASSERT_TRUE(tables->pushRejoin(myId));
    auto rejoin = me.next(CMD_RECONNECT_TABLE);
    ASSERT_TRUE(rejoin);
    const std::vector<std::string> r = partsOf(*rejoin);
    ASSERT_EQ(r.size(), 6u);
    GMJsonMessageData rh(r[0]);
    rh.readBool();
    EXPECT_EQ(rh.readDouble(), 5000);
    EXPECT_EQ(rh.readDouble(), kTable);
    rh.readInt();
    rh.readInt();
    EXPECT_TRUE(rh.readBool()) << "playing";
    EXPECT_TRUE(rh.readBool()) << "dealt";
    rh.readInt();
    EXPECT_EQ(rh.readDouble(), banker);
    EXPECT_EQ(rh.readDouble(), 5000) << "the chicken pot";
    EXPECT_EQ(GMJsonMessageData::parseDouble(r[1]), 1) << "I joined it";
    bool sawMine = false;
    for (const std::string& record : split(r[5], SEPERATOR_ARRAY)) {
        GMJsonMessageData p(record);
        if (p.readDouble() != myId) continue;
        sawMine = true;
        p.readUTF();
        p.readDouble();
        EXPECT_FALSE(p.readBool());
        EXPECT_EQ(p.readDouble(), 10000);
        EXPECT_EQ(p.readUTF(), dealt[0]);
    }
    EXPECT_TRUE(sawMine);

    // The scripted players show their cards, then the end: every player's row, balanced money.
    clock->advanceMillis(phases.showMillis + 100);
    auto shown = me.next(CMD_TURN_CARD);
    ASSERT_TRUE(shown);
    clock->advanceMillis(phases.endMillis + 100);
    auto end = me.next(CMD_END_GAME);
    ASSERT_TRUE(end);
    const std::vector<std::string> parts = partsOf(*end);
    ASSERT_EQ(parts.size(), 3u);
    GMJsonMessageData head(parts[0]);
    EXPECT_EQ(head.readDouble(), banker) << "the banker stays";
    EXPECT_EQ(head.readDouble(), myId) << "the only one in the chicken pot wins it";
    const std::vector<GMUserEndGame> rows = GMUserEndGame::readRows(parts[1], GMUserEndGame::Layout::BaCay);
    ASSERT_EQ(rows.size(), 3u);
    double total = 0;
    for (const GMUserEndGame& row : rows) {
        total += row.dMoneyChange;
        std::vector<int> cards;
        for (const std::string& c : split(row.sCards, "#")) cards.push_back(GMJsonMessageData::parseInt(c));
        EXPECT_EQ(row.iPoint, localserver::BaCayTables::points(cards));
    }
    EXPECT_NEAR(total, 0, 1e-6) << "what one wins another loses";

    // Between hands only the banker may sell the role.
    auto sale = ask(CMD_BACAY_SELL_BANK, {kTable, myId});
    ASSERT_TRUE(sale);
    EXPECT_FALSE(sale->getSuccess());
}

TEST_F(BaCayHandTest, AConnectionLostMidHandLeavesTheSeatToTheNextLoginOnce)
{
    const localserver::BaCayTables::Settings phases;
    EXPECT_FALSE(me.cameBeforeMarker(CMD_START_GAME));  // the server's look starts the count
    clock->advanceMillis(phases.startMillis + 100);
    ASSERT_TRUE(me.next(CMD_START_GAME));
    clock->advanceMillis(phases.thinkMillis + 100);
    auto mine = ask(CMD_BET, {11, kTable, 10000});
    ASSERT_TRUE(mine && mine->getSuccess());
    me.close();

    // The next token login names the table the seat is held at; entering it takes that seat.
    GameClient again;
    ASSERT_TRUE(again.connect(h.server().mainServer().getPort()));
    auto login = again.ask(LocalServerHarness::mainTokenLogin("demo01", h.tokenOf("demo01", "demo123")));
    ASSERT_TRUE(login && login->getSuccess());
    GMJsonMessageData fields(login->readDataReceiver());
    for (int i = 0; i < 10; ++i) fields.readUTF();
    EXPECT_EQ(fields.readInt(), 11) << "the zone";
    EXPECT_EQ(fields.readDouble(), kTable);
    auto snapshot = again.ask(requestOf(CMD_ENTER_TABLE, {kTable}), CMD_TABLE_INFO);
    ASSERT_TRUE(snapshot && snapshot->getSuccess());
    const std::vector<std::string> parts = partsOf(*snapshot);
    ASSERT_GE(parts.size(), 2u);
    int seen = 0;
    for (const std::string& record : split(parts[1], SEPERATOR_ARRAY)) seen += GMJsonMessageData(record).readDouble() == myId;
    EXPECT_EQ(seen, 1) << "one seat, not a second";

    // The hand plays on with the new connection in the seat, which stays after the end.
    clock->advanceMillis(phases.betMillis);
    ASSERT_TRUE(again.next(CMD_DEAL_CARDS));
    clock->advanceMillis(phases.showMillis + 100);
    ASSERT_TRUE(again.next(CMD_TURN_CARD));
    clock->advanceMillis(phases.endMillis + 100);
    auto end = again.next(CMD_END_GAME);
    ASSERT_TRUE(end);
    const std::vector<std::string> endParts = partsOf(*end);
    ASSERT_GE(endParts.size(), 2u);
    const std::vector<GMUserEndGame> rows = GMUserEndGame::readRows(endParts[1], GMUserEndGame::Layout::BaCay);
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [&](const GMUserEndGame& r) { return r.dUserId == myId; }), 1);
    const auto table = tables->table(kTable);
    ASSERT_TRUE(table);
    EXPECT_EQ(std::count_if(table->seats.begin(), table->seats.end(), [&](const auto& seat) { return seat.userId == myId; }), 1)
        << "still seated after the hand";
}

TEST_F(BaCayHandTest, ABankerSellsTheRoleToAScriptedPlayer)
{
    auto bought = [&]() {
        GMJsonMessage m(CMD_BACAY_BUY_BANK);
        m.writeDouble(kTable);
        m.writeDouble(banker);
        m.writeDouble(myId);
        return me.ask(m);
    }();
    ASSERT_TRUE(bought && bought->getSuccess());
    GMJsonMessageData f(bought->readDataReceiver());
    f.readDouble();
    EXPECT_EQ(f.readDouble(), banker);
    EXPECT_EQ(f.readDouble(), myId);
    EXPECT_EQ(tables->table(kTable)->hostId, myId);
    // Now mine to sell: a scripted player buys it back at once.
    auto sold = ask(CMD_BACAY_SELL_BANK, {kTable, myId}, CMD_BACAY_BUY_BANK);
    ASSERT_TRUE(sold && sold->getSuccess());
    EXPECT_NE(tables->table(kTable)->hostId, myId);
}

}  // namespace
