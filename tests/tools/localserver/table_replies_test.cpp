// The local server's live tables over real TCP, with several connections at once: seats taken
// and left in the zone list, what every other connection at the table hears, the host's rights,
// leaving during and between deals, free players, refusals, and the round driver playing a small
// game of its own on the engine's clock.
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/screens/GMLobbyScene.h"
#include "Classes/tables/GMUserEndGame.h"
#include "engine/base/Clock.h"
#include "support/GameClient.h"
#include "support/LocalServerHarness.h"
#include "tools/localserver/GameFrame.h"
#include "tools/localserver/TableReplies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

namespace {

using localserver::RoundDriver;
using localserver::RoundGame;
using localserver::TableReplies;
using testsupport::GameClient;
using testsupport::LocalServerHarness;
using testsupport::requestOf;

// Just the first character of the separator is used, so this fits separators of a single
// character.
std::vector<std::string> split(const std::string& text, const char* separator)
{
    return GMJsonMessageData::split(text, separator[0]);
}

// The own cards of a deal ("1112" field 2).
std::vector<int> handOf(const GMJsonMessage& deal)
{
    // The reader goes forward field by field, so the leading id has to be read and dropped before
    // the cards come up.
    GMJsonMessageData f(deal.readDataReceiver());
    f.readDouble();
    std::vector<int> cards;
    for (const std::string& c : split(f.readUTF(), "#")) cards.push_back(GMJsonMessageData::parseInt(c));
    return cards;
}

// The rows of an end of game, read by the tables' own reader, by user id.
std::map<double, GMUserEndGame> rowsOf(const GMJsonMessage& end)
{
    // Keyed by user id so that a test can look a player up without relying on the order of the
    // rows.
    std::map<double, GMUserEndGame> rows;
    // HighCard::endText puts the host's id before this separator and the rows after it, hence
    // parts[1] below.
    const std::vector<std::string> parts = split(end.readDataReceiver(), SEPERATOR_DIFF_ARRAY);
    // A refusal text has no second part. The empty map then fails the caller's size check instead
    // of reading past the end of the vector.
    if (parts.size() < 2) return rows;
    for (GMUserEndGame& r : GMUserEndGame::readRows(parts[1], GMUserEndGame::Layout::Shedding))
        rows[r.dUserId] = r;
    return rows;
}

// High card: three cards each; in turn every player lays one; once all have, the highest value
// (ace low) takes one bet from each of the others. Its messages are in the Tien Len forms.
class HighCard : public RoundGame
{
public:
    int handSize() const override { return 3; }
    // How long a player may think before playFor() lays a card in their place. The clock tests
    // advance by exactly this constant.
    int64_t turnMillis() const override { return kTurn; }
    static constexpr int64_t kTurn = 30000;

