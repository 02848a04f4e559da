/*
 * Runs the tables of a dice-like betting game inside the local server: timed rounds, seats,
 * stakes, a player as banker and the payout. One State holds the tables; install() fills them from
 * the scenario and hooks its handlers into the server. A request locks the State, calls tick() so
 * that the clock's due changes come first, then finds its seat and acts; a ticker thread makes the
 * same tick() call between requests. In a round, stakes move money inside the seat, finish()
 * settles and posts the net to the account store, and nextRound() clears the table.
 */
#include "tools/localserver/XocDiaTables.h"

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSeparators.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "tools/localserver/AccountStore.h"
#include "tools/localserver/GameFrame.h"
#include "tools/localserver/GameServer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>
#include <numeric>
#include <random>
#include <thread>

namespace localserver {

namespace {

constexpr auto& whole = GameFrame::whole;
constexpr auto& joined = GameFrame::joined;
constexpr int kDoors = 6;
// What a winning door returns with the stake included, so the profit is the rate less one: 100 on
// a door at 2.6 brings a net of floor(100 * 1.6) = 160, at 10 a net of 900. The index is the door
// number used in doorWins().
constexpr double kRates[kDoors] = {2, 2, 10, 10, 2.6, 2.6};
using Stakes = std::array<double, kDoors>;

int64_t nowMillis() { return eng::Clock::monotonicMillis(); }
const char* flag(bool value) { return value ? "1" : "0"; }

// The result code of a round by its red faces, and whether a door wins with it.
int codeForRed(int red)
{
    // Indexed by the red faces, 0 to 4: no red gives 3, two reds give 0, four reds give 2. The
    // road keeps these codes and not the face counts.
    static constexpr int kCodes[] = {3, 4, 0, 5, 2};
    return kCodes[std::clamp(red, 0, 4)];
}
bool doorWins(int door, int red)
{
    // Doors overlap: with three reds both door 1 (odd) and door 5 (exactly three) win, with none
    // both door 0 and door 3. Two reds pay door 0 alone.
    switch (door) {
    case 0: return red % 2 == 0;
    case 1: return red % 2 == 1;
    case 2: return red == 4;
    case 3: return red == 0;
    case 4: return red == 1;
    case 5: return red == 3;
    default: return false;
    }
}

// One place at a table, taken by a connected player or by a scripted one from the scenario.
// Scripted seats have no session, so messages pass them by and a lookup by session skips them.
struct XSeat
{
    double userId = 0;
    std::string name;
    std::string avatar;
    // What the seat can still spend: stakes and purchases are taken out at once and come back in
    // finish() together with the net. With 1000 and a stake of 100 this reads 900 until the round
    // ends.
    double money = 0;
    bool scripted = false;
    // Which of the account's two balances the seat plays with: money1 when true, money2 when
    // false. It is set on sitting down and decides where finish() posts the net.
    bool real = true;
    std::weak_ptr<GameSession> session;
    Stakes stakes{};
    // The seat's share of the door on sale. It is kept apart from the stakes, so roundBet() does
    // not contain it.
    double bought = 0;
    double roundBet() const { return std::accumulate(stakes.begin(), stakes.end(), 0.0); }
};

// A table and its running round. The fields from closed to hostMoved belong to one round and are
// reset in nextRound(), while the road, the host ids and the time of the next scripted stake carry
// over.
struct XTable
{
    double id = 0;
    int number = 0;
    double bet = 0;
    // True for tables from the scenario, which stay even when nobody sits there; tables opened by
    // players are dropped in tick() once no unscripted seat is left.
    bool listed = true;
    std::vector<XSeat> seats;
    // The banker of this round, -1 when the house banks. The id may outlive the seat, as
    // removeSeat() leaves it alone, so ask hostSeated() before treating the host as present.
    double hostId = -1;
    // Who banks from the next round on. Requests change only this one, so the bank does not change
    // hands while stakes lie on the table.
    double nextHostId = -1;
    int64_t cycleStart = 0;  // the start of the current betting
    bool closed = false;      // the result is out; waiting for the next betting
    // Side 0 is doors 0, 2 and 3, side 1 is doors 1, 4 and 5; -1 means nothing was refused in this
    // round.
    int refusedSide = -1;
    int soldDoor = -1;
    // How much of the sold door can still be bought; purchases count it down.
    double saleLeft = 0;
    bool hostMoved = false;
    int64_t nextScriptedStake = 0;
    // A result set beforehand, as the number of white faces; finish() uses it once and puts back
    // -1, which means a random result.
    int nextWhite = -1;
    std::vector<int> road;
    // Newcomers waiting for another client's copy of the road; onRoad() serves them and empties
    // the list.
    std::vector<std::weak_ptr<GameSession>> roadWanted;

    // The pointer goes into the seats vector, so it is good only until a seat is added or removed.
    XSeat* seatOf(double userId)
    {
        for (XSeat& s : seats)
            if (s.userId == userId) return &s;
        return nullptr;
    }
    XSeat* seatOf(GameSession& session)
    {
        for (XSeat& s : seats)
            if (!s.scripted && s.session.lock().get() == &session) return &s;
        return nullptr;
    }
    Stakes totals() const
    {
        Stakes out{};
        for (const XSeat& s : seats)
            for (int d = 0; d < kDoors; ++d) out[d] += s.stakes[d];
        return out;
    }
};

}  // namespace

// Everything the tables share. Its methods do not take the mutex themselves, runTicker() excepted:
// the caller must hold it already, and since it is not recursive, a handler must not go through a
// public method of XocDiaTables that locks it again.
struct XocDiaTables::State
{
    // Not owned: the store must outlive the State, which the server's handlers keep alive.
    AccountStore* store = nullptr;
    std::shared_ptr<LobbyReplies::Players> players;
    // Held by pointer so that an XTable keeps its address when the vector grows; references to a
    // table stay good until tick() drops it.
    std::vector<std::unique_ptr<XTable>> tables;
    int betSeconds = kBetSeconds;
    int waitSeconds = kWaitSeconds;
    // A fixed seed repeats the same sequence of numbers on each run. All tables draw from this one
    // generator, so which table gets which number still depends on the order of the draws.
    std::mt19937_64 random{20170505};
    double nextTableId = 100001;
    int nextTableNumber = 1001;
    // Guards the tables, times and generator. The ticker's own members below have a separate
    // mutex, so waiting for the next tick does not block requests.
    mutable std::mutex mutex;
    // The ticker.
    std::mutex tickerMutex;
    std::condition_variable tickerWake;
    bool stopping = false;
    std::thread ticker;

