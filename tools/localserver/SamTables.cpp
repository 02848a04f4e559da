/*
 * Runs a Sam deal for the local server, from the announcement to the payout, and builds the texts
 * that show its table. A SamRound starts in the announcement, where request() collects answers
 * until announced() picks the leader. From then on play() or playFor() chooses a move and ends in
 * lay() or pass(), which move the turn with the ShedRound helpers. A requested play is judged by a
 * chain of rules: rank() orders cards, classify() names a set of them and beats() compares two
 * plays. results() pays nothing until lay() has set mOver.
 */
#include "tools/localserver/SamTables.h"

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSeparators.h"
#include "engine/base/Clock.h"
#include "tools/localserver/GameFrame.h"
#include "tools/localserver/ShedRound.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

namespace localserver {
namespace {

using Play = SamTables::Play;
using Kind = SamTables::Kind;

// A Move refused here carries one of these texts for the player; an accepted one carries an empty
// string.
const char kNotYours[] = "Bạn không có những lá bài này";
const char kDoesNotBeat[] = "Bài không chặn được bài trên bàn";
const char kMustLead[] = "Bạn phải đánh ở vòng mới";
const char kNotAnnouncing[] = "Đã hết thời gian báo Sâm";
const char kNotInDeal[] = "Bạn không chơi ván này";

constexpr int64_t kTurnMillis = 18000;
// One above the ace's 14, so a two tops every other single card.
constexpr int kRankTwo = 15;

int rank(int index) { return SamTables::rank(index); }
// Ace-low ranks, for the runs that start with the ace.
int lowRank(int index) { return rank(index) == 14 ? 1 : rank(index) == kRankTwo ? 2 : rank(index); }

void byRank(std::vector<int>& cards)
{
    // Equal ranks fall back to the card index, so the order is fixed and cards of one rank stand
    // side by side. The pair search in playFor(), splitPlays() and the front and back test in
    // classify() need that.
    std::stable_sort(cards.begin(), cards.end(), [](int a, int b) { return rank(a) != rank(b) ? rank(a) < rank(b) : a < b; });
}

// Whether the ranks, in order, follow each other.
bool consecutive(const std::vector<int>& ranks)
{
    // Zero or one rank passes. A repeated rank fails, so 3-4-4-5 is no run.
    for (size_t i = 1; i < ranks.size(); ++i)
        if (ranks[i] != ranks[i - 1] + 1) return false;
    return true;
}

int64_t now() { return eng::Clock::monotonicMillis(); }

// One deal of Sam. begin() does not reset the announcement members, so a second deal needs a new
// object.
class SamRound : public ShedRound
{
public:
    int handSize() const override { return SamTables::kHandSize; }
    // mAnnouncing picks the limit, so clearing it also switches the clock from 5 s to 18 s.
    int64_t turnMillis() const override { return mAnnouncing ? SamTables::kAnnounceMillis : kTurnMillis; }

    void begin(std::vector<Player> players, double bet) override
    {
        mPlayers = std::move(players);
        mBet = bet;
        for (size_t i = 0; i < mPlayers.size(); ++i) {
            // Hands stay sorted for the whole deal; playFor() relies on it to find the lowest card
            // at the front.
            byRank(mPlayers[i].hand);
            if (!mPlayers[i].scripted) continue;
            // A scripted player answers at once: it announces a hand of at most two plays.
            mAnswered.insert(i);
            // The first such seat in order becomes the announcer. A run of eight and two kings
            // split into two plays and announce; five pairs without a run split into five and do
            // not. The phase itself goes on until a request or the clock ends it.
            if (mAnnouncer < 0 && SamTables::splitPlays(mPlayers[i].hand).size() <= 2) mAnnouncer = int(i);
        }
        mSince = now();
    }

