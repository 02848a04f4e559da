/*
 * Answers the mini poker requests from a fixed cycle of hands, moving real balances in the account
 * store. A spin is checked, paid and recorded under one mutex, which also guards the pots,
 * subscribers, settings, kept spins and delayed replies. Sessions that subscribe get the pots at
 * once and again on each timed push. Something must call advance regularly: it makes the pots
 * grow, sends those pushes and releases the spin replies held back by the delay setting.
 */
#include "tools/localserver/MiniPokerReplies.h"

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSeparators.h"
#include "engine/base/Clock.h"
#include "tools/localserver/AccountStore.h"
#include "tools/localserver/GameFrame.h"
#include "tools/localserver/GameServer.h"
#include "tools/localserver/GameSession.h"

#include <algorithm>
#include <ctime>

namespace localserver {
namespace {

constexpr auto& whole = GameFrame::whole;

// One hand of the scripted cycle: five server card ids (4 × (rank − 2) + suit + 1, suits spades,
// clubs, diamonds, hearts), its prize code (0: nothing won) and the prize in bets.
struct Hand
{
    int cards[5];
    int code;
    double bets;
};
// The hand with code 1 has 0 bets because onSpin pays it the room's whole pot instead. The order
// matters to a test that counts spins: a fresh object deals these from the first entry, and the
// 17th accepted spin starts over.
const Hand kCycle[] = {
    {{1, 10, 23, 36, 45}, 0, 0},      {{37, 38, 1, 14, 31}, 9, 2.5},  {{6, 15, 28, 41, 52}, 0, 0},
    {{29, 30, 9, 10, 49}, 8, 5},      {{2, 11, 24, 33, 46}, 0, 0},    {{21, 22, 23, 1, 46}, 7, 8},
    {{3, 12, 25, 34, 47}, 0, 0},      {{25, 30, 35, 40, 41}, 6, 13},  {{3, 11, 23, 31, 43}, 5, 20},
    {{4, 13, 26, 35, 48}, 0, 0},      {{13, 14, 15, 1, 2}, 4, 50},    {{5, 18, 27, 40, 50}, 0, 0},
    {{49, 50, 51, 52, 45}, 3, 150},   {{1, 5, 9, 13, 17}, 2, 1000},   {{7, 16, 29, 42, 51}, 0, 0},
    {{36, 40, 44, 48, 52}, 1, 0},
};

// "A Bích", "10 Cơ": a server card id as the history writes it.
std::string cardText(int id)
{
    static const char* const kRanks[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
    static const char* const kSuits[] = {"Bích", "Tép", "Rô", "Cơ"};
    // Ids start at 1, hence the subtraction. Id 37 gives 36 / 4 = 9, "J", and 36 % 4 = 0, "Bích".
    // An id outside 1 to 52 would index past the tables.
    return std::string(kRanks[(id - 1) / 4]) + " " + kSuits[(id - 1) % 4];
}

const char* const kRanking[][2] = {
    {"TuanAnh88", "25000000"}, {"Hoa_Mai", "18500000"}, {"BaoNgoc", "9000000"}, {"Minh_Khoa", "4200000"},
    {"Thanh_Tung", "2500000"}, {"LanAnh99", "1100000"}, {"QuocBao", "600000"},  {"Hai_Dang", "250000"},
};

}  // namespace

// Shifts the time by seven hours and then formats it as UTC, so the text is UTC+7 whatever the
// machine's own time zone. 0 gives "07:00:00 01/01".
std::string MiniPokerReplies::timeText(int64_t millis)
{
    const std::time_t seconds = std::time_t(millis / 1000 + 7 * 3600);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%H:%M:%S %d/%m", &parts);
    return text;
}

MiniPokerReplies::MiniPokerReplies(AccountStore& store) : mStore(store)
{
    // A pot starts at 5000 bets of its room, the same value onSpin resets it to after a win.
    for (int room = 0; room < kRooms; ++room) mPots[room] = kBets[room] * 5000.0;
}

void MiniPokerReplies::install(GameServer& server)
{
    // The handlers capture this object, so it must outlive the server's use of them.
    server.setHandler(CMD_MINIPOKER_SPIN, [this](GameSession& s, const ReceivedPacket& r) { onSpin(s, r); });
    server.setHandler(CMD_MINIPOKER_POT, [this](GameSession& s, const ReceivedPacket& r) { onPot(s, r); });
    server.setHandler(CMD_MINIPOKER_RANKING, [this](GameSession& s, const ReceivedPacket& r) { onRanking(s, r); });
    server.setHandler(CMD_MINIPOKER_HISTORY, [this](GameSession& s, const ReceivedPacket& r) { onHistory(s, r); });
}

MiniPokerReplies::Settings MiniPokerReplies::settings() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mSettings;
}

void MiniPokerReplies::setSettings(const Settings& settings)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mSettings = settings;
    // A negative delay counts as none. Replies already queued keep the due time they were given.
    mSettings.replyDelayMillis = std::max(0, mSettings.replyDelayMillis);
}

