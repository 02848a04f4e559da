/*
 * Runs one deal of a shedding card game and supplies the card arithmetic it rests on. A hand is
 * dealt and sorted by strength, the holder of the weakest card leads, and each request is
 * classified, compared with the play on the table and then laid or turned into a pass. The play to
 * beat, the seat to move and the seat that played last are state shared by these steps, and laying
 * cards updates them in a fixed order. Cutting moves money at once, while the charge for cards
 * left in hand is added when a hand empties. A player who comes back gets a text built from the
 * table snapshot.
 */
#include "tools/localserver/TienLenTables.h"

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSeparators.h"
#include "tools/localserver/GameFrame.h"
#include "tools/localserver/ShedRound.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

namespace localserver {
namespace {

using Play = TienLenTables::Play;
using Kind = TienLenTables::Kind;

const char kNotYours[] = "Bạn không có những lá bài này";
const char kDoesNotBeat[] = "Bài không chặn được bài trên bàn";
const char kMustLead[] = "Bạn phải đánh ở vòng mới";

int strength(int index) { return TienLenTables::strength(index); }
// Ranks run from 0 (three) to 12 (two). The index must be valid: strength -1 divides to 0 and
// would pass for a three.
int rankOf(int index) { return strength(index) / 4; }

std::string cardText(const std::vector<int>& cards) { return ShedRound::cardText(cards); }

void byStrength(std::vector<int>& cards)
{
    std::sort(cards.begin(), cards.end(),
              [](int a, int b) { return TienLenTables::strength(a) < TienLenTables::strength(b); });
}

// Hands stay sorted weakest first from begin() on; playFor() relies on this for its lead and its
// searches.
class TienLenRound : public ShedRound
{
public:
    void begin(std::vector<Player> players, double bet) override
    {
        mPlayers = std::move(players);
        mBet = bet;
        // 99 lies above the highest strength, 51, so the first non-empty hand always sets the
        // turn.
        int lowest = 99;
        for (size_t i = 0; i < mPlayers.size(); ++i) {
            byStrength(mPlayers[i].hand);
            if (!mPlayers[i].hand.empty() && strength(mPlayers[i].hand.front()) < lowest) {
                lowest = strength(mPlayers[i].hand.front());
                mTurn = i;
            }
        }
        mLast = mTurn;
        mFirst = mPlayers.empty() ? 0 : mPlayers[mTurn].userId;
    }

    std::string dealText(double viewerId) const override
    {
        std::vector<std::string> ids;
        std::string own;
        for (const Player& p : mPlayers) {
            ids.push_back(GameFrame::whole(p.userId));
            // Only the viewer's own cards go into the text; the others appear as ids, and a viewer
            // outside the deal gets an empty card field.
            if (p.userId == viewerId) own = cardText(p.hand);
        }
        return GameFrame::reply(CMD_DEAL_CARDS, 1, {GameFrame::whole(mFirst), own, "0", GameFrame::joined(ids, "#")});
    }

    double turn() const override { return mOver || mPlayers.empty() ? 0 : mPlayers[mTurn].userId; }

    // The id argument is ignored and the cards are checked against the hand at mTurn, so the turn
    // has to be checked before the call.
    Move play(double, GMJsonMessageData& fields) override
    {
        std::vector<int> cards;
        for (const std::string& text : GMJsonMessageData::split(fields.readUTF(), '#')) {
            if (text.empty()) continue;
            cards.push_back(GMJsonMessageData::parseInt(text));
        }
        // No cards means a pass, which is refused in a new round because there is nothing to pass
        // on.
        if (cards.empty()) {
            if (mTable.kind == Kind::None) return {false, kMustLead, {}};
            return passTurn();
        }
        std::vector<int>& hand = mPlayers[mTurn].hand;
        std::set<int> distinct(cards.begin(), cards.end());
        for (int c : distinct)
            if (std::find(hand.begin(), hand.end(), c) == hand.end()) return {false, kNotYours, {}};
        // A card sent twice passes the ownership check above, and classify() would take {5, 5} for
        // a pair, so repeats are refused here.
        if (distinct.size() != cards.size()) return {false, kNotYours, {}};
        const Play mine = TienLenTables::classify(cards);
        // Also refuses cards that form no known play, even when the table is empty.
        if (!TienLenTables::beats(mine, mTable)) return {false, kDoesNotBeat, {}};
        return lay(cards, mine);
    }

