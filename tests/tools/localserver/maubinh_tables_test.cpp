// The local server's Mau Binh tables over real TCP: a table opened in the Mau Binh lobby where
// scripted opponents sit, leave and come back, the Mau Binh snapshot a newcomer gets, and the
// rounds on the engine's clock: the deal after the start countdown, the opponents' arrangements,
// the player's sort done, the chis compared one at a time, a fouled hand, a special hand and the
// end of game.
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSeparators.h"
#include "engine/base/Clock.h"
#include "support/GameClient.h"
#include "support/LocalServerHarness.h"
#include "tools/localserver/GameFrame.h"
#include "tools/localserver/MauBinhRound.h"
#include "tools/localserver/MauBinhTables.h"
#include "tools/localserver/TableReplies.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using localserver::MauBinhRound;
using localserver::MauBinhTables;
using localserver::RoundDriver;
using localserver::TableReplies;
using testsupport::GameClient;
using testsupport::LocalServerHarness;
using testsupport::requestOf;

// Only the first character of the separator is used, so the message separators must be told apart
// by that character alone.
std::vector<std::string> split(const std::string& text, const char* separator)
{
    return GMJsonMessageData::split(text, separator[0]);
}

// "v-s" cards (value 1 ace .. 13 king, suit 1 spades .. 4 hearts) as card indexes.
std::vector<int> hand(std::initializer_list<std::pair<int, int>> cards)
{
    std::vector<int> out;
    // Suits fill blocks of thirteen: {1, 1} becomes 1, {13, 1} becomes 13, {1, 2} becomes 14 and
    // {13, 4} becomes 52.
    for (auto [value, suit] : cards) out.push_back((suit - 1) * 13 + value);
    return out;
}

std::string cardText(const std::vector<int>& cards)
{
    std::string out;
    // The text is empty only before the first card, so no "#" leads or trails: cards 1 and 27 give
    // "1#27", and no cards give an empty text.
    for (int c : cards) out += (out.empty() ? "" : "#") + std::to_string(c);
    return out;
}

