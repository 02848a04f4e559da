/*
 * Runs the betting, card showing and settlement of a three-card game and builds the texts that
 * describe its table. begin() takes the opening bet from each player, then request() or playFor()
 * leads to act(), which moves money into the pot and lets nextTurn() choose who acts next. mTurn
 * at 0 means that the betting is over; results() and endText() then work from the seats as they
 * stand. install() registers the game and its table forms with the reply table.
 */
#include "tools/localserver/LiengTables.h"

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMSeparators.h"
#include "tools/localserver/GameFrame.h"

#include <algorithm>
#include <numeric>

namespace localserver {

namespace {

std::string flag(bool value) { return value ? "1" : "0"; }
std::string whole(double value) { return GameFrame::whole(value); }
// Cards 1 to 52 form four runs of 13: card 13 has value 13, card 14 starts again at 1 and card 52
// is 13.
int valueOf(int card) { return (card - 1) % 13 + 1; }

std::string cardsText(const std::vector<int>& cards)
{
    std::vector<std::string> parts;
    for (int c : cards) parts.push_back(std::to_string(c));
    return GameFrame::joined(parts, "#");
}

constexpr char kNotYourTurn[] = "Chưa đến lượt bạn";
constexpr char kCannotShow[] = "Không thể lật lá bài này";

}  // namespace

// Gives each hand one number, so that comparing numbers compares hands. Points give 0 to 9, three
// mixed cards of 11 to 13 give 10, straights 103 to 114 and triples 10002 to 10014, with a triple
// of 1s on top. A hand without exactly three cards from 1 to 52 gives -1.
int LiengTables::handValue(const std::vector<int>& cards)
{
    if (cards.size() != 3) return -1;
    std::vector<int> v;
    for (int c : cards) {
        if (c < 1 || c > 52) return -1;
        v.push_back(valueOf(c));
    }
    std::sort(v.begin(), v.end());
    if (v[0] == v[2]) return 10000 + (v[0] == 1 ? 14 : v[0]);
    if (v[1] == v[0] + 1 && v[2] == v[1] + 1) return 100 + v[2];
    if (v == std::vector<int>{1, 2, 3}) return 103;
    // The value 1 also closes the run above 13, and this is the highest straight. The general test
    // misses it because the sorted values 1, 12, 13 are not consecutive.
    if (v == std::vector<int>{1, 12, 13}) return 114;
    // Values from 10 up count nothing and only the last digit stays: cards 9, 18 and 13 have
    // values 9, 5 and 13, which gives 14 and so 4 points.
    const int points = std::accumulate(v.begin(), v.end(), 0, [](int sum, int x) { return sum + (x >= 10 ? 0 : x); }) % 10;
    if (v[0] >= 11) return 10 + points;
    return points;
}

// ---- the deal ----

void LiengGame::begin(std::vector<Player> players, double bet)
{
    mBet = bet;
    mSeats.clear();
    mPot = 0;
    for (Player& p : players) {
        // A player who cannot pay the bet sits this deal out until he brings money.
        if (p.money < bet) continue;
        Seat s;
        s.userId = p.userId;
        s.hand = p.hand;
        // A player whose money equals the bet is dealt in with 0 left; bettingOver() and
        // nextTurn() then pass him by.
        s.money = p.money - bet;
        s.bet = bet;
        mPot += bet;
        mSeats.push_back(s);
    }
    // With fewer than two seats nobody gets the turn, and playFor() ends such a deal.
    mFirst = mTurn = mSeats.size() >= 2 ? mSeats.front().userId : 0;
}

const LiengGame::Seat* LiengGame::seatOf(double userId) const
{
    for (const Seat& s : mSeats)
        if (s.userId == userId) return &s;
    return nullptr;
}

// The cast is sound because this overload is called on a non-const game, whose seats are not const
// either.
LiengGame::Seat* LiengGame::find(double userId) { return const_cast<Seat*>(seatOf(userId)); }

std::string LiengGame::dealText(double viewerId) const
{
    // A viewer outside the deal gets no cards and the value -1. Of the other players only the ids
    // are sent, never the hands.
    const Seat* me = seatOf(viewerId);
    std::vector<std::string> ids;
    for (const Seat& s : mSeats) ids.push_back(whole(s.userId));
    return GameFrame::reply(CMD_START_GAME, 1,
                            {whole(mFirst), me ? cardsText(me->hand) : "", std::to_string(me ? LiengTables::handValue(me->hand) : -1),
                             std::to_string(mTurnMillis), GameFrame::joined(ids, "#")});
}

double LiengGame::highestBet() const
{
    double most = 0;
    for (const Seat& s : mSeats) most = std::max(most, s.bet);
    return most;
}

bool LiengGame::bettingOver() const
{
    int active = 0;
    for (const Seat& s : mSeats) active += s.folded ? 0 : 1;
    // Once all but one have folded there is nobody left to bet against, whatever the bets are.
    if (active <= 1) return true;
    const double most = highestBet();
    for (const Seat& s : mSeats) {
        // Folded players and those without money cannot act, so they must not hold the betting
        // open. Each of the others has to have acted since the last raise and to have matched the
        // highest bet.
        if (s.folded || s.money <= 0) continue;
        if (!s.acted || s.bet < most) return false;
    }
    return true;
}

void LiengGame::nextTurn(size_t from)
{
    mTurn = 0;
    if (bettingOver()) return;
    // Starts after the given seat and comes to that seat itself last: with 3 seats and from = 1
    // the order is 2, 0, 1.
    for (size_t k = 1; k <= mSeats.size(); ++k) {
        const Seat& s = mSeats[(from + k) % mSeats.size()];
        if (!s.folded && s.money > 0) {
            mTurn = s.userId;
            return;
        }
    }
}

RoundGame::Move LiengGame::act(Seat& seat, double amount)
{
    double put = 0;
    int type = LiengTables::kCall;
    if (amount < 0) {
        seat.folded = true;
        type = LiengTables::kFold;
    } else {
        // A negative amount folds, 0 calls, and a positive one raises by at least the table bet.
        // With a call of 200, a table bet of 100, an amount of 50 and 1000 in hand, the raise
        // becomes 100, 300 is put in and 700 stays.
        const double raise = amount > 0 ? std::max(amount, mBet) : 0;
        put = std::min(callFor(seat) + raise, seat.money);
        // Money too short to exceed the call makes no raise. A real raise obliges everyone to
        // answer again, so all the acted marks go; the raiser's own is set again below, which is
        // why that line must follow this loop.
        if (raise > 0 && put > callFor(seat)) {
            type = LiengTables::kRaise;
            for (Seat& other : mSeats) other.acted = false;
        }
        seat.money -= put;
        seat.bet += put;
        mPot += put;
        // Takes precedence over call and raise, but marks cleared by a raise stay cleared.
        if (seat.money <= 0 && put > 0) type = LiengTables::kAllIn;
    }
    seat.acted = true;
    seat.lastType = type;
    const size_t at = size_t(&seat - mSeats.data());
    // The index comes from the address, so the seat passed in must be an element of mSeats and not
    // a copy.
    nextTurn(at);
    Move move;
    move.ok = true;
    if (mTurn == 0) {
        // The end message carries the action that ended the betting.
        mLastActor = seat.userId;
        mLastAmount = put;
        mLastType = type;
        return move;
    }
    const Seat* next = seatOf(mTurn);
    move.toAll.push_back(GameFrame::reply(CMD_BET, 1,
                                          {whole(seat.userId), whole(put), whole(mBet), std::to_string(type), whole(seat.bet),
                                           whole(mPot), whole(mTurn), whole(next ? callFor(*next) : 0), "0"}));
    return move;
}

RoundGame::Move LiengGame::play(double, GMJsonMessageData&) { return {false, "Yêu cầu không hợp lệ", {}}; }

RoundGame::Move LiengGame::playFor(double userId)
{
    Seat* seat = find(userId);
    if (!seat || userId != mTurn) {
        // Nobody can act (a deal with fewer than two players): it ends now.
        mTurn = 0;
        return {true, "", {}};
    }
    // An amount of 0 calls with what the player has; if that takes all his money, it counts as
    // all-in.
    return act(*seat, 0);
}

RoundGame::Move LiengGame::request(const std::string& command, double userId, GMJsonMessageData& fields)
{
    Seat* seat = find(userId);
    if (!seat) return {false, "Bạn không ở trong ván này", {}};
    if (command == CMD_BET) {
        const double amount = fields.readDouble();
        if (userId != mTurn || seat->folded) return {false, kNotYourTurn, {}};
        return act(*seat, amount);
    }
    if (command == CMD_TURN_CARD) {
        const int card = fields.readInt();
        const int position = fields.readInt();
        // The card must really lie at the position named, and a player who has not folded may show
        // two different positions at most, so the third card stays hidden. It need not be his
        // turn, and the turn does not move.
        const bool ok = position >= 0 && position < int(seat->hand.size()) && seat->hand[size_t(position)] == card &&
                        seat->shown.size() < 2 && !seat->folded &&
                        std::find(seat->shown.begin(), seat->shown.end(), position) == seat->shown.end();
        if (!ok) return {false, kCannotShow, {}};
        seat->shown.push_back(position);
        Move move;
        move.ok = true;
        move.toAll.push_back(
            GameFrame::reply(CMD_TURN_CARD, 1, {whole(userId), std::to_string(card), std::to_string(position)}));
        return move;
    }
    return {false, "Yêu cầu không hợp lệ", {}};
}

std::map<double, double> LiengGame::results() const
{
    std::map<double, double> out;
    // Starts below -1, the value of an invalid hand, so that a player who has not folded can
    // always win.
    int best = -2;
    for (const Seat& s : mSeats)
        if (!s.folded) best = std::max(best, LiengTables::handValue(s.hand));
    std::vector<double> winners;
    for (const Seat& s : mSeats)
        if (!s.folded && LiengTables::handValue(s.hand) == best) winners.push_back(s.userId);
    // Equal best hands split the pot evenly. With bets of 100, 200 and 200 and the last two tied,
    // each gets 250 of the 500, so the changes are -100, +50 and +50; they sum to zero because the
    // pot is the sum of the bets.
    const double share = winners.empty() ? 0 : mPot / double(winners.size());
    for (const Seat& s : mSeats) {
        const bool won = std::find(winners.begin(), winners.end(), s.userId) != winners.end();
        out[s.userId] = (won ? share : 0) - s.bet;
    }
    return out;
}

std::string LiengGame::endText(const std::vector<EndRow>& rows, double hostId) const
{
    const std::string last = GameFrame::joined(
        {whole(hostId), whole(mLastActor), whole(mLastAmount), "0", std::to_string(mLastType), whole(mPot)}, SEPERATOR_ELEMENT);
    std::vector<std::string> records;
    for (const EndRow& row : rows) {
        const Seat* s = seatOf(row.userId);
        // Folded hands stay secret at the end as well: they go out as no cards and -1, just like a
        // row without a seat in the deal.
        const bool shows = s && !s->folded;
        records.push_back(GameFrame::joined(
            {whole(row.userId), whole(row.change), whole(row.money), std::to_string(row.out), flag(row.out > 0),
             whole(row.balance), shows ? cardsText(s->hand) : "", std::to_string(shows ? LiengTables::handValue(s->hand) : -1),
             whole(s ? s->bet : 0)},
            SEPERATOR_ELEMENT));
    }
    return GameFrame::reply(CMD_END_GAME, 1, {last + SEPERATOR_DIFF_ARRAY + GameFrame::joined(records, SEPERATOR_ARRAY)});
}

std::vector<int> LiengGame::handOf(double userId) const
{
    const Seat* s = seatOf(userId);
    return s ? s->hand : std::vector<int>{};
}

std::vector<std::string> LiengGame::tableCards(double userId) const
{
    const Seat* s = seatOf(userId);
    if (!s) return {};
    // Cards not shown stay "0" in their place: the hand 5, 18, 40 with position 1 shown gives
    // "0#18#0". The three parts returned stand in the order in which snapshot() and rejoin() read
    // a seat's tableCards.
    std::vector<std::string> open(3, "0");
    for (int position : s->shown)
        if (position >= 0 && position < int(s->hand.size()) && position < 3)
            open[size_t(position)] = std::to_string(s->hand[size_t(position)]);
    return {std::to_string(s->lastType), whole(s->bet), GameFrame::joined(open, "#")};
}

int LiengGame::cardsLeft(double userId) const
{
    const Seat* s = seatOf(userId);
    return s && !s->folded ? 3 : 0;
}

// ---- the table forms ----

std::string LiengTables::snapshot(const TableReplies::Table& table)
{
    const std::string head =
        GameFrame::joined({whole(table.id), whole(table.bet), flag(table.playing), std::to_string(table.maxPlayers), "",
                           std::to_string(table.number), flag(table.realMoney)},
                          SEPERATOR_ELEMENT);
    std::vector<std::string> records;
    for (const TableReplies::Seat& s : table.seats) {
        // In a deal: the last action and the bet; the money left is what the bet leaves.
        const bool dealt = s.tableCards.size() >= 2;
        // With 1000 in money and a bet of 300 the record carries 700 and 300. A seat outside the
        // deal has a bet of 0 and "-2" for its last action.
        const double bet = dealt ? GMJsonMessageData::parseDouble(s.tableCards[1]) : 0;
        records.push_back(GameFrame::joined({whole(s.userId), s.name, s.avatar, whole(s.money - bet), flag(s.ready),
                                             flag(s.waiting), "0", dealt ? s.tableCards[0] : "-2", whole(bet)},
                                            SEPERATOR_ELEMENT));
    }
    return head + SEPERATOR_DIFF_ARRAY + GameFrame::joined(records, SEPERATOR_ARRAY) + SEPERATOR_DIFF_ARRAY + "0" +
           SEPERATOR_DIFF_ARRAY + whole(table.hostId);
}

std::string LiengTables::rejoin(const TableReplies::Table& table, double viewerId, int64_t turnMillis)
{
    std::string mine;
    double pot = 0;
    std::vector<std::string> records;
    for (const TableReplies::Seat& s : table.seats) {
        if (s.tableCards.size() < 3) continue;  // only the players of the deal
        const double bet = GMJsonMessageData::parseDouble(s.tableCards[1]);
        // The pot is added up again from the seats' bets, since the table passed in is the only
        // source here.
        pot += bet;
        // Only the viewer's own hand is included; a viewer who is not in the deal gets an empty
        // field.
        if (s.userId == viewerId) mine = cardsText(s.hand);
        records.push_back(GameFrame::joined({whole(s.userId), s.name, whole(s.money), "0", "0", s.tableCards[0],
                                             whole(bet), s.tableCards[2], "0"},
                                            SEPERATOR_ELEMENT));
    }
    const std::string head = GameFrame::joined(
        {flag(table.realMoney), whole(table.bet), whole(table.id), std::to_string(table.number),
         std::to_string(table.maxPlayers), flag(table.playing), whole(table.turn), whole(pot), mine,
         std::to_string(turnMillis)},
        SEPERATOR_ELEMENT);
    return head + SEPERATOR_DIFF_ARRAY + GameFrame::joined(records, SEPERATOR_ARRAY);
}

void LiengTables::install(TableReplies& replies) { install(replies, Settings()); }

void LiengTables::install(TableReplies& replies, const Settings& settings)
{
    // Copied so that the stored lambdas do not refer to the settings, which may be a temporary of
    // the overload above.
    const int64_t turn = settings.turnMillis;
    replies.setGame(kZone, [turn] { return std::make_unique<LiengGame>(turn); });
    replies.setSnapshotForm(kZone, snapshot);
    replies.setRejoinForm(kZone, [turn](const TableReplies::Table& table, double viewerId) {
        return rejoin(table, viewerId, turn);
    });
    replies.setAutoStart(kZone, settings.startMillis);
    replies.setWatchFirst(kZone);
    replies.routeToDeal(CMD_BET, 1, true);
    replies.routeToDeal(CMD_TURN_CARD, 0, false);
}

}  // namespace localserver
