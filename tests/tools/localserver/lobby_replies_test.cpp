// The local server's lobby answers over real TCP with the client's main connection: the rooms of
// every table zone from the scenario data, the money type and balances of the logged-in account,
// the ways to a table, and requests too short or garbled to mean anything.
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMExtensionResponse.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/core/SFSConnection.h"
#include "Classes/screens/GMLobbyScene.h"
#include "Classes/screens/ZoneInfo.h"
#include "support/LocalServerHarness.h"
#include "support/MainThreadPump.h"
#include "tools/localserver/LobbyReplies.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <chrono>
#include <map>
#include <optional>

namespace {

using localserver::LobbyReplies;
using testsupport::LocalServerHarness;

// Expected rooms, bets and tables are taken from the scenario file and not written into the tests,
// so most checks follow the data when it changes. A few tests still name zones that must exist in
// it, such as 5 and 37.
class LobbyRepliesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(h.started());
        GMExtensionResponse::getInstance()->clear();
        ASSERT_TRUE(h.connectMain());
        auto scenario = LobbyReplies::readScenario(LobbyReplies::defaultScenarioFile());
        ASSERT_TRUE(scenario);
        zones = *scenario;
    }
    void TearDown() override
    {
        SFSConnection::getInstance()->disconnectToServer();
        GMExtensionResponse::getInstance()->clear();
    }

    // Sends the request and waits for the first message under `replyCode` (default: its own).
    std::optional<GMJsonMessage> ask(const GMJsonMessage& request, const std::string& replyCode = "")
    {
        return h.askMain(request, replyCode);
    }

    // Logs the connection in as the account (HTTP login, then the token login) and returns its id.
    double login(const std::string& user, const std::string& pass)
    {
        // Logging in takes two steps: the HTTP login hands out a token, which the game connection
        // then presents. Any failure gives 0, so callers check for an id above 0.
        auto http = h.post("login", h.freshKey(), LocalServerHarness::loginBody(user, pass));
        rapidjson::Document doc = LocalServerHarness::parse(http.decoded);
        // rapidjson asserts when a member is missing or has another type, so both are checked
        // before the token is read.
        if (!doc.IsObject() || !doc.HasMember("token") || !doc["token"].IsString()) return 0;
        GMJsonMessage m(CMD_LOGIN_TOKEN);
        m.writeUTF(user);
        m.writeUTF(doc["token"].GetString());
        auto reply = ask(m);
        return reply && reply->getSuccess() ? double(h.server().accounts().findByName(user)->userId) : 0;
    }

    // A bet of 0 asks for the whole zone, any other value for the rooms with that bet.
    static GMJsonMessage enterZone(int zone, double bet = 0)
    {
        GMJsonMessage m(CMD_ENTER_ZONE);
        m.writeInt(zone);
        m.writeInt(1);
        m.writeDouble(bet);
        return m;
    }
    static GMJsonMessage withDoubles(const char* command, std::initializer_list<double> values)
    {
        GMJsonMessage m(command);
        for (double v : values) m.writeDouble(v);
        return m;
    }
    static GMJsonMessage moneyType(double userId, bool real)
    {
        GMJsonMessage m(CMD_CHANGE_MONEY_TYPE);
        m.writeDouble(userId);
        m.writeBool(real);
        return m;
    }
    // A further number may follow these fields: the amount brought to the table. The test for too
    // little money adds it.
    static GMJsonMessage newTable(double bet, int roomType)
    {
        GMJsonMessage m(CMD_ENTER_NEW_TABLE);
        m.writeInt(0);
        m.writeInt(0);
        m.writeDouble(bet);
        m.writeInt(roomType);
        return m;
    }
    // A received message as the fields of its reply.
    static std::vector<std::string> fieldsOf(const GMJsonMessage& m)
    {
        // Reading a field as text works for numbers and flags too, so a reply can be compared
        // field by field with the exact text that was sent.
        GMJsonMessageData data(m.readDataReceiver());
        std::vector<std::string> out;
        for (int i = 0; i < data.size(); ++i) out.push_back(data.readUTF());
        return out;
    }
    static std::vector<std::string> split(const std::string& text, char separator)
    {
        return GMJsonMessageData::split(text, separator);
    }

    LocalServerHarness h;
    LobbyReplies::Scenario zones;
};