    // Expects a fresh object for a deal: mNext is not reset here and relies on its initial 0. The
    // factories given to setGame() build a new HighCard on each call.
    void begin(std::vector<Player> players, double bet) override
    {
        mPlayers = std::move(players);
        mBet = bet;
        // 0 stands for no card laid. It cannot be mistaken for a card, since card numbers start at
        // 1, and value(0) comes out as 0, below an ace.
        mLaid.assign(mPlayers.size(), 0);
    }
    // Built separately for each viewer: all ids go out, but just the viewer's own cards. A viewer
    // who is not among the players gets an empty card field. Needs at least one player, because
    // ids.front() names who plays first.
    std::string dealText(double viewer) const override
    {
        std::vector<std::string> ids, own;
        for (const Player& p : mPlayers) {
            ids.push_back(localserver::GameFrame::whole(p.userId));
            if (p.userId == viewer)
                for (int c : p.hand) own.push_back(std::to_string(c));
        }
        return localserver::GameFrame::reply(CMD_DEAL_CARDS, 1, {ids.front(), localserver::GameFrame::joined(own, "#"),
                                                                 "0", localserver::GameFrame::joined(ids, "#")});
    }
    // Becomes 0 once mNext has passed the last player, which is how a finished deal shows. lay()
    // also sends this 0 as the next player in the last move of the deal.
    double turn() const override { return mNext < mPlayers.size() ? mPlayers[mNext].userId : 0; }
    // Checks the card against the hand of the player on turn, not against userId, so the call is
    // for the player whom turn() names.
    Move play(double userId, GMJsonMessageData& fields) override
    {
        // The card is the first field read here although playAt() writes it third: zone and table
        // have been consumed before the game gets the fields.
        const int card = GMJsonMessageData::parseInt(fields.readUTF());
        const auto& hand = mPlayers[mNext].hand;
        // A refusal changes nothing: the hand, mLaid and mNext stay as they were, and the same
        // player is still on turn.
        if (std::find(hand.begin(), hand.end(), card) == hand.end()) return {false, "Không có lá này", {}};
        return lay(userId, card);
    }
    // Lays the first card of the hand, not the best one, so a test that knows the deal can predict
    // the move.
    Move playFor(double userId) override { return lay(userId, mPlayers[mNext].hand.front()); }
    // Meant for the end of the deal, when mLaid is filled. The changes add up to zero: with bet
    // 100 and three players the winner gets 200 and the two others lose 100 each.
    std::map<double, double> results() const override
    {
        size_t best = 0;
        // The strict comparison leaves a tie with the earlier seat. Cards 5 and 18 both have value
        // 5, so the player who laid 5 wins.
        for (size_t i = 1; i < mPlayers.size(); ++i)
            if (value(mLaid[i]) > value(mLaid[best])) best = i;
        std::map<double, double> out;
        for (size_t i = 0; i < mPlayers.size(); ++i)
            out[mPlayers[i].userId] = i == best ? mBet * double(mPlayers.size() - 1) : -mBet;
        return out;
    }
    // Sends one single field made of the host's id, a separator and the rows. rowsOf() takes it
    // apart in the same way, so a change to this layout has to be made in both.
    std::string endText(const std::vector<EndRow>& rows, double hostId) const override
    {
        std::vector<std::string> records;
        // Seven elements in a fixed order: id, change, new money, two left empty, the out flag and
        // the not-enough-money flag. The empty ones keep the later flags in their positions.
        for (const EndRow& r : rows)
            records.push_back(localserver::GameFrame::joined(
                {localserver::GameFrame::whole(r.userId), localserver::GameFrame::whole(r.change),
                 localserver::GameFrame::whole(r.money), "", "", std::to_string(r.out), r.notEnoughMoney ? "1" : "0"},
                SEPERATOR_ELEMENT));
        return localserver::GameFrame::reply(
            CMD_END_GAME, 1,
            {localserver::GameFrame::whole(hostId) + SEPERATOR_DIFF_ARRAY + localserver::GameFrame::joined(records, SEPERATOR_ARRAY)});
    }
    // Looks the player up by id and not by turn, since it can be asked about anybody at the table.
    // An unknown id counts as 0 cards.
    int cardsLeft(double userId) const override
    {
        for (const Player& p : mPlayers)
            if (p.userId == userId) return int(p.hand.size());
        return 0;
    }

private:
    // Maps cards 1 to 52 onto 1 to 13 with the suit dropped: 1, 14, 27 and 40 are aces with value
    // 1, and 13 and 52 are kings with value 13.
    static int value(int card) { return (card - 1) % 13 + 1; }
    // The card must be in the hand of the player on turn, because erasing end() is undefined.
    // play() checks this first, and playFor() takes the card from that hand.
    Move lay(double userId, int card)
    {
        auto& hand = mPlayers[mNext].hand;
        hand.erase(std::find(hand.begin(), hand.end(), card));
        mLaid[mNext] = card;
        // Has to come after the card is stored under the old index and before turn() is asked, or
        // the message would name the player who has just played as the next one.
        ++mNext;
        const double next = turn();
        return {true, "", {localserver::GameFrame::reply(CMD_PLAY_CARDS, 1, {localserver::GameFrame::whole(userId),
                                                                            localserver::GameFrame::whole(next),
                                                                            std::to_string(card), "0", "0", "0"})}};
    }
    std::vector<Player> mPlayers;
    // Runs parallel to mPlayers: the same index means the same player.
    std::vector<int> mLaid;
    // Index of the player on turn, and at the same time the number of cards laid so far.
    size_t mNext = 0;
    double mBet = 0;
};

// Gives each test its own server and two logged-in connections. The tests count on the balances
// these accounts start with: 5000000 for demo01 behind a, and 100000 for newbie01 behind b.
class TableRepliesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed fatal assertion in SetUp makes the test framework skip the test body, so the
        // tests can use tables and the ids without checking them again.
        ASSERT_TRUE(h.started());
        tables = h.server().tables();
        ASSERT_TRUE(tables);
        for (GameClient* c : {&a, &b}) ASSERT_TRUE(c->connect(h.server().mainServer().getPort()));
        idA = a.login(h, "demo01", "demo123");
        idB = b.login(h, "newbie01", "newbie123");
        ASSERT_GT(idA, 0);
        ASSERT_GT(idB, 0);
    }
    // The clock source is global and two tests replace it with a manual clock. TearDown also runs
    // after a failed assertion, so a stopped clock does not leak into the next test.
    void TearDown() override { eng::Clock::setSource(nullptr); }

    static GMJsonMessage enterZone(int zone)
    {
        GMJsonMessage m(CMD_ENTER_ZONE);
        m.writeInt(zone);
        m.writeInt(1);
        m.writeDouble(0);
        return m;
    }
    // The players the zone list shows at a table ("name,money" each), or nullopt when not listed.
    std::optional<std::vector<std::string>> listed(GameClient& c, double tableId)
    {
        // Asks the server anew on each call, so two calls around an action show what it changed.
        // It also takes the client into zone 5 as a side effect.
        auto reply = c.ask(enterZone(5));
        // A refusal and a table missing from the list both give nullopt. A listed table without
        // players gives an empty vector instead, so the two cases stay apart.
        if (!reply || !reply->getSuccess()) return std::nullopt;
        // Uses the lobby's own parser, so a list that the client could not read fails here too.
        for (const auto& room : GMLobbyScene::parseEnterZone(reply->readDataReceiver()).rooms)
            for (const GMItemTableData& t : room.tables)
                if (t.tableId == tableId)
                    return t.players.empty() ? std::vector<std::string>{} : split(t.players, "|");
        return std::nullopt;
    }
    // A new table of zone 5's first room opened by the client, which becomes its host.
    double openTable(GameClient& c)
    {
        // The request for a new table carries no zone, so the zone has to be entered beforehand on
        // the same connection.
        c.ask(enterZone(5));
        GMJsonMessage m(CMD_ENTER_NEW_TABLE);
        m.writeInt(0);
        m.writeInt(0);
        // The bet of the table. Later expectations build on it: the unchanged bet of 100 in the
        // settings test and the win or loss of 100 in the round driver test.
        m.writeDouble(100);
        m.writeInt(1);
        auto reply = c.ask(m);
        // 0 means that the table was not opened. Table ids are above 0, so the tests check for
        // that.
        return reply && reply->getSuccess() ? GMJsonMessageData(reply->readDataReceiver()).readDouble() : 0;
    }
    // Keeps the order of the seats, so comparisons also check who sits first.
    static std::vector<double> seatIds(const TableReplies::Table& t)
    {
        std::vector<double> ids;
        for (const auto& s : t.seats) ids.push_back(s.userId);
        return ids;
    }

    static GMJsonMessage readyAt(double table)
    {
        GMJsonMessage m(CMD_READY);
        m.writeDouble(table);
        m.writeBool(true);
        return m;
    }
    // The order zone, table, card matters to the reader on the other side. The card travels as
    // text, and 5 matches the zone in which openTable() opens its tables.
    static GMJsonMessage playAt(double table, int card)
    {
        GMJsonMessage m(CMD_PLAY_CARDS);
        m.writeInt(5);
        m.writeDouble(table);
        m.writeUTF(std::to_string(card));
        return m;
    }

    // Declared before the clients so that it is destroyed after them: members go in reverse order,
    // and the connections close while the server still exists.
    LocalServerHarness h;
    // Borrowed from the server in SetUp and not deleted here. The tests use it to look at seats
    // directly and to give cues that no client request could.
    TableReplies* tables = nullptr;
    GameClient a, b;
    double idA = 0, idB = 0;
};

