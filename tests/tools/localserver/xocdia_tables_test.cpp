// The local server's Xoc Dia tables (zone 10) over real TCP, on a manual clock: a newcomer's
// snapshot in the Xoc Dia form with the round's times, stakes echoed to the table or refused, the
// result with every player's record at the end of betting, the road passed from one client to a
// newcomer, and a purchase with nothing for sale.
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSeparators.h"
#include "engine/base/Clock.h"
#include "support/GameClient.h"
#include "support/LocalServerHarness.h"
#include "tools/localserver/LocalServer.h"
#include "tools/localserver/XocDiaTables.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using localserver::XocDiaTables;
using testsupport::GameClient;
using testsupport::requestOf;

std::vector<std::string> split(const std::string& text, const char* separator)
{
    return GMJsonMessageData::split(text, separator[0]);
}

// Starts a local server and one logged-in client, a, for each test; b stays unconnected until a
// test needs a second player. Time moves only when a test advances the clock, so the rounds keep
// exact lengths.
class XocDiaTablesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The manual clock goes in before the server is built, so that no round can begin on real
        // time.
        eng::Clock::setSource(clock);
        h = std::make_unique<testsupport::LocalServerHarness>();
        ASSERT_TRUE(h->started());
        tables = XocDiaTables::of(h->server().mainServer());
        // A failed assertion here skips the test body but still runs TearDown, which therefore has
        // to cope with tables and clients that were never set up.
        ASSERT_TRUE(tables);
        // A fixed seed makes whatever the tables draw at random repeat from run to run.
        tables->setSeed(7);
        ASSERT_TRUE(a.connect(h->server().mainServer().getPort()));
        me = a.login(*h, "demo01", "demo123");
        ASSERT_GT(me, 0);
    }
    void TearDown() override
    {
        // Taken down in the reverse of SetUp: clients first, then the tables, then the server. The
        // clock source is global, so it is cleared last; a source left in place would carry over
        // into the next test.
        a.close();
        b.close();
        tables.reset();
        h.reset();
        eng::Clock::setSource(nullptr);
    }
    // The order of the writes is the message's field order: flag, amount, door, player, table.
    // Amount, player and table are all doubles, so swapped arguments would compile without a word.
    static GMJsonMessage stake(double amount, int door, double me, double table)
    {
        GMJsonMessage m(CMD_XOCDIA_BET);
        m.writeBool(true);
        m.writeDouble(amount);
        m.writeInt(door);
        m.writeDouble(me);
        m.writeDouble(table);
        return m;
    }
    // The next "3200" echo for the player, skipping the scripted players' stakes.
    std::optional<GMJsonMessage> echoFor(GameClient& c, double id)
    {
        // The bound ends the search after 50 stakes of other players, so a missing echo fails the
        // test instead of hanging it.
        for (int i = 0; i < 50; ++i) {
            auto m = c.next(CMD_XOCDIA_BET);
            if (!m) return std::nullopt;
            // A refusal is returned at once, without reading its data for an id. The id is read
            // through a temporary reader, so the caller builds its own and starts again at the
            // first field.
            if (!m->getSuccess() || GMJsonMessageData(m->readDataReceiver()).readDouble() == id) return m;
        }
        return std::nullopt;
    }

    std::shared_ptr<eng::ManualClock> clock = std::make_shared<eng::ManualClock>();
    std::unique_ptr<testsupport::LocalServerHarness> h;
    std::shared_ptr<XocDiaTables> tables;
    GameClient a, b;
    double me = 0;
};