TEST_F(LobbyRepliesTest, EveryTableZoneListsItsScenarioRoomsAndTables)
{
    int tableZones = 0;
    for (int row = 0; row < kSizeZone; ++row) {
        const ZoneInfo& info = kListZone[row];
        // Zones without a table scene, such as the mini games, have no rooms to list and are
        // refused further down.
        if (!info.hasTableScene) continue;
        ++tableZones;
        SCOPED_TRACE(info.id);
        // Checked first because at() on the next line would throw for a missing zone.
        ASSERT_EQ(zones.count(info.id), 1u) << "the scenario has rooms for every table zone";
        const LobbyReplies::Zone& scripted = zones.at(info.id);
        auto reply = ask(enterZone(info.id));
        ASSERT_TRUE(reply);
        ASSERT_TRUE(reply->getSuccess());
        // The client's own parser reads the reply, so the test fails if the server's format and
        // the lobby's reading of it drift apart.
        GMLobbyScene::EnterZoneReply read = GMLobbyScene::parseEnterZone(reply->readDataReceiver());
        ASSERT_TRUE(read.zone.has_value());
        EXPECT_EQ(*read.zone, info.id);
        ASSERT_EQ(read.rooms.size(), scripted.rooms.size());
        // With no rooms on either side the counts would match and the loop below would check
        // nothing.
        ASSERT_FALSE(read.rooms.empty());
        for (size_t r = 0; r < read.rooms.size(); ++r) {
            EXPECT_EQ(read.rooms[r].bet, scripted.rooms[r].bet);
            EXPECT_EQ(read.rooms[r].roomType, scripted.rooms[r].type);
            std::vector<double> ids, scriptedIds;
            for (const GMItemTableData& t : read.rooms[r].tables) ids.push_back(t.tableId);
            for (const LobbyReplies::Table& t : scripted.rooms[r].tables) scriptedIds.push_back(t.id);
            // Comparing the whole lists covers the order of the tables as well as which ones are
            // there.
            EXPECT_EQ(ids, scriptedIds);
        }
    }
    // Guards the loop itself: if the zone table lost its table scenes, the body would be skipped
    // and the test would pass without checking anything.
    EXPECT_EQ(tableZones, 8);

    // A room's tab asks for its bet alone; a zone without tables (a mini game) is closed.
    const LobbyReplies::Room& second = zones.at(5).rooms.at(1);
    // The second room is asked for, so a server that ignored the bet, or just sent its first room,
    // would be found out.
    auto oneRoom = ask(enterZone(5, second.bet));
    ASSERT_TRUE(oneRoom && oneRoom->getSuccess());
    GMLobbyScene::EnterZoneReply read = GMLobbyScene::parseEnterZone(oneRoom->readDataReceiver());
    ASSERT_EQ(read.rooms.size(), 1u);
    EXPECT_EQ(read.rooms[0].bet, second.bet);
    for (int closed : {101, 0}) {
        auto refused = ask(enterZone(closed));
        ASSERT_TRUE(refused);
        EXPECT_FALSE(refused->getSuccess());
        // The refusal text is the whole payload, with no other fields around it.
        EXPECT_EQ(refused->readDataReceiver(), LobbyReplies::kZoneClosed);
    }
}