TEST_F(TableRepliesTest, ASeatTakenOrLeftShowsInTheNextZoneList)
{
    // Table 5004 lists one scripted player; entering seats the account beside them.
    auto before = listed(a, 5004);
    ASSERT_TRUE(before);
    ASSERT_EQ(before->size(), 1u);
    // The answer to entering comes under a different code than the request, so the code to wait
    // for is given explicitly.
    auto snapshot = a.ask(requestOf(CMD_ENTER_TABLE, {5004}), CMD_TABLE_INFO);
    ASSERT_TRUE(snapshot && snapshot->getSuccess());
    std::vector<std::string> parts = split(snapshot->readDataReceiver(), SEPERATOR_DIFF_ARRAY);
    ASSERT_EQ(parts.size(), 3u);
    // The middle part of the snapshot holds the players, one record for each seat.
    std::vector<std::string> records = split(parts[1], SEPERATOR_ARRAY);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(GMJsonMessageData(records[0]).readDouble(), 50040) << "the host first: the listed player, id × 10";
    EXPECT_EQ(GMJsonMessageData(records[1]).readDouble(), idA);
    auto number = a.next(CMD_MATCH_NUMBER);
    ASSERT_TRUE(number);
    EXPECT_EQ(number->readDataReceiver(), "4");

    // Asked over the other connection, which shows that the change is in the server's list and not
    // just in the view of the player who sat down.
    auto seated = listed(b, 5004);
    ASSERT_TRUE(seated);
    EXPECT_EQ(seated->size(), 2u);
    EXPECT_EQ(seated->back(), "demo01,5000000") << "a display name under six bytes shows the account name";

    auto left = a.ask(requestOf(CMD_LEAVE_TABLE, {5004}));
    ASSERT_TRUE(left && left->getSuccess());
    // A leave reply holds who leaves, who is host afterwards and a state. The deal test below
    // shows the two other states: 1 for registered and 2 for cancelled.
    GMJsonMessageData leave(left->readDataReceiver());
    EXPECT_EQ(leave.readDouble(), idA);
    EXPECT_EQ(leave.readDouble(), 50040) << "the host stays";
    EXPECT_EQ(leave.readInt(), 0) << "a removal, not a registration";
    auto after = listed(b, 5004);
    ASSERT_TRUE(after);
    EXPECT_EQ(*after, *before);

    // A table a player opened is listed while somebody is there, and gone with its last player.
    const double opened = openTable(a);
    ASSERT_GT(opened, 0);
    // Tests just whether the optional has a value, so this is about the table being listed and not
    // about its players.
    EXPECT_TRUE(listed(b, opened));
    ASSERT_TRUE(a.ask(requestOf(CMD_LEAVE_TABLE, {opened})));
    EXPECT_FALSE(listed(b, opened));
    // The table is really gone from the server and not merely hidden from the list.
    EXPECT_FALSE(tables->table(opened));
}

TEST_F(TableRepliesTest, SittingDownAndChatReachEveryOtherConnectionAtTheTable)
{
    // The order matters: a has to be seated before b arrives, or there would be nobody to hear b
    // sit down.
    ASSERT_TRUE(a.ask(requestOf(CMD_ENTER_TABLE, {5004}), CMD_TABLE_INFO));
    b.ask(enterZone(5));
    ASSERT_TRUE(b.ask(requestOf(CMD_ENTER_TABLE, {5004}), CMD_TABLE_INFO));
    auto joined = a.next(CMD_USER_SIT_DOWN);
    ASSERT_TRUE(joined && joined->getSuccess());
    GMJsonMessageData sit(joined->readDataReceiver());
    EXPECT_EQ(sit.readDouble(), idB);
    EXPECT_EQ(sit.readUTF(), "Người Mới");
    // Read and dropped to reach the money behind it.
    sit.readUTF();
    EXPECT_EQ(sit.readDouble(), 100000);
    EXPECT_FALSE(b.cameBeforeMarker(CMD_USER_SIT_DOWN)) << "the newcomer has the snapshot instead";

    GMJsonMessage chat(CMD_CHAT);
    chat.writeDouble(5004);
    chat.writeUTF("xin chào");
    chat.writeBool(false);
    // Sent without waiting for a reply, because the sender's own copy is read in the loop below,
    // together with the one for a.
    b.send(chat);
    for (GameClient* c : {&a, &b}) {
        auto heard = c->next(CMD_CHAT);
        ASSERT_TRUE(heard && heard->getSuccess());
        GMJsonMessageData f(heard->readDataReceiver());
        EXPECT_EQ(f.readUTF(), "xin chào");
        f.readUTF();
        EXPECT_EQ(f.readDouble(), idB);
    }

    // A scripted opponent chats and readies on a test's cue; everybody hears it.
    EXPECT_TRUE(tables->opponentChat(5004, 50040, "chơi thôi"));
    // These cues are direct calls on the server object. The loop below then reads them on both
    // connections in the order they were given: chat first, ready second.
    EXPECT_TRUE(tables->setOpponentReady(5004, 50040));
    for (GameClient* c : {&a, &b}) {
        auto heard = c->next(CMD_CHAT);
        ASSERT_TRUE(heard);
        EXPECT_EQ(GMJsonMessageData(heard->readDataReceiver()).readUTF(), "chơi thôi");
        auto ready = c->next(CMD_READY);
        ASSERT_TRUE(ready);
        GMJsonMessageData f(ready->readDataReceiver());
        EXPECT_EQ(f.readDouble(), 50040);
        EXPECT_TRUE(f.readBool());
    }
    // Somebody not at the table cannot chat there.
    GameClient c;
    ASSERT_TRUE(c.connect(h.server().mainServer().getPort()));
    // The same account as the one behind a, which took a seat above. The new login does not
    // inherit that seat, so the very message that b could send is refused here.
    ASSERT_GT(c.login(h, "demo01", "demo123"), 0);
    auto refused = c.ask(chat);
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->getSuccess());
    EXPECT_EQ(refused->readDataReceiver(), TableReplies::kNotAtTable);
}