    // Moves for the player at mTurn without a request. In a new round it leads the weakest card,
    // since a pass is not possible there; otherwise an unscripted player passes. A scripted one
    // answers only singles and pairs, with the weakest that wins, and passes on everything else.
    Move playFor(double) override
    {
        const std::vector<int>& hand = mPlayers[mTurn].hand;
        if (mTable.kind == Kind::None) return lay({hand.front()}, TienLenTables::classify({hand.front()}));
        if (!mPlayers[mTurn].scripted) return passTurn();
        // A single two is cut with four of a kind when the hand holds one.
        if (mTable.kind == Kind::Single && mTable.top / 4 == 12)
            for (size_t i = 0; i + 3 < hand.size(); ++i)
                if (rankOf(hand[i]) == rankOf(hand[i + 3])) {
                    // In a sorted hand, equal ranks at i and i + 3 mean the two cards between
                    // match as well.
                    const std::vector<int> four(hand.begin() + long(i), hand.begin() + long(i) + 4);
                    return lay(four, TienLenTables::classify(four));
                }
        if (mTable.kind == Kind::Single)
            for (int c : hand)
                if (strength(c) > mTable.top) return lay({c}, TienLenTables::classify({c}));
        if (mTable.kind == Kind::Pair)
            for (size_t i = 0; i + 1 < hand.size(); ++i)
                if (rankOf(hand[i]) == rankOf(hand[i + 1]) && strength(hand[i + 1]) > mTable.top) {
                    const std::vector<int> pair = {hand[i], hand[i + 1]};
                    return lay(pair, TienLenTables::classify(pair));
                }
        return passTurn();
    }

    // During the deal this holds only the cut money. At the end each loser pays the bet per card
    // left: with a bet of 100 and 5 and 2 cards left, they lose 500 and 200 and the winner gains
    // 700. The amounts always sum to zero.
    std::map<double, double> results() const override
    {
        std::map<double, double> out = mCutMoney;
        if (!mOver) return out;
        double pot = 0;
        for (size_t i = 0; i < mPlayers.size(); ++i) {
            if (i == mWinner) continue;
            const double owed = mBet * double(mPlayers[i].hand.size());
            out[mPlayers[i].userId] -= owed;
            pot += owed;
        }
        out[mPlayers[mWinner].userId] += pot;
        return out;
    }

    std::string lastCards() const override { return mTable.kind == Kind::None ? "" : cardText(mLastPlay); }

private:
    void clearTable() override { mTable = Play(); }
    Move lay(std::vector<int> cards, const Play& play)
    {
        Player& player = mPlayers[mTurn];
        takeFromHand(cards);
        byStrength(cards);
        std::vector<std::string> cut;
        // Must run before mTable and mLast change below: the play being cut and the player who
        // pays for it are still read from them.
        if (TienLenTables::isCut(play, mTable)) {
            const double amount = mBet * TienLenTables::kCutBets;
            const double cutId = mPlayers[mLast].userId;
            mCutMoney[cutId] -= amount;
            mCutMoney[player.userId] += amount;
            cut = {GameFrame::whole(cutId), GameFrame::whole(player.userId), GameFrame::whole(amount),
                   GameFrame::whole(amount)};
        }
        mLastPlay = cards;
        mTable = play;
        mLast = mTurn;
        if (player.hand.empty()) {
            // The last play travels with the end of the game.
            mOver = true;
            mWinner = mTurn;
            return {true, "", {}};
        }
        const double actor = player.userId;
        const bool newRound = advance();
        return turnMessage(actor, cards, false, newRound, cut);
    }

