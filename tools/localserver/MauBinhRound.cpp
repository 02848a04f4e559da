/*
 * Runs one deal of a thirteen-card game in which hands are sorted into rows of five, five and
 * three and compared in pairs. After begin(), hands become sorted through request() or playFor();
 * when the last one is, settle() works out the outcome of the pairs. From there playFor() steps
 * through the showings: mShown is 0 while arranging, 1 to 3 for the rows, 4 for the scoops and 5
 * when done. results() and endText() read the tables settle() filled.
 */
#include "tools/localserver/MauBinhRound.h"

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSeparators.h"
#include "engine/base/Clock.h"
#include "tools/localserver/GameFrame.h"

#include <algorithm>
#include <set>

namespace localserver {

namespace {

constexpr auto& whole = GameFrame::whole;
constexpr auto& joined = GameFrame::joined;
// The turn once everybody has sorted: nobody's. Each showing has a turn of its own (-1 to -4), so
// that the driver's clock starts again at each.
constexpr double kShowing = -1;
constexpr int64_t kScoopShowMillis = 2500;
constexpr char kNotSpecial[] = "Bài của bạn không phải binh đặc biệt";
constexpr char kBadArrangement[] = "Cách xếp bài không hợp lệ";
constexpr char kComparing[] = "Đã so bài";

int64_t now() { return eng::Clock::monotonicMillis(); }
// Cards are numbered from 1, thirteen to a suit: card 13 has value 13 and suit 0, card 14 has
// value 1 and suit 1. The rank of card 14 is 14, because an ace counts high.
int valueOf(int card) { return (card - 1) % 13 + 1; }
int rankOf(int card) { return valueOf(card) == 1 ? 14 : valueOf(card); }
int suitOf(int card) { return (card - 1) / 13; }

std::string cardText(const std::vector<int>& cards)
{
    std::vector<std::string> out;
    for (int c : cards) out.push_back(std::to_string(c));
    return joined(out, "#");
}

}  // namespace

// Adding 0.5 before the cut to an integer rounds to the nearest millisecond: three players give 3
// * 1.155 * 1000 = 3465, four give 5544.
int64_t MauBinhRound::compareMillis(size_t players)
{
    const double f = players == 2 ? 0.924 : players == 3 ? 1.155 : players == 4 ? 1.386 : 1.5;
    return int64_t(double(players) * f * 1000.0 + 0.5);
}

// Rates a row by a kind number and the ranks that decide within it. K, 9, 9, 4, 4 form the groups
// (2,9), (2,4), (1,13), so the row gets kind 3 and ranks {9, 4, 13}: the pairs weigh before the
// odd card. compareText() sends the kind numbers out, so changing one changes the message.
MauBinhRound::Strength MauBinhRound::strength(const std::vector<int>& cards)
{
    Strength s;
    std::map<int, int> count;
    for (int c : cards) ++count[rankOf(c)];
    // Ranks by group size, then rank, both down: the order that decides between two of one kind.
    std::vector<std::pair<int, int>> groups;
    for (auto [rank, n] : count) groups.push_back({n, rank});
    std::sort(groups.rbegin(), groups.rend());
    for (auto [n, rank] : groups) s.ranks.push_back(rank);
    const int top = groups.empty() ? 0 : groups.front().first;
    if (cards.size() != 5) {
        s.kind = top >= 3 ? 4 : top == 2 ? 2 : 1;
        return s;
    }
    const bool flush = std::all_of(cards.begin(), cards.end(), [&](int c) { return suitOf(c) == suitOf(cards[0]); });
    bool straight = false;
    if (groups.size() == 5) {
        if (s.ranks.front() - s.ranks.back() == 4) straight = true;
        else if (s.ranks == std::vector<int>{14, 5, 4, 3, 2}) {
            straight = true;
            s.ranks = {5, 4, 3, 2, 1};  // the ace plays low
        }
    }
    if (straight && flush) s.kind = 11;
    else if (top == 4) s.kind = 9;
    else if (top == 3 && groups.size() == 2) s.kind = 8;
    else if (flush) s.kind = 7;
    else if (straight) s.kind = 5;
    else if (top == 3) s.kind = 4;
    else if (top == 2 && groups.size() == 3) s.kind = 3;
    else if (top == 2) s.kind = 2;
    else s.kind = 1;
    // The top card alone tells two straights apart. A-2-3-4-5 was rewritten to start at 5, so it
    // keeps {5} and not the ace's 14.
    if (straight) s.ranks = {s.ranks.front()};
    return s;
}

// The back row is cards 0 to 4, the middle 5 to 9 and the front 10 to 12. Equal neighbours are
// allowed, since only a strictly weaker row fouls; a hand of another size counts as fouled.
bool MauBinhRound::fouled(const std::vector<int>& h)
{
    if (h.size() != 13) return true;
    const std::vector<int> back(h.begin(), h.begin() + 5), middle(h.begin() + 5, h.begin() + 10),
        front(h.begin() + 10, h.end());
    return strength(back) < strength(middle) || strength(middle) < strength(front);
}

int MauBinhRound::specialOf(const std::vector<int>& h)
{
    if (h.size() != 13) return 0;
    std::map<int, int> count;
    for (int c : h) ++count[valueOf(c)];
    if (count.size() == 13) {
        const bool oneSuit = std::all_of(h.begin(), h.end(), [&](int c) { return suitOf(c) == suitOf(h[0]); });
        return oneSuit ? kDragonOneSuit : kDragon;
    }
    int pairs = 0;
    // Larger groups count by halves: three of a kind gives one pair and four of a kind two, so
    // three of one value with five pairs also makes six.
    for (auto [value, n] : count) pairs += n / 2;
    return pairs == 6 ? kSixPairs : 0;
}

// Puts the largest groups first and high ranks before low, so strong cards land in the back row.
// If that fouls, plain rank order is tried; if both foul, the first is returned, so the result can
// still be a fouled hand.
std::vector<int> MauBinhRound::simpleArrangement(std::vector<int> hand)
{
    std::map<int, int> count;
    for (int c : hand) ++count[rankOf(c)];
    std::sort(hand.begin(), hand.end(), [&](int a, int b) {
        if (count[rankOf(a)] != count[rankOf(b)]) return count[rankOf(a)] > count[rankOf(b)];
        if (rankOf(a) != rankOf(b)) return rankOf(a) > rankOf(b);
        return a < b;
    });
    if (!fouled(hand)) return hand;
    std::vector<int> byRank = hand;
    std::sort(byRank.begin(), byRank.end(), [](int a, int b) { return rankOf(a) != rankOf(b) ? rankOf(a) > rankOf(b) : a < b; });
    return fouled(byRank) ? hand : byRank;
}

// ---- the deal ----

void MauBinhRound::begin(std::vector<Player> players, double bet)
{
    mBet = bet;
    mHands.clear();
    for (Player& p : players) {
        Hand h;
        h.userId = p.userId;
        h.cards = std::move(p.hand);
        h.scripted = p.scripted;
        mHands.push_back(std::move(h));
    }
    mDealtAt = mLastMoveAt = now();
    mShown = 0;
}

std::string MauBinhRound::dealText(double viewerId) const
{
    std::vector<std::string> ids;
    std::string own;
    for (const Hand& h : mHands) {
        ids.push_back(whole(h.userId));
        if (h.userId == viewerId) own = cardText(h.cards);
    }
    return GameFrame::reply(CMD_START_GAME, 1, {own, whole(double(kArrangeMillis)), "0", joined(ids, "#")});
}

int64_t MauBinhRound::millisLeft() const
{
    return mShown == 0 ? std::max<int64_t>(0, mDealtAt + kArrangeMillis - now()) : 0;
}

// Gives a player's id while someone is unsorted, -1 to -4 during the showings and 0 when the deal
// is over. kShowing while mShown is still 0 means settle() is due, which playFor() and request()
// test for.
double MauBinhRound::turn() const
{
    if (mShown == 0) {
        // The scripted players first: their short thought must not wait behind a person's clock.
        for (const Hand& h : mHands)
            if (!h.sorted && h.scripted) return h.userId;
        for (const Hand& h : mHands)
            if (!h.sorted) return h.userId;
        return kShowing;
    }
    return mShown > 4 ? 0 : -double(mShown);
}

// Measured from the last move, so that the arranging players share one deadline: a turn that
// begins 4000 ms after the deal gets kArrangeMillis less 4000.
int64_t MauBinhRound::turnMillis() const
{
    if (mShown == 0) return std::max<int64_t>(0, mDealtAt + kArrangeMillis - mLastMoveAt);
    return mShown == 4 ? kScoopShowMillis : compareMillis(mHands.size());
}

bool MauBinhRound::sorted(double userId) const
{
    const Hand* h = findHand(userId);
    return h && h->sorted;
}

std::vector<int> MauBinhRound::handOf(double userId) const
{
    const Hand* h = findHand(userId);
    return h ? h->cards : std::vector<int>{};
}

int MauBinhRound::cardsLeft(double userId) const { return findHand(userId) ? 13 : 0; }

MauBinhRound::Hand* MauBinhRound::findHand(double userId)
{
    for (Hand& h : mHands)
        if (h.userId == userId) return &h;
    return nullptr;
}

const MauBinhRound::Hand* MauBinhRound::findHand(double userId) const
{
    return const_cast<MauBinhRound*>(this)->findHand(userId);
}

void MauBinhRound::touched() { mLastMoveAt = now(); }

// ---- moves ----

RoundGame::Move MauBinhRound::play(double, GMJsonMessageData&) { return {false, kBadArrangement, {}}; }

// Moves the deal on without a player's request. During the showings the id is not looked at and
// the next showing follows; before them, an id not in the deal gives a successful move with no
// messages.
RoundGame::Move MauBinhRound::playFor(double userId)
{
    touched();
    Move move{true, "", {}};
    if (mShown > 0) return nextShowing();
    Hand* h = findHand(userId);
    if (!h) return move;
    // A scripted player arranges now; a person out of time keeps the arrangement last sent.
    if (h->scripted) h->cards = simpleArrangement(h->cards);
    h->sorted = true;
    move.toAll.push_back(GameFrame::reply(CMD_FINISH_ARRANGE, 1, {whole(userId), "1"}));
    // This was the last hand to be sorted. settle() must run before compareText(), which reads its
    // tables.
    if (mShown == 0 && turn() == kShowing) {
        settle();
        move.toAll.push_back(compareText(1));
    }
    return move;
}

// Handles the declaration of a special hand and, for any other command, an arrangement or its
// withdrawal. Both are refused once the showings have begun, because settle() has already counted
// the cards.
RoundGame::Move MauBinhRound::request(const std::string& command, double userId, GMJsonMessageData& fields)
{
    Hand* h = findHand(userId);
    if (!h || mShown > 0) return {false, kComparing, {}};
    const double turnBefore = turn();
    Move move{true, "", {}};
    if (command == CMD_BINH_DECLARE_INSTANT_WIN) {
        const int special = specialOf(h->cards);
        if (special == 0 || h->status > 0) return {false, kNotSpecial, {}};
        h->status = special;
        h->sorted = true;
        move.toAll.push_back(GameFrame::reply(CMD_BINH_DECLARE_INSTANT_WIN, 1, {whole(userId), std::to_string(special)}));
    } else {
        const std::string cards = fields.readUTF();
        if (cards.empty()) {
            if (h->status > 0) return {false, kComparing, {}};
            h->sorted = false;  // arranges again
            move.personal.push_back({userId, "", GameFrame::reply(CMD_FINISH_ARRANGE, 1, {whole(userId), "0"})});
        } else {
            std::vector<int> order;
            for (const std::string& c : GMJsonMessageData::split(cards, '#')) order.push_back(GMJsonMessageData::parseInt(c));
            // Comparing sorted copies shows whether the same cards came back: a repeated, missing
            // or foreign card makes them differ. A fouled order is accepted here and counted
            // against the player in settle().
            std::vector<int> a = order, b = h->cards;
            std::sort(a.begin(), a.end());
            std::sort(b.begin(), b.end());
            if (a != b) return {false, kBadArrangement, {}};
            h->cards = order;
            h->sorted = true;
            // The player gets the arrangement as the server keeps it; the others that it is sent.
            move.personal.push_back({userId, GameFrame::reply(CMD_FINISH_ARRANGE, 1, {whole(userId), "0", cards}),
                                     GameFrame::reply(CMD_FINISH_ARRANGE, 1, {whole(userId), "1"})});
        }
    }
    if (mShown == 0 && turn() == kShowing) {
        settle();
        move.toAll.push_back(compareText(1));
    }
    // The clock restarts only when the turn has moved on. If two people are unsorted and the later
    // one in turn sends first, the other's clock runs on.
    if (turn() != turnBefore) touched();
    return move;
}

// ---- the comparison ----

std::vector<int> MauBinhRound::chiCards(const Hand& h, int chi)
{
    if (h.cards.size() != 13) return {};
    if (chi == 1) return {h.cards.begin(), h.cards.begin() + 5};
    if (chi == 2) return {h.cards.begin() + 5, h.cards.begin() + 10};
    return {h.cards.begin() + 10, h.cards.end()};
}

// Fills the pair tables, where [i][j] holds the units player i gains from player j. Pairs are
// worked out from both sides with opposite signs, so the units of the whole deal sum to zero.
// mScooped differs: it is true on the winner's side alone.
void MauBinhRound::settle()
{
    mShown = 1;
    const size_t n = mHands.size();
    for (Hand& h : mHands)
        if (h.status <= 0) h.status = fouled(h.cards) ? kFouled : 0;
    mChi.assign(n, std::vector<std::array<int, 3>>(n, {0, 0, 0}));
    mExtra.assign(n, std::vector<int>(n, 0));
    mScooped.assign(n, std::vector<bool>(n, false));
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j) {
            if (i == j) continue;
            const Hand &a = mHands[i], &b = mHands[j];
            if (a.status > 0 || b.status > 0) {
                // A special hand takes its units whole; of two, the higher code.
                const int sa = std::max(a.status, 0), sb = std::max(b.status, 0);
                mExtra[i][j] = sa > sb ? kSpecialUnits : sa < sb ? -kSpecialUnits : 0;
                continue;
            }
            if (a.status == kFouled || b.status == kFouled) {
                // A fouled hand loses the three rows by one unit each to an ordinary one, without
                // the scoop's extra; two fouled hands cancel out.
                const int sign = a.status == b.status ? 0 : a.status == kFouled ? -1 : 1;
                mChi[i][j] = {sign, sign, sign};
                continue;
            }
            int won = 0;
            for (int c = 1; c <= 3; ++c) {
                const Strength x = strength(chiCards(a, c)), y = strength(chiCards(b, c));
                const int r = x > y ? 1 : x < y ? -1 : 0;
                mChi[i][j][size_t(c - 1)] = r;
                won += r;
            }
            // A tied row prevents a scoop: 1, 1 and 0 add up to 2.
            if (won == 3 || won == -3) {
                mScooped[i][j] = won == 3;
                mExtra[i][j] = won == 3 ? kScoopUnits : -kScoopUnits;
            }
        }
}

