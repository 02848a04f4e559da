// The local server's Sam rounds: its simple check by rank, how a hand splits into plays, and deals
// over real TCP on the engine's clock: an announcer beaten at once, an announcer who plays out,
// the announcement's time running out, a player who never played, and the rejoin.
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/tables/GMUserEndGame.h"
#include "engine/base/Clock.h"
#include "support/GameClient.h"
#include "support/LocalServerHarness.h"
#include "tools/localserver/GameFrame.h"
#include "tools/localserver/RoundDriver.h"
#include "tools/localserver/SamTables.h"
#include "tools/localserver/TableReplies.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using localserver::RoundDriver;
using localserver::SamTables;
using localserver::TableReplies;
using testsupport::GameClient;
using testsupport::LocalServerHarness;
using testsupport::requestOf;
using Kind = SamTables::Kind;

// Card index of a value (1 ace .. 13 king) and a suit (1 spades .. 4 hearts).
int card(int value, int suit) { return (suit - 1) * 13 + value; }

// Cards are numbered suit by suit, 13 to a suit, so card(9, 1) is 9 and card(9, 4) is 3 * 13 + 9 =
// 48. The static checks are called directly here, with no server running.
TEST(SamCheck, PlaysAreClassifiedAndBeatenByRankAlone)
{
    auto play = [](std::vector<int> cards) { return SamTables::classify(cards); };
    // The ace may end a run, as in queen king ace, or start one, as in ace two three, but a run
    // does not pass through it: king ace two is None. The cards need not come sorted, and the
    // index 0 lies below the lowest card, 1.
    const struct
    {
        const char* what;
        std::vector<int> cards;
        Kind kind;
    } kinds[] = {
        {"pair", {card(9, 1), card(9, 4)}, Kind::Pair},
        {"four of a kind", {card(5, 1), card(5, 2), card(5, 3), card(5, 4)}, Kind::Four},
        {"queen king ace", {card(12, 1), card(13, 2), card(1, 3)}, Kind::Run},
        {"ace two three", {card(2, 1), card(1, 2), card(3, 3)}, Kind::Run},
        {"king ace two", {card(13, 1), card(1, 2), card(2, 3)}, Kind::None},
        {"two ranks", {card(9, 1), card(10, 1)}, Kind::None},
        {"not a card", {0}, Kind::None},
    };
    for (const auto& c : kinds) EXPECT_EQ(play(c.cards).kind, c.kind) << c.what;

    // The empty table play stands for a lead. A single two ranks above the ace, yet inside a run
    // ace and two count low, so ace two three loses to three four five. Four of a kind beats a
    // single two though the sizes differ, but not a single ace.
    const struct
    {
        const char* what;
        SamTables::Play mine, table;
        bool beats;
    } beats[] = {
        {"anything leads", play({card(3, 1)}), {}, true},
        {"same rank, higher suit", play({card(8, 4)}), play({card(8, 1)}), false},
        {"the two over the ace", play({card(2, 1)}), play({card(1, 4)}), true},
        {"a low run under the lowest high one", play({card(1, 1), card(2, 2), card(3, 3)}),
         play({card(3, 1), card(4, 1), card(5, 1)}), false},
        {"four of a kind on a single two", play({card(5, 1), card(5, 2), card(5, 3), card(5, 4)}), play({card(2, 4)}), true},
        {"four of a kind on an ace", play({card(5, 1), card(5, 2), card(5, 3), card(5, 4)}), play({card(1, 4)}), false},
    };
    for (const auto& c : beats) EXPECT_EQ(SamTables::beats(c.mine, c.table), c.beats) << c.what;
}

TEST(SamCheck, AHandSplitsIntoItsLongestRunsThenItsRanks)
{
    // Three to seven leave first as the longest run. The rest goes by rank: the nines, the kings,
    // and last the lone two, which ranks above the king.
    const auto plays = SamTables::splitPlays({card(13, 1), card(3, 1), card(4, 2), card(5, 3), card(6, 4), card(9, 1),
                                              card(9, 2), card(2, 1), card(7, 1), card(13, 2)});
    ASSERT_EQ(plays.size(), 4u);
    EXPECT_EQ(plays[0], (std::vector<int>{card(3, 1), card(4, 2), card(5, 3), card(6, 4), card(7, 1)}));
    EXPECT_EQ(plays[1], (std::vector<int>{card(9, 1), card(9, 2)}));
    EXPECT_EQ(plays[2], (std::vector<int>{card(13, 1), card(13, 2)}));
    EXPECT_EQ(plays[3], (std::vector<int>{card(2, 1)}));
    // Index 1 is the announcer's hand. One play means that the announcer can go out in a single
    // move; two plays give the others a chance to beat the first.
    EXPECT_EQ(SamTables::splitPlays(SamTables::announcerWinsDeck(2, 1)[1]).size(), 1u);
    EXPECT_EQ(SamTables::splitPlays(SamTables::announcerFailsDeck(2, 1)[1]).size(), 2u);
}