TEST_F(LobbyRepliesTest, MoneyTypeFlipsForTheLoggedInAccountAndBothBalancesAreReported)
{
    // Before the token login nobody is named.
    auto early = ask(withDoubles(CMD_CURRENT_MONEY, {100001}));
    ASSERT_TRUE(early);
    EXPECT_FALSE(early->getSuccess());

    const double me = login("demo01", "demo123");
    ASSERT_GT(me, 0);
    auto money = ask(withDoubles(CMD_CURRENT_MONEY, {me}));
    ASSERT_TRUE(money && money->getSuccess());
    GMJsonMessageData balances(money->readDataReceiver());
    EXPECT_EQ(balances.readDouble(), me);
    EXPECT_EQ(balances.readDouble(), 5000000.0);
    EXPECT_EQ(balances.readDouble(), 200000.0);

    // The request for a new table does not name zone 5, so the zone has to be entered first. The
    // seats in the reply are checked against this zone.
    ASSERT_TRUE(ask(enterZone(5)));
    const LobbyReplies::Room& room = zones.at(5).rooms.at(0);
    struct Step { bool real; const char* flag; double atTable; };
    // The flag picks the balance that counts at the table: 200000 with false, 5000000 with true.
    // Both directions are tried, so a switch that works one way only would fail.
    for (Step s : {Step{false, "0", 200000}, Step{true, "1", 5000000}}) {
        SCOPED_TRACE(s.real);
        auto changed = ask(moneyType(me, s.real));
        ASSERT_TRUE(changed && changed->getSuccess());
        // The id is cast to an integer because std::to_string of a double would add six decimals,
        // as in "100001.000000".
        EXPECT_EQ(fieldsOf(*changed), (std::vector<std::string>{std::to_string(int64_t(me)), s.flag}));
        // The new table is played in the currency now in play.
        auto table = ask(newTable(room.bet, room.type));
        ASSERT_TRUE(table && table->getSuccess());
        std::vector<std::string> f = fieldsOf(*table);
        ASSERT_EQ(f.size(), 6u);
        EXPECT_EQ(std::stod(f[1]), room.bet);
        EXPECT_EQ(std::stod(f[2]), s.atTable);
        EXPECT_EQ(f[3], std::to_string(zones.at(5).seats));
        EXPECT_EQ(f[5], s.flag);
    }

    // Another player's id is not this connection's to switch or to read.
    for (const GMJsonMessage& other : {moneyType(me + 1, false), withDoubles(CMD_CURRENT_MONEY, {me + 1})}) {
        auto refused = ask(other);
        ASSERT_TRUE(refused);
        EXPECT_FALSE(refused->getSuccess());
        EXPECT_EQ(refused->readDataReceiver(), LobbyReplies::kBadRequest);
    }
}

TEST_F(LobbyRepliesTest, SeatingRequestsAnswerWithTheTableAsARealServerWould)
{
    const double me = login("demo01", "demo123");
    ASSERT_GT(me, 0);
    const LobbyReplies::Zone& zone = zones.at(5);

    // Quick play seats the player at the cheapest room's first table with a free seat.
    const LobbyReplies::Table* expected = nullptr;
    // Works out the expected seat from the scenario. A table with 0 seats takes the number from
    // its zone, so in a zone of 4 such a table is full with 4 players and passed over.
    for (const LobbyReplies::Table& t : zone.rooms[0].tables)
        if (!expected && int(t.players.size()) < (t.seats ? t.seats : zone.seats)) expected = &t;
    ASSERT_TRUE(expected);
    GMJsonMessage quick(CMD_QUICK_PLAY);
    quick.writeInt(5);
    // A successful quick play is answered with the table's snapshot under the sit down code, so
    // that code is waited for.
    auto seated = ask(quick, CMD_SIT_DOWN);
    ASSERT_TRUE(seated && seated->getSuccess());
    std::vector<std::string> parts = split(seated->readDataReceiver(), SEPERATOR_DIFF_ARRAY[0]);
    ASSERT_EQ(parts.size(), 3u);
    GMJsonMessageData head(parts[0]);
    EXPECT_EQ(head.readDouble(), expected->id);
    EXPECT_EQ(head.readDouble(), zone.rooms[0].bet) << "a table listed with bet 0 plays for its room's";
    std::vector<std::string> records = split(parts[1], SEPERATOR_ARRAY[0]);
    // One record more than the scenario's players: the newcomer is added at the end, and the
    // scripted ones stay.
    ASSERT_EQ(records.size(), expected->players.size() + 1);
    EXPECT_EQ(GMJsonMessageData(records.back()).readDouble(), me);

    // Entering a running table brings its snapshot under "1105" too; an unknown table is refused.
    const LobbyReplies::Table& running = zone.rooms[1].tables.at(1);
    // Makes sure the scenario's table is still a running one, as the flag checked below means
    // nothing otherwise.
    ASSERT_TRUE(running.playing);
    auto entered = ask(withDoubles(CMD_ENTER_TABLE, {running.id}), CMD_SIT_DOWN);
    ASSERT_TRUE(entered && entered->getSuccess());
    GMJsonMessageData runningHead(split(entered->readDataReceiver(), SEPERATOR_DIFF_ARRAY[0]).at(0));
    EXPECT_EQ(runningHead.readDouble(), running.id);
    runningHead.readDouble();
    EXPECT_TRUE(runningHead.readBool());
    // This request's own code is also the one a snapshot comes under, so the success flag is what
    // tells the refusal from a seat.
    auto gone = ask(withDoubles(CMD_SIT_DOWN, {123}));
    ASSERT_TRUE(gone);
    EXPECT_FALSE(gone->getSuccess());
    EXPECT_EQ(gone->readDataReceiver(), LobbyReplies::kNoSuchTable);

    // A new table needs a room of the zone and the money for it.
    auto noRoom = ask(newTable(777, 1));
    // No room of the zone has a bet of 777, so the refusal must name the missing room and not the
    // money.
    ASSERT_TRUE(noRoom);
    EXPECT_EQ(noRoom->readDataReceiver(), LobbyReplies::kNoRoom);
    GMJsonMessage tooMuch = newTable(zone.rooms[0].bet, zone.rooms[0].type);
    tooMuch.writeDouble(1e12);  // more brought than the balance
    auto poor = ask(tooMuch);
    ASSERT_TRUE(poor);
    EXPECT_FALSE(poor->getSuccess());
    EXPECT_EQ(poor->readDataReceiver(), LobbyReplies::kNotEnoughMoney);
}

