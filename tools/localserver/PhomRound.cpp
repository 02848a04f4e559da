/*
 * Plays one round of a card game: it deals, checks and carries out the moves, settles the money
 * and writes the reply texts. begin() fills the seats and the deck; after that a turn runs from
 * drawing or taking a card, through an optional lay-down and lay-offs, to a discard that passes
 * the turn on. play() and request() check a player's message and playFor() chooses a move itself;
 * both ways lead to the same draw, take, layDown, send and discard steps, which rely on the checks
 * made before. end() ranks the seats and has to run before endText() has ranks to write.
 */
#include "tools/localserver/PhomRound.h"

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMSeparators.h"
#include "tools/localserver/GameFrame.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <set>

namespace localserver {

namespace {

constexpr auto& whole = GameFrame::whole;
constexpr auto& joined = GameFrame::joined;

bool has(const PhomRound::Cards& cards, int card) { return std::find(cards.begin(), cards.end(), card) != cards.end(); }
// Does nothing when the card is absent, which discard() relies on when it is called with 0.
void erase(PhomRound::Cards& cards, int card)
{
    if (auto it = std::find(cards.begin(), cards.end(), card); it != cards.end()) cards.erase(it);
}
std::string cardsText(const PhomRound::Cards& cards)
{
    std::vector<std::string> parts;
    for (int c : cards) parts.push_back(std::to_string(c));
    return joined(parts, "#");
}
// A meld as it lies on the table: by value, then by index.
void order(PhomRound::Cards& meld)
{
    std::sort(meld.begin(), meld.end(), [](int a, int b) {
        return PhomRound::value(a) != PhomRound::value(b) ? PhomRound::value(a) < PhomRound::value(b) : a < b;
    });
}

constexpr char kNotDrawn[] = "Bạn chưa bốc hoặc ăn bài";
constexpr char kDrawn[] = "Bạn đã bốc hoặc ăn bài rồi";
constexpr char kNoCard[] = "Bạn không có lá này";
constexpr char kTakenCard[] = "Không được đánh lá đã ăn";
constexpr char kCannotTake[] = "Không ăn được lá này";
constexpr char kBadMelds[] = "Phỏm không hợp lệ";
constexpr char kLaid[] = "Bạn đã hạ bài rồi";
constexpr char kNotYet[] = "Chưa đến lượt hạ bài";
constexpr char kNotLaid[] = "Bạn chưa hạ phỏm";
constexpr char kNoFit[] = "Lá này không gửi được";
constexpr char kEmptyDeck[] = "Hết bài để bốc";
constexpr char kWait[] = "Ván đang kết thúc";

}  // namespace

// ---- the rules ----

bool PhomRound::isMeld(Cards cards)
{
    // A meld is three or four cards of one value, or three or more of one suit with consecutive
    // numbers. 5, 6, 7 of one suit pass; 5, 6, 8 fail because 8 is not 6 + 1.
    if (cards.size() < 3) return false;
    if (std::set<int>(cards.begin(), cards.end()).size() != cards.size()) return false;
    for (int c : cards)
        if (c < 1 || c > 52) return false;
    const bool sameValue = std::all_of(cards.begin(), cards.end(), [&](int c) { return value(c) == value(cards[0]); });
    if (sameValue) return cards.size() <= 4;
    // The suit is tested as well as the numbers, so neighbouring numbers from two suits cannot
    // pass as a run. The sort below works on the method's own copy, and the caller's order stays.
    if (!std::all_of(cards.begin(), cards.end(), [&](int c) { return suit(c) == suit(cards[0]); })) return false;
    std::sort(cards.begin(), cards.end());
    for (size_t i = 1; i < cards.size(); ++i)
        if (cards[i] != cards[i - 1] + 1) return false;
    return true;
}

// Tests the whole meld with the card added, so a fourth card of the same value fits, as does a
// card at either end of a run, while four of a value take no more.
bool PhomRound::fits(const Cards& meld, int card)
{
    if (has(meld, card)) return false;
    Cards grown = meld;
    grown.push_back(card);
    return isMeld(grown);
}

int PhomRound::points(const Cards& cards)
{
    return std::accumulate(cards.begin(), cards.end(), 0, [](int sum, int c) { return sum + value(c); });
}

// True when no two cards could belong to one meld: no equal values, and within a suit no two
// values closer than three. Values 4 and 6 of one suit fail, since a 5 would join them, while 4
// and 7 pass. An empty hand does not count.
bool PhomRound::isUKhan(const Cards& cards)
{
    for (size_t i = 0; i < cards.size(); ++i)
        for (size_t j = i + 1; j < cards.size(); ++j) {
            if (value(cards[i]) == value(cards[j])) return false;
            if (suit(cards[i]) == suit(cards[j]) && std::abs(value(cards[i]) - value(cards[j])) <= 2) return false;
        }
    return !cards.empty();
}

// Finds the split of the hand that leaves the fewest points loose and, among equal points, the
// fewest loose cards. Every card of mustUse has to land in a meld, at most one in each. The result
// is nullopt when that cannot be done, but an empty list when nothing is forced and no meld
// exists. The cards must be distinct, because indexOf finds a card by its number.
std::optional<PhomRound::Melds> PhomRound::bestMelds(const Cards& handIn, const Cards& mustUse)
{
    Cards hand = handIn;
    std::sort(hand.begin(), hand.end());
    // Every meld the hand holds: threes and the four of each value, and every run of three or more.
    Melds candidates;
    for (int v = 1; v <= 13; ++v) {
        Cards same;
        for (int c : hand)
            if (value(c) == v) same.push_back(c);
        if (same.size() == 4) candidates.push_back(same);
        // Four of a value also give four threes, each leaving out one card, so that the card left
        // out can serve in a run. Three of a value give one candidate, hence the break.
        if (same.size() >= 3)
            for (size_t skip = 0; skip < same.size(); ++skip) {
                if (same.size() == 3 && skip > 0) break;
                Cards three;
                for (size_t i = 0; i < same.size(); ++i)
                    if (same.size() == 3 || i != skip) three.push_back(same[i]);
                candidates.push_back(three);
            }
    }
    // Each start yields every length from three on: a run of five gives three melds from its first
    // card, two from the second and one from the third, six in all. The shorter ones leave cards
    // free for melds of equal value.
    for (size_t i = 0; i < hand.size(); ++i) {
        Cards run = {hand[i]};
        for (size_t j = i + 1; j < hand.size() && hand[j] == run.back() + 1 && suit(hand[j]) == suit(hand[i]); ++j) {
            run.push_back(hand[j]);
            if (run.size() >= 3) candidates.push_back(run);
        }
    }

    std::optional<Melds> best;
    int bestPoints = 0;
    size_t bestLoose = 0;
    Melds chosen;
    std::vector<bool> done(hand.size(), false);
    Cards loose;
    auto indexOf = [&](int card) { return size_t(std::find(hand.begin(), hand.end(), card) - hand.begin()); };
    // Goes through the hand from the lowest card and tries both fates for a card that is still
    // open: loose, or in one of the candidates that contain it. The marks in done, loose and
    // chosen are undone after each recursive call, so the next branch starts from the same state.
    std::function<void(size_t)> search = [&](size_t i) {
        while (i < hand.size() && done[i]) ++i;
        if (i == hand.size()) {
            const int left = points(loose);
            if (!best || left < bestPoints || (left == bestPoints && loose.size() < bestLoose)) {
                best = chosen;
                bestPoints = left;
                bestLoose = loose.size();
            }
            return;
        }
        // A forced card has no loose branch. If no free meld holds it, the branch dies without
        // touching best, which is how nullopt comes out.
        if (!has(mustUse, hand[i])) {
            done[i] = true;
            loose.push_back(hand[i]);
            search(i + 1);
            loose.pop_back();
            done[i] = false;
        }
        for (const Cards& meld : candidates) {
            if (!has(meld, hand[i])) continue;
            bool free = true;
            int taken = 0;
            for (int c : meld) {
                free = free && !done[indexOf(c)];
                taken += has(mustUse, c) ? 1 : 0;
            }
            // More than one forced card in a meld is refused, the same rule request() applies to
            // the melds a player sends.
            if (!free || taken > 1) continue;
            for (int c : meld) done[indexOf(c)] = true;
            chosen.push_back(meld);
            search(i + 1);
            chosen.pop_back();
            for (int c : meld) done[indexOf(c)] = false;
        }
    };
    search(0);
    return best;
}

std::string PhomRound::meldsText(const Melds& melds)
{
    std::vector<std::string> parts;
    for (const Cards& meld : melds) parts.push_back(cardsText(meld));
    return joined(parts, ";");
}

// Reads "5#6#7;20#33#46" as two melds. Empty text is valid and means no melds, while nullopt means
// a malformed text. The set spans the whole text, so a card named twice is refused even across two
// melds; the card count in request() depends on that.
std::optional<PhomRound::Melds> PhomRound::readMelds(const std::string& text)
{
    Melds melds;
    if (text.empty()) return melds;
    std::set<int> seen;
    for (const std::string& part : GMJsonMessageData::split(text, ';')) {
        Cards meld;
        for (const std::string& card : GMJsonMessageData::split(part, '#')) {
            // Digits only, and two at most, so stoi can neither fail to parse nor overflow. The
            // range 1 to 52 is left to isMeld().
            if (card.empty() || !std::all_of(card.begin(), card.end(), ::isdigit) || card.size() > 2) return std::nullopt;
            const int c = std::stoi(card);
            if (!seen.insert(c).second) return std::nullopt;
            meld.push_back(c);
        }
        melds.push_back(std::move(meld));
    }
    return melds;
}

// ---- the round ----

void PhomRound::begin(std::vector<Player> players, double bet)
{
    mBet = bet;
    mSeats.clear();
    std::set<int> dealt;
    for (size_t p = 0; p < players.size(); ++p) {
        Seat s;
        s.userId = players[p].userId;
        s.scripted = players[p].scripted;
        // The starter, seat 0, gets ten cards because its first turn opens with a discard and no
        // draw. All cards in a player's list count as dealt, including those that go to the deck.
        const size_t held = p == 0 ? 10 : 9;
        for (size_t i = 0; i < players[p].hand.size() && i < held; ++i) s.hand.push_back(players[p].hand[i]);
        for (int c : players[p].hand) dealt.insert(c);
        mSeats.push_back(std::move(s));
    }
    // The rest of each player's 13 are the draws that player would make if nobody took, in turn
    // order; the cards nobody was dealt come after them.
    mDeck.clear();
    const size_t n = players.size();
    // With four players of 13 cards, each pass adds one card for seats 1 to 3 and then one for
    // seat 0, which has only three left: 4 * 3 + 3 = 15 draws. With the 37 cards held that makes
    // the full 52.
    for (size_t k = 0; k < 4; ++k) {
        for (size_t p = 1; p < n; ++p)
            if (players[p].hand.size() > 9 + k) mDeck.push_back(players[p].hand[9 + k]);
        if (k < 3 && n > 0 && players[0].hand.size() > 10 + k) mDeck.push_back(players[0].hand[10 + k]);
    }
    for (int c = 1; c <= 52; ++c)
        if (!dealt.count(c)) mDeck.push_back(c);
    mTurn = 0;
    mDrew = true;  // the starter holds ten
    mLastDiscard = 0;
    // With fewer than two players the round is over from the start, and the search below is
    // skipped.
    mOver = mSeats.size() < 2;
    mUKhan = -1;
    mMoney.clear();
    for (const Seat& s : mSeats) mMoney[s.userId] = 0;
    // Only the first such hand in turn order counts. While mUKhan is set, play() and request()
    // answer kWait, and the round ends through playFor().
    for (size_t p = 0; p < mSeats.size() && !mOver; ++p)
        if (isUKhan(mSeats[p].hand)) {
            mUKhan = int(p);
            break;
        }
}

// The viewer gets only their own cards, and an empty card field without a seat. The ids go out in
// turn order, starter first.
std::string PhomRound::dealText(double viewerId) const
{
    std::vector<std::string> ids;
    std::string own;
    for (const Seat& s : mSeats) {
        ids.push_back(whole(s.userId));
        if (s.userId == viewerId) own = cardsText(s.hand);
    }
    return GameFrame::reply(CMD_DEAL_CARDS, 1, {mSeats.empty() ? "0" : whole(mSeats.front().userId), own, "0",
                                                joined(ids, "#")});
}

// Returns 0 once the round is over. While a hand found by begin() is pending, its holder is
// reported instead of the seat at mTurn.
double PhomRound::turn() const
{
    if (mOver || mSeats.empty()) return 0;
    return mUKhan >= 0 ? mSeats[size_t(mUKhan)].userId : mSeats[mTurn].userId;
}

PhomRound::Seat* PhomRound::seatOf(double userId)
{
    for (Seat& s : mSeats)
        if (s.userId == userId) return &s;
    return nullptr;
}

const PhomRound::Seat* PhomRound::seatOf(double userId) const
{
    for (const Seat& s : mSeats)
        if (s.userId == userId) return &s;
    return nullptr;
}

bool PhomRound::isMom(double userId) const
{
    const Seat* s = seatOf(userId);
    return s && s->mom;
}

// The number of discards on the table measures the progress of the round: take() works out the
// price from it and discard() the end. A taken card leaves its pile, so each take makes the round
// one discard longer.
int PhomRound::piles() const
{
    int total = 0;
    for (const Seat& s : mSeats) total += int(s.discards.size());
    return total;
}

int PhomRound::cardsLeft(double userId) const
{
    const Seat* s = seatOf(userId);
    return s ? int(s->hand.size()) : 0;
}

std::vector<int> PhomRound::handOf(double userId) const
{
    const Seat* s = seatOf(userId);
    return s ? s->hand : Cards{};
}

int PhomRound::deckCount() const
{
    // The table counts the cards of seats nobody took as part of the deck on its own.
    const int unseated = (4 - int(mSeats.size())) * 13;
    // With two players of 13 cards the deck starts at 7 + 26 = 33, and 26 are subtracted for the
    // empty seats, which leaves 7. The outer clamp gives 0 should the deck shrink below the number
    // subtracted.
    return std::max(0, int(mDeck.size()) - std::max(0, unseated));
}

std::vector<std::string> PhomRound::tableCards(double userId) const
{
    const Seat* s = seatOf(userId);
    if (!s) return {"", "", ""};
    return {cardsText(s->discards), cardsText(s->taken), meldsText(s->melds)};
}

// A card can be taken only if it and the cards taken before can all be placed in melds, one to
// each. The lists are copies, so asking changes nothing.
bool PhomRound::canTake(const Seat& seat, int card) const
{
    Cards hand = seat.hand, taken = seat.taken;
    hand.push_back(card);
    taken.push_back(card);
    return bestMelds(hand, taken).has_value();
}

// ---- moves ----

RoundGame::Move PhomRound::play(double, GMJsonMessageData& fields)
{
    // The player id is not looked at: the move is made for the seat on turn, so the caller has to
    // match the two beforehand. The same holds for request() and playFor().
    if (mUKhan >= 0) return {false, kWait};
    const int card = fields.readInt();
    Seat& s = current();
    if (!mDrew) return {false, kNotDrawn};
    if (!has(s.hand, card)) return {false, kNoCard};
    if (has(s.taken, card)) return {false, kTakenCard};
    return discard(card);
}

// Handles draw, take, lay-down and lay-off, and passes other commands to the base class. Each
// refusal here returns before any state changes, so the player can try again in the same turn.
RoundGame::Move PhomRound::request(const std::string& command, double, GMJsonMessageData& fields)
{
    if (mUKhan >= 0) return {false, kWait};
    Seat& s = current();
    if (command == CMD_PHOM_DRAW_CARD) {
        if (mDrew) return {false, kDrawn};
        if (mDeck.empty()) return {false, kEmptyDeck};
        return draw();
    }
    if (command == CMD_PHOM_TAKE_CARD) {
        if (mDrew) return {false, kDrawn};
        if (!mLastDiscard || !canTake(s, mLastDiscard)) return {false, kCannotTake};
        return take();
    }
    if (command == CMD_PHOM_LAY_DOWN) {
        const int uType = fields.readInt();
        const auto melds = readMelds(fields.readUTF());
        const int leftover = fields.readInt();
        if (!mDrew) return {false, kNotDrawn};
        if (s.laid || s.mom) return {false, kLaid};
        if (!melds) return {false, kBadMelds};
        Cards used;
        for (const Cards& meld : *melds) {
            int taken = 0;
            for (int c : meld) {
                if (!has(s.hand, c)) return {false, kBadMelds};
                taken += has(s.taken, c) ? 1 : 0;
                used.push_back(c);
            }
            if (!isMeld(meld) || taken > 1) return {false, kBadMelds};
        }
        // Taken cards may not stay in the hand after a lay-down, so even an empty one is refused
        // while the player holds any.
        for (int c : s.taken)
            if (!has(used, c)) return {false, kBadMelds};
        if (uType > 0) {
            // Every card in a meld but the one played last, if any.
            if (leftover != 0 && (!has(s.hand, leftover) || has(used, leftover))) return {false, kBadMelds};
            // The cards in melds plus the card played last have to make up the whole hand: for ten
            // cards, nine and one, or ten and none.
            if (used.size() + (leftover != 0 ? 1 : 0) != s.hand.size()) return {false, kBadMelds};
        } else if (!layDownRound()) {
            return {false, kNotYet};
        }
        return layDown(*melds, uType, uType > 0 ? leftover : 0);
    }
    if (command == CMD_PHOM_LAY_OFF) {
        const double target = fields.readDouble();
        const int card = fields.readInt();
        const int meldIndex = fields.readInt();
        if (!mDrew) return {false, kNotDrawn};
        if (!s.laid || s.mom) return {false, kNotLaid};
        if (!has(s.hand, card) || has(s.taken, card)) return {false, kNoCard};
        if (s.hand.size() < 2) return {false, kNoFit};  // a card stays for the discard
        const Seat* to = seatOf(target);
        if (!to || meldIndex < 0 || size_t(meldIndex) >= to->melds.size() || !fits(to->melds[size_t(meldIndex)], card))
            return {false, kNoFit};
        return send(target, card, size_t(meldIndex));
    }
    return RoundGame::request(command, 0, fields);
}

// Makes one step per call for the seat on turn, so a full turn takes several calls: draw or take,
// then perhaps a lay-down, then perhaps lay-offs, then the discard. Taking is preferred to drawing
// whenever the card can be used.
RoundGame::Move PhomRound::playFor(double)
{
    if (mOver) return {true, ""};
    if (mUKhan >= 0) return uKhan();
    Seat& s = current();
    if (!mDrew) {
        if (mLastDiscard && canTake(s, mLastDiscard)) return take();
        if (!mDeck.empty()) return draw();
        mDrew = true;  // nothing to draw: the turn goes on with the hand
    }
    const std::optional<Melds> best = bestMelds(s.hand, s.taken);
    Cards loose = s.hand;
    if (best && !s.laid)
        for (const Cards& meld : *best)
            for (int c : meld) erase(loose, c);
    // At most one card is outside the melds, so the whole hand goes down and ends the round. This
    // is tried before the ordinary lay-down, after which play would continue.
    if (!s.laid && !s.mom && best && !best->empty() && loose.size() <= 1 && s.hand.size() >= 10)
        return layDown(*best, kEndU, loose.empty() ? 0 : loose.front());
    if (layDownRound() && !s.laid && !s.mom) return layDown(best ? *best : Melds{}, 0, 0);
    if (s.laid && !s.mom) {
        // Sends onto the others' melds while a card fits and one stays for the discard.
        Move sends(true, "");
        for (bool sent = true; sent;) {
            sent = false;
            // Walks over a copy, because send() removes the card from s.hand, and starts again
            // after each success, since a run that has grown may now accept a card that did not
            // fit before.
            for (int card : Cards(s.hand)) {
                if (s.hand.size() < 2 || has(s.taken, card)) continue;
                for (Seat& to : mSeats) {
                    if (&to == &s) continue;
                    for (size_t m = 0; m < to.melds.size() && !sent; ++m)
                        if (fits(to.melds[m], card)) {
                            Move one = send(to.userId, card, m);
                            sends.toAll.insert(sends.toAll.end(), one.toAll.begin(), one.toAll.end());
                            sent = true;
                        }
                    if (sent) break;
                }
                if (sent) break;
            }
        }
        if (!sends.toAll.empty()) return sends;
        loose = s.hand;
    }
    // The highest loose card that was not taken; any card the player may play when none is.
    Cards choice;
    for (int c : loose)
        if (!has(s.taken, c)) choice.push_back(c);
    if (choice.empty())
        for (int c : s.hand)
            if (!has(s.taken, c)) choice.push_back(c);
    // Only taken cards remain. Unlike play(), this path may discard one, so that the turn does not
    // stall.
    if (choice.empty()) choice = s.hand;
    // With an empty hand there is nothing to play, and discard(0) ends the round at once.
    if (choice.empty()) return discard(0);
    const int card = *std::max_element(choice.begin(), choice.end(), [](int a, int b) {
        return value(a) != value(b) ? value(a) < value(b) : a < b;
    });
    return discard(card);
}

// The deck must not be empty, which both callers check. Clearing mLastDiscard closes the chance to
// take that card. One text names the drawn card for its owner, and the other has 0 in its place.
RoundGame::Move PhomRound::draw()
{
    Seat& s = current();
    const int card = mDeck.front();
    mDeck.erase(mDeck.begin());
    s.hand.push_back(card);
    mDrew = true;
    mLastDiscard = 0;
    Move move(true, "");
    move.personal.push_back({s.userId, GameFrame::reply(CMD_PHOM_DRAW_CARD, 1, {std::to_string(card), "0"}),
                             GameFrame::reply(CMD_PHOM_DRAW_CARD, 1, {"0", "0"})});
    return move;
}

RoundGame::Move PhomRound::take()
{
    const size_t n = mSeats.size();
    Seat& s = current();
    // discard() moved the turn on by one seat, so the seat before this one, wrapping round at 0,
    // is the one that played the card.
    Seat& giver = mSeats[(mTurn + n - 1) % n];
    const int card = mLastDiscard;
    // The round the card was played in: the fourth is the lay-down round, whose card is the chot.
    const int round = std::min(4, (piles() - 1) / int(n) + 1);
    const bool chot = round == 4;
    // piles() still counted the taken card above. With four players and five discards lying, (5 -
    // 1) / 4 + 1 = 2, so the giver pays two bets; with thirteen it is round 4, four bets and the
    // chot flag.
    const double pay = round * mBet;
    if (!giver.discards.empty() && giver.discards.back() == card) giver.discards.pop_back();
    s.hand.push_back(card);
    s.taken.push_back(card);
    mMoney[s.userId] += pay;
    mMoney[giver.userId] -= pay;
    mLastDiscard = 0;
    mDrew = true;
    // Has to come after the giver's pile lost the card, since the pile lengths decide what moves.
    movePilesAfterTake();
    return {true, "", {GameFrame::reply(CMD_PHOM_TAKE_CARD, 1, {"0", chot ? "1" : "0", whole(pay), whole(pay)})}};
}

// In the turn order that starts with the taker and ends with the giver, while the giver has fewer
// discards than another player, each pile that is shorter than the one before it gets that
// one's last card: the table keeps counting the rounds as if the card had not been taken.
void PhomRound::movePilesAfterTake()
{
    // Say D takes from C in the first round of four, leaving D 0, A 1, B 1, C 0. C gets B's last
    // card, then B gets A's, and the result is D 0, A 0, B 1, C 1. Walking backwards from the
    // giver lets a pile that has just given a card be refilled by the one before it. The total
    // stays the same.
    const size_t n = mSeats.size();
    if (n < 2) return;
    std::vector<Seat*> circle;
    for (size_t i = 0; i < n; ++i) circle.push_back(&mSeats[(mTurn + i) % n]);
    size_t most = 0;
    for (size_t i = 0; i + 1 < n; ++i) most = std::max(most, circle[i]->discards.size());
    if (circle.back()->discards.size() >= most) return;
    for (size_t a = n - 1; a >= 1; --a)
        if (circle[a]->discards.size() < circle[a - 1]->discards.size()) {
            circle[a]->discards.push_back(circle[a - 1]->discards.back());
            circle[a - 1]->discards.pop_back();
        }
}

// Plays the card, then either ends the round or hands the turn on. The round ends once four
// discards per player lie on the table, 16 for four players, or when there is no card to play.
// mLastDiscard keeps the card open for the next seat to take.
RoundGame::Move PhomRound::discard(int card)
{
    const size_t n = mSeats.size();
    Seat& s = current();
    // A player who reaches the lay-down round's discard with nothing laid is MOM.
    if (layDownRound() && !s.laid) s.mom = true;
    erase(s.hand, card);
    if (card > 0) s.discards.push_back(card);
    mLastDiscard = card;
    const size_t next = (mTurn + 1) % n;
    Move move(true, "", {GameFrame::reply(CMD_PLAY_CARDS, 1, {std::to_string(card), whole(mSeats[next].userId)})});
    if (piles() >= 4 * int(n) || card <= 0) {
        end(kEndNormal, 0);
        return move;
    }
    mTurn = next;
    mDrew = false;
    return move;
}

// Moves the melds from the hand to the table and drops their cards from the taken list too. An
// ordinary lay-down keeps the turn, and the player still has to discard; a uType above 0 ends the
// round with this player as the winner.
RoundGame::Move PhomRound::layDown(const Melds& meldsIn, int uType, int leftover)
{
    Seat& s = current();
    Melds melds = meldsIn;
    for (Cards& meld : melds) {
        order(meld);
        for (int c : meld) {
            erase(s.hand, c);
            erase(s.taken, c);
        }
        s.melds.push_back(meld);
    }
    // Laying nothing in the ordinary way makes the player MOM, which rules out lay-offs and, for a
    // loser in a normal end, sets the payment to kMomBets.
    if (melds.empty() && uType == 0) s.mom = true;
    else s.laid = true;
    Move move(true, "", {GameFrame::reply(CMD_PHOM_LAY_DOWN, 1, {whole(s.userId), meldsText(melds),
                                                                std::to_string(uType), std::to_string(leftover)})});
    if (uType > 0) {
        if (leftover > 0) {
            erase(s.hand, leftover);
            s.discards.push_back(leftover);
        }
        end(uType, s.userId);
    }
    return move;
}

// The caller has to have checked that the target has a seat, the index is in range and the card
// fits. Sorting again keeps a run in order when the card joins at its low end.
RoundGame::Move PhomRound::send(double targetId, int card, size_t meldIndex)
{
    Seat& s = current();
    Seat* to = seatOf(targetId);
    erase(s.hand, card);
    to->melds[meldIndex].push_back(card);
    order(to->melds[meldIndex]);
    return {true, "", {GameFrame::reply(CMD_PHOM_LAY_OFF, 1, {whole(targetId), std::to_string(card),
                                                             std::to_string(meldIndex)})}};
}

RoundGame::Move PhomRound::uKhan()
{
    const double winner = mSeats[size_t(mUKhan)].userId;
    mUKhan = -1;
    end(kEndUKhan, winner);
    return {true, ""};
}

// Ranks the seats, then moves money from the losers to the winner on top of what takes have
// already moved; the winner gains exactly what the others pay. For kEndNormal the winner passed in
// is ignored and found by rank.
void PhomRound::end(int type, double winner)
{
    mOver = true;
    mEndType = type;
    const size_t n = mSeats.size();
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    if (type == kEndNormal) {
        // The fewest points first, a MOM player after everyone who laid melds; ties go to the
        // earlier player of the turn order.
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            if (mSeats[a].mom != mSeats[b].mom) return !mSeats[a].mom;
            return points(mSeats[a].hand) < points(mSeats[b].hand);
        });
        winner = n ? mSeats[order.front()].userId : 0;
    } else {
        // The winner goes to the front and the others keep their turn order, which here sets only
        // their rank, since each pays kUBets.
        std::stable_partition(order.begin(), order.end(), [&](size_t i) { return mSeats[i].userId == winner; });
    }
    mWinner = winner;
    mRank.clear();
    double pot = 0;
    for (size_t r = 0; r < n; ++r) {
        const Seat& s = mSeats[order[r]];
        mRank[s.userId] = int(r) + 1;
        if (r == 0) continue;
        // In a normal end of four players without MOM, ranks 2 to 4 pay 1, 2 and 3 bets and the
        // winner gets 6. The first rank pays nothing, even when every player is MOM.
        const int bets = type != kEndNormal ? kUBets : s.mom ? kMomBets : int(r);
        mMoney[s.userId] -= bets * mBet;
        pot += bets * mBet;
    }
    if (n) mMoney[winner] += pot;
}