    double mFirst = 0;
    Play mTable;            // the play to beat; kind None in a new round
    std::map<double, double> mCutMoney;
};

}  // namespace

// Orders cards by rank first, then suit: index 3 gives 0, index 41 (the two of the last suit)
// gives 51. Adding 10 modulo 13 moves ace and two above the king. Anything outside 1 to 52 gives
// -1.
int TienLenTables::strength(int index)
{
    if (index < 1 || index > 52) return -1;
    const int value = (index - 1) % 13 + 1;
    const int suit = (index - 1) / 13;
    return (value + 10) % 13 * 4 + suit;
}

// Kind stays None for an invalid index, an empty list or an unknown shape. Otherwise length and
// top describe the sorted cards, top being the strongest one's strength.
TienLenTables::Play TienLenTables::classify(std::vector<int> cards)
{
    Play play;
    for (int c : cards)
        if (strength(c) < 0) return play;
    byStrength(cards);
    const size_t n = cards.size();
    if (n == 0) return play;
    play.length = int(n);
    play.top = strength(cards.back());
    std::vector<int> ranks;
    for (int c : cards) ranks.push_back(rankOf(c));
    const bool sameRank = ranks.front() == ranks.back();
    if (n == 1) play.kind = Kind::Single;
    else if (n == 2 && sameRank) play.kind = Kind::Pair;
    else if (n == 3 && sameRank) play.kind = Kind::Triple;
    else if (n == 4 && sameRank) play.kind = Kind::Four;
    // Sorting puts a two last, so checking the last rank is enough.
    if (play.kind != Kind::None || ranks.back() == 12) return play;  // no run holds a two
    bool run = n >= 3;
    for (size_t i = 1; run && i < n; ++i) run = ranks[i] == ranks[i - 1] + 1;
    if (run) {
        play.kind = Kind::Run;
        return play;
    }
    // At least three pairs of consecutive ranks: 3 3 4 4 5 5 fails the run test at its second card
    // and is accepted here.
    bool pairs = n >= 6 && n % 2 == 0;
    for (size_t i = 0; pairs && i < n; i += 2)
        pairs = ranks[i] == ranks[i + 1] && (i == 0 || ranks[i] == ranks[i - 2] + 1);
    if (pairs) play.kind = Kind::PairRun;
    return play;
}

// A single two falls to four of a kind or any pair run; a pair of twos to four of a kind or a pair
// run of at least 8 cards; four of a kind only to such a pair run. A higher four over a four is an
// ordinary win, so no money moves.
bool TienLenTables::isCut(const Play& mine, const Play& table)
{
    const bool twos = table.top / 4 == 12;
    if (table.kind == Kind::Single && twos) return mine.kind == Kind::Four || mine.kind == Kind::PairRun;
    if (table.kind == Kind::Pair && twos) return mine.kind == Kind::Four || (mine.kind == Kind::PairRun && mine.length >= 8);
    if (table.kind == Kind::Four) return mine.kind == Kind::PairRun && mine.length >= 8;
    return false;
}

bool TienLenTables::beats(const Play& mine, const Play& table)
{
    if (mine.kind == Kind::None) return false;
    if (table.kind == Kind::None) return true;
    if (isCut(mine, table)) return true;
    // Suit decides between equal ranks: the seven with strength 19 beats the one with 16.
    return mine.kind == table.kind && mine.length == table.length && mine.top > table.top;
}

// Builds a short deal for trying out a cut: the leader holds the weakest card, so begin() gives
// that seat the turn, plus a two that the next seat's four fives can cut.
std::vector<std::vector<int>> TienLenTables::cutDeck(size_t players, size_t leader)
{
    // Card indexes: suit block × 13 + value (1 ace .. 13 king), spades, clubs, diamonds, hearts.
    auto card = [](int value, int suit) { return suit * 13 + value; };
    std::vector<std::vector<int>> hands(players);
    // Also keeps the modulo below from dividing by zero.
    if (players < 2) return hands;
    leader %= players;
    hands[leader] = {card(3, 0), card(2, 3), card(9, 0)};
    hands[(leader + 1) % players] = {card(5, 0), card(5, 1), card(5, 2), card(5, 3), card(4, 2)};
    for (size_t k = 2; k < players; ++k)
        hands[(leader + k) % players] = {card(6 + int(k), 1), card(10 + int(k), 2)};
    return hands;
}

// The fields are positional, so their order matters. The viewer's cards stay empty when that id
// has no seat.
std::string TienLenTables::rejoin(const TableReplies::Table& table, double viewerId)
{
    std::string own;
    for (const TableReplies::Seat& s : table.seats)
        if (s.userId == viewerId) own = cardText(s.hand);
    const std::string head = GameFrame::joined(
        {table.realMoney ? "1" : "0", GameFrame::whole(table.bet), std::to_string(table.number), table.playing ? "1" : "0",
         table.showCardCount ? "1" : "0", "0", GameFrame::whole(table.turn), table.lastCards, own,
         GameFrame::whole(table.id), "0", std::to_string(table.maxPlayers)},
        SEPERATOR_ELEMENT);
    // The players as the newcomer's snapshot lists them.
    const std::string snapshot = TableReplies::tienLenSnapshot(table);
    // The tail keeps its leading separator, so none is added between it and the head.
    const size_t from = snapshot.find(SEPERATOR_DIFF_ARRAY);
    return head + (from == std::string::npos ? std::string(SEPERATOR_DIFF_ARRAY) + SEPERATOR_DIFF_ARRAY + "0"
                                             : snapshot.substr(from));
}

void TienLenTables::install(TableReplies& replies)
{
    // The factory makes a new round object on each call, so table state and cut money start empty.
    replies.setGame(kZone, [] { return std::make_unique<TienLenRound>(); });
    replies.setRejoinForm(kZone, rejoin);
}

}  // namespace localserver