    std::string dealText(double viewerId) const override
    {
        // Every player's id goes out, but only the viewer's own cards; a viewer outside the deal
        // gets an empty hand text.
        std::vector<std::string> ids;
        std::string own;
        for (const Player& p : mPlayers) {
            ids.push_back(GameFrame::whole(p.userId));
            if (p.userId == viewerId) own = cardText(p.hand);
        }
        return GameFrame::reply(CMD_DEAL_CARDS, 1, {"0", own, std::to_string(SamTables::kAnnounceMillis),
                                                    GameFrame::joined(ids, "#")});
    }

    // During the announcement nobody's: no play is taken and the clock is the announcement's.
    double turn() const override
    {
        // 0 means that no turn exists, because the deal is over or has no players; kNobody means
        // that it runs but no seat may play yet.
        if (mOver || mPlayers.empty()) return 0;
        return mAnnouncing ? kNobody : mPlayers[mTurn].userId;
    }

    Move request(const std::string& command, double userId, GMJsonMessageData& fields) override
    {
        // The announcement is not bound to a turn: any player of the deal may answer, in any
        // order.
        if (command != CMD_SAM_ANNOUNCE) return RoundGame::request(command, userId, fields);
        if (!mAnnouncing) return {false, kNotAnnouncing};
        const auto player = std::find_if(mPlayers.begin(), mPlayers.end(), [&](const Player& p) { return p.userId == userId; });
        if (player == mPlayers.end()) return {false, kNotInDeal};
        const size_t i = size_t(player - mPlayers.begin());
        const bool announce = fields.readBool();
        mAnswered.insert(i);
        // The first announcement stands. One that comes after a scripted seat was chosen ends the
        // phase but does not replace mAnnouncer.
        if (announce && mAnnouncer < 0) mAnnouncer = int(i);
        // A yes ends the phase at once, a no only when it is the last answer. Scripted seats
        // answered in begin(), so with one of them among four players the third no is enough.
        if (announce || mAnswered.size() == mPlayers.size()) return announced();
        return {true, ""};
    }

    Move play(double, GMJsonMessageData& fields) override
    {
        // The user id is not used: the cards come from the seat at mTurn, so the caller must pass
        // on only requests of the player turn() names.
        std::vector<int> cards;
        for (const std::string& text : GMJsonMessageData::split(fields.readUTF(), '#'))
            if (!text.empty()) cards.push_back(GMJsonMessageData::parseInt(text));
        // An empty card list means a pass, which the leader of a new round may not do.
        if (cards.empty()) {
            if (mTable.kind == Kind::None) return {false, kMustLead};
            return pass();
        }
        const std::vector<int>& hand = mPlayers[mTurn].hand;
        // The set drops repeats, so 5#5 shrinks to one card and is refused; otherwise one card
        // sent twice would count as a pair.
        const std::set<int> distinct(cards.begin(), cards.end());
        if (distinct.size() != cards.size()) return {false, kNotYours};
        for (int c : distinct)
            if (std::find(hand.begin(), hand.end(), c) == hand.end()) return {false, kNotYours};
        const Play mine = SamTables::classify(cards);
        if (!SamTables::beats(mine, mTable)) return {false, kDoesNotBeat};
        return lay(cards, mine);
    }

    Move playFor(double) override
    {
        if (mAnnouncing) return announced();  // the time is up: whoever did not answer declined
        const Player& player = mPlayers[mTurn];
        const std::vector<int>& hand = player.hand;
        if (mTable.kind == Kind::None) {
            // A seat that has the turn still holds cards, because lay() ends the deal when a hand
            // runs out.
            std::vector<int> lead = {hand.front()};
            if (player.scripted && int(mTurn) == mAnnouncer) lead = SamTables::leadOf(hand);
            return lay(lead, SamTables::classify(lead));
        }
        if (!player.scripted) return pass();
        // The first higher card found is also the lowest one. Returning at once matters, because
        // lay() erases from the very hand this loop walks.
        if (mTable.kind == Kind::Single)
            for (int c : hand)
                if (rank(c) > mTable.top) return lay({c}, SamTables::classify({c}));
        // In a sorted hand only neighbours need comparing. Against a pair of kings (13), a hand
        // with 3-3-A-A skips the threes and lays the aces (14).
        if (mTable.kind == Kind::Pair)
            for (size_t i = 0; i + 1 < hand.size(); ++i)
                if (rank(hand[i]) == rank(hand[i + 1]) && rank(hand[i]) > mTable.top) {
                    const std::vector<int> pair = {hand[i], hand[i + 1]};
                    return lay(pair, SamTables::classify(pair));
                }
        // Reached when nothing higher is held, and also for triples, fours and runs, which a
        // scripted player does not answer.
        return pass();
    }

