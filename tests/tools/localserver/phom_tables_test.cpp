// The local server's Phom tables (zone 4): a newcomer's snapshot and a rejoin in the Phom forms,
// with the table switches and every seat's cards, and whole deals over real TCP.
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSeparators.h"
#include "support/GameClient.h"
#include "support/LocalServerHarness.h"
#include "engine/base/Clock.h"
#include "tools/localserver/PhomRound.h"
#include "tools/localserver/PhomTables.h"
#include "tools/localserver/TableReplies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

namespace {

using testsupport::GameClient;
using testsupport::LocalServerHarness;
using testsupport::requestOf;

// Cuts at the first character of the separator, so the SEPERATOR_ constants can be passed as the
// strings they are; a longer separator would lose its tail here.
std::vector<std::string> split(const std::string& text, const char* separator)
{
    return GMJsonMessageData::split(text, separator[0]);
}

// A reader moves one field on at each call. Reads whose result is dropped therefore still matter:
// leave one out and the later checks look at the wrong field.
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
    // size() counts the whole record, not what is left to read: nine fields have been read by now
    // and it still gives 9. So with no deal nothing follows the tai-gui switch, where a running
    // deal adds the turn and the deck.
    EXPECT_EQ(head.size(), 9);

    const std::vector<std::string> records = split(parts[1], SEPERATOR_ARRAY);
    // The two scripted players and the newcomer, whose record comes last.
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

// No server or connection here: a table filled in by hand goes straight into the two functions
// that write it out, so each expected value can be traced to a field set below.
TEST(PhomTables, ADealInProgressCarriesTheTurnTheDeckAndEverySeatsCards)
{
    localserver::TableReplies::Table table;
    table.zone = 4;
    table.id = 77;
    table.bet = 1000;
    table.maxPlayers = 4;
    table.number = 3;
    table.playing = true;
    table.turn = 11;
    table.deckCount = 12;
    table.taiGui = false;
    localserver::TableReplies::Seat alice;
    alice.userId = 11;
    alice.name = "alice";
    alice.tableCards = {"5#18", "", "1#14#27"};
    localserver::TableReplies::Seat me = alice;
    me.userId = 22;
    me.hand = {2, 3, 4};
    me.tableCards = {"6", "9", ""};
    // Copied from alice on purpose: the watcher keeps her table cards. That his record still ends
    // after 7 fields shows that the waiting flag leaves the cards out, not an empty list.
    localserver::TableReplies::Seat watcher = alice;
    watcher.userId = 33;
    watcher.waiting = true;
    table.seats = {alice, me, watcher};
    const std::vector<std::string> parts = split(localserver::PhomTables::snapshot(table), SEPERATOR_DIFF_ARRAY);
    ASSERT_EQ(parts.size(), 3u);
    GMJsonMessageData head(parts[0]);
    // readUTF serves to step over fields of other types too. Eight are passed (id, bet, deal,
    // seats, a text, an int, money type, flag), which puts the reader on the ninth, tai-gui.
    for (int i = 0; i < 8; ++i) head.readUTF();
    EXPECT_FALSE(head.readBool()) << "tai-gui off";
    head.readInt();
    EXPECT_EQ(head.readDouble(), 11) << "whose turn";
    EXPECT_EQ(head.readInt(), 12) << "the deck";
    const std::vector<std::string> records = split(parts[1], SEPERATOR_ARRAY);
    ASSERT_EQ(records.size(), 3u);
    GMJsonMessageData first(records[0]);
    // Seven fields are common to all records; the three table columns follow. The empty middle one
    // must keep its place, or the melds would be read as the taken cards.
    for (int i = 0; i < 7; ++i) first.readUTF();
    EXPECT_EQ(first.readUTF(), "5#18");
    EXPECT_EQ(first.readUTF(), "");
    EXPECT_EQ(first.readUTF(), "1#14#27");
    EXPECT_EQ(GMJsonMessageData(records[2]).size(), 7) << "a waiting player has no cards";
    EXPECT_EQ(parts[2], "0");

    // The rejoin: the table first (money type, bet, number, deal, flag, tai-gui, turn, deck, own
    // cards, an int, id, players), then the same records.
    const std::vector<std::string> rejoin = split(localserver::PhomTables::rejoin(table, 22), SEPERATOR_DIFF_ARRAY);
    ASSERT_EQ(rejoin.size(), 2u);
    GMJsonMessageData r(rejoin[0]);
    r.readBool();
    EXPECT_EQ(r.readDouble(), 1000);
    EXPECT_EQ(r.readInt(), 3);
    EXPECT_TRUE(r.readBool());
    r.readBool();
    EXPECT_FALSE(r.readBool());
    EXPECT_EQ(r.readDouble(), 11);
    EXPECT_EQ(r.readInt(), 12);
    EXPECT_EQ(r.readUTF(), "2#3#4") << "the own cards";
    r.readInt();
    EXPECT_EQ(r.readDouble(), 77);
    EXPECT_EQ(r.readInt(), 4);
    // Compared as whole text, so a change to the seat record has to reach the snapshot and the
    // rejoin alike.
    EXPECT_EQ(rejoin[1], parts[1]);
}

// Over TCP with the clock held: a player's own table with three scripted opponents plays whole
// deals; the player's draws, discards and U lay-down are taken on his turn, the driver plays the
// turns he leaves, and the money ends in the account.
class PhomDeals : public ::testing::Test
{
protected:
    // Leaves the player as host of his own table in zone 4 with three opponents seated and no deal
    // begun. Each step needs the one before: the table takes a login and a zone, the opponents
    // take the table's id.
    void SetUp() override
    {
        // Set before the login and the table, so that the times of the deal are counted on the
        // held clock, which moves when a test advances it.
        eng::Clock::setSource(clock);
        ASSERT_TRUE(h.started());
        tables = h.server().tables();
        ASSERT_TRUE(tables);
        ASSERT_TRUE(a.connect(h.server().mainServer().getPort()));
        me = a.login(h, "demo01", "demo123");
        ASSERT_GT(me, 0);
        GMJsonMessage zone(CMD_ENTER_ZONE);
        zone.writeInt(4);
        zone.writeInt(1);
        zone.writeDouble(0);
        a.ask(zone);
        GMJsonMessage open(CMD_ENTER_NEW_TABLE);
        // The third value is the bet, 200, which the U payment is later reckoned from. The reply's
        // first field is the new table's id.
        open.writeInt(0);
        open.writeInt(0);
        open.writeDouble(200);
        open.writeInt(1);
        auto created = a.ask(open);
        ASSERT_TRUE(created && created->getSuccess());
        t = GMJsonMessageData(created->readDataReceiver()).readDouble();
        // The order of the names is the order of play after the host: the first discard is
        // expected to pass the turn to opponents[0].
        for (const char* name : {"an_choi", "binh_minh", "cao_thu"}) {
            const double id = tables->seatOpponent(t, name, 20000);
            ASSERT_GT(id, 0);
            opponents.push_back(id);
        }
    }
    // The source is set through a static call and outlives the fixture, so it is taken back before
    // the clock goes away and the next test starts.
    void TearDown() override { eng::Clock::setSource(nullptr); }