double MiniPokerReplies::pot(int room) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return room >= 0 && room < kRooms ? mPots[room] : 0;
}

// Takes no lock, so the caller must hold mMutex. The text lists every room's pot in room order,
// whichever room a subscriber chose.
std::string MiniPokerReplies::potsText() const
{
    std::vector<std::string> pots;
    for (double pot : mPots) pots.push_back(whole(pot));
    return GameFrame::joined(pots, ",");
}

// Needs mMutex held and a valid room. Entries whose session has ended are swept out on the same
// pass.
void MiniPokerReplies::drop(GameSession& session, int room)
{
    std::erase_if(mSubscribers[room], [&](const std::weak_ptr<GameSession>& weak) {
        auto held = weak.lock();
        return !held || held.get() == &session;
    });
}

void MiniPokerReplies::subscribe(GameSession& session, int room)
{
    if (room < 0 || room >= kRooms) return;
    std::lock_guard<std::mutex> lock(mMutex);
    // Leaving every room first keeps a session in one list at most, so a repeated subscription or
    // a change of room doesn't double its pushes.
    for (int r = 0; r < kRooms; ++r) drop(session, r);
    mSubscribers[room].push_back(session.weak_from_this());
    // The first push shows the window at once.
    session.sendMessages({GameFrame::reply(CMD_MINIPOKER_POT_UPDATE, 1, {potsText()})});
}

void MiniPokerReplies::unsubscribe(GameSession& session, int room)
{
    if (room < 0 || room >= kRooms) return;
    std::lock_guard<std::mutex> lock(mMutex);
    drop(session, room);
}

void MiniPokerReplies::advance(int64_t now)
{
    // Messages are gathered under the lock and sent after it is released. The shared pointers keep
    // each session alive until then.
    std::vector<std::pair<std::shared_ptr<GameSession>, std::string>> out;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // A clock that moved backwards pushes at once; otherwise pushes would stop until it passed
        // the old reading again.
        if (now < mLastPush || now - mLastPush >= kPotSeconds * 1000) {
            mLastPush = now;
            for (int room = 0; room < kRooms; ++room) mPots[room] += kBets[room] * 0.5;
            const std::string push = GameFrame::reply(CMD_MINIPOKER_POT_UPDATE, 1, {potsText()});
            for (auto& subscribers : mSubscribers)
                for (auto& weak : subscribers)
                    if (auto session = weak.lock()) out.emplace_back(session, push);
        }
        // Only the front is tested, so replies leave in the order they were queued. With a delay
        // cut from 500 to 100, a reply due at 1200 still waits behind one due at 1500. A reply
        // whose session has ended is dropped.
        while (!mDelayed.empty() && mDelayed.front().due <= now) {
            if (auto session = mDelayed.front().session.lock()) out.emplace_back(session, mDelayed.front().text);
            mDelayed.pop_front();
        }
    }
    for (auto& [session, text] : out) session->sendMessages({text});
}