TEST_F(TableRepliesTest, SettingsAndKicksAreTheHostsAlone)
{
    const double t = openTable(a);
    ASSERT_GT(t, 0);
    ASSERT_TRUE(b.ask(requestOf(CMD_ENTER_TABLE, {t}), CMD_TABLE_INFO));
    ASSERT_TRUE(a.next(CMD_USER_SIT_DOWN));

    GMJsonMessage settings(CMD_TABLE_SETTINGS);
    settings.writeDouble(t);
    settings.writeInt(2);
    settings.writeDouble(0);
    settings.writeBool(false);
    // The target is the host, so this also shows that a guest cannot push the host out of their
    // own table.
    GMJsonMessage kickA = requestOf(CMD_KICK_USER, {t, idA});
    for (const GMJsonMessage* request : {&settings, &kickA}) {
        auto refused = b.ask(*request);
        ASSERT_TRUE(refused);
        EXPECT_FALSE(refused->getSuccess());
        EXPECT_EQ(refused->readDataReceiver(), TableReplies::kNotHost);
    }
    // The refused request asked for 2 seats. The table still has the 4 it was opened with, so
    // nothing was applied before the refusal.
    EXPECT_EQ(tables->table(t)->maxPlayers, 4);

    // The same message that was refused from b, so the sender alone makes the difference.
    a.send(settings);
    for (GameClient* c : {&a, &b}) {
        auto changed = c->next(CMD_TABLE_SETTINGS);
        ASSERT_TRUE(changed && changed->getSuccess());
        GMJsonMessageData f(changed->readDataReceiver());
        EXPECT_EQ(f.readDouble(), 100) << "bet 0 keeps the bet";
        EXPECT_EQ(f.readInt(), 2);
        EXPECT_FALSE(f.readBool());
    }
    // The table is now full for two.
    EXPECT_EQ(tables->seatOpponent(t, "ghost", 1000), 0);
    // Sent by the host, so the refusal is about the value: one seat is too few for a table.
    auto tooFew = a.ask([&] {
        GMJsonMessage m(CMD_TABLE_SETTINGS);
        m.writeDouble(t);
        m.writeInt(1);
        m.writeDouble(0);
        return m;
    }());
    ASSERT_TRUE(tooFew);
    EXPECT_EQ(tooFew->readDataReceiver(), TableReplies::kBadSetting);

    a.send(requestOf(CMD_KICK_USER, {t, idB}));
    // The player who was put out hears it as well, although the seat is gone by then.
    for (GameClient* c : {&b, &a}) {
        auto out = c->next(CMD_KICKED_OUT);
        ASSERT_TRUE(out && out->getSuccess());
        GMJsonMessageData f(out->readDataReceiver());
        EXPECT_EQ(f.readDouble(), idB);
        EXPECT_EQ(f.readUTF(), "Người Mới");
        f.readUTF();
        f.readInt();
        EXPECT_EQ(f.readDouble(), idA) << "the host";
    }
    // Checks both directions, from the table to its seats and from the player to their table. 0
    // means at no table.
    EXPECT_EQ(seatIds(*tables->table(t)), std::vector<double>{idA});
    EXPECT_EQ(tables->tableOf(idB), 0);
}

TEST_F(TableRepliesTest, LeavingDuringADealRegistersAndBetweenDealsNamesTheNewHost)
{
    // The game is set by zone and as a factory, so a deal starts with a HighCard that has its
    // counters at zero.
    tables->setGame(5, [] { return std::make_unique<HighCard>(); });
    const double t = openTable(a);
    ASSERT_TRUE(b.ask(requestOf(CMD_ENTER_TABLE, {t}), CMD_TABLE_INFO));
    // Just the guest readies. The host says the same by starting, so the start below is accepted.
    ASSERT_TRUE(b.ask(readyAt(t)));
    auto dealA = a.ask(requestOf(CMD_START_GAME, {t}), CMD_DEAL_CARDS);
    // Both deals are kept because they differ: each has the receiver's own cards, and a player can
    // lay only those.
    auto dealB = b.next(CMD_DEAL_CARDS);
    ASSERT_TRUE(dealA && dealB);
    ASSERT_TRUE(tables->table(t)->playing);

    // In the deal: "1103" registers, again cancels; only the leaver hears it and nobody moves.
    for (int registration : {1, 2, 1}) {
        // The same request toggles: registered, cancelled, registered again. Three rounds leave b
        // registered, which the end of the deal below depends on.
        auto reply = b.ask(requestOf(CMD_LEAVE_TABLE, {t}));
        ASSERT_TRUE(reply && reply->getSuccess());
        GMJsonMessageData f(reply->readDataReceiver());
        EXPECT_EQ(f.readDouble(), idB);
        EXPECT_EQ(f.readDouble(), idA);
        EXPECT_EQ(f.readInt(), registration);
    }
    EXPECT_FALSE(a.cameBeforeMarker(CMD_LEAVE_TABLE));
    EXPECT_EQ(seatIds(*tables->table(t)), (std::vector<double>{idA, idB}));

    // Registered, the player is gone when the deal ends, and the row says so.
    ASSERT_TRUE(a.ask(playAt(t, handOf(*dealA).front())));
    // The host has to play first, as the first seat. The card of b is the last one missing, so it
    // ends the deal.
    ASSERT_TRUE(b.ask(playAt(t, handOf(*dealB).front())));
    auto end = a.next(CMD_END_GAME);
    ASSERT_TRUE(end && end->getSuccess());
    std::map<double, GMUserEndGame> rows = rowsOf(*end);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[idB].iIsOut, 1);
    EXPECT_EQ(rows[idA].iIsOut, 0);
    // The seat is freed together with the end of the deal, without another request from b.
    EXPECT_EQ(seatIds(*tables->table(t)), std::vector<double>{idA});
    EXPECT_EQ(tables->tableOf(idB), 0);

    // Between deals a leave is at once, and the others learn the new host.
    ASSERT_TRUE(b.ask(requestOf(CMD_ENTER_TABLE, {t}), CMD_TABLE_INFO));
    // b has just come back for this step: a host can hand over the table only if somebody remains.
    // With the table empty it would vanish, as in the first test.
    a.send(requestOf(CMD_LEAVE_TABLE, {t}));
    for (GameClient* c : {&a, &b}) {
        auto left = c->next(CMD_LEAVE_TABLE);
        ASSERT_TRUE(left && left->getSuccess());
        GMJsonMessageData f(left->readDataReceiver());
        EXPECT_EQ(f.readDouble(), idA);
        EXPECT_EQ(f.readDouble(), idB) << "the new host";
        EXPECT_EQ(f.readInt(), 0);
    }
    EXPECT_EQ(tables->table(t)->hostId, idB);
}