// Each test gets its own server, one logged-in client and a clock that moves only when told to.
// Tests drive a round by turns: they move the clock through advance(), then read from the client's
// socket the message which that step must have produced.
class MauBinhTablesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clock = std::make_shared<eng::ManualClock>();
        // The harness is a member and so exists before SetUp runs; the manual clock goes in before
        // any table is opened, so every countdown in the tests is measured on it.
        eng::Clock::setSource(clock);
        ASSERT_TRUE(h.started());
        tables = h.server().tables();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use this
        // pointer without checking it again. TearDown still runs.
        ASSERT_TRUE(tables);
        ASSERT_TRUE(a.connect(h.server().mainServer().getPort()));
        idA = a.login(h, "demo01", "demo123");
        ASSERT_GT(idA, 0);
    }
    // The source is set through a static call and is not tied to this fixture, so it is cleared
    // here. Otherwise the manual clock would stay in place for later tests that set none of their
    // own.
    void TearDown() override { eng::Clock::setSource(nullptr); }

    // A new table of the Mau Binh lobby's first room (a bet of 500), opened by the client.
    double openTable(GameClient& c)
    {
        GMJsonMessage zone(CMD_ENTER_ZONE);
        zone.writeInt(MauBinhTables::kZone);
        zone.writeInt(1);
        zone.writeDouble(0);
        // The answer to entering the zone is not looked at; if that goes wrong, it can show only
        // in the answer to the table request below.
        c.ask(zone);
        GMJsonMessage m(CMD_ENTER_NEW_TABLE);
        m.writeInt(0);
        m.writeInt(0);
        m.writeDouble(kBet);
        m.writeInt(1);
        auto reply = c.ask(m);
        // A missing answer and a refusal both become 0, which a test can tell from a real table id
        // by checking for a value above 0.
        return reply && reply->getSuccess() ? GMJsonMessageData(reply->readDataReceiver()).readDouble() : 0;
    }
    // The clock moves, and the tables run what became due.
    void advance(int64_t millis)
    {
        // The clock moves first: a tick before the move would still run the tables at the old
        // time, and what falls due in this step would wait for another tick.
        clock->advanceMillis(millis);
        tables->tick();
    }
    // The deal after the start countdown: the own cards.
    std::vector<int> waitForDeal()
    {
        // The tables first see two players seated, then the countdown passes.
        tables->tick();
        advance(MauBinhTables::kStartMillis);
        auto deal = a.next(CMD_START_GAME, 3000);
        // No deal gives an empty hand, which fails the callers' checks on the cards instead of
        // crashing here.
        if (!deal || !deal->getSuccess()) return {};
        GMJsonMessageData f(deal->readDataReceiver());
        std::vector<int> cards;
        for (const std::string& c : split(f.readUTF(), "#")) cards.push_back(GMJsonMessageData::parseInt(c));
        EXPECT_EQ(f.readDouble(), double(MauBinhRound::kArrangeMillis));
        // Reads take the fields in order, so this one is read only to get to the player ids behind
        // it.
        f.readDouble();
        dealIds = f.readUTF();
        return cards;
    }
    // Sends without waiting. The order of the cards is the arrangement itself, with the front as
    // the last three. A test that wants to see what the server kept reads the CMD_FINISH_ARRANGE
    // message afterwards.
    void sortDone(double table, const std::vector<int>& cards)
    {
        GMJsonMessage m(CMD_FINISH_ARRANGE);
        m.writeDouble(table);
        m.writeUTF(cardText(cards));
        a.send(m);
    }
    // The groups of one "121006" by user id: the first record's fields and the money of the rest.
    struct Group
    {
        int status = 0;
        int type = 0;
        std::string cards;
        int chi = 0;
        double money = 0;
    };
    static std::map<double, Group> groupsOf(const GMJsonMessage& compare)
    {
        std::map<double, Group> out;
        // The text is nested three deep: the outer separator parts the players, the inner one the
        // rows of a player, and the message data reads the fields inside a row.
        for (const std::string& g : split(compare.readDataReceiver(), SEPERATOR_DIFF_ARRAY)) {
            std::vector<std::string> rows = split(g, SEPERATOR_ARRAY);
            GMJsonMessageData head(rows.front());
            const double id = head.readDouble();
            Group group;
            group.status = head.readInt();
            group.type = head.readInt();
            group.cards = head.readUTF();
            group.chi = head.readInt();
            for (size_t i = 1; i < rows.size(); ++i) {
                GMJsonMessageData row(rows[i]);
                row.readDouble();
                // Summing the rows gives one net amount for the chi, negative when the player
                // pays.
                group.money += row.readDouble();
            }
            out[id] = group;
        }
        return out;
    }
    // The three chis, a chi's showing apart, then the end; the end's rows by id: units and change.
    std::map<double, std::pair<int, double>> runToTheEnd(std::vector<std::map<double, Group>>* chis = nullptr)
    {
        for (int chi = 1; chi <= 3; ++chi) {
            auto compare = a.next(CMD_BINH_COMPARE, 3000);
            // EXPECT and a plain return are used because gtest's ASSERT macros work only in
            // functions returning void. After an early return the list holds fewer than three
            // chis, which the callers check by its size before indexing it.
            EXPECT_TRUE(compare) << "chi " << chi;
            if (!compare) return {};
            if (chis) chis->push_back(groupsOf(*compare));
            advance(MauBinhRound::compareMillis(2));
        }
        // The scoops, if any, come after the third chi's showing; the end after theirs.
        advance(3000);
        auto end = a.next(CMD_END_GAME, 3000);
        EXPECT_TRUE(end && end->getSuccess());
        std::map<double, std::pair<int, double>> rows;
        if (!end) return rows;
        const std::vector<std::string> parts = split(end->readDataReceiver(), SEPERATOR_DIFF_ARRAY);
        // On a short message the map stays empty, and a caller's rows.at() throws instead of
        // comparing against a made-up zero.
        if (parts.size() < 2) return rows;
        for (const std::string& r : split(parts[1], SEPERATOR_ARRAY)) {
            GMJsonMessageData f(r);
            const double id = f.readDouble();
            // The field between the id and the units is skipped; the order of the reads must
            // follow the order of the fields.
            f.readDouble();
            const int units = f.readInt();
            rows[id] = {units, f.readDouble()};
        }
        return rows;
    }

    static constexpr double kBet = 500;
    // Declared before the client, so it is destroyed after it: the client goes away while the
    // server still exists.
    LocalServerHarness h;
    std::shared_ptr<eng::ManualClock> clock;
    // Borrowed from the server inside the harness and not deleted here, so it must not be used
    // beyond the harness.
    TableReplies* tables = nullptr;
    GameClient a;
    double idA = 0;
    std::string dealIds;
};

