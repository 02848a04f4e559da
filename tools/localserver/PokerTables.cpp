/*
 * Runs a poker hand at a local table, from blinds to showdown, and writes the texts its players
 * and watchers receive. begin() seats the players, fixes the whole board in advance and posts the
 * blinds; request() and playFor() then both lead to act(), which moves the money and calls
 * nextStreet() once roundOver() holds. mShown tells how much of the board is open, and mTurn is
 * the user to act, or 0 when nobody is. Pots are not stored but worked out from the seats' totals,
 * for the messages and for the final results. Snapshots and rejoins read the running hand back
 * from the text that lastCards() writes.
 */
#include "tools/localserver/PokerTables.h"

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMSeparators.h"
#include "tools/localserver/GameFrame.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace localserver {

namespace {

std::string flag(bool value) { return value ? "1" : "0"; }
std::string whole(double value) { return GameFrame::whole(value); }

std::string cardsText(const std::vector<int>& cards)
{
    std::vector<std::string> parts;
    for (int c : cards) parts.push_back(std::to_string(c));
    return GameFrame::joined(parts, "#");
}

// Face values 2..14 (the ace high) and suits 0..3 of the framework's numbering.
int rankOf(int card) { return (card - 1) % 13 == 0 ? 14 : (card - 1) % 13 + 1; }
// Thirteen cards to a suit, counted from 1: card 27 has suit 26 / 13 = 2, and as 26 % 13 is 0 it
// is an ace, rank 14.
int suitOf(int card) { return (card - 1) / 13; }

// One five-card hand: its type and a score, type first, then the deciding ranks.
PokerTables::Judged judgeFive(const std::vector<int>& five)
{
    std::vector<int> ranks;
    for (int c : five) ranks.push_back(rankOf(c));
    // Highest first. The straight test below reads the top and bottom rank by position, and
    // unique() needs equal ranks side by side.
    std::sort(ranks.rbegin(), ranks.rend());
    const bool flush = std::all_of(five.begin(), five.end(), [&](int c) { return suitOf(c) == suitOf(five[0]); });
    std::vector<int> distinct = ranks;
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    int straightTop = 0;
    // With five different ranks, a spread of 4 between highest and lowest can only be a straight.
    // Without this check 9 9 8 7 5 would pass too.
    if (distinct.size() == 5) {
        if (ranks[0] - ranks[4] == 4) straightTop = ranks[0];
        else if (ranks == std::vector<int>{14, 5, 4, 3, 2}) straightTop = 5;  // the wheel
    }
    // Ranks ordered by how often they come, then by rank.
    std::vector<std::pair<int, int>> groups;
    // A full house of three 9s and two 4s becomes {3, 9}, {2, 4}. The sort puts the biggest group
    // first, so the tests below need look no further than the first two groups.
    for (int r : distinct) groups.push_back({int(std::count(ranks.begin(), ranks.end(), r)), r});
    std::sort(groups.rbegin(), groups.rend());
    int type = 1;
    // The tests run from the strongest type down and the first match wins, so their order matters:
    // a full house must be caught before three of a kind. Reading groups[1] in the two-pair test
    // is in range, since five cards with no rank more than twice form at least three groups.
    if (straightTop && flush) type = straightTop == 14 ? 12 : 11;
    else if (groups[0].first == 4) type = 9;
    else if (groups[0].first == 3 && groups.size() == 2) type = 8;
    else if (flush) type = 7;
    else if (straightTop) type = 5;
    else if (groups[0].first == 3) type = 4;
    else if (groups[0].first == 2 && groups[1].first == 2) type = 3;
    else if (groups[0].first == 2) type = 2;
    // Royal and straight flushes rank as one category.
    int64_t score = type == 12 ? 11 : type;
    // A straight is scored by its top card alone, otherwise the ace of the wheel would count as 14
    // and beat a six-high straight.
    if (straightTop) {
        score = score * 15 + straightTop;
        for (int i = 1; i < 5; ++i) score *= 15;
    } else {
        // The score is a number in base 15, which no rank reaches, so a lower place cannot
        // outweigh a higher one. A pair of 9s with ace, king and 4 has the digits 2, 9, 14, 13, 4,
        // 0.
        for (const auto& g : groups) score = score * 15 + g.second;
        // Fills up to five places after the type. Without it a full house, with two groups, would
        // score below a plain pair with four.
        for (size_t i = groups.size(); i < 5; ++i) score *= 15;
    }
    return {type, score, five};
}

constexpr char kNotYourTurn[] = "Chưa đến lượt bạn";
constexpr char kNotInHand[] = "Bạn không ở trong ván này";

}  // namespace