// Builds one group per player: the player's own record, then one for each opponent. A special or
// fouled hand goes out with kind 0 and all its cards. chi must be 1 to 3, because chi - 1 indexes
// mChi.
std::string MauBinhRound::compareText(int chi) const
{
    std::vector<std::string> groups;
    for (size_t i = 0; i < mHands.size(); ++i) {
        const Hand& h = mHands[i];
        const bool ordinary = h.status == 0;
        std::vector<std::string> records = {joined({whole(h.userId), std::to_string(h.status),
                                                    std::to_string(ordinary ? strength(chiCards(h, chi)).kind : 0),
                                                    cardText(ordinary ? chiCards(h, chi) : h.cards), std::to_string(chi)},
                                                   SEPERATOR_ELEMENT)};
        for (size_t j = 0; j < mHands.size(); ++j) {
            if (i == j) continue;
            // At a bet of 500 a lost row gives -500. Special and scoop units sit in mExtra and are
            // not part of this amount.
            const double money = double(mChi[i][j][size_t(chi - 1)]) * mBet;
            records.push_back(joined({whole(mHands[j].userId), whole(money), std::to_string(chi)}, SEPERATOR_ELEMENT));
        }
        groups.push_back(joined(records, SEPERATOR_ARRAY));
    }
    return GameFrame::reply(CMD_BINH_COMPARE, 1, {joined(groups, SEPERATOR_DIFF_ARRAY)});
}

