// The local server's Phom deal on its own: the simple meld rules the scripted players use, the
// deck made of the players' 13 cards, takes with their payment and the discard piles that shift
// after one, the refusals of moves out of turn order, U and U khan, and whole deals played by the
// scripted players from many seeds.
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSeparators.h"
#include "tools/localserver/GameFrame.h"
#include "tools/localserver/PhomRound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

namespace {

using localserver::PhomRound;
using localserver::RoundDriver;
using localserver::RoundGame;
using Cards = PhomRound::Cards;

// A card of value 1 (ace) to 13 in suit 0 (spades) to 3 (hearts).
int c(int value, int suit) { return suit * 13 + value; }

// A message text of a move read back the way the client reads it.
GMJsonMessage parsed(const std::string& text)
{
    GMJsonMessage m;
    m.initWithData(text, "main");
    return m;
}

// Hands of 13 starting with the given cards, the rest filled with the lowest cards nobody holds.
std::vector<std::vector<int>> handsStartingWith(const std::vector<Cards>& starts)
{
    std::set<int> used;
    for (const Cards& s : starts) used.insert(s.begin(), s.end());
    std::vector<std::vector<int>> hands;
    int next = 1;
    for (const Cards& s : starts) {
        Cards hand = s;
        while (hand.size() < 13) {
            while (used.count(next)) ++next;
            hand.push_back(next);
            used.insert(next);
        }
        hands.push_back(hand);
    }
    return hands;
}

std::vector<RoundGame::Player> players(const std::vector<std::vector<int>>& hands, double firstId = 11)
{
    std::vector<RoundGame::Player> out;
    for (size_t i = 0; i < hands.size(); ++i) out.push_back({firstId + double(i) * 11, hands[i], true});
    return out;
}

RoundGame::Move ask(PhomRound& round, const char* command, std::initializer_list<std::string> fields)
{
    GMJsonMessageData data(localserver::GameFrame::joined(std::vector<std::string>(fields), SEPERATOR_ELEMENT));
    return round.request(command, round.turn(), data);
}

RoundGame::Move discard(PhomRound& round, int card)
{
    GMJsonMessageData data(std::to_string(card));
    return round.play(round.turn(), data);
}

TEST(PhomRound, TheServersMeldRules)
{
    struct Case
    {
        Cards cards;
        bool meld;
    };
    const std::vector<Case> melds = {
        {{c(5, 0), c(5, 1), c(5, 2)}, true},           {{c(5, 0), c(5, 1), c(5, 2), c(5, 3)}, true},
        {{c(1, 0), c(2, 0), c(3, 0)}, true},           {{c(9, 2), c(10, 2), c(11, 2), c(12, 2), c(13, 2)}, true},
        {{c(12, 0), c(13, 0), c(1, 0)}, false},        {{c(5, 0), c(6, 1), c(7, 0)}, false},
        {{c(5, 0), c(5, 1)}, false},                   {{c(5, 0), c(5, 0), c(5, 1)}, false},
        {{c(4, 1), c(6, 1), c(5, 1)}, true},           {{0, c(1, 0), c(2, 0)}, false},
    };
    for (const Case& m : melds) EXPECT_EQ(PhomRound::isMeld(m.cards), m.meld) << PhomRound::meldsText({m.cards});

    const Cards run = {c(3, 0), c(4, 0), c(5, 0)}, set = {c(7, 1), c(7, 2), c(7, 3)};
    EXPECT_TRUE(PhomRound::fits(run, c(6, 0)));
    EXPECT_TRUE(PhomRound::fits(run, c(2, 0)));
    EXPECT_FALSE(PhomRound::fits(run, c(7, 0)));
    EXPECT_FALSE(PhomRound::fits(run, c(6, 1)));
    EXPECT_TRUE(PhomRound::fits(set, c(7, 0)));
    EXPECT_FALSE(PhomRound::fits(set, c(8, 1)));

    // The melds that leave the fewest points: the three nines (7 and 8 left) beat the run (9 and 9).
    auto best = PhomRound::bestMelds({c(7, 0), c(8, 0), c(9, 0), c(9, 1), c(9, 2), c(13, 3)});
    ASSERT_TRUE(best);
    ASSERT_EQ(best->size(), 1u);
    EXPECT_EQ(PhomRound::value(best->front().front()), 9);
    // Taken cards must all go into melds, at most one in each.
    EXPECT_FALSE(PhomRound::bestMelds({c(5, 0), c(5, 1), c(5, 2)}, {c(5, 0), c(5, 1)}));
    EXPECT_FALSE(PhomRound::bestMelds({c(5, 0), c(9, 1), c(5, 2)}, {c(9, 1)}));
    best = PhomRound::bestMelds({c(5, 0), c(5, 1), c(5, 2), c(6, 0), c(7, 0)}, {c(7, 0)});
    ASSERT_TRUE(best);
    ASSERT_EQ(best->size(), 1u);
    EXPECT_EQ(best->front(), (Cards{c(5, 0), c(6, 0), c(7, 0)})) << "the taken seven needs the run";

    EXPECT_TRUE(PhomRound::isUKhan({c(1, 0), c(4, 0), c(7, 0), c(10, 0), c(13, 0), c(2, 1), c(5, 1), c(8, 1), c(11, 1)}));
    EXPECT_FALSE(PhomRound::isUKhan({c(1, 0), c(4, 0), c(7, 0), c(10, 0), c(13, 0), c(2, 1), c(3, 1), c(8, 1), c(11, 1)}));
    EXPECT_FALSE(PhomRound::isUKhan({c(1, 0), c(1, 1)}));

    EXPECT_EQ(PhomRound::readMelds("1#2#3;14#27#40"), (PhomRound::Melds{{1, 2, 3}, {14, 27, 40}}));
    EXPECT_EQ(PhomRound::readMelds(""), PhomRound::Melds{});
    for (const char* bad : {"1#2#x", "1#2#2", "1#2;2#3", "1##2", "123#1#2"}) EXPECT_FALSE(PhomRound::readMelds(bad)) << bad;
}

// The starter holds ten, the others nine; the rest of everybody's 13 come off the deck in the
// order they would be drawn, and the table's deck count leaves out the empty seats' 13.
TEST(PhomRound, TheDealAndTheDeck)
{
    PhomRound round;
    const auto hands = handsStartingWith({{c(13, 3), c(12, 3)}, {c(13, 0), c(13, 1)}});
    round.begin(players(hands), 100);
    EXPECT_EQ(round.turn(), 11);
    EXPECT_EQ(round.handOf(11), Cards(hands[0].begin(), hands[0].begin() + 10));
    EXPECT_EQ(round.handOf(22), Cards(hands[1].begin(), hands[1].begin() + 9));
    EXPECT_EQ(round.deckCount(), 7);

    GMJsonMessageData deal(parsed(round.dealText(22)).readDataReceiver());
    EXPECT_EQ(deal.readDouble(), 11) << "the starter";
    EXPECT_EQ(deal.readUTF().size(), PhomRound::meldsText({round.handOf(22)}).size());
    deal.readInt();
    EXPECT_EQ(deal.readUTF(), "11#22");
    EXPECT_EQ(GMJsonMessageData(parsed(round.dealText(0)).readDataReceiver()).readUTF(), "11") << "a watcher";

    // The starter plays without drawing; the second player draws the tenth card of his 13, and the
    // others hear of a draw with no card.
    EXPECT_FALSE(ask(round, CMD_PHOM_DRAW_CARD, {}).ok) << "the starter holds ten already";
    ASSERT_TRUE(discard(round, c(12, 3)).ok);
    const RoundGame::Move drawn = ask(round, CMD_PHOM_DRAW_CARD, {});
    ASSERT_TRUE(drawn.ok);
    ASSERT_EQ(drawn.personal.size(), 1u);
    EXPECT_EQ(drawn.personal[0].userId, 22);
    EXPECT_EQ(GMJsonMessageData(parsed(drawn.personal[0].mine).readDataReceiver()).readInt(), hands[1][9]);
    EXPECT_EQ(GMJsonMessageData(parsed(drawn.personal[0].others).readDataReceiver()).readInt(), 0);
    EXPECT_EQ(round.deckCount(), 6);
    EXPECT_FALSE(ask(round, CMD_PHOM_DRAW_CARD, {}).ok) << "one draw a turn";
    EXPECT_FALSE(ask(round, CMD_PHOM_TAKE_CARD, {}).ok);
}

// Three players: the second takes the starter's king, later his queen; each take pays a bet, and
// after the second the piles shift so that the rounds still count as if nothing was taken.
TEST(PhomRound, TakesPayAndShiftTheDiscardPiles)
{
    PhomRound round;
    const int kingH = c(13, 3), queenH = c(12, 3), loneB = c(2, 1);
    const auto hands =
        handsStartingWith({{kingH, queenH, c(2, 0), c(4, 2), c(6, 2), c(8, 0), c(10, 1), c(3, 2), c(5, 3), c(7, 1)},
                           {c(13, 0), c(13, 1), c(12, 0), c(12, 1), loneB},
                           {}});
    round.begin(players(hands), 100);
    ASSERT_EQ(round.turn(), 11);

    ASSERT_TRUE(discard(round, kingH).ok);
    EXPECT_FALSE(ask(round, CMD_PHOM_LAY_DOWN, {"0", "", "0"}).ok) << "nothing to lay down before the round";
    RoundGame::Move taken = ask(round, CMD_PHOM_TAKE_CARD, {});
    ASSERT_TRUE(taken.ok) << taken.refusal;
    ASSERT_EQ(taken.toAll.size(), 1u);
    GMJsonMessageData pay(parsed(taken.toAll[0]).readDataReceiver());
    pay.readDouble();
    EXPECT_FALSE(pay.readBool()) << "not the chot";
    EXPECT_EQ(pay.readDouble(), 100);
    EXPECT_EQ(pay.readDouble(), 100);
    EXPECT_FALSE(discard(round, kingH).ok) << "a taken card stays";
    ASSERT_TRUE(discard(round, loneB).ok);

    ASSERT_TRUE(ask(round, CMD_PHOM_DRAW_CARD, {}).ok);
    EXPECT_FALSE(ask(round, CMD_PHOM_TAKE_CARD, {}).ok) << "drawn already";
    const int cCard = round.handOf(33).front();
    ASSERT_TRUE(discard(round, cCard).ok);
    ASSERT_TRUE(ask(round, CMD_PHOM_DRAW_CARD, {}).ok);
    ASSERT_TRUE(discard(round, queenH).ok);
    ASSERT_TRUE(ask(round, CMD_PHOM_TAKE_CARD, {}).ok);

    // Piles in turn order from the taker: 1, 1, 0 after the take become 0, 1, 1.
    EXPECT_EQ(round.tableCards(22), (std::vector<std::string>{"", std::to_string(kingH) + "#" + std::to_string(queenH), ""}));
    EXPECT_EQ(round.tableCards(33)[0], std::to_string(loneB));
    EXPECT_EQ(round.tableCards(11)[0], std::to_string(cCard));
    EXPECT_EQ(round.results().at(22), 200);
    EXPECT_EQ(round.results().at(11), -200);

    EXPECT_FALSE(ask(round, CMD_PHOM_LAY_OFF, {"11", std::to_string(c(2, 0)), "0"}).ok) << "nothing laid to send from";
    GMJsonMessageData late("x");
    EXPECT_FALSE(round.request("9999", 22, late).ok);
}

// A hand of three melds and a card is U at once; a dealt hand with no two cards that could meet
// ends the deal as U khan a moment after the deal shows.
TEST(PhomRound, UAndUKhanEndTheDeal)
{
    {
        PhomRound round;
        const Cards melds = {c(3, 0), c(4, 0), c(5, 0), c(7, 1), c(7, 2), c(7, 3), c(9, 2), c(10, 2), c(11, 2)};
        Cards starter = melds;
        starter.push_back(c(13, 3));
        round.begin(players(handsStartingWith({starter, {}})), 100);
        const RoundGame::Move u = round.playFor(11);
        ASSERT_EQ(u.toAll.size(), 1u);
        GMJsonMessageData laid(parsed(u.toAll[0]).readDataReceiver());
        EXPECT_EQ(laid.readDouble(), 11);
        EXPECT_EQ(PhomRound::readMelds(laid.readUTF())->size(), 3u);
        EXPECT_EQ(laid.readInt(), PhomRound::kEndU);
        EXPECT_EQ(laid.readInt(), c(13, 3)) << "the leftover";
        EXPECT_EQ(round.turn(), 0);
        EXPECT_EQ(round.endType(), PhomRound::kEndU);
        EXPECT_EQ(round.results().at(11), 500);
        EXPECT_EQ(round.results().at(22), -500);
        const std::string end = round.endText({{11, 500, 1500, 0, false}, {22, -500, 500, 0, false}}, 11);
        const auto parts = GMJsonMessageData::split(parsed(end).readDataReceiver(), SEPERATOR_DIFF_ARRAY[0]);
        ASSERT_EQ(parts.size(), 3u);
        GMJsonMessageData head(parts[0]);
        EXPECT_EQ(head.readDouble(), 11);
        EXPECT_EQ(head.readInt(), PhomRound::kEndU);
        GMJsonMessageData first(GMJsonMessageData::split(parts[1], SEPERATOR_ARRAY[0])[0]);
        EXPECT_EQ(first.readDouble(), 11);
        EXPECT_EQ(first.readInt(), 1);
        EXPECT_EQ(first.readUTF(), "") << "the winner's cards are on the table";
    }
    {
        PhomRound round;
        const Cards khan = {c(1, 0), c(4, 0), c(7, 0), c(10, 0), c(13, 0), c(2, 1), c(5, 1), c(8, 1), c(11, 1)};
        round.begin(players(handsStartingWith({{c(1, 2), c(1, 3), c(2, 2)}, khan})), 100);
        EXPECT_EQ(round.turn(), 22) << "the U khan is declared for its player";
        EXPECT_EQ(round.turnMillis(), PhomRound::kUKhanMillis);
        EXPECT_FALSE(discard(round, c(1, 2)).ok);
        round.playFor(22);
        EXPECT_EQ(round.turn(), 0);
        EXPECT_EQ(round.endType(), PhomRound::kEndUKhan);
        EXPECT_EQ(round.winner(), 22);
        const std::string end = round.endText({{11, -500, 0, 0, false}, {22, 500, 0, 0, false}}, 11);
        const auto parts = GMJsonMessageData::split(parsed(end).readDataReceiver(), SEPERATOR_DIFF_ARRAY[0]);
        GMJsonMessageData winnerRow(GMJsonMessageData::split(parts[1], SEPERATOR_ARRAY[0])[0]);
        winnerRow.readDouble();
        winnerRow.readInt();
        EXPECT_EQ(winnerRow.readUTF().size(), PhomRound::meldsText({khan}).size()) << "a U khan shows its cards";
    }
}

// Scripted players only, from many shuffles: every deal ends, by four discards each or by a U,
// without a refusal; the money balances, the ranks run from the winner, and MOM players pay most.
TEST(PhomRound, ScriptedPlayersPlayWholeDealsFromAnyShuffle)
{
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        const size_t n = 2 + seed % 3;
        RoundDriver driver;
        driver.setSeed(seed);
        PhomRound round;
        round.begin(players(driver.deal(1, n, 13)), 100);
        int moves = 0;
        while (round.turn() != 0 && moves < 400) {
            const RoundGame::Move move = round.playFor(round.turn());
            ASSERT_TRUE(move.ok);
            ++moves;
        }
        ASSERT_EQ(round.turn(), 0) << "the deal did not end";
        const std::map<double, double> money = round.results();
        EXPECT_EQ(std::accumulate(money.begin(), money.end(), 0.0, [](double s, auto& m) { return s + m.second; }), 0);
        if (round.endType() == PhomRound::kEndNormal) {
            int piles = 0;
            for (const auto& [id, change] : money) {
                const std::string text = round.tableCards(id)[0];
                piles += text.empty() ? 0 : int(GMJsonMessageData::split(text, '#').size());
            }
            EXPECT_EQ(piles, 4 * int(n)) << "four discards on every pile";
        }
        std::vector<RoundGame::EndRow> rows;
        for (const auto& [id, change] : money) rows.push_back({id, change, 1000 + change, 0, false});
        const auto parts = GMJsonMessageData::split(parsed(round.endText(rows, 11)).readDataReceiver(), SEPERATOR_DIFF_ARRAY[0]);
        ASSERT_EQ(parts.size(), 3u);
        const auto records = GMJsonMessageData::split(parts[1], SEPERATOR_ARRAY[0]);
        ASSERT_EQ(records.size(), n);
        GMJsonMessageData first(records[0]);
        EXPECT_EQ(first.readDouble(), round.winner());
        EXPECT_EQ(first.readInt(), 1);
        // After the winner, a MOM player ranks below everyone who laid melds.
        bool momSeen = false;
        for (size_t r = 1; r < records.size(); ++r) {
            const double id = GMJsonMessageData(records[r]).readDouble();
            if (round.endType() == PhomRound::kEndNormal && !round.isMom(id)) {
                EXPECT_FALSE(momSeen) << "row " << r;
            }
            momSeen = momSeen || round.isMom(id);
        }
    }
}

}  // namespace