PokerTables::Judged PokerTables::judge(const std::vector<int>& cards)
{
    Judged best;
    const size_t n = cards.size();
    if (n < 5 || n > 7) return best;
    for (int c : cards)
        if (c < 1 || c > 52) return best;
    // Every five of the cards: at most 21 hands.
    std::vector<bool> pick(n, false);
    // Starting with the five marks in front gives the last permutation in order, so
    // prev_permutation() steps through every choice once: 1 for five cards, 6 for six, 21 for
    // seven.
    std::fill(pick.begin(), pick.begin() + 5, true);
    do {
        std::vector<int> five;
        for (size_t i = 0; i < n; ++i)
            if (pick[i]) five.push_back(cards[i]);
        const Judged j = judgeFive(five);
        // Equal scores keep the five found first. Suits are not part of the score, so they do not
        // break a tie between players.
        if (j.score > best.score) best = j;
    } while (std::prev_permutation(pick.begin(), pick.end()));
    return best;
}

// ---- the hand ----

void PokerGame::begin(std::vector<Player> players, double bet)
{
    mBet = bet;
    mSeats.clear();
    mBoard.clear();
    mShown = 0;
    // Indexed by card number, hence 53 entries with 0 unused. Cards of players who sit out, and
    // cards beyond a player's first two, are marked as well, so the board cannot repeat a card
    // that was handed out.
    std::vector<bool> used(53, false);
    int64_t mix = 0;
    for (Player& p : players) {
        for (int c : p.hand)
            if (c >= 1 && c <= 52) used[size_t(c)] = true, mix = mix * 7 + c;
        // A player who cannot pay the big blind sits this hand out until he brings money.
        if (p.money < bet || p.hand.size() < 2) continue;
        Seat s;
        s.userId = p.userId;
        // The driver may deal more than two cards; the hand keeps the first two.
        s.hand = {p.hand[0], p.hand[1]};
        s.money = p.money;
        s.scripted = p.scripted;
        mSeats.push_back(s);
    }
    // The board comes from the cards nobody holds, in an order the hands decide (31 and 52 are
    // coprime, so the walk meets every card once).
    for (int i = 0; i < 52 && mBoard.size() < 5; ++i) {
        // Adding 52 after the remainder keeps the start from being negative. With mix = 100 the
        // walk starts at 100 % 52 + 1 = 49 and goes on to 131 % 52 + 1 = 28.
        const int card = int((int64_t(i) * 31 + (mix % 52 + 52)) % 52) + 1;
        if (!used[size_t(card)]) {
            used[size_t(card)] = true;
            mBoard.push_back(card);
        }
    }
    mTurn = 0;
    // Too few players can pay, so no blinds are posted and mTurn stays 0. playFor() then ends the
    // hand.
    if (mSeats.size() < 2) return;
    const size_t n = mSeats.size();
    // Heads-up the dealer posts the small blind and acts first.
    const size_t small = n == 2 ? 0 : 1, big = n == 2 ? 1 : 2;
    mDealer = mSeats[0].userId;
    mSmallBlind = mSeats[small].userId;
    mBigBlind = mSeats[big].userId;
    for (auto [index, amount] : {std::pair{small, bet / 2}, std::pair{big, bet}}) {
        Seat& s = mSeats[index];
        // Seated players have at least the big blind, so one who has exactly that much pays it in
        // full and has nothing left.
        const double put = std::min(amount, s.money);
        s.money -= put;
        s.street += put;
        s.total += put;
    }
    // The seat after the big blind opens. With two players that wraps round from seat 1 to seat 0,
    // the dealer.
    mTurn = nextActor(big);
    // Kept apart because mTurn moves on with the betting, while dealText() must go on naming the
    // opener.
    mFirst = mTurn;
}