std::string MauBinhRound::scoopText() const
{
    const size_t n = mHands.size();
    std::vector<std::string> groups;
    for (size_t i = 0; i < n; ++i) {
        // A sweep: every other player scooped, at a table of three or more.
        bool sweep = n >= 3;
        for (size_t j = 0; j < n; ++j)
            if (j != i && !mScooped[i][j]) sweep = false;
        std::vector<std::string> records = {joined({whole(mHands[i].userId), "0"}, SEPERATOR_ELEMENT)};
        for (size_t j = 0; j < n; ++j) {
            if (i == j || !(mScooped[i][j] || mScooped[j][i])) continue;
            // Asks the same of player j. It can hold only where j scooped i, so sweep and
            // lostSweep are not both true in one record.
            bool lostSweep = n >= 3;
            for (size_t k = 0; k < n; ++k)
                if (k != j && !mScooped[j][k]) lostSweep = false;
            const int scoop = mScooped[i][j] ? kScoopUnits : -kScoopUnits;
            const int swept = sweep ? kScoopUnits : lostSweep ? -kScoopUnits : 0;
            records.push_back(joined({whole(mHands[j].userId), "0", std::to_string(scoop), "0", std::to_string(swept)},
                                     SEPERATOR_ELEMENT));
        }
        // A single record means no scoop touched this player, who is then left out. If no group
        // remains, the empty text makes nextShowing() skip showing 4.
        if (records.size() >= 2) groups.push_back(joined(records, SEPERATOR_ARRAY));
    }
    return groups.empty() ? "" : GameFrame::reply(CMD_BINH_INSTANT_WIN_RESULT, 1, {joined(groups, SEPERATOR_DIFF_ARRAY)});
}