    // The opponents are made ready before the host asks for the start. The answer waited for is
    // the deal with the cards, not an echo of the start command.
    std::optional<GMJsonMessage> startDeal()
    {
        for (double id : opponents) EXPECT_TRUE(tables->setOpponentReady(t, id));
        return a.ask(requestOf(CMD_START_GAME, {t}), CMD_DEAL_CARDS);
    }
    // Time runs until the deal ends: a scripted player's thought, or a whole turn of the player's.
    std::optional<GMJsonMessage> playToTheEnd()
    {
        // The bound of 300 steps keeps a deal that does not finish from hanging the test; the
        // callers then fail on the missing end message.
        for (int step = 0; step < 300 && tables->table(t)->playing; ++step) {
            // On the player's turn a full turn length passes, so his time runs out and the driver
            // moves for him; on an opponent's turn his thinking time is enough.
            clock->advanceMillis(tables->table(t)->turn == me ? localserver::PhomRound::kTurnMillis
                                                              : localserver::RoundDriver::kScriptedThinkMillis);
            tables->tick();
        }
        return a.next(CMD_END_GAME, 15000);
    }
    // Maps each player's id to his money change, the fourth field of his row in the second part. A
    // message without that part gives an empty map, and an id listed twice would take one entry,
    // so a size of 4 also means four different players.
    static std::map<double, double> changesOf(const GMJsonMessage& end)
    {
        std::map<double, double> changes;
        const auto parts = split(end.readDataReceiver(), SEPERATOR_DIFF_ARRAY);
        if (parts.size() < 2) return changes;
        for (const std::string& row : split(parts[1], SEPERATOR_ARRAY)) {
            GMJsonMessageData r(row);
            const double id = r.readDouble();
            r.readInt();
            r.readUTF();
            changes[id] = r.readDouble();
        }
        return changes;
    }