// Gives null for a user outside the hand, and so also for the turn value 0. The pointer holds
// until begin() refills the seats.
const PokerGame::Seat* PokerGame::seatOf(double userId) const
{
    for (const Seat& s : mSeats)
        if (s.userId == userId) return &s;
    return nullptr;
}

PokerGame::Seat* PokerGame::find(double userId) { return const_cast<Seat*>(seatOf(userId)); }

// Sums what was put in over the whole hand, including the money of players who have folded since.
double PokerGame::pot() const
{
    return std::accumulate(mSeats.begin(), mSeats.end(), 0.0, [](double sum, const Seat& s) { return sum + s.total; });
}

double PokerGame::highest() const
{
    double most = 0;
    for (const Seat& s : mSeats) most = std::max(most, s.street);
    return most;
}

// Counts players still in for the pot, also those who are all-in and can no longer act.
int PokerGame::active() const
{
    return int(std::count_if(mSeats.begin(), mSeats.end(), [](const Seat& s) { return !s.folded; }));
}

// Starts with the seat after `from` and tries `from` itself last, so with four seats and from = 2
// the order is 3, 0, 1, 2. Returns 0 when nobody can act.
double PokerGame::nextActor(size_t from) const
{
    for (size_t k = 1; k <= mSeats.size(); ++k) {
        const Seat& s = mSeats[(from + k) % mSeats.size()];
        if (!s.folded && !s.allIn()) return s.userId;
    }
    return 0;
}

bool PokerGame::roundOver() const
{
    if (active() <= 1) return true;
    const double most = highest();
    int canAct = 0;
    for (const Seat& s : mSeats) {
        if (s.folded || s.allIn()) continue;
        ++canAct;
        // Matching the highest bet is not enough. After everybody has called, the big blind has
        // matched but not acted, and still gets his turn.
        if (!s.acted || s.street < most) return false;
    }
    return true;
}

std::vector<PokerGame::Pot> PokerGame::pots() const
{
    // A side pot closes at each all-in player's total; the rest is the last pot, which the
    // players still betting share.
    std::vector<double> levels;
    // Totals of 50 and 120 all-in, 120 still betting and 30 folded give the levels 50, 120 and
    // infinity. The first pot is 50 + 50 + 50 + 30 = 180 for three players, the second 70 + 70 =
    // 140 for two, and the last is empty and dropped.
    for (const Seat& s : mSeats)
        if (!s.folded && s.allIn()) levels.push_back(s.total);
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    // The open level takes what lies above the highest all-in. When nobody is all-in it is the
    // only level, and the whole money is one pot.
    levels.push_back(std::numeric_limits<double>::infinity());
    std::vector<Pot> out;
    double previous = 0;
    for (double level : levels) {
        Pot pot;
        for (const Seat& s : mSeats) {
            // The part of this player's total between the two levels. Folded players pay in here
            // too, though they are not eligible below.
            pot.amount += std::min(s.total, level) - std::min(s.total, previous);
            if (!s.folded && (!s.allIn() || s.total >= level)) pot.eligible.push_back(s.userId);
        }
        previous = level;
        if (!(pot.amount > 0)) continue;
        // An uncalled excess with nobody left to win it joins the pot before.
        if (pot.eligible.empty() && !out.empty()) out.back().amount += pot.amount;
        else out.push_back(pot);
    }
    return out;
}

std::string PokerGame::potsText() const
{
    std::vector<std::string> amounts;
    for (const Pot& p : pots()) amounts.push_back(whole(p.amount));
    return GameFrame::joined(amounts, "#");
}

// The hand goes only to the player who holds it; a watcher gets an empty field in its place.
std::string PokerGame::dealText(double viewerId) const
{
    const Seat* me = seatOf(viewerId);
    std::vector<std::string> ids;
    for (const Seat& s : mSeats) ids.push_back(whole(s.userId));
    return GameFrame::reply(CMD_START_GAME, 1,
                            {whole(mDealer), whole(mSmallBlind), whole(mBigBlind), whole(mFirst), me ? cardsText(me->hand) : "",
                             std::to_string(mSettings.dealMillis), std::to_string(mSettings.turnMillis),
                             GameFrame::joined(ids, "#")});
}