std::string PhomRound::endText(const std::vector<EndRow>& rowsIn, double hostId) const
{
    std::vector<EndRow> rows = rowsIn;
    // An id without a rank sorts after all the seats: with four seats it gets 5.
    auto rank = [&](double id) {
        auto it = mRank.find(id);
        return it == mRank.end() ? int(mSeats.size()) + 1 : it->second;
    };
    std::stable_sort(rows.begin(), rows.end(), [&](const EndRow& a, const EndRow& b) { return rank(a.userId) < rank(b.userId); });
    std::vector<std::string> records;
    for (const EndRow& r : rows) {
        const Seat* s = seatOf(r.userId);
        // A U winner's cards are on the table already (its lay-down played the last one).
        const bool laidU = mEndType != kEndNormal && mEndType != kEndUKhan && r.userId == mWinner;
        const std::string cards = s && !laidU ? cardsText(s->hand) : "";
        records.push_back(joined({whole(r.userId), std::to_string(rank(r.userId)), cards, whole(r.change), whole(r.money),
                                  r.notEnoughMoney ? "1" : "0", std::to_string(r.out)},
                                 SEPERATOR_ELEMENT));
    }
    const std::string head = joined({whole(mWinner), std::to_string(mEndType), whole(hostId), "0"}, SEPERATOR_ELEMENT);
    return GameFrame::reply(CMD_END_GAME, 1,
                            {head + SEPERATOR_DIFF_ARRAY + joined(records, SEPERATOR_ARRAY) + SEPERATOR_DIFF_ARRAY + "1"});
}

}  // namespace localserver