TEST_F(TableRepliesTest, TheFreePlayerListAndInvitations)
{
    const double t = openTable(a);
    b.ask(enterZone(5));  // known to the tables, and at none
    auto free = a.ask([] {
        GMJsonMessage m(CMD_LIST_USER_FREE);
        m.writeBool(false);
        return m;
    }());
    ASSERT_TRUE(free && free->getSuccess());
    std::map<double, std::string> names;
    for (const std::string& record : split(free->readDataReceiver(), SEPERATOR_ARRAY)) {
        GMJsonMessageData f(record);
        // Read in a statement of its own. Since C++17 the right side of an assignment is evaluated
        // before the left, so a single line would read the name before the id.
        const double id = f.readDouble();
        names[id] = f.readUTF();
    }
    EXPECT_EQ(names.count(idA), 0u) << "the asker is at a table";
    EXPECT_EQ(names[idB], "Người Mới");
    // Counts bytes and not letters, so an accented letter weighs more than one. The limit is the
    // same as in the zone list, where names under six bytes are not shown.
    const size_t shortNames = size_t(std::count_if(names.begin(), names.end(), [](auto& n) { return n.second.size() <= 5; }));
    EXPECT_GE(shortNames, 1u) << "some names the client leaves out";
    // Two at least: b, and one scripted player for the invitation further down.
    EXPECT_GE(names.size() - shortNames, 2u);

    // A free connection gets the invitation; a scripted free player sits down at once.
    a.send(requestOf(CMD_INVITE, {t, idB}));
    auto invitation = b.next(CMD_INVITE);
    ASSERT_TRUE(invitation && invitation->getSuccess());
    GMJsonMessageData f(invitation->readDataReceiver());
    EXPECT_EQ(f.readDouble(), t);
    EXPECT_EQ(f.readDouble(), idA);
    double scripted = 0;
    // Ends up with the highest fitting id, since the map is ordered. Which one it is does not
    // matter, as long as it is not b.
    for (const auto& [id, name] : names)
        if (id != idB && name.size() > 5) scripted = id;
    ASSERT_GT(scripted, 0);
    a.send(requestOf(CMD_INVITE, {t, scripted}));
    auto sat = a.next(CMD_USER_SIT_DOWN);
    ASSERT_TRUE(sat);
    EXPECT_EQ(GMJsonMessageData(sat->readDataReceiver()).readDouble(), scripted);
    auto again = a.ask(requestOf(CMD_INVITE, {t, scripted}));
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->getSuccess()) << "no longer free";

    // Taking the invitation ("1102": the two ids of the push) seats the player.
    GMJsonMessage accept(CMD_ACCEPT_INVITE);
    // The reverse order of the invitation, which names the table first and the inviter second.
    // Here the inviter comes first and the table after the flag.
    accept.writeDouble(idA);
    accept.writeBool(true);
    accept.writeDouble(t);
    accept.writeBool(true);
    ASSERT_TRUE(b.ask(accept, CMD_TABLE_INFO));
    // Seats fill in the order of arrival: the host, the scripted player who sat down at once, then
    // b.
    EXPECT_EQ(seatIds(*tables->table(t)), (std::vector<double>{idA, scripted, idB}));
}

TEST_F(TableRepliesTest, QuickPlayWithoutAnAffordableTableAndGarbledRequestsAreRefused)
{
    // The second currency: this account has none of it.
    GMJsonMessage moneyType(CMD_CHANGE_MONEY_TYPE);
    moneyType.writeDouble(idB);
    moneyType.writeBool(false);
    // The choice holds for this connection, so the identical quick play request fails for b and
    // succeeds for a below.
    ASSERT_TRUE(b.ask(moneyType));
    GMJsonMessage quick(CMD_QUICK_PLAY);
    quick.writeInt(5);
    auto poor = b.ask(quick);
    ASSERT_TRUE(poor);
    EXPECT_FALSE(poor->getSuccess());
    EXPECT_EQ(poor->readDataReceiver(), localserver::LobbyReplies::kNotEnoughMoney);
    // The refusal has not left b half seated.
    EXPECT_EQ(tables->tableOf(idB), 0);

    // Quick play in the first currency seats the player at the cheapest room's first free table.
    auto seated = a.ask(quick, CMD_TABLE_INFO);
    ASSERT_TRUE(seated && seated->getSuccess());
    const double at = GMJsonMessageData(seated->readDataReceiver()).readDouble();
    EXPECT_EQ(tables->tableOf(idA), at);

    // Control bytes, letters where a number belongs, and a number far beyond the range of a
    // double, which ends near 1.8e308.
    const std::string junk = std::string("\x02\x03zz") + SEPERATOR_ELEMENT + "-9e999" + SEPERATOR_ELEMENT;
    for (const char* code : {CMD_ENTER_TABLE, CMD_SIT_DOWN, CMD_READY, CMD_START_GAME, CMD_PLAY_CARDS, CMD_LEAVE_TABLE,
                             CMD_CHAT, CMD_INVITE, CMD_TABLE_SETTINGS, CMD_KICK_USER, CMD_ACCEPT_INVITE,
                             CMD_ENTER_NEW_TABLE, CMD_QUICK_PLAY}) {
        // Thirteen codes with four bodies give 52 requests, all over the same connection, so one
        // that broke it would show in those after it.
        for (const std::string& fields : {std::string(), junk, std::string("0"), std::string("-5004")}) {
            SCOPED_TRACE(std::string(code) + " [" + fields + "]");
            GMJsonMessage bad(code);
            // An empty body means no field at all, which differs from one field with empty text.
            if (!fields.empty()) bad.writeUTF(fields);
            // A refused table entry is answered under the code for sitting down. The code is
            // wrapped in a string so that the texts are compared and not the addresses.
            auto reply = b.ask(bad, std::string(code) == CMD_ENTER_TABLE ? CMD_SIT_DOWN : code);
            ASSERT_TRUE(reply) << "every request is answered";
            EXPECT_FALSE(reply->getSuccess());
            EXPECT_FALSE(reply->readDataReceiver().empty()) << "with a text";
        }
    }
    // Still serving, and nothing moved.
    EXPECT_EQ(tables->tableOf(idB), 0);
    EXPECT_EQ(tables->tableOf(idA), at);
    auto fine = b.ask(enterZone(37));
    ASSERT_TRUE(fine);
    EXPECT_TRUE(fine->getSuccess());
}