// Sends just the cards opened since `from`, but judges the hand with everything open. mShown and
// mTurn must already stand at the new street. A pair reads as 200; watchers and folded players
// read 0.
std::string PokerGame::streetText(int from, double viewerId) const
{
    const std::vector<int> cards(mBoard.begin() + from, mBoard.begin() + mShown);
    int point = 0;
    if (const Seat* me = seatOf(viewerId); me && !me->folded) {
        std::vector<int> seven = me->hand;
        seven.insert(seven.end(), mBoard.begin(), mBoard.begin() + mShown);
        point = PokerTables::judge(seven).type * 100;
    }
    return GameFrame::reply(CMD_DEAL_CARDS_BETTING, 1, {whole(mTurn), potsText(), cardsText(cards), std::to_string(point)});
}

void PokerGame::nextStreet(Move& move)
{
    // Bets and acted flags belong to one street. The totals stay, because pots() is built from
    // them.
    for (Seat& s : mSeats) {
        s.street = 0;
        s.acted = false;
    }
    mTurn = 0;
    // One player left or a full board means the hand is over, and mTurn remains 0 to tell so.
    if (active() <= 1 || mShown >= 5) return;
    const int canAct = int(std::count_if(mSeats.begin(), mSeats.end(), [](const Seat& s) { return !s.folded && !s.allIn(); }));
    // With at most one player able to bet, the board runs out street by street.
    do {
        const int from = mShown;
        // Three cards for the flop, then one at a time: 0, 3, 4, 5.
        mShown = mShown == 0 ? 3 : mShown + 1;
        // After the flop the first player still able to bet after the dealer opens.
        mTurn = canAct >= 2 ? nextActor(0) : 0;
        // Each player in the hand reads his own point; everybody else none.
        std::map<double, std::string> own;
        // The texts are made now and not when they are sent, since another pass of this loop
        // changes mShown and would make earlier streets show later cards.
        for (const Seat& s : mSeats) own[s.userId] = streetText(from, s.userId);
        std::string anybody = streetText(from, 0);
        // The closure owns its texts by moving them in, so it stays usable after this function has
        // returned.
        move.perViewer.push_back([own = std::move(own), anybody = std::move(anybody)](double viewerId) {
            auto it = own.find(viewerId);
            return it != own.end() ? it->second : anybody;
        });
    } while (canAct < 2 && mShown < 5);
}

// A negative amount folds, 0 checks or calls, and a positive one is a raise on top of the call.
// Whose turn it is must be checked before, as request() and playFor() do.
RoundGame::Move PokerGame::act(Seat& seat, double amount)
{
    const double call = callFor(seat);
    double put = 0;
    int type = PokerTables::kCall;
    if (amount < 0) {
        seat.folded = true;
        type = PokerTables::kFold;
    } else {
        // A raise is at least one big blind, and the whole is capped by the player's money. At a
        // bet of 100 with 50 to call, an amount of 30 becomes 50 + 100 = 150; a player with 120
        // puts in 120, of which 70 counts as the raise.
        const double raise = amount > 0 ? std::max(amount, mBet) : 0;
        put = std::min(call + raise, seat.money);
        if (put > call) {
            type = PokerTables::kRaise;
            // The others must answer the higher bet, so their flags are cleared. The raiser's own
            // is set again further down.
            for (Seat& other : mSeats) other.acted = false;
        } else if (!(put > 0)) {
            type = PokerTables::kCheck;
        }
        seat.money -= put;
        seat.street += put;
        seat.total += put;
        // Tested after the money has moved, and overrides the call or raise chosen above.
        if (seat.money <= 0 && put > 0) type = PokerTables::kAllIn;
    }
    seat.acted = true;
    seat.lastType = type;
    const double raisePart = std::max(0.0, put - call), callPart = std::min(put, call);
    Move move;
    move.ok = true;
    // The index comes from the address, so `seat` has to be an element of mSeats and not a copy.
    const size_t at = size_t(&seat - mSeats.data());
    // This runs before the bet's reply is written, because the reply names the next player to act.
    if (roundOver()) {
        nextStreet(move);
    } else {
        mTurn = nextActor(at);
    }
    // Null when nobody is to act. When a new street has opened, the amount to call is sent as 0,
    // since its bets start afresh.
    const Seat* next = seatOf(mTurn);
    // The bet goes first, then the street it closed.
    move.toAll.push_back(GameFrame::reply(CMD_BET, 1,
                                          {whole(seat.userId), whole(raisePart), whole(callPart), std::to_string(type),
                                           whole(seat.total), "0", whole(pot()), whole(mTurn),
                                           whole(next && move.perViewer.empty() ? callFor(*next) : 0)}));
    return move;
}