// A table with a real client as host and a scripted opponent, on a clock that moves when a test
// advances it. The usual order is start() for a fixed deal, answer() to end the announcement, then
// play() for the message the client sends and opponentMoves() for the other seat. Thinking time
// and time limits thus pass without being waited out.
class SamRounds : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(h.started());
        tables = h.server().tables();
        ASSERT_TRUE(tables);
        clock = std::make_shared<eng::ManualClock>();
        // Installed before the table exists, so that the round's timers count on the manual clock.
        // The source is global to the engine, which is why TearDown takes it out again.
        eng::Clock::setSource(clock);
        ASSERT_TRUE(a.connect(h.server().mainServer().getPort()));
        me = a.login(h, "demo01", "demo123");
        ASSERT_GT(me, 0);
        GMJsonMessage zone(CMD_ENTER_ZONE);
        zone.writeInt(SamTables::kZone);
        zone.writeInt(1);
        zone.writeDouble(0);
        a.ask(zone);
        GMJsonMessage create(CMD_ENTER_NEW_TABLE);
        create.writeInt(0);
        create.writeInt(0);
        // The stake of the table. The payouts below are multiples of it, and the rejoin reports it
        // as 100.
        create.writeDouble(100);
        create.writeInt(1);
        auto reply = a.ask(create);
        ASSERT_TRUE(reply && reply->getSuccess());
        table = GMJsonMessageData(reply->readDataReceiver()).readDouble();
        opponent = tables->seatOpponent(table, "an_choi", 50000);
        ASSERT_GT(opponent, 0);
        ASSERT_TRUE(tables->setOpponentReady(table, opponent));
    }
    void TearDown() override { eng::Clock::setSource(nullptr); }

    // The deal of the hands, as the player (the host, seat 0) starts it.
    void start(std::vector<std::vector<int>> hands)
    {
        // The hands are listed by seat, the host's first, and have to be set before the request,
        // because the deal it starts uses them.
        tables->setNextHands(table, std::move(hands));
        auto deal = a.ask(requestOf(CMD_START_GAME, {table}), CMD_DEAL_CARDS);
        ASSERT_TRUE(deal && deal->getSuccess());
        EXPECT_EQ(fieldsOf(*deal)[2], "5000") << "the announcement time";
    }
    // Returns the next announcement message, which is either a refusal or the server's word on who
    // leads: 1 and the announcer's id, or 0 and the host's id when nobody announced.
    std::optional<GMJsonMessage> answer(bool announce)
    {
        GMJsonMessage m(CMD_SAM_ANNOUNCE);
        m.writeDouble(table);
        m.writeBool(announce);
        return a.ask(m, CMD_SAM_ANNOUNCE);
    }
    GMJsonMessage play(const std::vector<int>& cards) const
    {
        GMJsonMessage m(CMD_PLAY_CARDS);
        m.writeInt(SamTables::kZone);
        m.writeDouble(table);
        // An empty list leaves the card text out altogether. Otherwise the indices are joined by
        // #, so two aces, card(1, 1) and card(1, 2), become 1#14.
        if (!cards.empty()) {
            std::string text;
            for (int c : cards) text += (text.empty() ? "" : "#") + std::to_string(c);
            m.writeUTF(text);
        }
        return m;
    }
    static std::vector<std::string> fieldsOf(const GMJsonMessage& m) { return fieldsOf(m.readDataReceiver()); }
    static std::vector<std::string> fieldsOf(const std::string& text)
    {
        std::vector<std::string> out;
        GMJsonMessageData data(text);
        for (int i = 0; i < data.size(); ++i) out.push_back(data.readUTF());
        return out;
    }
    // The scripted opponent's next move, after its thought.
    std::optional<GMJsonMessage> opponentMoves(const char* command = CMD_PLAY_CARDS)
    {
        // The move falls due on the manual clock, so the time is advanced first; waiting alone
        // would not bring it.
        clock->advanceMillis(RoundDriver::kScriptedThinkMillis);
        return a.next(command, 15000);
    }
    std::map<double, GMUserEndGame> rowsOf(const GMJsonMessage& end, std::string* lastCards = nullptr) const
    {
        const auto parts = GMJsonMessageData::split(end.readDataReceiver(), SEPERATOR_DIFF_ARRAY[0]);
        std::map<double, GMUserEndGame> rows;
        if (parts.size() < 2) return rows;
        GMJsonMessageData head(parts[0]);
        // The head is read in order: the winner's id, two fields not needed here, then the last
        // cards played.
        head.readDouble();
        head.readInt();
        head.readUTF();
        if (lastCards) *lastCards = head.readUTF();
        for (GMUserEndGame& r : GMUserEndGame::readRows(parts[1], GMUserEndGame::Layout::Shedding)) rows[r.dUserId] = r;
        return rows;
    }
    std::string id(double value) const { return localserver::GameFrame::whole(value); }

    LocalServerHarness h;
    TableReplies* tables = nullptr;
    std::shared_ptr<eng::ManualClock> clock;
    GameClient a;
    double me = 0, table = 0, opponent = 0;
};

