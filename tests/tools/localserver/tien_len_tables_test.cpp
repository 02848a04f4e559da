// The local server's Tien Len rounds: what its simple check lets beat what, and a deal over real
// TCP on the engine's clock from the deal through a cut to the money in the account.
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/tables/GMUserEndGame.h"
#include "engine/base/Clock.h"
#include "support/GameClient.h"
#include "support/LocalServerHarness.h"
#include "tools/localserver/GameFrame.h"
#include "tools/localserver/RoundDriver.h"
#include "tools/localserver/TableReplies.h"
#include "tools/localserver/TienLenTables.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using localserver::RoundDriver;
using localserver::TableReplies;
using localserver::TienLenTables;
using testsupport::GameClient;
using testsupport::LocalServerHarness;
using testsupport::requestOf;
using Kind = TienLenTables::Kind;

// Card index of a value (1 ace .. 13 king) and a suit (1 spades .. 4 hearts).
int card(int value, int suit) { return (suit - 1) * 13 + value; }

// Each row gives one set of cards and the kind it must get. The rows cover wrong input too: the
// index 0 and an empty set both give Kind::None instead of failing.
TEST(TienLenCheck, PlaysAreClassified)
{
    struct Case
    {
        // Appended to the expectation, so a failing row is named in the output.
        const char* what;
        std::vector<int> cards;
        Kind kind;
    };
    // Card indexes run through one suit before the next, so neighbours in rank can be far apart.
    // The unordered run is 18, 3, 43, which is a run only once each index is turned back into its
    // value: 5, 3, 4. The ace counts above the king, so 12, 13, 1 is a run, while the two stands
    // outside runs altogether.
    const Case cases[] = {
        {"single", {card(9, 1)}, Kind::Single},
        {"pair", {card(9, 1), card(9, 4)}, Kind::Pair},
        {"two of different ranks", {card(9, 1), card(10, 1)}, Kind::None},
        {"triple", {card(5, 1), card(5, 2), card(5, 3)}, Kind::Triple},
        {"four of a kind", {card(5, 1), card(5, 2), card(5, 3), card(5, 4)}, Kind::Four},
        {"run, given out of order", {card(5, 2), card(3, 1), card(4, 4)}, Kind::Run},
        {"queen king ace", {card(12, 1), card(13, 2), card(1, 3)}, Kind::Run},
        {"a run does not hold a two", {card(13, 1), card(1, 2), card(2, 3)}, Kind::None},
        {"three pairs in sequence", {card(3, 1), card(3, 2), card(4, 1), card(4, 2), card(5, 1), card(5, 2)}, Kind::PairRun},
        {"pairs with a gap", {card(3, 1), card(3, 2), card(4, 1), card(4, 2), card(6, 1), card(6, 2)}, Kind::None},
        {"not a card", {0}, Kind::None},
        {"nothing", {}, Kind::None},
    };
    for (const Case& c : cases) EXPECT_EQ(TienLenTables::classify(c.cards).kind, c.kind) << c.what;
}

// The table side of each row is a play already lying there, and the order of the arguments
// matters: beats and isCut both take the player's own cards first.
TEST(TienLenCheck, WhatBeatsWhat)
{
    auto play = [](std::vector<int> cards) { return TienLenTables::classify(cards); };
    const auto twoHearts = play({card(2, 4)});
    const auto four = play({card(5, 1), card(5, 2), card(5, 3), card(5, 4)});
    const auto threePairs = play({card(3, 1), card(3, 2), card(4, 1), card(4, 2), card(5, 1), card(5, 2)});
    // A cut is a special way of beating: in these rows cut is true just where beats is true as
    // well.
    struct Case
    {
        const char* what;
        TienLenTables::Play mine, table;
        bool beats, cut;
    };
    // An empty Play as the table means that nothing lies there yet. With equal rank the suit
    // decides: the eight of hearts, index 47, beats the eight of spades, index 8, and not the
    // other way round. Four of a kind breaks the same-kind rule for a two, but not for an ace,
    // although both are high singles.
    const Case cases[] = {
        {"anything leads a new round", play({card(3, 1)}), {}, true, false},
        {"higher rank", play({card(9, 1)}), play({card(8, 4)}), true, false},
        {"same rank, higher suit", play({card(8, 4)}), play({card(8, 1)}), true, false},
        {"same rank, lower suit", play({card(8, 1)}), play({card(8, 4)}), false, false},
        {"a pair on a single", play({card(9, 1), card(9, 2)}), play({card(3, 1)}), false, false},
        {"a longer run", play({card(3, 1), card(4, 1), card(5, 1), card(6, 1)}),
         play({card(7, 1), card(8, 1), card(9, 1)}), false, false},
        {"four of a kind cuts a two", four, twoHearts, true, true},
        {"three pairs in sequence cut a two", threePairs, twoHearts, true, true},
        {"four of a kind on a single ace", four, play({card(1, 4)}), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TienLenTables::beats(c.mine, c.table), c.beats) << c.what;
        EXPECT_EQ(TienLenTables::isCut(c.mine, c.table), c.cut) << c.what;
    }
}