RoundGame::Move PokerGame::play(double, GMJsonMessageData&) { return {false, "Yêu cầu không hợp lệ", {}}; }

// Acts for a scripted player, or for one who let his time run out.
RoundGame::Move PokerGame::playFor(double userId)
{
    Seat* seat = find(userId);
    if (!seat || userId != mTurn) {
        // Nobody can act (a hand with fewer than two players): it ends now.
        mTurn = 0;
        return {true, "", {}};
    }
    const double call = callFor(*seat);
    if (!seat->scripted) return act(*seat, call > 0 ? -1 : 0);  // a late player checks, or folds to a bet
    // A scripted player: strong hands bet once a street, a short stack goes all in with a pair,
    // weak hands leave big bets alone; otherwise it checks or calls.
    std::vector<int> known = seat->hand;
    known.insert(known.end(), mBoard.begin(), mBoard.begin() + mShown);
    // Before the flop there are too few cards to judge, so the strength is put on the same scale
    // by hand: 2 for a pair, 1 for anything else.
    const int strength = mShown == 0 ? (rankOf(known[0]) == rankOf(known[1]) ? 2 : 1) : PokerTables::judge(known).type;
    // Calling would take all his money. An amount of 0 is enough to go all in here, because act()
    // caps the call at what he has.
    if (call >= seat->money) return act(*seat, strength >= 2 ? 0 : -1);
    if (call > 4 * mBet && strength < 2) return act(*seat, -1);
    // Needs two pairs or better and a street without a bet. His own bet makes highest() non-zero,
    // which keeps him from betting again on this street.
    if (call == 0 && strength >= 3 && highest() == 0 && seat->money > 2 * mBet) return act(*seat, mBet);
    return act(*seat, 0);
}

RoundGame::Move PokerGame::request(const std::string& command, double userId, GMJsonMessageData& fields)
{
    Seat* seat = find(userId);
    if (!seat) return {false, kNotInHand, {}};
    if (command != CMD_BET) return {false, "Yêu cầu không hợp lệ", {}};
    const double amount = fields.readDouble();
    // This covers the end of the hand too: with mTurn at 0 no seated player's id matches.
    if (userId != mTurn || seat->folded || seat->allIn()) return {false, kNotYourTurn, {}};
    return act(*seat, amount);
}

std::map<double, double> PokerGame::results() const
{
    std::map<double, double> out;
    // Everybody starts at minus what he put in, so the result is the net change. Two winners who
    // each put in 50 and split a pot of 150 end at -50 + 75 = 25.
    for (const Seat& s : mSeats) out[s.userId] = -s.total;
    std::vector<int> board(mBoard.begin(), mBoard.begin() + mShown);
    for (const Pot& p : pots()) {
        // Lower than the 0 an unjudged last player gets, so he still becomes the winner.
        int64_t best = -2;
        std::vector<double> winners;
        for (double id : p.eligible) {
            const Seat* s = seatOf(id);
            std::vector<int> seven = s->hand;
            seven.insert(seven.end(), board.begin(), board.end());
            // Without a showdown (everybody else folded) the last player wins unjudged.
            const int64_t score = p.eligible.size() == 1 ? 0 : PokerTables::judge(seven).score;
            // A better score empties the list and raises the mark; the next test then adds this
            // same player, and later equals join him to split the pot.
            if (score > best) winners.clear(), best = score;
            if (score == best) winners.push_back(id);
        }
        for (double id : winners) out[id] += p.amount / double(winners.size());
    }
    return out;
}