    // The order of these members counts: they are destroyed from the bottom up, so the client goes
    // before the server it is connected to, and the clock goes last.
    std::shared_ptr<eng::ManualClock> clock = std::make_shared<eng::ManualClock>();
    LocalServerHarness h;
    // Points into the server held by h and is not owned here.
    localserver::TableReplies* tables = nullptr;
    GameClient a;
    double me = 0;
    double t = 0;
    std::vector<double> opponents;
};

TEST_F(PhomDeals, ADealRunsToItsEndWithThePlayersOwnMovesAndTheDriversForHim)
{
    tables->setSeed(7);
    auto deal = startDeal();
    ASSERT_TRUE(deal && deal->getSuccess());
    GMJsonMessageData dealt(deal->readDataReceiver());
    EXPECT_EQ(dealt.readDouble(), me) << "the host starts";
    const std::vector<std::string> own = split(dealt.readUTF(), "#");
    // The starter has ten cards and opens with a discard, so he has nothing to draw first.
    ASSERT_EQ(own.size(), 10u);
    dealt.readInt();
    EXPECT_EQ(split(dealt.readUTF(), "#").size(), 4u);

    // Out of turn order: no draw for the starter, no card he does not hold.
    auto refused = a.ask(requestOf(CMD_PHOM_DRAW_CARD, {t}));
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->getSuccess());
    // Card numbers run from 1 to 52, so 99 can be in no hand. The values sent are the zone, the
    // table and the card.
    refused = a.ask(requestOf(CMD_PLAY_CARDS, {4, t, 99}));
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->getSuccess());
    const int first = GMJsonMessageData::parseInt(own.front());
    // That this discard is accepted also shows that the two refusals left the turn and the hand as
    // they were.
    auto played = a.ask(requestOf(CMD_PLAY_CARDS, {4, t, double(first)}));
    ASSERT_TRUE(played && played->getSuccess());
    GMJsonMessageData move(played->readDataReceiver());
    EXPECT_EQ(move.readInt(), first);
    EXPECT_EQ(move.readDouble(), opponents[0]);

    // The opponents play in turn; their draws reach the player without the card.
    for (int step = 0; step < 12 && tables->table(t)->turn != me; ++step) {
        clock->advanceMillis(localserver::RoundDriver::kScriptedThinkMillis);
        tables->tick();
    }
    ASSERT_EQ(tables->table(t)->turn, me);
    a.cameBeforeMarker("");  // everything sent so far has arrived
    bool othersDrew = false;
    // Another player's draw arrives as card 0, while the player's own draw below must give a
    // number from 1 to 52.
    for (const GMJsonMessage& m : a.drain())
        if (m.getCMD() == CMD_PHOM_DRAW_CARD) othersDrew = othersDrew || GMJsonMessageData(m.readDataReceiver()).readInt() == 0;
    const auto before = tables->table(t);
    bool someoneTook = false;
    // Column 1 holds the taken cards. An opponent may take the discard before him instead of
    // drawing, so either sign shows that the opponents' turns were played.
    for (const auto& s : before->seats) someoneTook = someoneTook || !s.tableCards[1].empty();
    EXPECT_TRUE(othersDrew || someoneTook);
    auto drawn = a.ask(requestOf(CMD_PHOM_DRAW_CARD, {t}));
    ASSERT_TRUE(drawn && drawn->getSuccess());
    const int card = GMJsonMessageData(drawn->readDataReceiver()).readInt();
    EXPECT_GE(card, 1);
    EXPECT_LE(card, 52);
    // The card just drawn is surely in the hand, so the test can discard it without keeping track
    // of the other cards.
    played = a.ask(requestOf(CMD_PLAY_CARDS, {4, t, double(card)}));
    ASSERT_TRUE(played && played->getSuccess());

    // From here the player sends no more moves; his turns are left to run out.
    auto end = playToTheEnd();
    ASSERT_TRUE(end && end->getSuccess());
    const std::map<double, double> changes = changesOf(*end);
    ASSERT_EQ(changes.size(), 4u);
    double sum = 0;
    for (const auto& [id, change] : changes) sum += change;
    EXPECT_EQ(sum, 0) << "what one loses another wins";
    auto money = a.ask(requestOf(CMD_CURRENT_MONEY, {me}));
    ASSERT_TRUE(money && money->getSuccess());
    GMJsonMessageData balances(money->readDataReceiver());
    balances.readDouble();
    // The account began with 5000000 and must differ by the change alone: a loss of 600, say,
    // would leave 4999400.
    EXPECT_EQ(balances.readDouble(), 5000000 + changes.at(me)) << "the account agrees";
}