TEST_F(TableRepliesTest, TheRoundDriverDealsBySeedPlaysForTheLateAndSettlesIntoTheAccount)
{
    auto clock = std::make_shared<eng::ManualClock>();
    // Set after the logins in SetUp. From here on, time moves just when the test advances it.
    eng::Clock::setSource(clock);
    tables->setGame(5, [] { return std::make_unique<HighCard>(); });
    tables->setSeed(42);
    const double t = openTable(a);
    ASSERT_GT(t, 0);
    // A second driver with the same seed works as the oracle: it deals for the same table, two
    // players and three cards, and so foretells both deals of this test. The table id is an
    // argument, so the table has to be open first.
    RoundDriver same;
    same.setSeed(42);
    const auto first = same.deal(t, 2, 3);
    const auto second = same.deal(t, 2, 3);
    // If the two deals were equal, the last check of the test would prove nothing.
    ASSERT_NE(first, second);

    const double opponent = tables->seatOpponent(t, "an_choi", 5000);
    ASSERT_GT(opponent, 0);
    // A refused start takes nothing from the seed's sequence: the successful one below still gets
    // the first deal.
    auto started = a.ask(requestOf(CMD_START_GAME, {t}));
    ASSERT_TRUE(started);
    EXPECT_EQ(started->readDataReceiver(), TableReplies::kNotReady) << "the opponent is not ready";
    ASSERT_TRUE(tables->setOpponentReady(t, opponent));
    auto deal = a.ask(requestOf(CMD_START_GAME, {t}), CMD_DEAL_CARDS);
    ASSERT_TRUE(deal);
    // Index 0 is the host's hand and index 1 the opponent's, in the order of the seats.
    EXPECT_EQ(handOf(*deal), first[0]) << "the same seed deals the same cards";
    EXPECT_EQ(GMJsonMessageData(deal->readDataReceiver()).readDouble(), idA) << "the host's turn first";

    // The host thinks too long: the driver plays for them once the turn time has passed, not before.
    clock->advanceMillis(HighCard::kTurn - 1);
    // At 29999 of 30000 milliseconds nothing may have been played. The single millisecond that
    // follows tips it over.
    EXPECT_FALSE(a.cameBeforeMarker(CMD_PLAY_CARDS));
    clock->advanceMillis(1);
    auto played = a.next(CMD_PLAY_CARDS, 15000);
    ASSERT_TRUE(played);
    GMJsonMessageData move(played->readDataReceiver());
    EXPECT_EQ(move.readDouble(), idA);
    EXPECT_EQ(move.readDouble(), opponent);
    // HighCard::playFor() lays the first card of the hand, so the move is known in advance.
    EXPECT_EQ(move.readUTF(), std::to_string(first[0][0]));

    // The scripted opponent thinks a moment, then the deal ends and the money moves.
    clock->advanceMillis(RoundDriver::kScriptedThinkMillis - 1);
    EXPECT_FALSE(a.cameBeforeMarker(CMD_PLAY_CARDS));
    clock->advanceMillis(1);
    auto end = a.next(CMD_END_GAME, 15000);
    ASSERT_TRUE(end && end->getSuccess());
    std::map<double, GMUserEndGame> rows = rowsOf(*end);
    ASSERT_EQ(rows.size(), 2u);
    // Counts values from 0 where HighCard::value() counts from 1, which leaves the order the same.
    // Card 14 gives 0, an ace, and card 13 gives 12, a king.
    const bool aWins = (first[0][0] - 1) % 13 >= (first[1][0] - 1) % 13;  // a tie goes to the first
    EXPECT_EQ(rows[idA].dMoneyChange, aWins ? 100 : -100);
    EXPECT_EQ(rows[idA].dMoney, 5000000 + rows[idA].dMoneyChange);
    // What one player wins the other loses. If a wins, the rows show 5000100 and 4900; if a loses,
    // 4999900 and 5100.
    EXPECT_EQ(rows[opponent].dMoney, 5000 - rows[idA].dMoneyChange);
    auto money = a.ask(requestOf(CMD_CURRENT_MONEY, {idA}));
    ASSERT_TRUE(money && money->getSuccess());
    GMJsonMessageData balances(money->readDataReceiver());
    balances.readDouble();
    EXPECT_EQ(balances.readDouble(), rows[idA].dMoney) << "the account agrees";

    // The next deal waits for every player's ready, then deals the seed's next cards.
    EXPECT_FALSE(tables->table(t)->playing);
    // The opponent's ready was used up by the first deal and has to be given again.
    auto early = a.ask(requestOf(CMD_START_GAME, {t}));
    ASSERT_TRUE(early);
    EXPECT_EQ(early->readDataReceiver(), TableReplies::kNotReady);
    ASSERT_TRUE(tables->setOpponentReady(t, opponent));
    auto next = a.ask(requestOf(CMD_START_GAME, {t}), CMD_DEAL_CARDS);
    ASSERT_TRUE(next);
    // Neither the refused start nor the cards played in between have shifted the sequence.
    EXPECT_EQ(handOf(*next), second[0]);
}