std::string PokerGame::endText(const std::vector<EndRow>& rows, double) const
{
    const std::vector<int> board(mBoard.begin(), mBoard.begin() + mShown);
    const std::vector<Pot> all = pots();
    const bool showdown = active() >= 2;
    std::vector<std::string> records;
    for (const EndRow& row : rows) {
        const Seat* s = seatOf(row.userId);
        // Players who sat the hand out have no seat and get no record.
        if (!s) continue;
        std::vector<std::string> won;
        for (size_t j = 0; j < all.size(); ++j) {
            // The pot's winners, judged as results() does.
            int64_t best = -2;
            std::vector<double> winners;
            for (double id : all[j].eligible) {
                std::vector<int> seven = seatOf(id)->hand;
                seven.insert(seven.end(), board.begin(), board.end());
                const int64_t score = all[j].eligible.size() == 1 ? 0 : PokerTables::judge(seven).score;
                if (score > best) winners.clear(), best = score;
                if (score == best) winners.push_back(id);
            }
            // The index counts in the order of potsText() in the head, so the reader can match
            // "0#1" to the first two amounts.
            if (std::find(winners.begin(), winners.end(), row.userId) != winners.end()) won.push_back(std::to_string(j));
        }
        PokerTables::Judged judged;
        if (showdown && !s->folded) {
            std::vector<int> seven = s->hand;
            seven.insert(seven.end(), board.begin(), board.end());
            judged = PokerTables::judge(seven);
        }
        // When everybody else folded there is no showdown: the type is sent as -1 and the winner's
        // cards stay hidden.
        const bool shows = showdown && !s->folded;
        records.push_back(GameFrame::joined(
            {whole(row.userId), whole(row.change), whole(row.money), std::to_string(row.out), flag(row.out > 0),
             whole(row.balance), GameFrame::joined(won, "#"), std::to_string(shows ? judged.type : -1),
             shows ? cardsText(s->hand) : "", shows ? cardsText(judged.best) : ""},
            SEPERATOR_ELEMENT));
    }
    const std::string head = GameFrame::joined({"0", "0", "0", cardsText(board), potsText()}, SEPERATOR_ELEMENT);
    return GameFrame::reply(CMD_END_GAME, 1, {head + SEPERATOR_DIFF_ARRAY + GameFrame::joined(records, SEPERATOR_ARRAY)});
}

int PokerGame::cardsLeft(double userId) const
{
    const Seat* s = seatOf(userId);
    return s && !s->folded ? 2 : 0;
}

std::vector<int> PokerGame::handOf(double userId) const
{
    const Seat* s = seatOf(userId);
    return s ? s->hand : std::vector<int>{};
}

// Two fields for a player of the hand, folded or not, and none for others. snapshot() and rejoin()
// take the presence of both fields as the sign that a seat is in the hand.
std::vector<std::string> PokerGame::tableCards(double userId) const
{
    const Seat* s = seatOf(userId);
    if (!s) return {};
    return {std::to_string(s->lastType), whole(s->total)};
}

// HandView reads these six fields back by position, so order and count must change in both
// together. Only the open part of the board is written, which keeps the coming cards out of
// snapshots.
std::string PokerGame::lastCards() const
{
    return GameFrame::joined({whole(mDealer), whole(mSmallBlind), whole(mBigBlind), whole(pot()),
                              cardsText(std::vector<int>(mBoard.begin(), mBoard.begin() + mShown)), potsText()},
                             SEPERATOR_ELEMENT);
}

// ---- the table forms ----

namespace {

// The running hand a newcomer sees, as PokerGame::lastCards wrote it.
struct HandView
{
    std::string dealer = "0", smallBlind = "0", bigBlind = "0", pot = "0", board, pots;
    explicit HandView(const std::string& text)
    {
        GMJsonMessageData data(text);
        // With no running hand in the text the defaults stand: zeros for ids and pot, empty board
        // and pots.
        if (data.size() < 6) return;
        dealer = data.readUTF();
        smallBlind = data.readUTF();
        bigBlind = data.readUTF();
        pot = data.readUTF();
        board = data.readUTF();
        pots = data.readUTF();
    }
};

}  // namespace