    std::map<double, double> results() const override
    {
        std::map<double, double> out;
        if (!mOver) return out;
        if (mAnnouncer >= 0) {
            // The announcer takes the stake from every other player, or pays it to each when beaten.
            const double stake = mBet * SamTables::kSamBets * (mSamFailed ? -1 : 1);
            for (size_t i = 0; i < mPlayers.size(); ++i) {
                if (int(i) == mAnnouncer) continue;
                out[mPlayers[i].userId] -= stake;
                out[mPlayers[size_t(mAnnouncer)].userId] += stake;
            }
            return out;
        }
        for (size_t i = 0; i < mPlayers.size(); ++i) {
            if (i == mWinner) continue;
            const size_t left = mPlayers[i].hand.size();
            // A full hand of ten means the player laid nothing: at a bet of 100 that costs 1500,
            // while four cards left cost 400. The winner collects what each loser owes, so the
            // changes add up to zero.
            const double owed = mBet * (int(left) == SamTables::kHandSize ? SamTables::kFrozenBets : double(left));
            out[mPlayers[i].userId] -= owed;
            out[mPlayers[mWinner].userId] += owed;
        }
        return out;
    }

    // mLastPlay outlives its round because the end text needs it, so an empty table has to be told
    // from mTable.
    std::string lastCards() const override { return mTable.kind == Kind::None ? "" : cardText(mLastPlay); }

    // Held at zero once the limit has passed. Each step that starts a turn must set mSince, or the
    // next player gets only the rest of the old time.
    int64_t millisLeft() const override { return std::max<int64_t>(0, turnMillis() - (now() - mSince)); }

    std::vector<std::string> roundFields() const override
    {
        // A scripted seat may already be in mAnnouncer during the announcement, so it is kept back
        // until that phase is over.
        const bool samGame = mAnnouncer >= 0 && !mAnnouncing;
        return {samGame ? "1" : "0", samGame ? GameFrame::whole(mPlayers[size_t(mAnnouncer)].userId) : "0"};
    }

private:
    static constexpr double kNobody = -1;

    // Called by advance() when a new round starts; kind None then lets the leader play any valid
    // set.
    void clearTable() override { mTable = Play(); }

    // The end of the announcement: the announcer, or else the host, leads.
    Move announced()
    {
        // From here turn() names a seat. The reply says whether somebody announced and who leads,
        // so without an announcement it names seat 0.
        mAnnouncing = false;
        mTurn = mLast = mAnnouncer >= 0 ? size_t(mAnnouncer) : 0;
        mSince = now();
        return {true, "", {GameFrame::reply(CMD_SAM_ANNOUNCE, 1, {mAnnouncer >= 0 ? "1" : "0",
                                                                  GameFrame::whole(mPlayers[mTurn].userId)})}};
    }
    Move pass()
    {
        mSince = now();
        return passTurn();
    }
    Move lay(std::vector<int> cards, const Play& play)
    {
        // The cards must leave the hand before the test for an empty one, and mLast must name this
        // seat before advance() compares the next seat with it.
        takeFromHand(cards);
        byRank(cards);
        mLastPlay = cards;
        mTable = play;
        mLast = mTurn;
        mSince = now();
        // The announcer leads first and keeps the lead while the others pass, so a play by another
        // seat is always one that beat the announcer.
        const bool beatsAnnouncer = mAnnouncer >= 0 && int(mTurn) != mAnnouncer;
        if (beatsAnnouncer || mPlayers[mTurn].hand.empty()) {
            // The last play travels with the end of the game.
            mOver = true;
            mWinner = mTurn;
            // Tells results() which way the stake goes; it stays false when the announcer empties
            // the hand.
            mSamFailed = beatsAnnouncer;
            return {true, ""};
        }
        // Taken before advance() moves mTurn to the next seat.
        const double actor = mPlayers[mTurn].userId;
        const bool newRound = advance();
        return turnMessage(actor, cards, false, newRound);
    }