TEST_F(MauBinhTablesTest, OpponentsSitLeaveAndComeBackAndANewcomerGetsTheMauBinhSnapshot)
{
    const double t = openTable(a);
    ASSERT_GT(t, 0);
    std::vector<double> opponents;
    for (const char* name : {"an_choi", "binh_minh", "cao_thu"}) {
        opponents.push_back(tables->seatOpponent(t, name, 5000));
        // The notice is read before the next opponent is seated, so each id is compared with the
        // notice of its own seating.
        auto sat = a.next(CMD_USER_SIT_DOWN);
        ASSERT_TRUE(sat && sat->getSuccess());
        EXPECT_EQ(GMJsonMessageData(sat->readDataReceiver()).readDouble(), opponents.back());
    }
    ASSERT_TRUE(tables->opponentLeave(t, opponents.back()));
    auto left = a.next(CMD_LEAVE_TABLE);
    ASSERT_TRUE(left && left->getSuccess());
    EXPECT_EQ(GMJsonMessageData(left->readDataReceiver()).readDouble(), opponents.back());
    EXPECT_GT(tables->seatOpponent(t, "cao_thu", 5000), 0);
    // Takes the notice of the returning opponent off the stream. The table then holds the player
    // and three opponents, four seats in all.
    ASSERT_TRUE(a.next(CMD_USER_SIT_DOWN));
    EXPECT_EQ(tables->table(t)->seats.size(), 4u);

    // A newcomer (the table is full: a watcher) is told the table in the Mau Binh form.
    GameClient b;
    ASSERT_TRUE(b.connect(h.server().mainServer().getPort()));
    ASSERT_GT(b.login(h, "newbie01", "newbie123"), 0);
    // The request and its answer carry different commands, so the awaited one is named explicitly.
    auto snapshot = b.ask(requestOf(CMD_ENTER_TABLE, {t}), CMD_TABLE_INFO);
    ASSERT_TRUE(snapshot && snapshot->getSuccess());
    const std::vector<std::string> parts = split(snapshot->readDataReceiver(), SEPERATOR_DIFF_ARRAY);
    ASSERT_EQ(parts.size(), 3u);
    GMJsonMessageData head(parts[0]);
    EXPECT_EQ(head.readDouble(), t);
    EXPECT_EQ(head.readDouble(), kBet);
    EXPECT_FALSE(head.readBool()) << "no deal yet";
    EXPECT_EQ(head.size(), 9);
    const std::vector<std::string> players = split(parts[1], SEPERATOR_ARRAY);
    ASSERT_EQ(players.size(), 4u);
    EXPECT_EQ(GMJsonMessageData(players[0]).readDouble(), idA) << "the host first";
    EXPECT_EQ(GMJsonMessageData(players[0]).size(), 7) << "waiting players carry no hand";

    // Once the deal runs: the time left, and who has sorted.
    ASSERT_FALSE(waitForDeal().empty());
    // One think time is enough for one of the three opponents to finish and not for the others.
    // The player has not sorted either, which is why the count at the end of the test is exactly
    // 1.
    advance(RoundDriver::kScriptedThinkMillis);
    ASSERT_TRUE(a.next(CMD_FINISH_ARRANGE));
    auto during = b.ask(requestOf(CMD_ENTER_TABLE, {t}), CMD_TABLE_INFO);
    ASSERT_TRUE(during);
    const std::vector<std::string> live = split(during->readDataReceiver(), SEPERATOR_DIFF_ARRAY);
    GMJsonMessageData liveHead(live[0]);
    // Eight fields are read as text just to pass them, whatever they hold; the ninth is the time
    // left.
    for (int i = 0; i < 8; ++i) liveHead.readUTF();
    // The deal came out at the clock's present time and only the think time has passed since, so
    // the remainder is exact and not a range.
    EXPECT_EQ(liveHead.readDouble(), double(MauBinhRound::kArrangeMillis - RoundDriver::kScriptedThinkMillis));
    int sorted = 0;
    for (const std::string& p : split(live[1], SEPERATOR_ARRAY)) {
        GMJsonMessageData f(p);
        // A waiting player's record has seven fields, as checked above; during a deal an eighth
        // follows, telling whether the player has sorted.
        for (int i = 0; i < 7; ++i) f.readUTF();
        sorted += f.readBool() ? 1 : 0;
    }
    EXPECT_EQ(sorted, 1);
}