TEST_F(TableRepliesTest, TimeInDealsEarnsTheStepsAndJackpotsRiseAndPayOut)
{
    auto clock = std::make_shared<eng::ManualClock>();
    eng::Clock::setSource(clock);
    auto commit = [&](int seconds) {
        GMJsonMessage m(CMD_COMMIT_TIME_IN_GAME);
        m.writeInt(5);
        m.writeInt(seconds);
        return a.ask(m);
    };
    auto confirm = [&](int target) {
        GMJsonMessage m(CMD_CONFIRM_TIME_IN_GAME);
        m.writeInt(5);
        m.writeInt(target);
        m.writeUTF("event-1");
        return a.ask(m);
    };
    // Dereferences the reply unchecked, so a caller has to assert that it arrived before passing
    // it in.
    auto fields = [](const std::optional<GMJsonMessage>& m) {
        std::vector<int> out;
        GMJsonMessageData f(m->readDataReceiver());
        for (int i = 0; i < f.size(); ++i) out.push_back(f.readInt());
        return out;
    };
    // Zero seconds add nothing and simply fetch the state: the seconds counted so far and the next
    // step to reach.
    auto state = commit(0);
    ASSERT_TRUE(state && state->getSuccess());
    EXPECT_EQ(fields(state), (std::vector<int>{0, TableReplies::kTimeSteps[0]}));
    auto early = commit(5);
    ASSERT_TRUE(early);
    EXPECT_EQ(early->readDataReceiver(), TableReplies::kTimeTooLong) << "no deal played yet";

    // One deal of just over the first step: the host is late, then the opponent thinks.
    tables->setGame(5, [] { return std::make_unique<HighCard>(); });
    const double t = openTable(a);
    const double opponent = tables->seatOpponent(t, "an_choi", 5000);
    ASSERT_TRUE(tables->setOpponentReady(t, opponent));
    ASSERT_TRUE(a.ask(requestOf(CMD_START_GAME, {t}), CMD_DEAL_CARDS));
    clock->advanceMillis(HighCard::kTurn);
    // The opponent starts to think once the host's card is out, so that has to be waited for
    // before the clock moves on.
    ASSERT_TRUE(a.next(CMD_PLAY_CARDS, 2000));
    clock->advanceMillis(RoundDriver::kScriptedThinkMillis);
    ASSERT_TRUE(a.next(CMD_END_GAME, 2000));
    // The integer division drops a part of a second, so the time reported is not more than the
    // time played.
    const int played = int((HighCard::kTurn + RoundDriver::kScriptedThinkMillis) / 1000);

    // One second past what is tolerated. The refusal adds nothing, because the next commit arrives
    // at exactly the seconds played.
    auto tooMuch = commit(played + TableReplies::kTimeSlackSeconds + 1);
    ASSERT_TRUE(tooMuch);
    EXPECT_FALSE(tooMuch->getSuccess());
    auto counted = commit(played);
    ASSERT_TRUE(counted && counted->getSuccess());
    EXPECT_EQ(fields(counted), (std::vector<int>{played, TableReplies::kTimeSteps[1]}));

    // Read straight from the account store, so the comparisons below do not depend on a reply. The
    // ids are doubles in the messages and whole numbers in the store.
    const double before = h.server().accounts().findById(int64_t(idA))->money1;
    auto beyond = confirm(TableReplies::kTimeSteps[1]);
    ASSERT_TRUE(beyond);
    EXPECT_FALSE(beyond->getSuccess()) << "not reached";
    EXPECT_EQ(beyond->readDataReceiver(), std::to_string(played)) << "the count to go on from";
    auto paid = confirm(TableReplies::kTimeSteps[0]);
    ASSERT_TRUE(paid && paid->getSuccess());
    // The confirmed step, its reward and the step that comes next.
    EXPECT_EQ(fields(paid), (std::vector<int>{TableReplies::kTimeSteps[0], int(TableReplies::kStepReward),
                                              TableReplies::kTimeSteps[1]}));
    EXPECT_EQ(h.server().accounts().findById(int64_t(idA))->money1, before) << "a confirmed step waits for its claim";
    auto twice = confirm(TableReplies::kTimeSteps[0]);
    ASSERT_TRUE(twice);
    EXPECT_FALSE(twice->getSuccess()) << "a step is confirmed once";

    // The reward list shows the confirmed step claimable and the next one running; the claim pays
    // the step once and pushes the next one.
    GMJsonMessage listRewards(CMD_IN_GAME_EVENT_LIST);
    listRewards.writeInt(5);
    auto rewards = a.ask(listRewards);
    ASSERT_TRUE(rewards && rewards->getSuccess());
    // This local name hides the fixture's listed() for the rest of the test.
    const auto listed = GMJsonMessageData::split(rewards->readDataReceiver(), SEPERATOR_ARRAY[0]);
    ASSERT_EQ(listed.size(), 2u);
    GMJsonMessageData first(listed[0]), second(listed[1]);
    EXPECT_EQ(first.readUTF(), std::to_string(TableReplies::kTimeSteps[0]));
    // Skips the five fields between the step and its state, which is the seventh.
    for (int i = 0; i < 5; ++i) first.readUTF();
    EXPECT_EQ(first.readInt(), 0) << "claimable";
    EXPECT_EQ(second.readUTF(), std::to_string(TableReplies::kTimeSteps[1]));
    GMJsonMessage claim(CMD_EVENT_REWARD);
    claim.writeUTF(std::to_string(TableReplies::kTimeSteps[0]));
    auto claimed = a.ask(claim);
    ASSERT_TRUE(claimed && claimed->getSuccess());
    // Exactly one reward on top of the balance from before the confirmation, so confirming and
    // claiming together have paid once.
    EXPECT_EQ(h.server().accounts().findById(int64_t(idA))->money1, before + TableReplies::kStepReward);
    auto next = a.next(CMD_IN_GAME_EVENT_INSERT, 2000);
    ASSERT_TRUE(next);
    GMJsonMessageData pushed(next->readDataReceiver());
    EXPECT_EQ(pushed.readUTF(), std::to_string(TableReplies::kTimeSteps[1]));
    auto again = a.ask(claim);
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->getSuccess()) << "a step pays once";

    // The zone's jackpot rises with every ask; a closed zone has none.
    std::vector<double> values;
    // Two asks suffice, since the difference is checked and not the amount the jackpot starts
    // with.
    for (int i = 0; i < 2; ++i) {
        GMJsonMessage pot(CMD_ZONE_JACKPOT);
        pot.writeInt(5);
        auto reply = a.ask(pot);
        ASSERT_TRUE(reply && reply->getSuccess());
        values.push_back(GMJsonMessageData::parseDouble(reply->readDataReceiver()));
    }
    EXPECT_EQ(values[1] - values[0], TableReplies::kPotRise);
    GMJsonMessage closed(CMD_ZONE_JACKPOT);
    closed.writeInt(0);
    auto none = a.ask(closed);
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->getSuccess());

    // A jackpot win pushed on cue: the player's own, then another's; the account is credited.
    const double balance = h.server().accounts().findById(int64_t(idA))->money1;
    // The balance was read just before, after the step's reward had been paid, so the 5000 can be
    // told apart from it.
    ASSERT_TRUE(tables->pushJackpotWin(idA, 5000));
    auto won = a.next(CMD_JACKPOT_WON);
    ASSERT_TRUE(won && won->getSuccess());
    std::vector<std::string> records = split(won->readDataReceiver(), SEPERATOR_ARRAY);
    ASSERT_EQ(records.size(), 2u);
    GMJsonMessageData mine(records[0]);
    EXPECT_EQ(mine.readDouble(), idA);
    mine.readUTF();
    EXPECT_EQ(mine.readDouble(), 5000);
    // The second record belongs to somebody else, so the reader of this push has to go by the id
    // and not take both wins as their own.
    EXPECT_NE(GMJsonMessageData(records[1]).readDouble(), idA);
    auto money = a.ask(requestOf(CMD_CURRENT_MONEY, {idA}));
    ASSERT_TRUE(money && money->getSuccess());
    GMJsonMessageData balances(money->readDataReceiver());
    balances.readDouble();
    EXPECT_EQ(balances.readDouble(), balance + 5000);
    EXPECT_FALSE(tables->pushJackpotWin(12345, 5000)) << "nobody connected under that id";
}

