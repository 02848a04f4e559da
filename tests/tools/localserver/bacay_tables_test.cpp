// The local server's Ba Cay tables (zone 11) over real TCP: a newcomer's snapshot comes in the Ba
// Cay form with the banker first, and a table the player opens makes him its banker.
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSeparators.h"
#include "support/GameClient.h"
#include "support/LocalServerHarness.h"
#include "tools/localserver/BaCayTables.h"

#include <gtest/gtest.h>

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

}  // namespace