TEST_F(MauBinhTablesTest, ARoundRunsFromTheDealThroughTheThreeChisToTheEnd)
{
    const double t = openTable(a);
    const double opponent = tables->seatOpponent(t, "an_choi", 5000);
    const std::vector<int> own = waitForDeal();
    ASSERT_EQ(own.size(), 13u);
    // The ids stand in seating order, the player who opened the table first.
    EXPECT_EQ(dealIds, localserver::GameFrame::whole(idA) + "#" + localserver::GameFrame::whole(opponent));
    advance(RoundDriver::kScriptedThinkMillis);
    auto theirs = a.next(CMD_FINISH_ARRANGE);
    ASSERT_TRUE(theirs);
    GMJsonMessageData f(theirs->readDataReceiver());
    EXPECT_EQ(f.readDouble(), opponent);
    EXPECT_TRUE(f.readBool());

    // A rejoin while arranging: the own cards and the time left.
    GMJsonMessage rejoin(CMD_RECONNECT_TABLE);
    rejoin.writeInt(4);
    rejoin.writeUTF("demo01");
    rejoin.writeDouble(idA);
    rejoin.writeDouble(t);
    // The rejoin goes over the connection that is still open, so this covers the answer's contents
    // and not a dropped socket.
    auto back = a.ask(rejoin);
    ASSERT_TRUE(back && back->getSuccess());
    const std::vector<std::string> parts = split(back->readDataReceiver(), SEPERATOR_DIFF_ARRAY);
    ASSERT_EQ(parts.size(), 2u);
    GMJsonMessageData head(parts[0]);
    head.readBool();
    EXPECT_EQ(head.readDouble(), kBet);
    EXPECT_EQ(head.readDouble(), t);
    head.readInt();
    head.readInt();
    EXPECT_EQ(head.readDouble(), double(MauBinhRound::kArrangeMillis - RoundDriver::kScriptedThinkMillis));
    // The player has not sent an arrangement yet, so the cards must come back in the order they
    // were dealt.
    EXPECT_EQ(head.readUTF(), cardText(own));
    EXPECT_EQ(split(parts[1], SEPERATOR_ARRAY).size(), 2u);

    // The player's own arrangement, as the server keeps it, then the chis.
    const std::vector<int> mine = MauBinhRound::simpleArrangement(own);
    sortDone(t, mine);
    auto kept = a.next(CMD_FINISH_ARRANGE);
    ASSERT_TRUE(kept);
    GMJsonMessageData k(kept->readDataReceiver());
    EXPECT_EQ(k.readDouble(), idA);
    k.readInt();
    EXPECT_EQ(k.readUTF(), cardText(mine));
    std::vector<std::map<double, Group>> chis;
    // The hands are not fixed in this test, so who wins is unknown. The checks below hold for any
    // cards: what one gains the other loses, and the money follows from the units.
    const auto rows = runToTheEnd(&chis);
    ASSERT_EQ(chis.size(), 3u);
    for (int chi = 1; chi <= 3; ++chi) {
        // The message counts chis from 1, the list from 0.
        EXPECT_EQ(chis[size_t(chi - 1)][idA].chi, chi);
        EXPECT_EQ(chis[size_t(chi - 1)][idA].money, -chis[size_t(chi - 1)][opponent].money) << "one pays the other";
    }
    EXPECT_EQ(chis[2][idA].cards, cardText({mine.begin() + 10, mine.end()})) << "the front's three cards";
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.at(idA).first, -rows.at(opponent).first);
    // The change is exactly units times the bet, with nothing held back: 3 units at 500 would be
    // 1500.
    EXPECT_EQ(rows.at(idA).second, rows.at(idA).first * kBet);
    EXPECT_FALSE(tables->table(t)->playing);
}