    // Stops and joins the ticker before the members go, as the thread works on them through a raw
    // pointer. The flag is set under the ticker's mutex so that the thread cannot miss it between
    // its check and its wait.
    ~State()
    {
        {
            std::lock_guard<std::mutex> lock(tickerMutex);
            stopping = true;
        }
        tickerWake.notify_all();
        if (ticker.joinable()) ticker.join();
    }

    int64_t cycleMillis() const { return int64_t(betSeconds + waitSeconds) * 1000; }
    XTable* find(double id)
    {
        // Written as a negation so that NaN is turned away along with zero and negative ids.
        if (!(id > 0)) return nullptr;
        for (auto& t : tables)
            if (t->id == id) return t.get();
        return nullptr;
    }
    XTable* tableOf(GameSession& session)
    {
        for (auto& t : tables)
            if (t->seatOf(session)) return t.get();
        return nullptr;
    }
    // Counts from the start of betting through the waiting time too, so clients can place
    // themselves in the whole cycle.
    int elapsedSeconds(const XTable& t) const { return int((nowMillis() - t.cycleStart) / 1000); }
    // Tests the clock as well as the flag: betting ends on time even if finish() has not run yet.
    bool betting(const XTable& t) const { return !t.closed && nowMillis() - t.cycleStart < int64_t(betSeconds) * 1000; }

    // ---- sending ----
    static void send(GameSession& session, const std::string& text) { session.sendMessages({text}); }
    static void refuse(GameSession& session, const char* code, const std::string& text)
    {
        send(session, GameFrame::reply(code, 0, {text}));
    }
    // Reaches the seats with a live connection; the exception is for a player who gets a different
    // message about the same event.
    void toTable(XTable& t, const std::string& text, const GameSession* except = nullptr)
    {
        for (XSeat& s : t.seats)
            if (auto session = s.session.lock(); session && session.get() != except) send(*session, text);
    }

    // ---- snapshots ----
    std::string records(const XTable& t) const
    {
        std::vector<std::string> out;
        for (const XSeat& s : t.seats) {
            // Sends the money with the stakes added back, the stakes themselves following in door
            // order: during betting, 900 left and 100 staked go out as 1000 and 100.
            std::vector<std::string> f = {whole(s.userId), s.avatar, s.name, whole(s.money + s.roundBet())};
            for (double stake : s.stakes) f.push_back(whole(stake));
            out.push_back(joined(f, SEPERATOR_ELEMENT));
        }
        return joined(out, SEPERATOR_ARRAY);
    }
    std::string snapshot(const XTable& t, bool real) const
    {
        // The order of the fields is the message format. It differs from rejoin(), which starts
        // with the balance flag, the bet and the id and ends with what the player has bought, so a
        // change to one does not carry over to the other.
        const std::vector<std::string> head = {whole(t.id), whole(t.bet), "0", "0", "", std::to_string(t.number), flag(real),
                                               whole(t.hostId), whole(t.nextHostId), std::to_string(betSeconds),
                                               std::to_string(waitSeconds), std::to_string(elapsedSeconds(t)),
                                               std::to_string(t.soldDoor), std::to_string(t.refusedSide)};
        return joined(head, SEPERATOR_ELEMENT) + SEPERATOR_DIFF_ARRAY + records(t) + SEPERATOR_DIFF_ARRAY + "0";
    }
    std::string rejoin(const XTable& t, const XSeat& me) const
    {
        const std::vector<std::string> head = {flag(me.real), whole(t.bet), whole(t.id), "0", "0", "", std::to_string(t.number),
                                               whole(t.hostId), whole(t.nextHostId), std::to_string(betSeconds),
                                               std::to_string(waitSeconds), std::to_string(elapsedSeconds(t)),
                                               std::to_string(t.soldDoor), std::to_string(t.refusedSide), whole(me.bought)};
        return joined(head, SEPERATOR_ELEMENT) + SEPERATOR_DIFF_ARRAY + records(t) + SEPERATOR_DIFF_ARRAY + "0";
    }
    std::string roadText(const XTable& t) const
    {
        // Codes from oldest to newest, closed by -1: rounds with no red and then two reds give
        // "3,0,-1", an empty road gives "-1".
        std::string out;
        for (int code : t.road) out += std::to_string(code) + ",";
        return out + "-1";
    }