TEST_F(SamRounds, AnAnnouncerBeatenLosesAtOnceAndPaysEveryOtherPlayer)
{
    start(SamTables::announcerFailsDeck(2, 1));
    auto early = a.ask(play({card(1, 1)}), CMD_PLAY_CARDS);
    ASSERT_TRUE(early);
    EXPECT_FALSE(early->getSuccess()) << "no play during the announcement";
    auto named = answer(false);
    ASSERT_TRUE(named && named->getSuccess());
    EXPECT_EQ(fieldsOf(*named), (std::vector<std::string>{"1", id(opponent)})) << "everybody answered: the announcer leads";
    auto again = answer(true);
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->getSuccess()) << "the announcement is over";

    auto kings = opponentMoves();
    ASSERT_TRUE(kings && kings->getSuccess());
    EXPECT_EQ(fieldsOf(*kings)[2], std::to_string(card(13, 1)) + "#" + std::to_string(card(13, 2)))
        << "the shortest play first, the run of eight kept for last";

    auto low = a.ask(play({card(3, 1), card(3, 2)}), CMD_PLAY_CARDS);
    ASSERT_TRUE(low);
    EXPECT_FALSE(low->getSuccess()) << "not the player's cards";
    // Waits for the end of the game and not for a play reply: the aces beat the kings, and beating
    // the announcer ends the round although the run of eight is still in the announcer's hand.
    auto end = a.ask(play({card(1, 1), card(1, 2)}), CMD_END_GAME);
    ASSERT_TRUE(end && end->getSuccess());
    std::string last;
    auto rows = rowsOf(*end, &last);
    EXPECT_EQ(last, std::to_string(card(1, 1)) + "#" + std::to_string(card(1, 2)));
    EXPECT_EQ(GMJsonMessageData(end->readDataReceiver()).readDouble(), me) << "the player who beat the announcer wins";
    EXPECT_EQ(rows[me].dMoneyChange, 100 * SamTables::kSamBets);
    EXPECT_EQ(rows[opponent].dMoneyChange, -100 * SamTables::kSamBets);
}

TEST_F(SamRounds, AnAnnouncerPlaysOutOnceTheAnnouncementTimeRunsOut)
{
    start(SamTables::announcerWinsDeck(2, 1));
    // Stops 100 ms short of the limit, and the second advance lands exactly on it, so the test
    // pins both sides of the deadline.
    clock->advanceMillis(SamTables::kAnnounceMillis - 100);
    EXPECT_FALSE(a.next(CMD_SAM_ANNOUNCE, 300)) << "the player has not answered yet";
    clock->advanceMillis(100);
    auto named = a.next(CMD_SAM_ANNOUNCE, 15000);
    ASSERT_TRUE(named && named->getSuccess());
    EXPECT_EQ(fieldsOf(*named), (std::vector<std::string>{"1", id(opponent)}));
    // The announcer's hand is a single play, so its first move already ends the game, and the host
    // loses with ten cards still in hand.
    auto end = opponentMoves(CMD_END_GAME);
    ASSERT_TRUE(end && end->getSuccess());
    auto rows = rowsOf(*end);
    EXPECT_EQ(rows[opponent].dMoneyChange, 100 * SamTables::kSamBets);
    EXPECT_EQ(rows[me].dMoneyChange, -100 * SamTables::kSamBets);
    EXPECT_EQ(GMJsonMessageData::split(rows[me].sCards, '#').size(), 10u);
}