TEST_F(MauBinhTablesTest, AFouledHandLosesEveryChi)
{
    const double t = openTable(a);
    const double opponent = tables->seatOpponent(t, "an_choi", 5000);
    // The player's back of high cards under a pair in front: fouled as dealt.
    const std::vector<int> fouled = hand({{2, 1}, {5, 2}, {7, 3}, {9, 4}, {11, 1}, {3, 2}, {6, 3}, {8, 4}, {10, 1},
                                          {12, 2}, {13, 1}, {13, 2}, {4, 3}});
    // Arranged as listed this hand is valid, each part weaker than the one before: three aces,
    // then a pair of fours, then queen high. The fouled hand climbs instead: jack high, queen
    // high, a pair of kings.
    const std::vector<int> plain = hand({{1, 1}, {1, 2}, {1, 3}, {2, 2}, {3, 1}, {4, 1}, {4, 2}, {6, 1}, {7, 2},
                                         {8, 1}, {9, 2}, {10, 3}, {12, 4}});
    // The hands are given in seating order, the player's first, and must be set before the deal
    // that is to use them.
    tables->setNextHands(t, {fouled, plain});
    ASSERT_EQ(waitForDeal(), fouled);
    advance(RoundDriver::kScriptedThinkMillis);
    // Waiting for the opponent first makes the player's own sort done the last one, so the
    // comparison follows it directly.
    ASSERT_TRUE(a.next(CMD_FINISH_ARRANGE));
    sortDone(t, fouled);
    std::vector<std::map<double, Group>> chis;
    const auto rows = runToTheEnd(&chis);
    ASSERT_EQ(chis.size(), 3u);
    EXPECT_EQ(chis[0][idA].status, MauBinhRound::kFouled);
    EXPECT_EQ(chis[0][idA].cards, cardText(fouled)) << "a fouled hand shows all 13";
    for (const auto& chi : chis) EXPECT_EQ(chi.at(idA).money, -kBet);
    // One unit for each of the three chis, 3 x 500 = 1500 in all; losing all three through a foul
    // adds nothing on top.
    EXPECT_EQ(rows.at(idA).first, -3);
    EXPECT_EQ(rows.at(opponent).first, 3);
}