// Brings every test to the same point: one logged-in player at an open table, with a scripted
// opponent seated and ready, so that a single CMD_START_GAME begins the deal. Time is manual, so
// turns and the opponent's thinking pass when a test advances the clock.
class TienLenRounds : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(h.started());
        tables = h.server().tables();
        ASSERT_TRUE(tables);
        clock = std::make_shared<eng::ManualClock>();
        // Installed before the client logs in and the table opens, so the table's timers are
        // measured on this clock from the start. A failed assertion here ends SetUp and the test
        // body is skipped.
        eng::Clock::setSource(clock);
        ASSERT_TRUE(a.connect(h.server().mainServer().getPort()));
        me = a.login(h, "demo01", "demo123");
        ASSERT_GT(me, 0);
        table = openTable();
        ASSERT_GT(table, 0);
        // The opponent is seated by a direct call into the server, not by a second TCP client, and
        // brings 50000 to the table.
        opponent = tables->seatOpponent(table, "an_choi", 50000);
        ASSERT_GT(opponent, 0);
        ASSERT_TRUE(tables->setOpponentReady(table, opponent));
    }
    // The source is set through a static call and would outlive the fixture. It is cleared here so
    // that later tests do not run on a clock that stands still. GoogleTest calls this even when
    // SetUp stopped at a failed assertion.
    void TearDown() override { eng::Clock::setSource(nullptr); }

    // Enters the zone first, then asks for a new table in it. A missing or refused reply gives 0,
    // which SetUp treats as a failure. The 100 is the bet, and the money in the first test follows
    // from it: two cards left cost 200.
    double openTable()
    {
        GMJsonMessage zone(CMD_ENTER_ZONE);
        zone.writeInt(5);
        zone.writeInt(1);
        zone.writeDouble(0);
        a.ask(zone);
        GMJsonMessage m(CMD_ENTER_NEW_TABLE);
        m.writeInt(0);
        m.writeInt(0);
        m.writeDouble(100);
        m.writeInt(1);
        auto reply = a.ask(m);
        return reply && reply->getSuccess() ? GMJsonMessageData(reply->readDataReceiver()).readDouble() : 0;
    }
    // With no cards the third field is left out altogether, and the server takes that as a pass.
    // Otherwise the indexes are joined with "#", so 5 and 18 become "5#18".
    GMJsonMessage play(const std::vector<int>& cards) const
    {
        GMJsonMessage m(CMD_PLAY_CARDS);
        m.writeInt(5);
        m.writeDouble(table);
        if (!cards.empty()) {
            std::string text;
            for (int c : cards) text += (text.empty() ? "" : "#") + std::to_string(c);
            m.writeUTF(text);
        }
        return m;
    }
    // Reads every field as text, whatever type it was written as, so a whole reply can be compared
    // with one list of strings.
    static std::vector<std::string> fieldsOf(const GMJsonMessage& m)
    {
        std::vector<std::string> out;
        GMJsonMessageData data(m.readDataReceiver());
        for (int i = 0; i < data.size(); ++i) out.push_back(data.readUTF());
        return out;
    }
    // Ids are kept as doubles, and std::to_string would give them six decimals. This yields the
    // form that the fields of a reply have.
    std::string id(double value) const { return localserver::GameFrame::whole(value); }

    // Declared first and so destroyed last: the client further down is gone before the server it
    // talks to. The tables pointer belongs to this server and must not be deleted.
    LocalServerHarness h;
    TableReplies* tables = nullptr;
    std::shared_ptr<eng::ManualClock> clock;
    GameClient a;
    double me = 0, table = 0, opponent = 0;
};