void MiniPokerReplies::onSpin(GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    // The reads follow the order of the fields in the request, so they can't be rearranged.
    const int bet = fields.readInt();
    const int room = fields.readInt();
    const int named = fields.readInt();
    const bool money1 = fields.readBool();
    const int64_t userId = session.getUserId();
    std::string reply;
    int delay = 0;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        delay = mSettings.replyDelayMillis;
        // The id named in the request must be the session's own, and 0 means not logged in.
        auto account = userId != 0 && named == userId ? mStore.findById(userId) : std::nullopt;
        if (!account) {
            // The range test comes first because kBets is indexed by room right after it. Rooms 0
            // to 2 play with money 1, the rest with money 2.
            reply = GameFrame::reply(CMD_MINIPOKER_SPIN, 0, {kNotLoggedIn});
        } else if (room < 0 || room >= kRooms || bet != kBets[room] || money1 != (room < 3)) {
            reply = GameFrame::reply(CMD_MINIPOKER_SPIN, 0, {kWrongRoom});
        } else if ((money1 ? account->money1 : account->money2) < bet) {
            reply = GameFrame::reply(CMD_MINIPOKER_SPIN, 0, {kNotEnoughMoney});
        } else {
            // One counter serves all players and rooms, and refused spins don't advance it.
            const Hand& hand = kCycle[mNextHand++ % std::size(kCycle)];
            // The prize must be read before the next line resets the pot.
            double prize = hand.code == 1 ? mPots[room] : hand.bets * bet;
            mPots[room] = hand.code == 1 ? kBets[room] * 5000.0 : mPots[room] + bet * 0.01;
            // Stake and prize move as one net sum, in the room's currency only. With a bet of 100
            // and a hand worth 2.5 bets, the prize is 250, the balance gains 150 and the pot grows
            // by 1.
            mStore.addMoney(userId, money1 ? prize - bet : 0, money1 ? 0 : prize - bet);
            // Looked up again because the reply carries the balance after the payment.
            const auto after = mStore.findById(userId);
            const double balance = after ? (money1 ? after->money1 : after->money2) : 0;
            std::vector<std::string> ids, names;
            for (int id : hand.cards) {
                ids.push_back(std::to_string(id));
                names.push_back(cardText(id));
            }
            reply = GameFrame::reply(CMD_MINIPOKER_SPIN, 1, {GameFrame::joined(ids, ","), whole(prize), "0", std::to_string(hand.code),
                                                              money1 ? "1" : "0", whole(balance)});
            auto& spins = mSpins[money1 ? 0 : 1][userId];
            spins.push_front(GameFrame::joined({timeText(eng::Clock::wallMillis()), whole(bet), GameFrame::joined(names, "-"), whole(prize)},
                                               SEPERATOR_ELEMENT));
            // Newest rows are at the front, so the oldest one falls off the back.
            if (spins.size() > kSpinsKept) spins.pop_back();
        }
        // Only the reply waits, refusals included: money, pot and history have already changed. If
        // the player disconnects meanwhile, the spin still stands.
        if (delay > 0) {
            mDelayed.push_back({eng::Clock::wallMillis() + delay, session.weak_from_this(), reply});
            return;
        }
    }
    session.sendMessages({reply});
}

void MiniPokerReplies::onPot(GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    const int room = fields.readInt();
    if (room < 0 || room >= kRooms) return session.sendMessages({GameFrame::reply(CMD_MINIPOKER_POT, 0, {kWrongRoom})});
    std::lock_guard<std::mutex> lock(mMutex);
    session.sendMessages({GameFrame::reply(CMD_MINIPOKER_POT, 1, {whole(mPots[room])})});
}

void MiniPokerReplies::onRanking(GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    const bool money1 = fields.readBool();
    std::vector<std::string> rows;
    // The ranking is fixed and doesn't reflect spins. Money 2 shows the same names with ten times
    // the sums, so 250000 becomes 2500000.
    for (const auto& entry : kRanking)
        rows.push_back(GameFrame::joined({entry[0], whole(std::stod(entry[1]) * (money1 ? 1 : 10))}, SEPERATOR_ELEMENT));
    session.sendMessages({GameFrame::reply(CMD_MINIPOKER_RANKING, 1,
                                           {std::string(money1 ? "1" : "0") + SEPERATOR_DIFF_ARRAY + GameFrame::joined(rows, SEPERATOR_ARRAY)})});
}

void MiniPokerReplies::onHistory(GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    const int64_t userId = int64_t(fields.readDouble());
    const bool money1 = fields.readBool();
    std::string rows;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        auto& kept = mSpins[money1 ? 0 : 1];
        // Asking for another player's id gives an empty list with status 1, not a refusal. Using
        // find avoids creating an entry for a player without spins.
        auto found = userId == session.getUserId() ? kept.find(userId) : kept.end();
        if (found != kept.end()) rows = GameFrame::joined({found->second.begin(), found->second.end()}, SEPERATOR_ARRAY);
    }
    session.sendMessages({GameFrame::reply(CMD_MINIPOKER_HISTORY, 1, {std::string(money1 ? "1" : "0") + SEPERATOR_DIFF_ARRAY + rows})});
}

}  // namespace localserver