TEST_F(XocDiaTablesTest, ARoundFromTheSnapshotToTheResult)
{
    auto snapshot = a.ask(requestOf(CMD_SIT_DOWN, {10001}), CMD_TABLE_INFO);
    ASSERT_TRUE(snapshot && snapshot->getSuccess());
    const std::vector<std::string> parts = split(snapshot->readDataReceiver(), SEPERATOR_DIFF_ARRAY);
    ASSERT_EQ(parts.size(), 3u);
    // Each read takes the next field, so the order below is the wire order. The bare reads step
    // over fields whose values don't matter here; leaving one out would shift all the later
    // checks.
    GMJsonMessageData head(parts[0]);
    EXPECT_EQ(head.size(), 14);
    EXPECT_EQ(head.readDouble(), 10001);
    EXPECT_EQ(head.readDouble(), 1000);
    head.readBool();
    head.readInt();
    head.readUTF();
    EXPECT_EQ(head.readInt(), 1);
    head.readBool();
    EXPECT_EQ(head.readDouble(), -1) << "the house banks";
    EXPECT_EQ(head.readDouble(), -1);
    EXPECT_EQ(head.readInt(), XocDiaTables::kBetSeconds);
    EXPECT_EQ(head.readInt(), XocDiaTables::kWaitSeconds);
    // Under the betting time, so the stakes below arrive while betting is still open.
    EXPECT_LT(head.readInt(), XocDiaTables::kBetSeconds);
    const std::vector<std::string> records = split(parts[1], SEPERATOR_ARRAY);
    ASSERT_EQ(records.size(), 9u);  // eight scripted players and the newcomer
    for (const std::string& r : records) EXPECT_EQ(GMJsonMessageData(r).size(), 10) << r;
    auto road = a.next(CMD_XOCDIA_TRANSACTION_HISTORY);
    ASSERT_TRUE(road);
    EXPECT_EQ(road->readDataReceiver(), "-1") << "nobody else at the table: the server's own, empty road";

    a.send(stake(1000, 0, me, 10001));
    auto echo = echoFor(a, me);
    ASSERT_TRUE(echo && echo->getSuccess());
    GMJsonMessageData fields(echo->readDataReceiver());
    EXPECT_EQ(fields.readDouble(), me);
    EXPECT_EQ(fields.readDouble(), 1000);
    EXPECT_EQ(fields.readInt(), 0);
    a.send(stake(1000, 2, me, 10001));  // a side door while the house banks
    auto refused = echoFor(a, me);
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->getSuccess());

    // Has to be set before the clock moves, because the end of betting settles the round.
    tables->setNextWhite(10001, 0);  // four red: an even code
    clock->advanceMillis(XocDiaTables::kBetSeconds * 1000);
    auto result = a.next(CMD_END_GAME_XOCDIA);
    ASSERT_TRUE(result && result->getSuccess());
    const std::vector<std::string> end = split(result->readDataReceiver(), SEPERATOR_DIFF_ARRAY);
    ASSERT_EQ(end.size(), 4u);
    EXPECT_EQ(end[0], "-1");
    EXPECT_EQ(end[1], "0");
    bool mine = false;
    size_t rows = 0;
    // The player's id is the second field of a row, so the first is read and dropped. Rows are
    // counted before the id is compared, and the loop runs to the end, so the count covers the
    // whole table.
    for (const std::string& r : split(end[3], SEPERATOR_ARRAY)) {
        GMJsonMessageData row(r);
        row.readDouble();
        ++rows;
        if (row.readDouble() != me) continue;
        mine = true;
        EXPECT_EQ(row.readDouble(), 1000) << "the even door pays one to one";
    }
    EXPECT_TRUE(mine);
    EXPECT_EQ(rows, 9u) << "a record for every player";
    // The table is new, so its road holds just this round: no white gives the code 2.
    EXPECT_EQ(tables->table(10001)->road, std::vector<int>{2});
    EXPECT_FALSE(tables->table(10001)->betting);
    clock->advanceMillis(XocDiaTables::kWaitSeconds * 1000);
    // No message is awaited here, so the tables are ticked directly before their state is read.
    tables->tick();
    EXPECT_TRUE(tables->table(10001)->betting);
    EXPECT_EQ(tables->table(10001)->elapsed, 0);
}

TEST_F(XocDiaTablesTest, TheRoadOfOneClientReachesTheNewcomer)
{
    // The first client must be seated before the second comes, or there would be nobody to ask for
    // a road and the newcomer would get the "-1" of an empty table.
    ASSERT_TRUE(a.ask(requestOf(CMD_SIT_DOWN, {10001}), CMD_TABLE_INFO));
    ASSERT_TRUE(b.connect(h->server().mainServer().getPort()));
    const double other = b.login(*h, "newbie01", "newbie123");
    ASSERT_GT(other, 0);
    ASSERT_TRUE(b.ask(requestOf(CMD_SIT_DOWN, {10001}), CMD_TABLE_INFO));
    auto asked = a.next(CMD_XOCDIA_RESULT_HISTORY);
    ASSERT_TRUE(asked) << "the client already there is asked for its road";
    auto sat = a.next(CMD_USER_SIT_DOWN);
    ASSERT_TRUE(sat);
    EXPECT_EQ(GMJsonMessageData(sat->readDataReceiver()).readDouble(), other);
    GMJsonMessage road(CMD_XOCDIA_TRANSACTION_HISTORY);
    // The table id only addresses the road: the newcomer receives the text alone, unchanged down
    // to its closing -1.
    road.writeDouble(10001);
    road.writeUTF("2,0,5,-1");
    a.send(road);
    auto relayed = b.next(CMD_XOCDIA_TRANSACTION_HISTORY);
    ASSERT_TRUE(relayed);
    EXPECT_EQ(relayed->readDataReceiver(), "2,0,5,-1");

    // Nothing for sale: the buyer alone hears of a purchase of nothing.
    GMJsonMessage buy(CMD_XOCDIA_BUY_DOOR);
    // The request carries the table and a sum of 5000; the answer carries 0 and the buyer's id.
    buy.writeDouble(10001);
    buy.writeDouble(5000);
    auto bought = b.ask(buy);
    ASSERT_TRUE(bought && bought->getSuccess());
    GMJsonMessageData fields(bought->readDataReceiver());
    EXPECT_EQ(fields.readDouble(), 0);
    EXPECT_EQ(fields.readDouble(), other);
}

}  // namespace