TEST_F(TienLenRounds, ADealRunsThroughACutToTheResultsAndTheAccountAgrees)
{
    // Must come before the start request, because the hands are for the next deal. The player gets
    // 3, 9 and 41 (the two of hearts); the opponent gets the four fives and 30, the four of
    // diamonds in suit 3.
    tables->setNextHands(table, TienLenTables::cutDeck(2, 0));
    auto deal = a.ask(requestOf(CMD_START_GAME, {table}), CMD_DEAL_CARDS);
    ASSERT_TRUE(deal && deal->getSuccess());
    EXPECT_EQ(fieldsOf(*deal), (std::vector<std::string>{id(me), "3#9#41", "0", id(me) + "#" + id(opponent)}))
        << "the holder of the three of spades leads; the hand in card order";

    // Not the player's cards, then a pass in a new round: refused with a text.
    auto refused = a.ask(play({card(5, 1)}), CMD_PLAY_CARDS);
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->getSuccess());
    auto mustLead = a.ask(play({}), CMD_PLAY_CARDS);
    ASSERT_TRUE(mustLead);
    EXPECT_FALSE(mustLead->getSuccess());

    // The highest single there is, and the bait for the cut. The reply names who played, who is
    // next and the card.
    auto two = a.ask(play({card(2, 4)}), CMD_PLAY_CARDS);
    ASSERT_TRUE(two && two->getSuccess());
    EXPECT_EQ(fieldsOf(*two), (std::vector<std::string>{id(me), id(opponent), "41", "0", "0", "0"}));

    // The scripted opponent cuts with four fives after its thought: the cut fields carry the money.
    clock->advanceMillis(RoundDriver::kScriptedThinkMillis);
    auto cut = a.next(CMD_PLAY_CARDS, 15000);
    ASSERT_TRUE(cut && cut->getSuccess());
    // The same six fields as for a plain play, then four more: who pays, who receives, and the two
    // amounts. The 500 is five times the bet of 100.
    EXPECT_EQ(fieldsOf(*cut), (std::vector<std::string>{id(opponent), id(me), "5#18#31#44", "0", "0", "0", id(me),
                                                        id(opponent), "500", "500"}));

    auto low = a.ask(play({card(3, 1)}), CMD_PLAY_CARDS);
    ASSERT_TRUE(low);
    EXPECT_FALSE(low->getSuccess()) << "a single does not beat four of a kind";
    // After four of a kind the same empty play that was refused at the lead is allowed. The last
    // two fields change from 0 to 1, as the pass ends the round.
    auto pass = a.ask(play({}), CMD_PLAY_CARDS);
    ASSERT_TRUE(pass && pass->getSuccess());
    EXPECT_EQ(fieldsOf(*pass), (std::vector<std::string>{id(me), id(opponent), "", "0", "1", "1"}))
        << "everybody else passed: the opponent leads a new round";

    // The opponent leads its last card and wins: each card left costs the bet.
    clock->advanceMillis(RoundDriver::kScriptedThinkMillis);
    auto end = a.next(CMD_END_GAME, 15000);
    ASSERT_TRUE(end && end->getSuccess());
    // The result has three parts, split at the outer separator: the head with the winner, the rows
    // of the players, and a third that is not looked at here.
    const std::vector<std::string> parts = GMJsonMessageData::split(end->readDataReceiver(), SEPERATOR_DIFF_ARRAY[0]);
    ASSERT_EQ(parts.size(), 3u);
    GMJsonMessageData head(parts[0]);
    EXPECT_EQ(head.readDouble(), opponent);
    EXPECT_EQ(head.readInt(), 0);
    head.readDouble();
    EXPECT_EQ(head.readUTF(), "30") << "the winner's last card";
    // Keyed by user id, so the checks do not depend on the order in which the rows are sent.
    std::map<double, GMUserEndGame> rows;
    for (GMUserEndGame& r : GMUserEndGame::readRows(parts[1], GMUserEndGame::Layout::Shedding)) rows[r.dUserId] = r;
    ASSERT_EQ(rows.size(), 2u);
    // Two cards left at 100 each make 200, and the cut adds 500, so the player loses 700. The
    // opponent's row must show the same 700 as a gain.
    EXPECT_EQ(rows[me].dMoneyChange, -200 - 500);
    EXPECT_EQ(rows[me].sCards, "3#9");
    EXPECT_EQ(rows[opponent].dMoneyChange, 700);
    auto money = a.ask(requestOf(CMD_CURRENT_MONEY, {me}));
    ASSERT_TRUE(money && money->getSuccess());
    GMJsonMessageData balances(money->readDataReceiver());
    balances.readDouble();
    // The balance asked for afterwards must equal the one in the result row, which shows that the
    // settlement reached the account and was not just displayed.
    EXPECT_EQ(balances.readDouble(), rows[me].dMoney);
}