// Steps from 1 to 3, then to 4 if there is a scoop to show and otherwise straight to 5. Reaching 5
// sends no message; turn() then gives 0.
RoundGame::Move MauBinhRound::nextShowing()
{
    Move move{true, "", {}};
    if (mShown < 3) {
        ++mShown;
        move.toAll.push_back(compareText(mShown));
    } else if (mShown == 3) {
        const std::string scoops = scoopText();
        mShown = scoops.empty() ? 5 : 4;
        if (!scoops.empty()) move.toAll.push_back(scoops);
    } else {
        mShown = 5;
    }
    return move;
}

std::map<double, double> MauBinhRound::results() const
{
    std::map<double, double> out;
    for (size_t i = 0; i < mHands.size(); ++i) out[mHands[i].userId] = double(unitsOf(i)) * mBet;
    return out;
}

int MauBinhRound::unitsOf(size_t i) const
{
    int units = 0;
    // Until the first settle() the tables are empty, and this keeps the loop from indexing them.
    if (i >= mChi.size()) return 0;
    for (size_t j = 0; j < mHands.size(); ++j) {
        if (i == j) continue;
        for (int r : mChi[i][j]) units += r;
        units += mExtra[i][j];
    }
    return units;
}

// Money, change and flags come from the caller's rows; units, status and cards are looked up here.
// A row for someone not in the deal gets 0 units, status 0 and no cards.
std::string MauBinhRound::endText(const std::vector<EndRow>& rows, double hostId) const
{
    std::vector<std::string> records;
    for (const EndRow& r : rows) {
        const Hand* h = findHand(r.userId);
        int units = 0;
        for (size_t i = 0; i < mHands.size(); ++i)
            if (mHands[i].userId == r.userId) units = unitsOf(i);
        records.push_back(joined({whole(r.userId), whole(r.money), std::to_string(units), whole(r.change),
                                  r.notEnoughMoney ? "1" : "0", std::to_string(r.out), "0",
                                  std::to_string(h ? h->status : 0), h ? cardText(h->cards) : ""},
                                 SEPERATOR_ELEMENT));
    }
    return GameFrame::reply(CMD_END_GAME, 1, {whole(hostId) + SEPERATOR_DIFF_ARRAY + joined(records, SEPERATOR_ARRAY)});
}

}  // namespace localserver