    bool mAnnouncing = true;
    // Seat indexes; as a set it counts a player who answers twice only once.
    std::set<size_t> mAnswered;
    // A seat index, or -1 while nobody has announced; check the sign before casting it to size_t.
    int mAnnouncer = -1;
    bool mSamFailed = false;
    Play mTable;  // the play to beat; kind None in a new round
    int64_t mSince = 0;  // when the running turn (or the announcement) started
};

}  // namespace

int SamTables::rank(int index)
{
    if (index < 1 || index > 52) return -1;
    // Each block of 13 repeats the values: index 14 gives value 1 and so the ace's 14, index 15
    // gives the two's 15, and index 52 gives a king, 13.
    const int value = (index - 1) % 13 + 1;
    return value == 1 ? 14 : value == 2 ? kRankTwo : value;
}

SamTables::Play SamTables::classify(std::vector<int> cards)
{
    Play play;
    // One number that is no card makes the whole set no play.
    for (int c : cards)
        if (rank(c) < 0) return play;
    byRank(cards);
    const size_t n = cards.size();
    if (n == 0) return play;
    // Length and top are filled even if no kind is found below, so a reader must look at kind
    // first.
    play.length = int(n);
    play.top = rank(cards.back());
    std::vector<int> ranks;
    for (int c : cards) ranks.push_back(rank(c));
    // In sorted cards equal ends mean that all ranks are equal. The count then picks the kind, and
    // more than four cards are no play.
    if (ranks.front() == ranks.back()) {
        const Kind kinds[] = {Kind::None, Kind::Single, Kind::Pair, Kind::Triple, Kind::Four};
        play.kind = n <= 4 ? kinds[n] : Kind::None;
        return play;
    }
    if (n < 3) return play;
    // The test for a two keeps K-A-2 (13, 14, 15) from counting as a run; Q-K-A (12, 13, 14)
    // passes with top 14.
    if (ranks.back() != kRankTwo && consecutive(ranks)) {
        play.kind = Kind::Run;
        return play;
    }
    // A run from the ace up: the ace and the two count low.
    std::vector<int> low;
    for (int c : cards) low.push_back(lowRank(c));
    std::sort(low.begin(), low.end());
    // A-2-3 becomes 1, 2, 3 and gets top 3, so 3-4-5 beats it. 2-3-4 fails for want of the ace,
    // and K-A-2 becomes 1, 2, 13 and fails too.
    if (low.front() == 1 && consecutive(low)) {
        play.kind = Kind::Run;
        play.top = low.back();
    }
    return play;
}

bool SamTables::beats(const Play& mine, const Play& table)
{
    // Must come first: an empty table would otherwise let a set through that is no play.
    if (mine.kind == Kind::None) return false;
    if (table.kind == Kind::None) return true;
    // The one case where a play beats another kind: four threes beat a single two, but not a pair
    // of twos.
    if (table.kind == Kind::Single && table.top == kRankTwo && mine.kind == Kind::Four) return true;
    // Lengths must match, so 4-5-6 beats 3-4-5 but 4-5-6-7 does not. An equal top does not beat,
    // as suits do not count.
    return mine.kind == table.kind && mine.length == table.length && mine.top > table.top;
}

std::vector<int> SamTables::leadOf(const std::vector<int>& hand)
{
    std::vector<std::vector<int>> plays = splitPlays(hand);
    // min_element() must not be dereferenced without plays, so an empty hand gives an empty lead.
    // With a run of eight and two kings the sizes are 8 and 2, and the kings are led.
    if (plays.empty()) return {};
    return *std::min_element(plays.begin(), plays.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
}

std::vector<std::vector<int>> SamTables::splitPlays(std::vector<int> hand)
{
    byRank(hand);
    std::vector<std::vector<int>> plays;
    // Each full pass removes at least three cards, so the loop ends. From 3-4-5-5-6-K-K it takes
    // 3-4-5-6, then stops and leaves the groups 5 and K-K.
    for (;;) {
        // The longest run of ranks three to ace among the cards left, one card of each rank.
        std::vector<int> best, current;
        for (int c : hand) {
            // Twos sort last, so nothing that could join a run comes after the first one.
            if (rank(c) == kRankTwo) break;
            // A second card of the same rank does not break the run; it stays in the hand for a
            // later run or its rank group.
            if (!current.empty() && rank(c) == rank(current.back())) continue;
            if (!current.empty() && rank(c) != rank(current.back()) + 1) current.clear();
            current.push_back(c);
            // Only a strictly longer run replaces the best, so of two equally long runs the lower
            // one is kept.
            if (current.size() > best.size()) best = current;
        }
        if (best.size() < 3) break;
        for (int c : best) hand.erase(std::find(hand.begin(), hand.end(), c));
        plays.push_back(best);
    }
    for (size_t i = 0; i < hand.size();) {
        size_t j = i;
        while (j < hand.size() && rank(hand[j]) == rank(hand[i])) ++j;
        plays.emplace_back(hand.begin() + long(i), hand.begin() + long(j));
        i = j;
    }
    return plays;
}

namespace {

// Card indexes: suit block × 13 + value (1 ace .. 13 king), spades, clubs, diamonds, hearts.
int card(int value, int suit) { return suit * 13 + value; }

// The cards no hand named yet, dealt in tens to the seats still empty.
void fillRest(std::vector<std::vector<int>>& hands)
{
    std::set<int> used;
    for (const auto& hand : hands) used.insert(hand.begin(), hand.end());
    // Runs on across all hands, so no card is dealt twice. Five seats take 50 cards; with six the
    // deck ends at 52 and some seats stay short.
    int next = 1;
    for (auto& hand : hands)
        while (hand.size() < size_t(SamTables::kHandSize) && next <= 52)
            if (!used.count(next++)) hand.push_back(next - 1);
}

}  // namespace

std::vector<std::vector<int>> SamTables::announcerFailsDeck(size_t players, size_t announcer)
{
    std::vector<std::vector<int>> hands(players);
    // Returns before the modulo, which cannot take zero players. With a single seat the aces would
    // also overwrite the announcer's own hand.
    if (players < 2) return hands;
    announcer %= players;
    // Eight ranks in a row with changing suits: v % 4 gives the three suit 3, the four suit 0 and
    // so on. With the kings that makes ten cards in two plays, the most begin() announces.
    for (int v = 3; v <= 10; ++v) hands[announcer].push_back(card(v, v % 4));
    hands[announcer].push_back(card(13, 0));
    hands[announcer].push_back(card(13, 1));
    // The aces go to the next player, who answers the kings with them.
    hands[(announcer + 1) % players] = {card(1, 0), card(1, 1)};
    fillRest(hands);
    return hands;
}

std::vector<std::vector<int>> SamTables::announcerWinsDeck(size_t players, size_t announcer)
{
    std::vector<std::vector<int>> hands(players);
    if (players < 2) return hands;
    announcer %= players;
    // Three to queen is one play of ten, so a scripted announcer leads the whole hand and the deal
    // ends with that move.
    for (int v = 3; v <= 12; ++v) hands[announcer].push_back(card(v, v % 4));
    fillRest(hands);
    return hands;
}

std::vector<std::vector<int>> SamTables::frozenDeck()
{
    std::vector<std::vector<int>> hands(2);
    // No three of these ranks follow each other, so the hand stays five pairs, too many plays for
    // a scripted announcement.
    for (int v : {6, 8, 10, 12, 1}) hands[0].insert(hands[0].end(), {card(v, 0), card(v, 1)});
    // These split into three runs and a single four, so no scripted announcement here either. The
    // four fours could top only a single two, which the host does not hold, so this hand cannot
    // answer the host's singles or pairs.
    hands[1] = {card(3, 0), card(3, 1), card(3, 2), card(4, 0), card(4, 1), card(4, 2), card(4, 3),
                card(5, 0), card(5, 1), card(5, 2)};
    return hands;
}

std::string SamTables::snapshot(const TableReplies::Table& table)
{
    std::vector<std::string> head = {GameFrame::whole(table.id), GameFrame::whole(table.bet), table.playing ? "1" : "0",
                                     std::to_string(table.maxPlayers), "", std::to_string(table.number),
                                     table.realMoney ? "1" : "0", "0"};
    // A running deal adds three fields, 11 instead of 8, so a reader has to go by the playing flag
    // before them.
    if (table.playing) {
        head.push_back("0");
        head.push_back(GameFrame::whole(table.turn));
        head.push_back(table.lastCards);
    }
    std::vector<std::string> records;
    for (const TableReplies::Seat& s : table.seats)
        records.push_back(GameFrame::joined({GameFrame::whole(s.userId), s.name, s.avatar, GameFrame::whole(s.money),
                                             s.ready ? "1" : "0", s.waiting ? "1" : "0", "0",
                                             std::to_string(std::min(s.cardsLeft, kHandSize))},
                                            SEPERATOR_ELEMENT));
    return GameFrame::joined(head, SEPERATOR_ELEMENT) + SEPERATOR_DIFF_ARRAY + GameFrame::joined(records, SEPERATOR_ARRAY) +
           SEPERATOR_DIFF_ARRAY + "0";
}

std::string SamTables::rejoin(const TableReplies::Table& table, double viewerId)
{
    std::string own;
    // Only the viewer's own cards are written; the records of the seats carry just a count.
    for (const TableReplies::Seat& s : table.seats)
        if (s.userId == viewerId) own = ShedRound::cardText(s.hand);
    // Makes sure that round[0] and round[1] exist below. The two zeros are also what
    // SamRound::roundFields() gives when nobody announced.
    const std::vector<std::string> round =
        table.roundFields.size() >= 2 ? table.roundFields : std::vector<std::string>{"0", "0"};
    const std::string head = GameFrame::joined(
        {table.realMoney ? "1" : "0", GameFrame::whole(table.bet), GameFrame::whole(table.id),
         std::to_string(table.number), std::to_string(table.maxPlayers), table.playing ? "1" : "0", table.lastCards,
         GameFrame::whole(table.turn), own, round[0], round[1], std::to_string(table.millisLeft)},
        SEPERATOR_ELEMENT);
    std::vector<std::string> records;
    for (const TableReplies::Seat& s : table.seats)
        records.push_back(GameFrame::joined({GameFrame::whole(s.userId), s.name, GameFrame::whole(s.money),
                                             s.ready ? "1" : "0", s.waiting ? "1" : "0",
                                             std::to_string(std::min(s.cardsLeft, kHandSize))},
                                            SEPERATOR_ELEMENT));
    return head + SEPERATOR_DIFF_ARRAY + GameFrame::joined(records, SEPERATOR_ARRAY) + SEPERATOR_DIFF_ARRAY + "0";
}

void SamTables::install(TableReplies& replies)
{
    // Registered as a factory, so a deal can get a SamRound in its initial state.
    replies.setGame(kZone, [] { return std::make_unique<SamRound>(); });
    replies.setSnapshotForm(kZone, snapshot);
    replies.setRejoinForm(kZone, rejoin);
    replies.routeToDeal(CMD_SAM_ANNOUNCE);
}

}  // namespace localserver