TEST_F(TienLenRounds, ARejoinDuringADealBringsBackTheHandTheTurnAndTheTable)
{
    tables->setNextHands(table, TienLenTables::cutDeck(2, 0));
    ASSERT_TRUE(a.ask(requestOf(CMD_START_GAME, {table}), CMD_DEAL_CARDS));
    // The three leaves 9 and 41 in the hand and gives the turn to the opponent. The clock is not
    // advanced, so the opponent has not answered when the rejoin arrives.
    ASSERT_TRUE(a.ask(play({card(3, 1)}), CMD_PLAY_CARDS));
    GMJsonMessage rejoin(CMD_RECONNECT_TABLE);
    rejoin.writeInt(5);
    rejoin.writeUTF("");
    rejoin.writeDouble(0);
    rejoin.writeDouble(table);
    auto back = a.ask(rejoin, CMD_RECONNECT_TABLE);
    ASSERT_TRUE(back && back->getSuccess());
    const std::vector<std::string> parts = GMJsonMessageData::split(back->readDataReceiver(), SEPERATOR_DIFF_ARRAY[0]);
    ASSERT_EQ(parts.size(), 3u);
    GMJsonMessageData head(parts[0]);
    std::vector<std::string> fields;
    for (int i = 0; i < head.size(); ++i) fields.push_back(head.readUTF());
    // The third field is taken from the reply itself, so its value is left open. The others must
    // show the bet of 100, the opponent's turn, the three on the table and the remaining hand
    // "9#41".
    EXPECT_EQ(fields, (std::vector<std::string>{"1", "100", fields[2], "1", "1", "0", id(opponent), "3", "9#41", id(table),
                                                "0", "4"}));
    const std::vector<std::string> players = GMJsonMessageData::split(parts[1], SEPERATOR_ARRAY[0]);
    ASSERT_EQ(players.size(), 2u);
    GMJsonMessageData opp(players[1]);
    EXPECT_EQ(opp.readDouble(), opponent);
    for (int i = 0; i < 6; ++i) opp.readUTF();
    // Just the number of cards is checked for the opponent: four fives and one single, none played
    // yet.
    EXPECT_EQ(opp.readInt(), 5) << "the opponent's cards left";
}

TEST_F(TienLenRounds, ALatePlayerLeadsTheLowestCardOfANewRoundAndPassesInOne)
{
    // The opponent holds 23 and 24, the ten and jack of clubs in suit 2. Both are higher than
    // anything in the player's hand, so the player can lead but can never answer.
    tables->setNextHands(table, {{card(3, 1), card(8, 1), card(9, 1)}, {card(10, 2), card(11, 2)}});
    ASSERT_TRUE(a.ask(requestOf(CMD_START_GAME, {table}), CMD_DEAL_CARDS));
    // Lets the player's turn run out without a request. A pass is refused in a new round, so the
    // server has to lead a card for the player, and takes the lowest, 3, rather than 8 or 9.
    clock->advanceMillis(18000);
    auto led = a.next(CMD_PLAY_CARDS, 15000);
    ASSERT_TRUE(led && led->getSuccess());
    EXPECT_EQ(fieldsOf(*led)[2], std::to_string(card(3, 1)));
    // The opponent answers with the lowest higher single; the late player then passes.
    clock->advanceMillis(RoundDriver::kScriptedThinkMillis);
    auto answer = a.next(CMD_PLAY_CARDS, 15000);
    ASSERT_TRUE(answer);
    // The ten is enough to beat the three, so the jack is kept.
    EXPECT_EQ(fieldsOf(*answer)[2], std::to_string(card(10, 2)));
    clock->advanceMillis(18000);
    auto passed = a.next(CMD_PLAY_CARDS, 15000);
    ASSERT_TRUE(passed);
    // A pass made by the server for a late player has the same fields as one the player sends, so
    // the client needs no separate handling.
    EXPECT_EQ(fieldsOf(*passed), (std::vector<std::string>{id(me), id(opponent), "", "0", "1", "1"}));
}

}  // namespace