TEST_F(LobbyRepliesTest, GameSelectionsPotListHoldsEveryScenarioZoneWithPotHours)
{
    auto reply = ask(GMJsonMessage(CMD_ALL_JACKPOTS));
    ASSERT_TRUE(reply && reply->getSuccess());
    // Milliseconds since the epoch, the unit in which the periods are sent.
    const double now = double(std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::system_clock::now().time_since_epoch())
                                  .count());
    // Keyed by zone, so the size compared below is a number of distinct zones.
    std::map<int, std::pair<double, double>> periods;
    for (const std::string& record : GMJsonMessageData::split(reply->readDataReceiver(), SEPERATOR_ARRAY[0])) {
        GMJsonMessageData d(record);
        const int zone = d.readInt();
        const double start = d.readDouble(), end = d.readDouble();
        // The scenario has to know the zone and give it pot hours before they are dereferenced. A
        // zone listed without them stops the test here.
        ASSERT_TRUE(zones.count(zone) && zones.at(zone).potHours) << zone;
        EXPECT_EQ(d.readInt(), zones.at(zone).potHours->firstHour) << zone;
        EXPECT_EQ(d.readInt(), zones.at(zone).potHours->lastHour) << zone;
        EXPECT_EQ(d.readDouble(), LobbyReplies::kPotValue) << zone;
        periods[zone] = {start, end};
    }
    size_t withPotHours = 0;
    // Counts the scenario's zones with pot hours. The loop has shown that each listed zone is one
    // of them, so equal counts mean that none is left out.
    for (const auto& [id, zone] : zones) withPotHours += zone.potHours ? 1 : 0;
    EXPECT_EQ(periods.size(), withPotHours);
    // The shipped scenario has a period running now (zone 5), one to come (14) and one over (4).
    ASSERT_TRUE(periods.count(5) && periods.count(14) && periods.count(4));
    EXPECT_LT(periods[5].first, now);
    EXPECT_GT(periods[5].second, now);
    EXPECT_GT(periods[14].first, now);
    EXPECT_LT(periods[4].second, now);
}

TEST_F(LobbyRepliesTest, PotHoursComeFromTheScenarioAroundToday)
{
    ASSERT_TRUE(zones.at(5).potHours);
    GMJsonMessage pot(CMD_JACKPOT_DETAIL);
    pot.writeInt(5);
    auto reply = ask(pot);
    ASSERT_TRUE(reply && reply->getSuccess());
    GMJsonMessageData f(reply->readDataReceiver());
    f.readInt();
    const double start = f.readDouble(), end = f.readDouble();
    const double now = double(std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::system_clock::now().time_since_epoch())
                                  .count());
    EXPECT_LT(start, now);
    EXPECT_GT(end, now);
    // The length is a whole number of days in milliseconds: 3 days, for example, are 3 * 86400000
    // = 259200000.
    EXPECT_EQ(end - start, zones.at(5).potHours->days * 86400000.0);
    EXPECT_EQ(f.readInt(), zones.at(5).potHours->firstHour);
    EXPECT_EQ(f.readInt(), zones.at(5).potHours->lastHour);

    // Makes sure the scenario still gives this zone no pot hours, which is the reason the request
    // below is refused.
    ASSERT_FALSE(zones.at(37).potHours);
    GMJsonMessage none(CMD_JACKPOT_DETAIL);
    none.writeInt(37);
    auto refused = ask(none);
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->getSuccess());
}