TEST_F(MauBinhTablesTest, ASpecialHandIsAcceptedOnlyWhenTheCardsHoldOne)
{
    const double t = openTable(a);
    const double opponent = tables->seatOpponent(t, "an_choi", 5000);
    const std::vector<int> plain = hand({{1, 1}, {1, 2}, {1, 3}, {2, 2}, {3, 1}, {4, 1}, {4, 2}, {6, 1}, {7, 2},
                                         {8, 1}, {9, 2}, {10, 3}, {12, 4}});
    std::vector<int> dragon;
    // One card of each value with the suit changing from card to card: value 1 gives 14, 2 gives
    // 28, 3 gives 42, 4 gives 4, and 13 gives 26. It is a dragon by its values, not by a common
    // suit.
    for (int v = 1; v <= 13; ++v) dragon.push_back((v % 4) * 13 + v);
    tables->setNextHands(t, {plain, dragon});
    ASSERT_EQ(waitForDeal(), plain);
    GMJsonMessage announce(CMD_BINH_DECLARE_INSTANT_WIN);
    announce.writeDouble(t);
    announce.writeBool(true);
    announce.writeUTF(cardText(plain));
    auto refused = a.ask(announce);
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->getSuccess()) << "no special hand in these cards";
    // Next deal: the player holds the dragon.
    advance(RoundDriver::kScriptedThinkMillis);
    // The refused announcement leaves the round open: the player can still sort and the deal runs
    // on as usual.
    sortDone(t, plain);
    // The result does not matter here, but the deal must be over before the next countdown can
    // start.
    runToTheEnd();
    tables->setNextHands(t, {dragon, plain});
    ASSERT_EQ(waitForDeal(), dragon);
    GMJsonMessage again(CMD_BINH_DECLARE_INSTANT_WIN);
    again.writeDouble(t);
    again.writeBool(true);
    again.writeUTF(cardText(dragon));
    auto accepted = a.ask(again);
    ASSERT_TRUE(accepted && accepted->getSuccess());
    GMJsonMessageData f(accepted->readDataReceiver());
    EXPECT_EQ(f.readDouble(), idA);
    EXPECT_EQ(f.readInt(), MauBinhRound::kDragon);
    // No sort done is sent for the player this time: the accepted announcement stands in for it,
    // and the comparison waits only for the opponent.
    advance(RoundDriver::kScriptedThinkMillis);
    std::vector<std::map<double, Group>> chis;
    const auto rows = runToTheEnd(&chis);
    ASSERT_EQ(chis.size(), 3u);
    EXPECT_EQ(chis[0][idA].status, MauBinhRound::kDragon);
    // A special hand is settled as a whole: the three comparisons still arrive, without money for
    // this player, and the units appear only in the end rows below.
    EXPECT_EQ(chis[0][idA].money, 0) << "no money per chi";
    EXPECT_EQ(rows.at(idA).first, MauBinhRound::kSpecialUnits);
    EXPECT_EQ(rows.at(opponent).first, -MauBinhRound::kSpecialUnits);
}

// These rules are static functions, so the test needs neither the server nor the clock.
TEST(MauBinhRoundRules, PlainComparisonOfChis)
{
    using S = MauBinhRound::Strength;
    struct Case
    {
        std::vector<int> stronger, weaker;
        const char* what;
    };
    const Case cases[] = {
        {hand({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}), hand({{9, 2}, {9, 3}, {9, 4}, {9, 1}, {2, 2}}),
         "a five-high straight flush over four of a kind"},
        {hand({{6, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}), hand({{1, 3}, {2, 3}, {3, 1}, {4, 3}, {5, 3}}),
         "six-high over five-high straight flush"},
        {hand({{10, 1}, {11, 2}, {12, 3}, {13, 4}, {1, 1}}), hand({{9, 1}, {10, 2}, {11, 3}, {12, 4}, {13, 1}}),
         "ace-high straight over king-high"},
        {hand({{2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 1}}), hand({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 1}}),
         "the ace-low straight is the lowest"},
        {hand({{5, 1}, {5, 2}, {5, 3}}), hand({{1, 1}, {1, 2}, {13, 3}}), "three of a kind over a pair, front chis"},
        {hand({{1, 1}, {1, 2}, {2, 3}}), hand({{13, 1}, {13, 2}, {12, 3}}), "aces over kings"},
    };
    for (const Case& c : cases) {
        // Names the failing pair in the output, as all the cases share one check.
        SCOPED_TRACE(c.what);
        const S a = MauBinhRound::strength(c.stronger), b = MauBinhRound::strength(c.weaker);
        EXPECT_GT(a, b);
    }
    // The three cards are also of one suit, so this shows that neither the run nor the suit lifts
    // a front chi.
    EXPECT_EQ(MauBinhRound::strength(hand({{1, 1}, {2, 1}, {3, 1}})).kind, 1) << "three cards make no straight";
    // Values 1 to 6 twice make twelve cards, and the single 7 is the odd thirteenth.
    EXPECT_EQ(MauBinhRound::specialOf(hand({{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}, {3, 2}, {4, 1}, {4, 2}, {5, 1},
                                            {5, 2}, {6, 1}, {6, 2}, {7, 1}})),
              MauBinhRound::kSixPairs);
}

}  // namespace