    // ---- seating ----
    void seat(GameSession& session, XTable& t, const AccountStore::Account& me, bool real, bool created)
    {
        // Comes first so that a session holds at most one seat over all tables; tableOf() and the
        // handlers that look a seat up by session count on it.
        leaveAll(session);
        players->setZone(session, kZone);
        XSeat s;
        s.userId = double(me.userId);
        s.name = LobbyReplies::shownName(me);
        s.avatar = me.avatar;
        // A copy of the balance. During the round only this copy moves, and the account is changed
        // when finish() posts the net.
        s.money = real ? me.money1 : me.money2;
        s.real = real;
        s.session = session.weak_from_this();
        t.seats.push_back(s);
        // The opener of a table gets the short message, as nobody else is there. Otherwise the
        // others hear of the newcomer, who gets the whole table instead, read after the seat was
        // added and so with the newcomer in it.
        if (created) {
            send(session, GameFrame::reply(CMD_ENTER_NEW_TABLE, 1,
                                           {whole(t.id), whole(t.bet), "0", "0", std::to_string(t.number), flag(real),
                                            std::to_string(betSeconds), std::to_string(waitSeconds),
                                            std::to_string(elapsedSeconds(t))}));
        } else {
            toTable(t, GameFrame::reply(CMD_USER_SIT_DOWN, 1, {whole(s.userId), s.name, s.avatar, whole(s.money)}), &session);
            send(session, GameFrame::reply(CMD_TABLE_INFO, 1, {snapshot(t, real)}));
        }
        send(session, GameFrame::reply(CMD_MATCH_NUMBER, 1, {std::to_string(t.number)}));
        askRoad(session, t);
    }
    // The newcomer's road comes from another client at the table when there is one.
    void askRoad(GameSession& newcomer, XTable& t)
    {
        // Asks the first other connected client and stops there; the answer comes back through
        // onRoad(). With nobody to ask, the server sends the road it has kept itself.
        for (XSeat& s : t.seats) {
            auto other = s.session.lock();
            if (!other || other.get() == &newcomer) continue;
            t.roadWanted.push_back(newcomer.weak_from_this());
            send(*other, GameFrame::reply(CMD_XOCDIA_RESULT_HISTORY, 1, {whole(t.id)}));
            return;
        }
        send(newcomer, GameFrame::reply(CMD_XOCDIA_TRANSACTION_HISTORY, 1, {roadText(t)}));
    }
    void removeSeat(XTable& t, double userId)
    {
        auto it = std::find_if(t.seats.begin(), t.seats.end(), [&](const XSeat& s) { return s.userId == userId; });
        if (it == t.seats.end()) return;
        // The session is taken before the erase, which destroys the seat. The leaver is then no
        // longer reached by toTable() and gets the same text separately.
        std::shared_ptr<GameSession> leaver = it->session.lock();
        t.seats.erase(it);
        // Done before the text is built, since the message tells the others who banks next. A
        // leaving host's id stays in hostId; with the seat gone the house banks the rest of the
        // round.
        if (t.nextHostId == userId) t.nextHostId = -1;
        const std::string text = GameFrame::reply(CMD_LEAVE_TABLE, 1, {whole(userId), whole(t.nextHostId), "0", "0"});
        toTable(t, text);
        if (leaver) send(*leaver, text);
    }
    void leaveAll(GameSession& session)
    {
        while (XTable* t = tableOf(session)) removeSeat(*t, t->seatOf(session)->userId);
    }

    // ---- stakes ----
    void stake(XTable& t, XSeat& s, double amount, int door)
    {
        // Makes no checks: the callers have already made sure that the door is open and the money
        // is there.
        s.money -= amount;
        s.stakes[door] += amount;
        toTable(t, GameFrame::reply(CMD_XOCDIA_BET, 1, {whole(s.userId), whole(amount), std::to_string(door)}));
    }
    void refuseSide(XTable& t, int side)
    {
        // Each side is a parity with its exact results: even with four and no reds, or odd with
        // one and three reds.
        const std::array<int, 3> doors = side == 0 ? std::array<int, 3>{0, 2, 3} : std::array<int, 3>{1, 4, 5};
        std::vector<std::string> rows;
        for (XSeat& s : t.seats) {
            std::vector<std::string> f = {whole(s.userId)};
            for (int d : doors) {
                // The row must take the amount before it is given back and cleared. A seat with
                // 100 on door 0 and 50 on door 3 sends its id, 100, 0, 50 and gets 150 back.
                f.push_back(whole(s.stakes[d]));
                s.money += s.stakes[d];
                s.stakes[d] = 0;
            }
            rows.push_back(joined(f, SEPERATOR_ELEMENT));
        }
        t.refusedSide = side;
        const std::string head = joined({std::to_string(doors[0]), std::to_string(doors[1]), std::to_string(doors[2])},
                                        SEPERATOR_ELEMENT);
        toTable(t, GameFrame::reply(CMD_XOCDIA_HOST_REFUSE, 1, {head + SEPERATOR_DIFF_ARRAY + joined(rows, SEPERATOR_ARRAY)}));
    }
    void sell(XTable& t, int door)
    {
        t.soldDoor = door;
        // The whole of the door's stakes is on offer. doorOpen() refuses new bets on the door from
        // here on.
        t.saleLeft = t.totals()[door];
        toTable(t, GameFrame::reply(CMD_XOCDIA_SELL_DOOR, 1, {whole(t.saleLeft), std::to_string(door)}));
    }
    bool hostSeated(XTable& t) { return t.hostId > 0 && t.seatOf(t.hostId); }
    // A door takes stakes unless it is for sale or on the refused side; the side doors only
    // while a player banks.
    bool doorOpen(XTable& t, int door)
    {
        if (door < 0 || door >= kDoors || door == t.soldDoor) return false;
        // True when the door lies on the refused side. With side 1 refused, door 4 compares false
        // with false and is closed; door 0 compares true with false and stays open.
        if (t.refusedSide >= 0 && (door == 0 || door == 2 || door == 3) == (t.refusedSide == 0)) return false;
        return door < 2 || hostSeated(t);
    }