TEST_F(SamRounds, APlayerWhoNeverPlayedPaysTheFrozenStake)
{
    start(SamTables::frozenDeck());
    auto named = answer(false);
    ASSERT_TRUE(named);
    EXPECT_EQ(fieldsOf(*named), (std::vector<std::string>{"0", id(me)})) << "nobody announced: the host leads";
    std::optional<GMJsonMessage> end;
    // Five pairs make up the host's ten cards. The opponent passes on the first four, so the host
    // leads again after each; the aces empty the hand, and that play is answered by the end of the
    // game.
    for (int value : {6, 8, 10, 12, 1}) {
        const std::vector<int> pair = {card(value, 1), card(value, 2)};
        if (value != 1) {
            ASSERT_TRUE(a.ask(play(pair), CMD_PLAY_CARDS));
            auto passed = opponentMoves();
            ASSERT_TRUE(passed);
            EXPECT_EQ(fieldsOf(*passed)[4], "1") << "nothing of the opponent's beats a pair of " << value;
        } else {
            end = a.ask(play(pair), CMD_END_GAME);
        }
    }
    ASSERT_TRUE(end && end->getSuccess());
    auto rows = rowsOf(*end);
    // The opponent passed throughout and still holds ten cards, so the loss is the frozen stake,
    // kFrozenBets times 100.
    EXPECT_EQ(rows[opponent].dMoneyChange, -100 * SamTables::kFrozenBets);
    EXPECT_EQ(GMJsonMessageData::split(rows[opponent].sCards, '#').size(), 10u);
}

TEST_F(SamRounds, ARejoinCarriesTheAnnouncerAndTheTurnTimeLeft)
{
    start(SamTables::announcerFailsDeck(2, 1));
    ASSERT_TRUE(answer(false));
    ASSERT_TRUE(opponentMoves());
    // Part of the host's turn passes before the rejoin: of 18000 ms, 12500 should be left. The
    // comparison can be exact because the clock stands still between advances.
    clock->advanceMillis(5500);
    GMJsonMessage rejoin(CMD_RECONNECT_TABLE);
    rejoin.writeInt(SamTables::kZone);
    rejoin.writeUTF("");
    rejoin.writeDouble(0);
    rejoin.writeDouble(table);
    auto back = a.ask(rejoin, CMD_RECONNECT_TABLE);
    ASSERT_TRUE(back && back->getSuccess());
    const auto parts = GMJsonMessageData::split(back->readDataReceiver(), SEPERATOR_DIFF_ARRAY[0]);
    ASSERT_GE(parts.size(), 2u);
    std::vector<std::string> head = fieldsOf(parts[0]);
    ASSERT_EQ(head.size(), 12u);
    EXPECT_EQ(head[1], "100");
    EXPECT_EQ(head[2], id(table));
    EXPECT_EQ(head[5], "1") << "playing";
    EXPECT_EQ(head[7], id(me)) << "the player's turn after the announcer's kings";
    EXPECT_EQ(head[6], std::to_string(card(13, 1)) + "#" + std::to_string(card(13, 2)));
    EXPECT_EQ(head[9], "1");
    EXPECT_EQ(head[10], id(opponent));
    EXPECT_EQ(head[11], std::to_string(18000 - 5500));
    const auto players = GMJsonMessageData::split(parts[1], SEPERATOR_ARRAY[0]);
    ASSERT_EQ(players.size(), 2u);
    GMJsonMessageData opp(players[1]);
    EXPECT_EQ(opp.readDouble(), opponent);
    // Four fields lie between the id and the card count, which is 10 - 2 = 8 after the kings.
    for (int i = 0; i < 4; ++i) opp.readUTF();
    EXPECT_EQ(opp.readInt(), 8) << "the opponent's cards left";
}

}  // namespace