std::string PokerTables::snapshot(const TableReplies::Table& table)
{
    std::vector<std::string> head = {whole(table.id), whole(table.bet), flag(table.playing), std::to_string(table.maxPlayers), "",
                                     std::to_string(table.number), flag(table.realMoney)};
    if (table.playing) {
        const HandView hand(table.lastCards);
        head.insert(head.end(), {hand.dealer, hand.smallBlind, hand.bigBlind, whole(table.turn), hand.pot, hand.board, "0", hand.pots});
    }
    std::vector<std::string> records;
    for (const TableReplies::Seat& s : table.seats) {
        const bool inHand = s.tableCards.size() >= 2 && !s.waiting;
        std::vector<std::string> fields = {whole(s.userId), s.name, s.avatar, whole(s.money), flag(s.ready),
                                           flag(table.playing && !inHand), "0"};
        // During a hand, a seat outside it ends after seven fields. Otherwise two more follow,
        // with -2 and 0 as fillers for a seat that has no action to show.
        if (!(table.playing && !inHand)) {
            fields.push_back(inHand ? s.tableCards[0] : "-2");
            fields.push_back(inHand ? s.tableCards[1] : "0");
        }
        records.push_back(GameFrame::joined(fields, SEPERATOR_ELEMENT));
    }
    return GameFrame::joined(head, SEPERATOR_ELEMENT) + SEPERATOR_DIFF_ARRAY + GameFrame::joined(records, SEPERATOR_ARRAY) +
           SEPERATOR_DIFF_ARRAY + "0";
}

std::string PokerTables::rejoin(const TableReplies::Table& table, double viewerId)
{
    const HandView hand(table.lastCards);
    std::string mine;
    std::vector<std::string> records;
    for (const TableReplies::Seat& s : table.seats) {
        if (s.tableCards.size() < 2) continue;  // only the players of the hand
        // The viewer's cards go into the head and nobody else's hand is copied, so the records
        // show no hidden cards.
        if (s.userId == viewerId) mine = cardsText(s.hand);
        records.push_back(GameFrame::joined({whole(s.userId), s.name, whole(s.money), "0", "0", s.tableCards[0], s.tableCards[1]},
                                            SEPERATOR_ELEMENT));
    }
    const std::string head = GameFrame::joined(
        {flag(table.realMoney), whole(table.bet), whole(table.id), std::to_string(table.number), std::to_string(table.maxPlayers),
         flag(table.playing), hand.dealer, whole(table.turn), hand.pot, mine, hand.pots, hand.board, "0"},
        SEPERATOR_ELEMENT);
    return head + SEPERATOR_DIFF_ARRAY + GameFrame::joined(records, SEPERATOR_ARRAY);
}

void PokerTables::install(TableReplies& replies) { install(replies, Settings()); }

void PokerTables::install(TableReplies& replies, const Settings& settings)
{
    // The settings are captured by value, because the factory is called after install() has
    // returned and the reference may be gone.
    replies.setGame(kZone, [settings] { return std::make_unique<PokerGame>(settings); });
    replies.setSnapshotForm(kZone, snapshot);
    replies.setRejoinForm(kZone, rejoin);
    // "1242": the seat count (five or nine) and the settings value the table keeps.
    TableReplies::SettingsForm form;
    // Nothing is taken from the request, so it leaves the table unchanged.
    form.read = [](GMJsonMessageData&, TableReplies::Table&) {};
    form.reply = [](const TableReplies::Table& table) { return std::vector<std::string>{"0", std::to_string(table.maxPlayers)}; };
    replies.setSettingsForm(kZone, form);
    replies.setAutoStart(kZone, settings.startMillis);
    replies.setWatchFirst(kZone);
    replies.routeToDeal(CMD_BET, 1, true);
}

}  // namespace localserver