// A hand in the set-cards tool's form: "value-suit" per card, joined by ",".
std::string debugHand(const std::vector<int>& indexes)
{
    std::vector<std::string> cards;
    // Splits a card from 1 to 52 into value and suit, both counted from 1: 14 becomes 1-2 and 52
    // becomes 13-4. Subtracting 1 first keeps a king in its own suit.
    for (int i : indexes) cards.push_back(std::to_string((i - 1) % 13 + 1) + "-" + std::to_string((i - 1) / 13 + 1));
    return localserver::GameFrame::joined(cards, ",");
}

TEST_F(TableRepliesTest, ATesterSetsTheNextDealsHandsAndOthersOrMalformedHandsAreRefused)
{
    tables->setGame(5, [] { return std::make_unique<HighCard>(); });
    const double t = openTable(a);
    ASSERT_TRUE(b.ask(requestOf(CMD_ENTER_TABLE, {t}), CMD_TABLE_INFO));
    std::vector<std::vector<int>> hands(4);
    // Four hands of thirteen: cards 52 to 40 go to the first, 39 to 27 to the second, and so on
    // down to 13 to 1.
    for (int i = 52; i >= 1; --i) hands[size_t((52 - i) / 13)].push_back(i);  // hearts first, kings first
    // Writes as many hands as it is given, so the same helper can also send a wrong number of
    // them.
    auto setCards = [&](GameClient& c, const std::vector<std::string>& texts) {
        GMJsonMessage m(CMD_SET_CARDS);
        m.writeDouble(t);
        m.writeInt(5);
        for (const std::string& text : texts) m.writeUTF(text);
        return c.ask(m);
    };
    const std::vector<std::string> good = {debugHand(hands[0]), debugHand(hands[1]), debugHand(hands[2]),
                                           debugHand(hands[3])};
    // The hands are well formed, so the refusal can only be about who sends them.
    auto notTester = setCards(b, good);
    ASSERT_TRUE(notTester);
    EXPECT_EQ(notTester->readDataReceiver(), TableReplies::kNotTester);

    std::vector<int> repeated = hands[1];
    // Card 52 is now in the first two hands and card 39 in none, while the count of thirteen is
    // still right.
    repeated[0] = hands[0][0];
    // Each entry starts from the good hands and spoils one thing. The fourth hand runs from 13-1
    // to 1-1, so the last two entries replace its king with a value above 13 and with one that is
    // no number.
    const std::vector<std::vector<std::string>> malformed = {
        {good[0], good[1], good[2]},                                           // three hands
        {good[0], debugHand(repeated), good[2], good[3]},                     // a card twice
        {good[0], good[1], good[2], good[3].substr(0, good[3].rfind(','))},    // twelve cards
        {good[0], good[1], good[2], "14-1," + good[3].substr(good[3].find(',') + 1)},
        {good[0], good[1], good[2], "x-1," + good[3].substr(good[3].find(',') + 1)},
    };
    for (const auto& texts : malformed) {
        auto refused = setCards(a, texts);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->readDataReceiver(), TableReplies::kBadHands);
    }
    // The good hands are still accepted after five refusals.
    auto accepted = setCards(a, good);
    ASSERT_TRUE(accepted);
    EXPECT_TRUE(accepted->getSuccess());

    ASSERT_TRUE(b.ask(readyAt(t)));
    auto deal = a.ask(requestOf(CMD_START_GAME, {t}), CMD_DEAL_CARDS);
    auto dealB = b.next(CMD_DEAL_CARDS);
    ASSERT_TRUE(deal && dealB);
    // The set hands have thirteen cards and this game takes the first three: 52, 51 and 50 for the
    // host, 39, 38 and 37 for b.
    EXPECT_EQ(handOf(*deal), std::vector<int>(hands[0].begin(), hands[0].begin() + 3)) << "this game deals three";
    EXPECT_EQ(handOf(*dealB), std::vector<int>(hands[1].begin(), hands[1].begin() + 3));
    // The way back from debugHand(): 13 × (suit − 1) + value, so 1-3 gives 27.
    EXPECT_EQ(TableReplies::readDebugHand("1-1,1-2,1-3,1-4,12-1"), (std::vector<int>{1, 14, 27, 40, 12}));
}

// Works on the static parser alone, so it needs neither the fixture nor a running server.
TEST(TableCues, CueLinesParseAndUnusableLinesAreRejectedWithTheirNumber)
{
    // Seven lines, of which the comment and the blank one yield no cue. A cue is an event, a zone,
    // a delay in milliseconds, an action and the rest of the line as its argument.
    auto cues = TableReplies::parseCues("# a comment\n\njoin 5 1500 sit an_choi 9000\nend 0 0 ready  # all\n"
                                        "join 37 10 chat Chào bạn, chơi vui nhé!\njoin 0 5 leave\nend 5 0 jackpot\n");
    ASSERT_TRUE(cues);
    ASSERT_EQ(cues->size(), 5u);
    EXPECT_EQ((*cues)[0].when, "join");
    EXPECT_EQ((*cues)[0].zone, 5);
    EXPECT_EQ((*cues)[0].afterMillis, 1500);
    EXPECT_EQ((*cues)[0].argument, "an_choi 9000");
    // The comment behind the action is cut off and so are the spaces before it.
    EXPECT_EQ((*cues)[1].action, "ready");
    EXPECT_EQ((*cues)[2].argument, "Chào bạn, chơi vui nhé!");
    // Among these are an unknown event, a zone that is no number, a negative delay, an unknown
    // action, a chat without text, missing fields and a delay in exponent form.
    for (const char* bad : {"later 5 10 sit", "join x 10 sit", "join 5 -1 sit", "join 5 10 dance", "join 5 10 chat",
                            "join 5", "ok\njoin 5 1e3 ready"}) {
        SCOPED_TRACE(bad);
        std::string error;
        // A single bad line rejects the whole text, so no partial list of cues comes back.
        EXPECT_FALSE(TableReplies::parseCues(bad, &error));
        EXPECT_NE(error.find("line "), std::string::npos);
    }
    EXPECT_TRUE(TableReplies::readCues(TableReplies::defaultCueFile())) << "the shipped cues";
}

}  // namespace