TEST_F(PhomDeals, APlayersULayDownEndsTheDealAndARejoinLaysOutTheTable)
{
    // The player's ten make three melds and a king; the opponents hold what is left.
    const std::vector<int> u = {3, 4, 5, 20, 33, 46, 35, 36, 37, 52};
    // The 42 cards outside u, in rising order, so that no card is dealt twice.
    std::vector<int> rest;
    for (int card = 1; card <= 52; ++card)
        if (std::find(u.begin(), u.end(), card) == u.end()) rest.push_back(card);
    std::vector<std::vector<int>> hands = {u};
    // Places 0 to 12, 13 to 25 and 26 to 38 of the rest go to the three opponents. The three cards
    // left over join the host's ten, which makes four lists of 13 and uses up the deck. The ten
    // must stay in front, as they are the ones dealt to him.
    for (size_t seat = 0; seat < 3; ++seat) hands.emplace_back(rest.begin() + long(seat) * 13, rest.begin() + long(seat + 1) * 13);
    hands[0].insert(hands[0].end(), rest.begin() + 39, rest.end());  // never drawn in this deal
    // Has to come before startDeal, which hands the cards out.
    tables->setNextHands(t, hands);
    auto deal = startDeal();
    ASSERT_TRUE(deal && deal->getSuccess());

    // A rejoin on a second connection mid-deal: the seat's own cards and every seat's table.
    GameClient again;
    ASSERT_TRUE(again.connect(h.server().mainServer().getPort()));
    ASSERT_EQ(again.login(h, "demo01", "demo123"), me);
    GMJsonMessage rejoin(CMD_RECONNECT_TABLE);
    rejoin.writeInt(4);
    rejoin.writeUTF("demo01");
    rejoin.writeDouble(me);
    rejoin.writeDouble(t);
    rejoin.writeInt(4);
    rejoin.writeUTF(std::string("1") + SEPERATOR_DIFF_ARRAY + "1");
    rejoin.writeInt(7);
    rejoin.writeInt(0);
    auto back = again.ask(rejoin);
    ASSERT_TRUE(back && back->getSuccess());
    const auto parts = split(back->readDataReceiver(), SEPERATOR_DIFF_ARRAY);
    ASSERT_EQ(parts.size(), 2u);
    GMJsonMessageData head(parts[0]);
    // Past the money type, bet, number, deal, flag, tai-gui, turn and deck, the ninth field is the
    // player's own cards.
    for (int i = 0; i < 8; ++i) head.readUTF();
    // The cards come back in the order they were dealt, not sorted: 46 stands before 35.
    EXPECT_EQ(head.readUTF(), "3#4#5#20#33#46#35#36#37#52");
    EXPECT_EQ(split(parts[1], SEPERATOR_ARRAY).size(), 4u);
    GameClient stranger;
    ASSERT_TRUE(stranger.connect(h.server().mainServer().getPort()));
    ASSERT_GT(stranger.login(h, "newbie01", "newbie123"), 0);
    rejoin = GMJsonMessage(CMD_RECONNECT_TABLE);
    rejoin.writeInt(4);
    rejoin.writeUTF("newbie01");
    rejoin.writeDouble(0);
    rejoin.writeDouble(t);
    auto notThere = stranger.ask(rejoin);
    ASSERT_TRUE(notThere);
    EXPECT_FALSE(notThere->getSuccess()) << "only a seated player rejoins";

    // The U on the rejoined connection: the lay-down goes to the table, then the end.
    GMJsonMessage layDown(CMD_PHOM_LAY_DOWN);
    layDown.writeDouble(t);
    layDown.writeInt(1);
    layDown.writeUTF("3#4#5;20#33#46;35#36#37");
    layDown.writeInt(52);
    auto laid = again.ask(layDown);
    ASSERT_TRUE(laid && laid->getSuccess());
    GMJsonMessageData l(laid->readDataReceiver());
    EXPECT_EQ(l.readDouble(), me);
    l.readUTF();
    EXPECT_EQ(l.readInt(), 1);
    EXPECT_EQ(l.readInt(), 52);
    // The clock has not been moved since the deal, so it is the lay-down itself that ends it, and
    // the end reaches the connection that rejoined.
    auto end = again.next(CMD_END_GAME);
    ASSERT_TRUE(end && end->getSuccess());
    GMJsonMessageData endHead(split(end->readDataReceiver(), SEPERATOR_DIFF_ARRAY)[0]);
    EXPECT_EQ(endHead.readDouble(), me);
    EXPECT_EQ(endHead.readInt(), localserver::PhomRound::kEndU);
    const std::map<double, double> changes = changesOf(*end);
    // Each of the three opponents pays kUBets times the table's bet of 200.
    EXPECT_EQ(changes.at(me), 3 * localserver::PhomRound::kUBets * 200);
}

// Changes the table between deals, with the host and three opponents seated. The first request
// fits four players and is taken; the second asks for two seats and must be refused.
TEST_F(PhomDeals, SettingsCarrySoloAndTaiGui)
{
    GMJsonMessage change(CMD_TABLE_SETTINGS);
    change.writeDouble(t);
    change.writeInt(4);
    change.writeDouble(500);
    change.writeBool(true);
    change.writeBool(true);
    // The last switch is tai-gui. It is the one sent as false, so a server that read a
    // neighbouring switch in its place would fail the checks below.
    change.writeBool(false);
    auto reply = a.ask(change);
    ASSERT_TRUE(reply && reply->getSuccess());
    GMJsonMessageData r(reply->readDataReceiver());
    EXPECT_EQ(r.readDouble(), 500);
    EXPECT_EQ(r.readInt(), 4);
    r.readBool();
    EXPECT_FALSE(r.readBool()) << "tai-gui off";
    EXPECT_FALSE(tables->table(t)->taiGui);
    change = GMJsonMessage(CMD_TABLE_SETTINGS);
    change.writeDouble(t);
    change.writeInt(2);
    change.writeDouble(500);
    reply = a.ask(change);
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->getSuccess()) << "four seated make no solo table";
}

}  // namespace