    // ---- the round ----
    void scriptedMoves(XTable& t, int64_t now)
    {
        const int64_t into = now - t.cycleStart;
        // With 20 seconds of betting, scripted stakes fall between 1.5 and 18 seconds, so none
        // comes right at the opening or the close.
        if (now >= t.nextScriptedStake && into > 1500 && into < int64_t(betSeconds - 2) * 1000) {
            std::vector<XSeat*> bettors;
            for (XSeat& s : t.seats)
                if (s.scripted && s.userId != t.hostId) bettors.push_back(&s);
            if (!bettors.empty()) {
                XSeat& s = *bettors[random() % bettors.size()];
                static constexpr double kChips[] = {1, 2, 5};
                // One, two or five times the table's bet: 1000, 2000 or 5000 at a bet of 1000.
                const double amount = t.bet * kChips[random() % 3];
                int door = int(random() % 2);
                // With a banker seated, about one stake in four moves to one of the side doors 2
                // to 5, which are closed when the house banks.
                if (hostSeated(t) && random() % 4 == 0) door = 2 + int(random() % 4);
                // A scripted seat stops at 100 bets on doors 0 and 1 and at 20 bets on a side
                // door, counting what it already has there.
                if (doorOpen(t, door) && s.money >= amount && s.stakes[door] + amount <= (door < 2 ? 100 : 20) * t.bet) stake(t, s, amount, door);
            }
            // The next try comes 1.2 to 3.2 seconds later, also when this one placed nothing.
            t.nextScriptedStake = now + 1200 + int64_t(random() % 2000);
        }
        // A scripted host acts once in the last ten seconds: refuses the side with more stakes, sells
        // the larger of the even and odd doors, or lets the round be.
        XSeat* host = t.hostId > 0 ? t.seatOf(t.hostId) : nullptr;
        // The condition counts eight seconds back from the end of betting: from second 12 when
        // betting lasts 20. The flag is set before the draw, so a host that draws "nothing" does
        // not draw again in this round.
        if (host && host->scripted && !t.hostMoved && into >= int64_t(betSeconds - 8) * 1000) {
            t.hostMoved = true;
            const Stakes totals = t.totals();
            const double even = totals[0] + totals[2] + totals[3], odd = totals[1] + totals[4] + totals[5];
            switch (random() % 3) {
            case 0:
                if (even + odd > 0) refuseSide(t, even >= odd ? 0 : 1);
                break;
            case 1:
                if (totals[0] + totals[1] > 0) sell(t, totals[0] >= totals[1] ? 0 : 1);
                break;
            default: break;
            }
        }
    }
    // Draws the result, works out each seat's net, balances the host against the others, pays out
    // and announces it. Stakes stay in the seats until nextRound().
    void finish(XTable& t)
    {
        t.closed = true;
        // Without a preset result the five counts are equally likely. White 1 means red 3, so the
        // road gets code 5 and doors 1 and 5 win.
        const int white = t.nextWhite >= 0 ? t.nextWhite : int(random() % 5);
        t.nextWhite = -1;
        const int red = 4 - white;
        t.road.push_back(codeForRed(red));
        // The road keeps the last 96 results.
        if (t.road.size() > 96) t.road.erase(t.road.begin());
        const Stakes totals = t.totals();
        double bought = 0;
        for (const XSeat& s : t.seats) bought += s.bought;
        std::map<double, std::pair<double, double>> rows;  // id to (net, given back)
        double others = 0;
        for (XSeat& s : t.seats) {
            if (s.userId == t.hostId && hostSeated(t)) continue;
            double net = 0, back = 0;
            for (int d = 0; d < kDoors; ++d) {
                double stake = s.stakes[d];
                // Buyers take over part of the sold door, and its bettors get that part back
                // unplayed. With 400 on the door and 100 bought, a stake of 200 gets 50 back and
                // plays on with 150. The share is capped at 1 because a cancelled bet can leave
                // less on the door than was bought.
                if (d == t.soldDoor && totals[d] > 0 && bought > 0) {
                    back = std::floor(stake * std::min(1.0, bought / totals[d]));
                    stake -= back;
                }
                net += doorWins(d, red) ? std::floor(stake * (kRates[d] - 1)) : -stake;
            }
            // A buyer plays the bought sum on the sold door like a stake: 100 bought on door 0
            // gives +100 on an even result and -100 on an odd one.
            if (s.bought > 0 && t.soldDoor >= 0)
                net += doorWins(t.soldDoor, red) ? std::floor(s.bought * (kRates[t.soldDoor] - 1)) : -s.bought;
            rows[s.userId] = {net, back};
            others += net;
        }
        // A seated host takes the opposite of all the others together: nets of +100 and -250 give
        // the host +150. Without one the difference falls to the house and is not kept anywhere.
        if (hostSeated(t)) rows[t.hostId] = {-others, 0};
        std::vector<std::string> records;
        for (XSeat& s : t.seats) {
            const auto [net, back] = rows[s.userId];
            // Stakes and purchases come back first, then the net is applied: 900 left and 100
            // staked on door 0 become 1100 on a win and 900 on a loss. The part given back is
            // already inside the stake and is not added again.
            s.money = std::max(0.0, s.money + s.roundBet() + s.bought + net);
            // Only the net is posted, since the stakes were never taken from the account; it goes
            // to the balance the seat plays with.
            if (!s.scripted && store) store->addMoney(int64_t(s.userId), s.real ? net : 0, s.real ? 0 : net);
            records.push_back(joined({whole(back), whole(s.userId), whole(net), "0"}, SEPERATOR_ELEMENT));
        }
        const std::string text = joined({std::to_string(t.soldDoor), std::to_string(white), whole(t.nextHostId),
                                         joined(records, SEPERATOR_ARRAY)},
                                        SEPERATOR_DIFF_ARRAY);
        toTable(t, GameFrame::reply(CMD_END_GAME_XOCDIA, 1, {text}));
    }
    void nextRound(XTable& t, int64_t now)
    {
        // Adds a whole cycle instead of taking the present time, so late ticks do not add up. With
        // a cycle of 30 seconds started at 0, a tick at 30.04 starts the next at 30; a tick at 65
        // would leave 35 seconds behind, so the cycle starts at 65.
        t.cycleStart += cycleMillis();
        if (now - t.cycleStart >= cycleMillis()) t.cycleStart = now;  // a long pause: start afresh
        t.closed = false;
        t.refusedSide = t.soldDoor = -1;
        t.saleLeft = 0;
        t.hostMoved = false;
        for (XSeat& s : t.seats) {
            s.stakes = {};
            s.bought = 0;
        }
        // The one place where a running table changes its banker. The stakes are already cleared,
        // so a new host has none of his own; a candidate who no longer sits here leaves the bank
        // to the house.
        if (t.nextHostId != t.hostId) t.hostId = t.nextHostId > 0 && t.seatOf(t.nextHostId) ? t.nextHostId : -1;
    }
    // Brings the tables up to the present clock. It works from time differences, so extra calls do
    // no harm. It may drop seats and tables: look up pointers after it, not before.
    void tick()
    {
        const int64_t now = nowMillis();
        for (auto& tp : tables) {
            XTable& t = *tp;
            // Seats of closed connections go.
            std::vector<double> gone;
            for (const XSeat& s : t.seats)
                if (!s.scripted && s.session.expired()) gone.push_back(s.userId);
            // The ids are collected first because removeSeat() erases from the vector being
            // walked. It runs before the round is settled, so closed connections take no part in
            // the result.
            for (double id : gone) removeSeat(t, id);
            if (!t.closed && now - t.cycleStart < int64_t(betSeconds) * 1000) scriptedMoves(t, now);
            // After a long pause both this and the next step can apply in one call: the old round
            // is settled, then a new one begins.
            if (!t.closed && now - t.cycleStart >= int64_t(betSeconds) * 1000) finish(t);
            if (t.closed && now - t.cycleStart >= cycleMillis()) nextRound(t, now);
        }
        std::erase_if(tables, [](const std::unique_ptr<XTable>& t) {
            return !t->listed && std::none_of(t->seats.begin(), t->seats.end(), [](const XSeat& s) { return !s.scripted; });
        });
    }
    void runTicker()
    {
        std::unique_lock<std::mutex> lock(tickerMutex);
        while (!stopping) {
            // An early wake is harmless, as the loop checks the flag and tick() goes by the clock.
            tickerWake.wait_for(lock, std::chrono::milliseconds(50));
            if (stopping) break;
            // The ticker lets go of its own mutex before taking the State's, so it does not hold
            // both at once.
            lock.unlock();
            {
                std::lock_guard<std::mutex> guard(mutex);
                tick();
            }
            lock.lock();
        }
    }
};

namespace {

using State = XocDiaTables::State;
using Handler = GameServer::Handler;

std::optional<AccountStore::Account> accountOf(State& state, GameSession& session)
{
    return session.getUserId() > 0 && state.store ? state.store->findById(session.getUserId()) : std::nullopt;
}

// The player's seat at the table the request names, or a refusal.
XSeat* seatFor(State& state, GameSession& session, const char* code, double tableId, XTable*& table)
{
    // A request with an unknown table id still works on the table where the player sits. An id of
    // another existing table is refused instead, even if the player has a seat elsewhere.
    table = state.find(tableId);
    if (!table) table = state.tableOf(session);
    XSeat* seat = table ? table->seatOf(session) : nullptr;
    if (!seat) State::refuse(session, code, "Bạn không ngồi ở bàn này");
    return seat;
}

void onBet(State& state, GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    // Fields are read in sequence, so the unused ones must be read too; amount and door come
    // before the table id, which is read in the call below.
    fields.readBool();
    const double amount = fields.readDouble();
    const int door = fields.readInt();
    fields.readDouble();
    XTable* t = nullptr;
    XSeat* s = seatFor(state, session, CMD_XOCDIA_BET, fields.readDouble(), t);
    if (!s) return;
    if (!state.betting(*t)) return State::refuse(session, CMD_XOCDIA_BET, XocDiaTables::kBettingClosed);
    // The host cannot bet, since finish() gives the host the opposite of the others' results and
    // ignores own stakes.
    if (s->userId == t->hostId || !state.doorOpen(*t, door))
        return State::refuse(session, CMD_XOCDIA_BET, XocDiaTables::kDoorClosed);
    if (!(amount > 0) || amount > s->money) return State::refuse(session, CMD_XOCDIA_BET, XocDiaTables::kNotEnoughMoney);
    state.stake(*t, *s, amount, door);
}

void onHost(State& state, GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    fields.readDouble();
    const int kind = fields.readInt();
    XTable* t = nullptr;
    XSeat* s = seatFor(state, session, CMD_XOCDIA_HOST, fields.readDouble(), t);
    if (!s) return;
    // Kind 1 applies for the bank of the next round, first come first served; other kinds
    // withdraw, but only the player's own application. A sitting host steps down the same way at
    // the next round. The table is told who is next even if nothing changed.
    if (kind == 1) {
        if (t->nextHostId > 0 && t->nextHostId != s->userId) return State::refuse(session, CMD_XOCDIA_HOST, XocDiaTables::kHostTaken);
        t->nextHostId = s->userId;
    } else if (t->nextHostId == s->userId) {
        t->nextHostId = -1;
    }
    state.toTable(*t, GameFrame::reply(CMD_XOCDIA_HOST, 1, {whole(t->nextHostId)}));
}

void onRefuse(State& state, GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    XTable* t = nullptr;
    XSeat* s = seatFor(state, session, CMD_XOCDIA_HOST_REFUSE, fields.readDouble(), t);
    if (!s) return;
    const int side = fields.readInt();
    if (s->userId != t->hostId) return State::refuse(session, CMD_XOCDIA_HOST_REFUSE, XocDiaTables::kNotHost);
    // The host has one move in a round: a refused side rules out a sale and the other way round.
    if (!state.betting(*t) || t->refusedSide >= 0 || t->soldDoor >= 0 || (side != 0 && side != 1))
        return State::refuse(session, CMD_XOCDIA_HOST_REFUSE, XocDiaTables::kBettingClosed);
    state.refuseSide(*t, side);
}

void onSell(State& state, GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    XTable* t = nullptr;
    XSeat* s = seatFor(state, session, CMD_XOCDIA_SELL_DOOR, fields.readDouble(), t);
    if (!s) return;
    const int door = fields.readInt();
    if (s->userId != t->hostId) return State::refuse(session, CMD_XOCDIA_SELL_DOOR, XocDiaTables::kNotHost);
    // Only the even and odd doors can be sold, and only while no other move was made in this
    // round.
    if (!state.betting(*t) || t->refusedSide >= 0 || t->soldDoor >= 0 || (door != 0 && door != 1))
        return State::refuse(session, CMD_XOCDIA_SELL_DOOR, XocDiaTables::kBettingClosed);
    state.sell(*t, door);
}

void onBuy(State& state, GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    XTable* t = nullptr;
    XSeat* s = seatFor(state, session, CMD_XOCDIA_BUY_DOOR, fields.readDouble(), t);
    if (!s) return;
    const double amount = std::trunc(fields.readDouble());
    // Nothing to buy: the buyer alone hears of it, as a purchase of nothing.
    if (!state.betting(*t) || t->soldDoor < 0 || s->userId == t->hostId || !(amount > 0) || amount > s->money ||
        amount > t->saleLeft)
        return State::send(session, GameFrame::reply(CMD_XOCDIA_BUY_DOOR, 1, {"0", whole(s->userId)}));
    // Purchases cannot add up to more than was put on sale: of 400, a purchase of 300 leaves 100,
    // and a following 150 is answered with 0.
    s->money -= amount;
    s->bought += amount;
    t->saleLeft -= amount;
    state.toTable(*t, GameFrame::reply(CMD_XOCDIA_BUY_DOOR, 1, {whole(amount), whole(s->userId)}));
}

void onCancelOrDouble(State& state, GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    XTable* t = nullptr;
    XSeat* s = seatFor(state, session, CMD_XOCDIA_CANCEL_OR_DOUBLE, fields.readDouble(), t);
    if (!s) return;
    const int kind = fields.readInt();
    if (!state.betting(*t) || (kind != 0 && kind != 1))
        return State::refuse(session, CMD_XOCDIA_CANCEL_OR_DOUBLE, XocDiaTables::kBettingClosed);
    if (kind == 0) {
        // Gives back the stakes on all doors at once; a bought share is not touched.
        s->money += s->roundBet();
        s->stakes = {};
    } else {
        if (s->roundBet() > s->money) return State::refuse(session, CMD_XOCDIA_CANCEL_OR_DOUBLE, XocDiaTables::kNotEnoughMoney);
        // Must come before the doubling, as roundBet() adds up the stakes: with 100 and 50 staked
        // and 200 left, 150 is taken and the stakes become 200 and 100.
        s->money -= s->roundBet();
        for (double& stake : s->stakes) stake *= 2;
    }
    // Carries the kind and not the amounts, so a client has to apply the change to the stakes it
    // knows.
    state.toTable(*t, GameFrame::reply(CMD_XOCDIA_CANCEL_OR_DOUBLE, 1, {whole(s->userId), std::to_string(kind)}));
}

// A road a client sent back goes to the newcomers waiting for one, as it came.
void onRoad(State& state, GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    XTable* t = nullptr;
    XSeat* s = seatFor(state, session, CMD_XOCDIA_TRANSACTION_HISTORY, fields.readDouble(), t);
    if (!s) return;
    const std::string road = fields.readUTF();
    for (auto& wanted : t->roadWanted)
        if (auto newcomer = wanted.lock(); newcomer && newcomer.get() != &session)
            State::send(*newcomer, GameFrame::reply(CMD_XOCDIA_TRANSACTION_HISTORY, 1, {road}));
    // One answer serves all who were waiting; a road that arrives with nobody waiting goes
    // nowhere.
    t->roadWanted.clear();
}

void onPlayers(State& state, GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    fields.readDouble();
    XTable* t = nullptr;
    if (!seatFor(state, session, CMD_XOCDIA_PLAYER_LIST, fields.readDouble(), t)) return;
    std::vector<std::string> rows;
    for (const XSeat& s : t->seats) rows.push_back(joined({s.name, whole(s.money)}, SEPERATOR_ELEMENT));
    State::send(session, GameFrame::reply(CMD_XOCDIA_PLAYER_LIST, 1, {joined(rows, SEPERATOR_ARRAY)}));
}

}  // namespace

namespace {
// The tables of each server, for a test that has only the server.
std::mutex gInstalledMutex;
// Weak, so the entry does not keep a State alive after its server has let go of the handlers.
std::map<const GameServer*, std::weak_ptr<State>> gInstalled;
}  // namespace

XocDiaTables::XocDiaTables(std::shared_ptr<State> state) : mState(std::move(state)) {}

std::shared_ptr<XocDiaTables> XocDiaTables::of(const GameServer& server)
{
    std::lock_guard<std::mutex> lock(gInstalledMutex);
    auto it = gInstalled.find(&server);
    if (it == gInstalled.end()) return nullptr;
    // The State may be gone although the entry is still there; install() clears such entries out.
    // A new handle is made per call, but all of them share the one State.
    auto state = it->second.lock();
    return state ? std::shared_ptr<XocDiaTables>(new XocDiaTables(state)) : nullptr;
}

XocDiaTables::~XocDiaTables() = default;

// Must run after the handlers it wraps are set, because it picks up the earlier ones at this
// moment. Without a scenario there are no listed tables, but players can still open their own.
std::shared_ptr<XocDiaTables> XocDiaTables::install(GameServer& server, AccountStore& store,
                                                    std::shared_ptr<LobbyReplies::Players> players,
                                                    const std::string& scenarioFile)
{
    auto state = std::make_shared<State>();
    state->store = &store;
    state->players = std::move(players);
    std::string error;
    const auto scenario = LobbyReplies::readScenario(scenarioFile, &error);
    if (!scenario) eng::log("XocDiaTables: no scenario (%s)", error.c_str());
    const int64_t now = nowMillis();
    if (scenario) {
        if (auto zone = scenario->find(kZone); zone != scenario->end()) {
            for (const LobbyReplies::Room& room : zone->second.rooms)
                for (const LobbyReplies::Table& listed : room.tables) {
                    auto t = std::make_unique<XTable>();
                    t->id = listed.id;
                    t->number = listed.number;
                    t->bet = LobbyReplies::tableBet(listed, room);
                    t->cycleStart = now;
                    int n = 0;
                    for (const std::string& entry : listed.players) {
                        const size_t comma = entry.find(',');
                        XSeat s;
                        // Builds ids from the table's: the first two scripted players of table 12
                        // become 1201 and 1202.
                        s.userId = t->id * 100 + ++n;
                        // "An,50000" gives the name An and 50000 in money; an entry without a
                        // comma is all name and has no money.
                        s.name = entry.substr(0, comma);
                        s.money = comma == std::string::npos ? 0 : std::atof(entry.c_str() + comma + 1);
                        s.avatar = std::to_string(1 + n % 9);
                        s.scripted = true;
                        t->seats.push_back(s);
                    }
                    // A table "playing" in the lobby is banked by its first scripted player.
                    if (listed.playing && !t->seats.empty()) t->hostId = t->nextHostId = t->seats.front().userId;
                    state->tables.push_back(std::move(t));
                }
        }
    }

    // Wraps a code: ours when `mine` says so, else the handler installed before.
    auto wrap = [&server, state](const char* code, std::function<bool(State&, GameSession&, const ReceivedPacket&)> mine) {
        Handler before = server.handler(code);
        server.setHandler(code, [state, before, mine](GameSession& session, const ReceivedPacket& request) {
            {
                std::lock_guard<std::mutex> lock(state->mutex);
                // Brings the round up to date before the request is judged, so a bet that arrives
                // after the end of betting finds it closed without waiting for the ticker.
                state->tick();
                if (mine(*state, session, request)) return;
            }
            // Runs after the mutex is released, so an earlier handler may take its time or come
            // back to these tables without locking itself out.
            if (before) before(session, request);
        });
    };
    // For codes that belong to this game alone: no earlier handler is kept.
    auto own = [&server, state](const char* code, void (*handler)(State&, GameSession&, const ReceivedPacket&)) {
        server.setHandler(code, [state, handler](GameSession& session, const ReceivedPacket& request) {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->tick();
            handler(*state, session, request);
        });
    };

    // "1100" in the Xoc Dia zone: a new table in the room of the bet, banked by the house.
    wrap(CMD_ENTER_NEW_TABLE, [](State& s, GameSession& session, const ReceivedPacket& request) {
        // False hands the request to the earlier handler; true means it was answered here, be it
        // with a refusal.
        if (s.players->get(session).zone != kZone) return false;
        GMJsonMessageData fields(request.fields);
        fields.readInt();
        fields.readInt();
        const double bet = fields.readDouble();
        auto account = accountOf(s, session);
        if (!account) {
            State::refuse(session, CMD_ENTER_NEW_TABLE, LobbyReplies::kNotLoggedIn);
            return true;
        }
        const bool real = s.players->get(session).real;
        if ((real ? account->money1 : account->money2) < bet || !(bet > 0)) {
            State::refuse(session, CMD_ENTER_NEW_TABLE, LobbyReplies::kNotEnoughMoney);
            return true;
        }
        auto t = std::make_unique<XTable>();
        t->id = s.nextTableId++;
        t->number = s.nextTableNumber++;
        t->bet = bet;
        // Lets tick() drop the table when its last player is gone.
        t->listed = false;
        t->cycleStart = nowMillis();
        // Taken before the move, and still good after it: only the ownership passes to the vector.
        // The table is empty for a moment, but the mutex keeps tick() from removing it before the
        // opener sits.
        XTable& table = *t;
        s.tables.push_back(std::move(t));
        s.seat(session, table, *account, real, true);
        return true;
    });
    wrap(CMD_SIT_DOWN, [](State& s, GameSession& session, const ReceivedPacket& request) {
        GMJsonMessageData fields(request.fields);
        XTable* t = s.find(fields.readDouble());
        if (!t) return false;
        auto account = accountOf(s, session);
        if (!account) {
            State::refuse(session, CMD_SIT_DOWN, LobbyReplies::kNotLoggedIn);
            return true;
        }
        const bool real = s.players->get(session).real;
        if ((real ? account->money1 : account->money2) < t->bet) {
            State::refuse(session, CMD_SIT_DOWN, LobbyReplies::kNotEnoughMoney);
            return true;
        }
        // Someone who already sits here gets the table again and keeps the seat and its stakes.
        if (XSeat* seated = t->seatOf(session)) {
            State::send(session, GameFrame::reply(CMD_TABLE_INFO, 1, {s.snapshot(*t, seated->real)}));
            return true;
        }
        s.seat(session, *t, *account, real, false);
        return true;
    });
    wrap(CMD_LEAVE_TABLE, [](State& s, GameSession& session, const ReceivedPacket& request) {
        GMJsonMessageData fields(request.fields);
        XTable* t = s.find(fields.readDouble());
        // A missing or foreign id falls back to the player's own table. If there is no seat
        // either, the request belongs to another game and goes on to the earlier handler.
        if (!t) t = s.tableOf(session);
        XSeat* seat = t ? t->seatOf(session) : nullptr;
        if (!seat) return false;
        s.removeSeat(*t, seat->userId);
        return true;
    });
    wrap(CMD_CHAT, [](State& s, GameSession& session, const ReceivedPacket& request) {
        GMJsonMessageData fields(request.fields);
        XTable* t = s.find(fields.readDouble());
        XSeat* seat = t ? t->seatOf(session) : nullptr;
        if (!seat) return false;
        const std::string line = fields.readUTF();
        // The limit is in bytes: accented Vietnamese letters take two or three each in UTF-8, so
        // such a line may hold far fewer than 500 letters.
        if (line.empty() || line.size() > 500) {
            State::refuse(session, CMD_CHAT, LobbyReplies::kBadRequest);
            return true;
        }
        s.toTable(*t, GameFrame::reply(CMD_CHAT, 1, {line, "", whole(seat->userId)}));
        return true;
    });
    own(CMD_XOCDIA_BET, onBet);
    own(CMD_XOCDIA_HOST, onHost);
    own(CMD_XOCDIA_HOST_REFUSE, onRefuse);
    own(CMD_XOCDIA_SELL_DOOR, onSell);
    own(CMD_XOCDIA_BUY_DOOR, onBuy);
    own(CMD_XOCDIA_CANCEL_OR_DOUBLE, onCancelOrDouble);
    own(CMD_XOCDIA_TRANSACTION_HISTORY, onRoad);
    own(CMD_XOCDIA_PLAYER_LIST, onPlayers);

    // The thread gets a raw pointer on purpose: a shared one would keep the State alive for as
    // long as the thread runs, and the destructor that stops the thread would never be reached.
    State* raw = state.get();
    state->ticker = std::thread([raw] { raw->runTicker(); });
    {
        std::lock_guard<std::mutex> lock(gInstalledMutex);
        std::erase_if(gInstalled, [](const auto& entry) { return entry.second.expired(); });
        gInstalled[&server] = state;
    }
    return std::shared_ptr<XocDiaTables>(new XocDiaTables(state));
}

void XocDiaTables::setTimes(int betSeconds, int waitSeconds)
{
    std::lock_guard<std::mutex> lock(mState->mutex);
    // Takes effect on running rounds at once, as the times are read anew at each check; a shorter
    // time can end a round's betting at the next tick.
    mState->betSeconds = std::max(1, betSeconds);
    mState->waitSeconds = std::max(4, waitSeconds);
}

void XocDiaTables::setSeed(uint64_t seed)
{
    std::lock_guard<std::mutex> lock(mState->mutex);
    mState->random.seed(seed);
}

void XocDiaTables::setNextWhite(double tableId, int white)
{
    std::lock_guard<std::mutex> lock(mState->mutex);
    // Values outside 0 to 4 are brought into range, an unknown table is ignored. It decides the
    // next round to be settled at that table, and only that one.
    if (XTable* t = mState->find(tableId)) t->nextWhite = std::clamp(white, 0, 4);
}

bool XocDiaTables::sendRejoin(double userId)
{
    std::lock_guard<std::mutex> lock(mState->mutex);
    // Looks for an unscripted seat with a live connection; the result tells whether a message was
    // sent.
    for (auto& t : mState->tables)
        if (XSeat* s = t->seatOf(userId); s && !s->scripted)
            if (auto session = s->session.lock()) {
                State::send(*session, GameFrame::reply(CMD_RECONNECT_TABLE, 1, {mState->rejoin(*t, *s)}));
                return true;
            }
    return false;
}

std::optional<XocDiaTables::Table> XocDiaTables::table(double tableId) const
{
    // Copies everything out under the mutex, so the caller can read the result at leisure while
    // the rounds go on.
    std::lock_guard<std::mutex> lock(mState->mutex);
    XTable* t = mState->find(tableId);
    if (!t) return std::nullopt;
    Table v;
    v.id = t->id;
    v.number = t->number;
    v.bet = t->bet;
    v.hostId = t->hostId;
    v.nextHostId = t->nextHostId;
    v.betting = mState->betting(*t);
    v.elapsed = mState->elapsedSeconds(*t);
    v.refusedSide = t->refusedSide;
    v.soldDoor = t->soldDoor;
    v.road = t->road;
    for (const XSeat& s : t->seats) v.seats.push_back({s.userId, s.name, s.money, s.scripted,
                                                       std::vector<double>(s.stakes.begin(), s.stakes.end()), s.bought});
    return v;
}

void XocDiaTables::tick()
{
    std::lock_guard<std::mutex> lock(mState->mutex);
    mState->tick();
}

}  // namespace localserver
