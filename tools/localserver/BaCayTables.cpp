/*
 * Runs a three-card hand against a banker as a small state machine and writes the table texts
 * around it. install() registers a factory that makes a BaCayGame for a hand; begin() fills the
 * seats, request() takes the players' stakes and shown cards, and playFor() steps through the
 * phases. Stakes lower the seats' own money at once, while results() works out the net changes
 * afterwards from the recorded stakes and the points. The seat list is shared by all of it and
 * keeps the banker at the front. rejoin() reads the hand back by index from the fields
 * tableCards() returns, so those two must change together.
 */
#include "tools/localserver/BaCayTables.h"

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMSeparators.h"
#include "engine/base/Clock.h"
#include "tools/localserver/GameFrame.h"

#include <algorithm>
#include <array>

namespace localserver {

namespace {

std::string flag(bool value) { return value ? "1" : "0"; }
std::string whole(double value) { return GameFrame::whole(value); }

// Card numbers joined by "#", so a hand of 5, 18 and 40 reads "5#18#40".
std::string cardsText(const std::vector<int>& cards)
{
    std::vector<std::string> parts;
    for (int c : cards) parts.push_back(std::to_string(c));
    return GameFrame::joined(parts, "#");
}

// The client reads the first player as the banker.
std::vector<const TableReplies::Seat*> bankerFirst(const TableReplies::Table& table)
{
    std::vector<const TableReplies::Seat*> order;
    for (const TableReplies::Seat& s : table.seats) order.push_back(&s);
    // The stable form moves the host to the front and leaves the others in seat order. The
    // pointers lead into table.seats, so the result must not outlive the table or a change of its
    // seats.
    std::stable_partition(order.begin(), order.end(), [&](const TableReplies::Seat* s) { return s->userId == table.hostId; });
    return order;
}

// Refusal texts for a Move that failed; the first check that fails picks the text, so the order of
// checks decides what the player is told.
constexpr char kNotBetting[] = "Đã hết thời gian đặt cược";
constexpr char kBankerBets[] = "Nhà cái không đặt cược";
constexpr char kAlreadyBet[] = "Bạn đã đặt cược";
constexpr char kBadAmount[] = "Mức cược không hợp lệ";
constexpr char kNoSuchPlayer[] = "Người chơi không ở trong ván";
constexpr char kNoMoney[] = "Bạn không đủ tiền";
constexpr char kNoRequest[] = "Yêu cầu không hợp lệ";

}  // namespace

int BaCayTables::points(const std::vector<int>& cards)
{
    if (cards.size() != 3) return -1;
    // Kinds by block of thirteen: 2, 1, 3, 4.
    static constexpr std::array<int, 4> kKind = {2, 1, 3, 4};
    // The number comes first in the pair so that sorting orders by number and uses the kind only
    // between equal numbers.
    std::array<std::pair<int, int>, 3> h{};  // number, kind
    for (size_t i = 0; i < 3; ++i) {
        if (cards[i] < 1 || cards[i] > 52) return -1;
        // Cards count from 1 in blocks of thirteen: card 27 gives 26 % 13 + 1 = number 1 and block
        // 26 / 13 = 2, which is kind 3.
        h[i] = {(cards[i] - 1) % 13 + 1, kKind[size_t((cards[i] - 1) / 13)]};
    }
    std::sort(h.begin(), h.end());
    const bool oneKind = h[0].second == h[1].second && h[1].second == h[2].second;
    // The run does not wrap round: 12, 13 and 1 sort to 1, 12, 13 and fail this test.
    if (oneKind && h[1].first == h[0].first + 1 && h[2].first == h[0].first + 2) return 13;
    // After the sort, equal first and last numbers mean that all three are equal.
    if (h[0].first == h[2].first) return 12;
    // Taking 1 off before the remainder and adding it back makes a full ten read 10 instead of 0:
    // 5 + 6 + 9 = 20 gives 19 % 10 + 1 = 10, and 3 + 4 + 8 = 15 gives 5.
    const int sum = (h[0].first + h[1].first + h[2].first - 1) % 10 + 1;
    if (sum == 10 && h[0].first == 1 && h[0].second == 4) return 11;
    return sum;
}

// ---- the hand ----

int64_t BaCayGame::turnMillis() const
{
    if (mPhase == kThink) return mSettings.thinkMillis;
    // The think phase is part of the bet time, so only the rest is left here: 10000 - 1200 = 8800
    // by default. The floor of 0 covers settings where thinking is longer than betting.
    if (mPhase == kBets) return std::max<int64_t>(0, mSettings.betMillis - mSettings.thinkMillis);
    if (mPhase == kDealt) return mSettings.showMillis;
    return mSettings.endMillis;
}

// Clears the stakes of an earlier hand and copies the players in, the host inserted at the front.
// Pointers from seatOf() do not survive this.
void BaCayGame::begin(std::vector<Player> players, double bet)
{
    mBet = bet;
    mSeats.clear();
    mKeCua.clear();
    mDuels.clear();
    mPot = 0;
    for (Player& p : players) {
        Seat s;
        s.userId = p.userId;
        s.hand = p.hand;
        s.money = p.money;
        s.scripted = p.scripted;
        if (p.host) {
            mBanker = p.userId;
            mSeats.insert(mSeats.begin(), s);
        } else {
            mSeats.push_back(s);
        }
    }
    // When no banker is known, the first seated player takes the role.
    if (!(mBanker > 0) && !mSeats.empty()) mBanker = mSeats.front().userId;
    // A hand needs the banker and at least one opponent; with fewer than two seats the phase stays
    // 0 and no betting opens.
    mPhase = mSeats.size() >= 2 ? kThink : 0;
    // Counted from the start of the hand, so it spans the think and bet phases together.
    mBetsEnd = eng::Clock::monotonicMillis() + mSettings.betMillis;
}

// Null for someone who is not in the hand. find() is the writable view of the same lookup.
const BaCayGame::Seat* BaCayGame::seatOf(double userId) const
{
    for (const Seat& s : mSeats)
        if (s.userId == userId) return &s;
    return nullptr;
}

// The same text for every viewer: it holds the bet time and the seat order, no cards.
std::string BaCayGame::dealText(double) const
{
    std::vector<std::string> ids;
    for (const Seat& s : mSeats) ids.push_back(whole(s.userId));
    return GameFrame::reply(CMD_START_GAME, 1, {std::to_string(mSettings.betMillis), "0", GameFrame::joined(ids, "#")});
}

std::string BaCayGame::betText(const Seat& seat) const
{
    return GameFrame::reply(CMD_BET, 1, {whole(seat.bet), whole(seat.userId)});
}

// The phase is still checked in request(), which refuses a bet once betting is over.
bool BaCayGame::anyTime(const std::string& command) const { return command == CMD_BET; }

// No seat ever has the turn, since turn() returns a phase, so an ordinary play is always refused.
RoundGame::Move BaCayGame::play(double, GMJsonMessageData&) { return {false, kNoRequest, {}}; }

// Handles what players send during the hand. Each branch reads its fields in the order they were
// sent, and changes money or stakes only after its checks have passed.
RoundGame::Move BaCayGame::request(const std::string& command, double userId, GMJsonMessageData& fields)
{
    Seat* seat = find(userId);
    if (!seat) return {false, kNoSuchPlayer, {}};
    Move move(true, "");
    if (command == CMD_BET) {
        const double amount = fields.readDouble();
        if (!betting()) return {false, kNotBetting, {}};
        if (userId == mBanker) return {false, kBankerBets, {}};
        if (seat->bet > 0) return {false, kAlreadyBet, {}};
        // Both ends are allowed: at a table bet of 1000 a player may stake 1000 to 5000.
        if (amount < mBet || amount > 5 * mBet) return {false, kBadAmount, {}};
        if (amount > seat->money) return {false, kNoMoney, {}};
        seat->bet = amount;
        // Lowers the hand's own copy of the money, so that later side bets are limited to what is
        // left.
        seat->money -= amount;
        move.toAll.push_back(betText(*seat));
        return move;
    }
    if (command == CMD_BACAY_BET_OTHER_SEAT) {
        // The field names the player whose hand is backed. That must be another seated player and
        // not the banker, who pays or collects this bet.
        const Seat* target = seatOf(fields.readDouble());
        if (!betting() || userId == mBanker || !target || target == seat || target->userId == mBanker)
            return {false, kNoRequest, {}};
        if (seat->money < mBet) return {false, kNoMoney, {}};
        seat->money -= mBet;
        // Needs nobody's consent, so it is stored as accepted and the stake is taken at once.
        mKeCua.push_back({userId, target->userId, mBet, true});
        // Only the player who bet hears of it.
        move.personal.push_back(
            {userId, GameFrame::reply(CMD_BACAY_BET_OTHER_SEAT, 1, {"0", whole(target->userId), whole(mBet)}), ""});
        return move;
    }
    if (command == CMD_BACAY_SIDE_BET) {
        const double from = fields.readDouble();
        const double to = fields.readDouble();
        const double amount = fields.readDouble();
        Seat* a = find(from);
        Seat* b = find(to);
        // The offer and its acceptance use the same command with the same from and to; the
        // sender's id tells which of the two it is.
        const bool mine = userId == from || userId == to;
        if (!betting() || !a || !b || a == b || !mine || from == mBanker || to == mBanker ||
            (amount != mBet && amount != 2 * mBet))
            return {false, kNoRequest, {}};
        // An acceptance has to match an open offer exactly, amount included.
        auto pending = std::find_if(mDuels.begin(), mDuels.end(), [&](const SideBet& d) {
            return !d.accepted && d.from == from && d.to == to && d.amount == amount;
        });
        const std::string offer = GameFrame::reply(CMD_BACAY_SIDE_BET, 1, {"0", whole(from), whole(to), "0", whole(amount)});
        const std::string accepted = GameFrame::reply(CMD_BACAY_SIDE_BET, 1, {"0", whole(from), whole(to), "1", whole(amount)});
        if (userId == to && pending != mDuels.end()) {
            // An offer holds no money, so both sides are checked again here; either may have spent
            // it since the offer was made.
            if (a->money < amount || b->money < amount) return {false, kNoMoney, {}};
            pending->accepted = true;
            a->money -= amount;
            b->money -= amount;
            move.toAll.push_back(accepted);
            return move;
        }
        // Past this point the sender must be the one offering; the other side without a matching
        // offer is refused.
        if (userId != from) return {false, kNoRequest, {}};
        // Adding to the vector may invalidate the iterator found above, so it must not be used
        // from here on.
        mDuels.push_back({from, to, amount, false});
        // A scripted player takes every duel offered to it.
        if (b->scripted && a->money >= amount && b->money >= amount) {
            mDuels.back().accepted = true;
            a->money -= amount;
            b->money -= amount;
            move.toAll.push_back(accepted);
        } else {
            move.personal.push_back({to, offer, ""});
        }
        return move;
    }
    if (command == CMD_BACAY_JOIN_POT) {
        // One entry for each player. The banker is not excluded and may join as well.
        if (!betting() || seat->joinedPot) return {false, kNoRequest, {}};
        if (seat->money < mBet) return {false, kNoMoney, {}};
        seat->joinedPot = true;
        seat->money -= mBet;
        mPot += mBet;
        move.toAll.push_back(GameFrame::reply(CMD_BACAY_JOIN_POT, 1, {"0", whole(userId)}));
        return move;
    }
    if (command == CMD_TURN_CARD) {
        // Hands stay hidden until the deal, because this reply shows the sender's cards to the
        // whole table.
        if (betting()) return {false, kNoRequest, {}};
        move.toAll.push_back(GameFrame::reply(CMD_TURN_CARD, 1, {whole(userId), cardsText(seat->hand)}));
        return move;
    }
    return {false, kNoRequest, {}};
}

// Moves the hand one phase on, from think to bets, dealt, shown and then 0. The argument is not
// used, as the phase alone decides the step.
RoundGame::Move BaCayGame::playFor(double)
{
    Move move(true, "");
    if (mPhase == kThink) {
        // The scripted players bet the table bet; one of them offers the first player a duel.
        for (Seat& s : mSeats) {
            if (!s.scripted || s.userId == mBanker || s.bet > 0 || s.money < mBet) continue;
            s.bet = mBet;
            s.money -= mBet;
            move.toAll.push_back(betText(s));
        }
        // Runs after the bets above, so it tests what is left: with 1500 and a table bet of 1000,
        // a scripted player has 500 and offers no duel.
        const auto offerer = std::find_if(mSeats.begin(), mSeats.end(), [&](const Seat& s) {
            return s.scripted && s.userId != mBanker && s.money >= mBet;
        });
        const auto player = std::find_if(mSeats.begin(), mSeats.end(), [&](const Seat& s) {
            return !s.scripted && s.userId != mBanker && s.money >= mBet;
        });
        if (offerer != mSeats.end() && player != mSeats.end()) {
            // Stored as an open offer without taking money; it counts only if the player accepts
            // it through request().
            mDuels.push_back({offerer->userId, player->userId, mBet, false});
            move.personal.push_back({player->userId,
                                     GameFrame::reply(CMD_BACAY_SIDE_BET, 1,
                                                      {"0", whole(offerer->userId), whole(player->userId), "0", whole(mBet)}),
                                     ""});
        }
        mPhase = kBets;
        return move;
    }
    if (mPhase == kBets) {
        // A late player bets the least; then the cards, each player's own, nobody else's.
        for (Seat& s : mSeats) {
            if (s.userId == mBanker || s.bet > 0) continue;
            // A player with less than the table bet stakes all that is left: 300 at a table of
            // 1000 bets 300.
            s.bet = std::min(mBet, s.money);
            s.money -= s.bet;
            move.toAll.push_back(betText(s));
        }
        std::vector<std::string> bets;
        for (const Seat& s : mSeats) bets.push_back(GameFrame::joined({whole(s.userId), whole(s.bet)}, SEPERATOR_ELEMENT));
        const std::string betsPart = GameFrame::joined(bets, SEPERATOR_ARRAY);
        // The closure gets its own copy of the seats, so it does not depend on this game's later
        // state when the texts are made.
        const std::vector<Seat> seats = mSeats;
        move.perViewer.push_back([seats, betsPart](double viewerId) {
            // Stays empty for a viewer who is not in the hand, who then gets the bets alone.
            std::string mine;
            for (const Seat& s : seats)
                if (s.userId == viewerId) mine = cardsText(s.hand);
            return GameFrame::reply(CMD_DEAL_CARDS, 1, {mine + SEPERATOR_DIFF_ARRAY + betsPart});
        });
        // Ends betting(): stakes are refused from now on and cards may be shown.
        mPhase = kDealt;
        return move;
    }
    if (mPhase == kDealt) {
        for (const Seat& s : mSeats)
            if (s.scripted) move.toAll.push_back(GameFrame::reply(CMD_TURN_CARD, 1, {whole(s.userId), cardsText(s.hand)}));
        mPhase = kShown;
        return move;
    }
    mPhase = 0;
    return move;
}

int BaCayGame::compare(const Seat& a, const Seat& b) const
{
    // Only the points count. Kinds do not break a tie, so equal points return 0 and the caller
    // decides what that means.
    const int pa = BaCayTables::points(a.hand), pb = BaCayTables::points(b.hand);
    return pa > pb ? 1 : pa < pb ? -1 : 0;
}

double BaCayGame::chickenWinner() const
{
    const Seat* best = nullptr;
    // The strict comparison keeps the earlier seat on equal points, so the banker, seated first,
    // wins a tied pot if joined. Returns 0 when nobody joined.
    for (const Seat& s : mSeats)
        if (s.joinedPot && (!best || compare(s, *best) > 0)) best = &s;
    return best ? best->userId : 0;
}

// Net change for each player, computed from the stakes and not from the seats' lowered money. Each
// bet adds to one side what it takes from the other, so the changes sum to zero.
std::map<double, double> BaCayGame::results() const
{
    std::map<double, double> out;
    const Seat* banker = seatOf(mBanker);
    // Gives everyone in the hand an entry, even when nothing changes for them.
    for (const Seat& s : mSeats) out[s.userId] += 0;
    if (!banker) return out;
    // Each player against the banker; a tie is the banker's.
    auto against = [&](const Seat& s) { return compare(s, *banker) > 0 ? 1 : -1; };
    for (const Seat& s : mSeats) {
        if (s.userId == mBanker) continue;
        const double won = against(s) * s.bet;
        out[s.userId] += won;
        out[mBanker] -= won;
    }
    for (const SideBet& k : mKeCua)
        if (const Seat* target = seatOf(k.to)) {
            // Judged by the backed player's hand, not the bettor's own: the bettor can lose to the
            // banker and still win here.
            const double won = against(*target) * k.amount;
            out[k.from] += won;
            out[mBanker] -= won;
        }
    for (const SideBet& d : mDuels) {
        const Seat* a = seatOf(d.from);
        const Seat* b = seatOf(d.to);
        // Offers nobody accepted took no money and are skipped.
        if (!d.accepted || !a || !b) continue;
        // The result is also the sign of the payment; a tie gives 0 and leaves both sides
        // unchanged.
        const int c = compare(*a, *b);
        out[d.from] += c * d.amount;
        out[d.to] -= c * d.amount;
    }
    if (const double winner = chickenWinner(); winner > 0) {
        // Everyone who joined pays the entry, the winner too, who then takes the whole pot: with
        // three entries of 1000 the winner nets 3000 - 1000 = 2000.
        for (const Seat& s : mSeats)
            if (s.joinedPot) out[s.userId] -= mBet;
        out[winner] += mPot;
    }
    return out;
}

std::string BaCayGame::endText(const std::vector<EndRow>& rows, double hostId) const
{
    std::vector<std::string> records;
    for (const EndRow& row : rows) {
        // A row may name someone without a seat in the hand; it is then written with -1 points and
        // no cards.
        const Seat* s = seatOf(row.userId);
        records.push_back(GameFrame::joined({whole(row.userId), whole(row.change), whole(row.money),
                                             std::to_string(s ? BaCayTables::points(s->hand) : -1), s ? cardsText(s->hand) : "",
                                             std::to_string(row.out), flag(row.notEnoughMoney)},
                                            SEPERATOR_ELEMENT));
    }
    const std::string head = GameFrame::joined({whole(hostId), whole(chickenWinner())}, SEPERATOR_ELEMENT);
    return GameFrame::reply(CMD_END_GAME, 1,
                            {head + SEPERATOR_DIFF_ARRAY + GameFrame::joined(records, SEPERATOR_ARRAY) + SEPERATOR_DIFF_ARRAY +
                             "Ván đã kết thúc"});
}

int BaCayGame::cardsLeft(double userId) const { return seatOf(userId) ? 3 : 0; }

std::vector<int> BaCayGame::handOf(double userId) const
{
    const Seat* s = seatOf(userId);
    return s ? s->hand : std::vector<int>{};
}

// Five fields at fixed positions for someone in the hand, none for anyone else; rejoin() tells the
// two apart by that count.
std::vector<std::string> BaCayGame::tableCards(double userId) const
{
    const Seat* s = seatOf(userId);
    if (!s) return {};
    // Held at 0 once the deadline has passed, even if the phase has not moved on yet.
    const int64_t left = std::max<int64_t>(0, mBetsEnd - eng::Clock::monotonicMillis());
    return {whole(s->bet), flag(!betting()), std::to_string(betting() ? left : 0), whole(mPot), flag(s->joinedPot)};
}

// ---- the table forms ----

std::string BaCayTables::snapshot(const TableReplies::Table& table)
{
    const std::vector<std::string> head = {whole(table.id),        whole(table.bet),
                                           flag(table.playing),    std::to_string(table.maxPlayers),
                                           "",                     std::to_string(table.number),
                                           flag(table.realMoney),  "0",
                                           ""};
    const std::vector<const TableReplies::Seat*> order = bankerFirst(table);
    std::vector<std::string> records;
    for (const TableReplies::Seat* s : order)
        records.push_back(GameFrame::joined({whole(s->userId), s->name, s->avatar.empty() ? "0" : s->avatar,
                                             whole(s->money), flag(s->ready), flag(s->waiting), "0"},
                                            SEPERATOR_ELEMENT));
    return GameFrame::joined(head, SEPERATOR_ELEMENT) + SEPERATOR_DIFF_ARRAY +
           GameFrame::joined(records, SEPERATOR_ARRAY) + SEPERATOR_DIFF_ARRAY + "0";
}

std::string BaCayTables::rejoin(const TableReplies::Table& table, double viewerId)
{
    // What the hand tells of itself through each player's table texts.
    std::string dealt = "0", left = "0", pot = "0", joined = "0";
    std::vector<std::string> records;
    const std::vector<const TableReplies::Seat*> order = bankerFirst(table);
    for (const TableReplies::Seat* s : order) {
        // Fewer than five fields means the player sits at the table but not in this hand, and is
        // flagged so in the record.
        const bool inHand = s->tableCards.size() >= 5;
        if (inHand) {
            // Dealt, time left and pot belong to the whole hand, so any seated player's fields
            // will do; whether the pot was joined is taken from the viewer alone.
            dealt = s->tableCards[1];
            left = s->tableCards[2];
            pot = s->tableCards[3];
            if (s->userId == viewerId) joined = s->tableCards[4];
        }
        // Cards go only to their owner and only after the deal, so a rejoin does not reveal other
        // hands.
        const bool showsCards = inHand && dealt == "1" && s->userId == viewerId;
        records.push_back(GameFrame::joined({whole(s->userId), s->name, whole(s->money), flag(!inHand),
                                             inHand ? s->tableCards[0] : "0", showsCards ? cardsText(s->hand) : ""},
                                            SEPERATOR_ELEMENT));
    }
    const std::string head =
        GameFrame::joined({flag(table.realMoney), whole(table.bet), whole(table.id), std::to_string(table.number),
                           std::to_string(table.maxPlayers), flag(table.playing), dealt, left, whole(table.hostId), pot},
                          SEPERATOR_ELEMENT);
    // The side bets of the hand are not restored on a rejoin here.
    return GameFrame::joined({head, joined, "", "", "", GameFrame::joined(records, SEPERATOR_ARRAY)}, SEPERATOR_DIFF_ARRAY);
}

void BaCayTables::install(TableReplies& replies) { install(replies, Settings()); }

void BaCayTables::install(TableReplies& replies, const Settings& settings)
{
    // The settings are captured by value because the factory runs later, when the referenced
    // object, a temporary in the short overload, may be gone.
    replies.setGame(kZone, [settings] { return std::make_unique<BaCayGame>(settings); });
    replies.setSnapshotForm(kZone, snapshot);
    replies.setRejoinForm(kZone, rejoin);
    replies.setAutoStart(kZone, settings.startMillis);
    replies.routeToDeal(CMD_BET, 1, true);
    for (const char* command : {CMD_BACAY_BET_OTHER_SEAT, CMD_BACAY_SIDE_BET, CMD_BACAY_JOIN_POT, CMD_TURN_CARD})
        replies.routeToDeal(command, 0, false);
    replies.setHostSale();
}

}  // namespace localserver