TEST_F(LobbyRepliesTest, MalformedRequestsAreRefusedOrReadAsEmptyAndTheServerCarriesOn)
{
    ASSERT_GT(login("demo01", "demo123"), 0);
    // Puts the bytes that separate items and rooms in a payload where a number is expected,
    // followed by a number too large for a double.
    const std::string junk = std::string("\x02\x03zz") + SEPERATOR_ELEMENT + "-9e999" + SEPERATOR_ELEMENT;
    for (const char* code : {CMD_ENTER_ZONE, CMD_JACKPOT_DETAIL, CMD_CURRENT_MONEY, CMD_CHANGE_MONEY_TYPE,
                             CMD_QUICK_PLAY, CMD_ENTER_NEW_TABLE, CMD_SIT_DOWN}) {
        for (const std::string& fields : {std::string(), junk}) {
            SCOPED_TRACE(std::string(code) + " [" + fields + "]");
            GMJsonMessage bad(code);
            // Without a write the message has no fields at all, which is a different case from one
            // empty field.
            if (!fields.empty()) bad.writeUTF(fields);
            auto reply = ask(bad);
            ASSERT_TRUE(reply) << "every request is answered";
            // The refusal comes under the request's own code, even for quick play, whose success
            // is answered under another one.
            EXPECT_FALSE(reply->getSuccess());
        }
    }
    // Still serving.
    auto fine = ask(enterZone(37));
    // Sent on the same connection, so the bad requests have neither closed it nor left it out of
    // step.
    ASSERT_TRUE(fine);
    EXPECT_TRUE(fine->getSuccess());
}

TEST(LobbyScenario, FilesThatCannotBeUsedAreRejectedWithAReason)
{
    // The cases in turn: no text, a list instead of an object, a zone without rooms, no seats, a
    // bet of 0, a table without an id, a player that is not a text, and pot hours with just one of
    // their values. Apart from the first two, each is well formed JSON, so it has to be refused
    // for its content.
    const char* bad[] = {
        "",
        "[]",
        R"({"zones": [{"zone": 5, "seats": 4, "rooms": []}]})",
        R"({"zones": [{"zone": 5, "seats": 0, "rooms": [{"type": 1, "bet": 100, "tables": []}]}]})",
        R"({"zones": [{"zone": 5, "seats": 4, "rooms": [{"type": 1, "bet": 0, "tables": []}]}]})",
        R"({"zones": [{"zone": 5, "seats": 4, "rooms": [{"type": 1, "bet": 100, "tables": [{"number": 1, "players": []}]}]}]})",
        R"({"zones": [{"zone": 5, "seats": 4, "rooms": [{"type": 1, "bet": 100, "tables": [{"id": 1, "number": 1, "players": [3]}]}]}]})",
        R"({"zones": [{"zone": 5, "seats": 4, "pot_hours": {"first_hour": 1}, "rooms": [{"type": 1, "bet": 100, "tables": []}]}]})",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        // Declared inside the loop, so the reason given for one case cannot satisfy the check of
        // the next.
        std::string error;
        EXPECT_FALSE(LobbyReplies::parseScenario(text, &error));
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    EXPECT_FALSE(LobbyReplies::readScenario("/nonexistent/lobby.json", &error));
    // The reason has to name the file, so that a wrong path can be recognised from the message.
    EXPECT_NE(error.find("/nonexistent/lobby.json"), std::string::npos);

    // The shipped payload form: rooms by 0x03, items by 0x02, the zone id closing the last room.
    auto ok = LobbyReplies::parseScenario(
        R"({"zones": [{"zone": 9, "seats": 9, "rooms": [{"type": 2, "bet": 50, "tables": [{"id": 7, "number": 3, "players": ["a,1", "b,2"], "playing": true}]}]}]})");
    ASSERT_TRUE(ok);
    const std::string payload = LobbyReplies::enterZonePayload(ok->at(9));
    // The room is type 2, bet 50. Its table item reads number 3, 2 players, bet 50 taken from the
    // room, id 7, 9 seats taken from the zone, an empty field, 1 for playing, then the players
    // joined by "|". The last item is zone 9. The literals are split because a hex escape takes in
    // any hex digit after it: "\x01" followed directly by 2 or a would be read as one longer
    // escape.
    EXPECT_EQ(payload, std::string("2\x01") + "50\x02" + "3\x01" "2\x01" "50\x01" "7\x01" "9\x01\x01" "1\x01" "a,1|b,2\x02" "9");
}

}  // namespace
