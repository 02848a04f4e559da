// The local server's Phom tables (zone 4) over real TCP: a newcomer's snapshot comes in the Phom
// form, with the table switches and the seat records the Phom table reads.
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSeparators.h"
#include "support/GameClient.h"
#include "support/LocalServerHarness.h"
#include "tools/localserver/PhomTables.h"

#include <gtest/gtest.h>

namespace {

using testsupport::GameClient;
using testsupport::LocalServerHarness;
using testsupport::requestOf;

std::vector<std::string> split(const std::string& text, const char* separator)
{
    return GMJsonMessageData::split(text, separator[0]);
}

TEST(PhomTables, ANewcomersSnapshotIsInThePhomForm)
{
    LocalServerHarness h;
    ASSERT_TRUE(h.started());
    GameClient client;
    ASSERT_TRUE(client.connect(h.server().mainServer().getPort()));
    const double me = client.login(h, "demo01", "demo123");
    ASSERT_GT(me, 0);

    // Table 4001 of the lobby scenario: two scripted players, no deal.
    auto snapshot = client.ask(requestOf(CMD_ENTER_TABLE, {4001}), CMD_TABLE_INFO);
    ASSERT_TRUE(snapshot && snapshot->getSuccess());
    const std::vector<std::string> parts = split(snapshot->readDataReceiver(), SEPERATOR_DIFF_ARRAY);
    ASSERT_EQ(parts.size(), 3u);
    GMJsonMessageData head(parts[0]);
    EXPECT_EQ(head.readDouble(), 4001);
    EXPECT_EQ(head.readDouble(), 200);
    EXPECT_FALSE(head.readBool()) << "no deal";
    EXPECT_EQ(head.readInt(), 4);
    EXPECT_EQ(head.readUTF(), "");
    EXPECT_EQ(head.readInt(), 1);
    head.readBool();           // money type
    head.readBool();           // unused flag
    EXPECT_TRUE(head.readBool()) << "tai-gui on";
    EXPECT_EQ(head.size(), 9);

    const std::vector<std::string> records = split(parts[1], SEPERATOR_ARRAY);
    ASSERT_EQ(records.size(), 3u);
    for (const std::string& text : records) {
        GMJsonMessageData r(text);
        EXPECT_GT(r.readDouble(), 0);
        EXPECT_FALSE(r.readUTF().empty()) << "a name";
        r.readUTF();
        EXPECT_GT(r.readDouble(), 0) << "money";
        r.readBool();
        const bool waiting = r.readBool();
        r.readInt();
        // A player in a deal carries discards, taken cards and laid melds; the others nothing more.
        EXPECT_EQ(r.size(), waiting ? 7 : 10);
    }
    EXPECT_EQ(GMJsonMessageData(records.back()).readDouble(), me);
}

TEST(PhomTables, ADealInProgressCarriesTheTurnAndTheDeck)
{
    localserver::TableReplies::Table table;
    table.zone = 4;
    table.id = 77;
    table.bet = 1000;
    table.maxPlayers = 4;
    table.number = 3;
    table.playing = true;
    table.turn = 11;
    localserver::TableReplies::Seat alice;
    alice.userId = 11;
    alice.name = "alice";
    localserver::TableReplies::Seat watcher = alice;
    watcher.userId = 22;
    watcher.waiting = true;
    table.seats = {alice, watcher};
    const std::vector<std::string> parts = split(localserver::PhomTables::snapshot(table), SEPERATOR_DIFF_ARRAY);
    ASSERT_EQ(parts.size(), 3u);
    GMJsonMessageData head(parts[0]);
    for (int i = 0; i < 9; ++i) head.readUTF();
    head.readInt();
    EXPECT_EQ(head.readDouble(), 11) << "whose turn";
    EXPECT_EQ(head.readInt(), 52) << "the deck";
    const std::vector<std::string> records = split(parts[1], SEPERATOR_ARRAY);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(GMJsonMessageData(records[0]).size(), 10);
    EXPECT_EQ(GMJsonMessageData(records[1]).size(), 7);
    EXPECT_EQ(parts[2], "0");
}

}  // namespace
