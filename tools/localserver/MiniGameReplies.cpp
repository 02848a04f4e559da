/*
 * Plays the Tai Xiu and Bau Cua dice games in real time and answers the requests around them, from
 * subscribing and betting to chat, rankings and histories. Mini poker and the wheel live in their
 * own objects, which are installed, advanced and handed subscriptions from here. install starts a
 * driver thread that keeps calling advance, which turns elapsed wall time into whole-second steps;
 * these draw dice, pay and record bets and push updates to subscribers. Handlers and driver share
 * the rooms, settings and records under mMutex, and helpers such as startSession, step and
 * broadcastChat expect it to be held already.
 */
#include "tools/localserver/MiniGameReplies.h"

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSeparators.h"
#include "engine/base/Clock.h"
#include "tools/localserver/AccountStore.h"
#include "tools/localserver/GameFrame.h"
#include "tools/localserver/GameServer.h"
#include "tools/localserver/GameSession.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace localserver {
namespace {

constexpr auto& whole = GameFrame::whole;
// The two rooms count from starts a million apart, so the round details can be kept by session
// number alone without one room overwriting the other.
constexpr double kFirstSession[MiniGameReplies::kTaiXiuRooms] = {1000001, 2000001};
// The wait between two looks at the clock. Game state moves in whole seconds, so this only sets
// how late a step may be noticed, not how long a second lasts.
constexpr auto kDriverPeriod = std::chrono::milliseconds(5);
// The winners the ranking replies list, with what they won in money 1 (money 2 ten times more).
const char* const kRanking[][2] = {
    {"TuanAnh88", "152000000"}, {"Hoa_Mai", "98500000"}, {"BaoNgoc", "76000000"}, {"Minh_Khoa", "41250000"},
    {"Thanh_Tung", "30000000"}, {"LanAnh99", "22100000"}, {"QuocBao", "15600000"}, {"Hai_Dang", "9800000"},
    {"ThuTrang", "5400000"}, {"VanLong", "1200000"},
};
// Scripted bets beside the players' own in a session's detail: account, amount.
const char* const kScriptedBets[][2] = {{"TuanAnh88", "50000"}, {"Hoa_Mai", "120000"}, {"BaoNgoc", "8000"}};

// What the scripted players say, one line at each session's start: name, text, colours.
const char* const kScriptedChat[][4] = {
    {"TuanAnh88", "Tài đi anh em ơi", "", ""},
    {"Hoa_Mai", "255#200#0!@!255#255#255!@!Xỉu chắc rồi", "", ""},
    {"BaoNgoc", "Cầu bệt tài 3 phiên rồi", "0#200#255", ""},
    {"Minh_Khoa", "Ai theo xỉu không", "", "200#200#200"},
};

}  // namespace

MiniGameReplies::MiniGameReplies(AccountStore& store) : mStore(store), mRandom(std::random_device{}()), mPoker(store), mWheel(store)
{
    // One below the first number, because startSession adds one before a session is played; the
    // first session of room 0 is therefore 1000001.
    for (int room = 0; room < kTaiXiuRooms; ++room) mRooms[room].session = kFirstSession[room] - 1;
}

// A std::thread destroyed while joinable ends the program, and the driver uses this object, so it
// has to be joined before the members go.
MiniGameReplies::~MiniGameReplies() { stop(); }

void MiniGameReplies::install(GameServer& server)
{
    // The handlers capture this object, so it has to outlive any request the server may still pass
    // to them.
    server.setHandler(CMD_MINI_SUBSCRIBE, [this](GameSession& s, const ReceivedPacket& r) { onSubscribe(s, r); });
    server.setHandler(CMD_MINI_UNSUBSCRIBE, [this](GameSession& s, const ReceivedPacket& r) { onUnsubscribe(s, r); });
    server.setHandler(CMD_MINI_CHANGE_ROOM, [this](GameSession& s, const ReceivedPacket& r) { onChangeRoom(s, r); });
    mPoker.install(server);
    mWheel.install(server);
    server.setHandler(CMD_TAIXIU_BET, [this](GameSession& s, const ReceivedPacket& r) { onBet(s, r); });
    server.setHandler(CMD_TAIXIU_CHAT_HISTORY, [this](GameSession& s, const ReceivedPacket& r) { onChatHistory(s, r); });
    server.setHandler(CMD_TAIXIU_CHAT, [this](GameSession& s, const ReceivedPacket& r) { onChat(s, r); });
    server.setHandler(CMD_BAUCUA_BET, [this](GameSession& s, const ReceivedPacket& r) { onBauCuaBet(s, r); });
    server.setHandler(CMD_BAUCUA_CHAT, [this](GameSession& s, const ReceivedPacket& r) { onBauCuaChat(s, r); });
    server.setHandler(CMD_TAIXIU_RANKING, [this](GameSession& s, const ReceivedPacket& r) { onRanking(s, r, CMD_TAIXIU_RANKING); });
    server.setHandler(CMD_BAUCUA_RANKING, [this](GameSession& s, const ReceivedPacket& r) { onRanking(s, r, CMD_BAUCUA_RANKING); });
    server.setHandler(CMD_TAIXIU_HISTORY, [this](GameSession& s, const ReceivedPacket& r) { onTaiXiuHistory(s, r); });
    server.setHandler(CMD_BAUCUA_HISTORY, [this](GameSession& s, const ReceivedPacket& r) { onBauCuaHistory(s, r); });
    server.setHandler(CMD_TAIXIU_ROUND_DETAIL, [this](GameSession& s, const ReceivedPacket& r) { onRoundDetail(s, r); });
    // Bau Cua chat lines are passed on but not kept, so the history is one empty field and needs
    // no lock.
    server.setHandler(CMD_BAUCUA_CHAT_HISTORY, [](GameSession& s, const ReceivedPacket&) {
        s.sendMessages({GameFrame::reply(CMD_BAUCUA_CHAT_HISTORY, 1, {""})});
    });
    std::lock_guard<std::mutex> lock(mMutex);
    // A second install while the driver runs registers the handlers again but leaves the running
    // sessions and their bets alone.
    if (mDriver.joinable()) return;
    // Cleared here so that install can start a driver again after stop.
    mStopping = false;
    startSession(eng::Clock::wallMillis());
    {
        // A history long enough for the window's strip from the first round on.
        std::uniform_int_distribution<int> die(1, 6);
        // Sixty single dice are twenty rounds of three. Played rounds go in at the front and push
        // these out once the list passes 150.
        for (int i = 0; i < 60; ++i) mBauCuaDice.push_back(die(mRandom));
    }
    startBauCuaRound(eng::Clock::wallMillis());
    // The new thread first waits for mMutex, which install holds until it returns, so it cannot
    // see a half-started round.
    mDriver = std::thread([this] {
        std::unique_lock<std::mutex> lock(mMutex);
        while (!mStopping) {
            // There is no condition to wait for: a timeout, a notification and a spurious wake-up
            // all lead to the same look at the clock, and advance does nothing to the dice games
            // before a second is due.
            mWake.wait_for(lock, kDriverPeriod);
            if (mStopping) break;
            // advance takes mMutex itself, and a std::mutex must not be locked twice by one
            // thread. Letting go here also gives the request handlers their turn.
            lock.unlock();
            advance();
            lock.lock();
        }
    });
}

void MiniGameReplies::stop()
{
    {
        // The flag is set under the mutex so the driver cannot test it, miss the change and then
        // sleep through the notification.
        std::lock_guard<std::mutex> lock(mMutex);
        mStopping = true;
    }
    mWake.notify_all();
    // Joined with the mutex released, since the driver needs it to leave its loop. After the join
    // the thread is no longer joinable, so calling stop again is harmless.
    if (mDriver.joinable()) mDriver.join();
}

MiniGameReplies::Settings MiniGameReplies::settings() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mSettings;
}

// Takes new settings while the games run. Dice and popup settings are read from mSettings at their
// next use, the update switch is copied across at once, and changed lengths restart only the game
// they belong to.
void MiniGameReplies::setSettings(const Settings& settings)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mSettings = settings;
    // Betting and waiting last at least one second, so a session always has a length above zero;
    // the closed phase may be 0, and then waiting follows betting directly.
    mSettings.bettingSeconds = std::max(1, mSettings.bettingSeconds);
    mSettings.closedSeconds = std::max(0, mSettings.closedSeconds);
    mSettings.waitingSeconds = std::max(1, mSettings.waitingSeconds);
    // Compared with the lengths the running session uses, so sending the same lengths again does
    // not cut it short.
    const bool lengthsChanged = mSettings.bettingSeconds != mRoundSettings.bettingSeconds ||
                                mSettings.closedSeconds != mRoundSettings.closedSeconds ||
                                mSettings.waitingSeconds != mRoundSettings.waitingSeconds;
    // Copied by hand because mRoundSettings is otherwise refreshed only by startSession. Both
    // games read the switch from there.
    mRoundSettings.sendUpdates = mSettings.sendUpdates;
    // New lengths start a fresh session at once; the switch alone leaves the session running.
    if (lengthsChanged && mDriver.joinable()) startSession(eng::Clock::wallMillis());
    mSettings.bauCuaBettingSeconds = std::max(1, mSettings.bauCuaBettingSeconds);
    mSettings.bauCuaWaitingSeconds = std::max(1, mSettings.bauCuaWaitingSeconds);
    // The same rule for Bau Cua, measured against the lengths of its running round. Without a
    // driver nothing starts here; install will pick the settings up.
    if ((mSettings.bauCuaBettingSeconds != mBauCuaBetting || mSettings.bauCuaWaitingSeconds != mBauCuaWaiting) && mDriver.joinable())
        startBauCuaRound(eng::Clock::wallMillis());
}

double MiniGameReplies::taiXiuSession(int room) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Room numbers come from the caller, so one out of range gives 0 instead of reading past the
    // array.
    return validRoom(room) ? mRooms[room].session : 0;
}

size_t MiniGameReplies::taiXiuHistorySize(int room) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return validRoom(room) ? mRooms[room].history.size() : 0;
}

// ---- the session timeline ----

int MiniGameReplies::phaseOf(int second) const
{
    // A phase owns its first second and not its end. With 10 s of betting, 3 closed and 5 waiting,
    // seconds 0 to 9 give 1, 10 to 12 give 2, and 13 onwards give 3.
    if (second < mRoundSettings.bettingSeconds) return 1;
    if (second < mRoundSettings.bettingSeconds + mRoundSettings.closedSeconds) return 2;
    return 3;
}

int MiniGameReplies::secondsLeft(int second) const
{
    // Counts down to the end of the current phase, not of the session. With lengths 10, 3 and 5,
    // second 9 gives 1, second 10 gives 3, second 13 gives 5, and second 18, the last step, gives
    // 0.
    const int betting = mRoundSettings.bettingSeconds;
    const int closed = betting + mRoundSettings.closedSeconds;
    if (second < betting) return betting - second;
    if (second < closed) return closed - second;
    return closed + mRoundSettings.waitingSeconds - second;
}

void MiniGameReplies::startSession(int64_t now)
{
    // The session runs on its own copy of the settings, so its phases cannot shift under it. The
    // caller holds mMutex and passes the moment the session counts as started, which may lie
    // slightly in the past.
    mRoundSettings = mSettings;
    mSessionStart = now;
    mSecondsDone = 0;
    for (Room& room : mRooms) {
        room.session += 1;
        room.pot[0] = room.pot[1] = 0;
        room.bettors[0] = room.bettors[1] = 0;
        room.bets.clear();
    }
    // A separate loop, because infoOf writes the session numbers of both rooms into each text and
    // both must have moved on first.
    for (int r = 0; r < kTaiXiuRooms; ++r) sendTo(mRooms[r], GameFrame::reply(CMD_TAIXIU_INFO, 1, {infoOf(r)}));
    // The counter goes up with each session and wraps over the table, so the scripted lines take
    // turns. There is no sender to echo to, hence the null pointer.
    const auto& said = kScriptedChat[mScriptedLine++ % std::size(kScriptedChat)];
    broadcastChat(GameFrame::joined({said[0], said[1], said[2], said[3]}, SEPERATOR_ELEMENT), nullptr);
}

// ---- chat ----

void MiniGameReplies::broadcastChat(const std::string& record, GameSession* also)
{
    // One chat serves both rooms. The oldest line leaves at the front once more than kChatKept are
    // held, so a newcomer's history stays bounded.
    mChat.push_back(record);
    if (mChat.size() > kChatKept) mChat.pop_front();
    const std::string text = GameFrame::reply(CMD_TAIXIU_CHAT, 1, {record});
    // A session can be subscribed to both rooms; remembering who was told keeps it from getting
    // the line twice.
    std::vector<GameSession*> told;
    for (Room& room : mRooms) {
        std::erase_if(room.subscribers, [](const std::weak_ptr<GameSession>& weak) { return weak.expired(); });
        for (const std::weak_ptr<GameSession>& weak : room.subscribers) {
            std::shared_ptr<GameSession> session = weak.lock();
            // A session may end between the clean-up above and this lock, so the pointer is tested
            // again.
            if (!session || std::find(told.begin(), told.end(), session.get()) != told.end()) continue;
            told.push_back(session.get());
            session->sendMessages({text});
        }
    }
    // A sender who is subscribed to neither room still sees his own line.
    if (also && std::find(told.begin(), told.end(), also) == told.end()) also->sendMessages({text});
}

void MiniGameReplies::onChatHistory(GameSession& session, const ReceivedPacket&)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // The history goes out oldest first, in the order the lines were said.
    const std::vector<std::string> records(mChat.begin(), mChat.end());
    session.sendMessages({GameFrame::reply(CMD_TAIXIU_CHAT_HISTORY, 1, {GameFrame::joined(records, SEPERATOR_ARRAY)})});
}

void MiniGameReplies::onChat(GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    const std::string text = fields.readUTF();
    // Id 0 means the session is not logged in, so the store is not asked.
    auto account = session.getUserId() != 0 ? mStore.findById(session.getUserId()) : std::nullopt;
    // Text holding any separator character is refused, because it would split the record into
    // extra fields or rows for every reader. The length is counted in bytes, and an accented
    // Vietnamese letter takes two or three in UTF-8.
    if (!account || text.empty() || text.size() > kChatLongest || text.find_first_of(std::string(SEPERATOR_ELEMENT) + SEPERATOR_ARRAY) != std::string::npos) {
        session.sendMessages({GameFrame::reply(CMD_TAIXIU_CHAT, 0, {kChatRefused})});
        return;
    }
    std::lock_guard<std::mutex> lock(mMutex);
    broadcastChat(GameFrame::joined({account->displayName, text, "", ""}, SEPERATOR_ELEMENT), &session);
}

void MiniGameReplies::advance()
{
    // Held for the whole call so that two callers cannot interleave, also in the poker and wheel
    // steps, which run before mMutex is taken. The order is mAdvancing first, then mMutex.
    std::lock_guard<std::mutex> advancing(mAdvancing);
    mPoker.advance(eng::Clock::wallMillis());
    mWheel.advance(eng::Clock::wallMillis());
    std::lock_guard<std::mutex> lock(mMutex);
    // stop may have set the flag while this call was busy with the other games or waiting for the
    // lock.
    if (mStopping) return;
    // Read afresh, since the steps above and the wait for the lock take time.
    const int64_t now = eng::Clock::wallMillis();
    // Sets the limit for catching up. With 10 + 3 + 5 = 18 seconds, a gap of up to 72 seconds is
    // replayed step by step, and a longer one starts anew.
    const int length = mRoundSettings.bettingSeconds + mRoundSettings.closedSeconds + mRoundSettings.waitingSeconds;
    // A clock that jumped far (or back) starts a fresh session rather than replaying the gap.
    if (now < mSessionStart || now - mSessionStart > int64_t(length) * 1000 * 4) {
        startSession(now);
        return;
    }
    const int bauCuaLength = mBauCuaBetting + mBauCuaWaiting;
    if (now < mBauCuaStart || now - mBauCuaStart > int64_t(bauCuaLength) * 1000 * 4) startBauCuaRound(now);
    // Runs one step for each whole second that has passed: if 1 second is done and 3.2 have gone
    // by, steps 2 and 3 run now. A late wake-up therefore skips no second, and the draw happens
    // once a round.
    while (mBauCuaStart + int64_t(mBauCuaDone + 1) * 1000 <= now) {
        ++mBauCuaDone;
        stepBauCua(mBauCuaDone);
        if (mBauCuaDone >= bauCuaLength) {
            // The next round starts where this one should have ended, not at the present moment,
            // so small delays do not add up. The loop stops because bauCuaLength belongs to the
            // finished round; seconds already due are taken at the next call.
            startBauCuaRound(mBauCuaStart + int64_t(bauCuaLength) * 1000);
            break;
        }
    }
    while (mSecondsDone < length && mSessionStart + int64_t(mSecondsDone + 1) * 1000 <= now) {
        ++mSecondsDone;
        step(mSecondsDone);
        if (mSecondsDone == length) {
            // Started from the planned end for the same reason as in Bau Cua. The return matters
            // because startSession may take on new lengths and length still holds the old sum.
            startSession(mSessionStart + int64_t(length) * 1000);
            return;
        }
    }
}

void MiniGameReplies::step(int second)
{
    const int phase = phaseOf(second);
    std::uniform_int_distribution<int> newBettors(0, 4);
    std::uniform_int_distribution<int> thousands(1, 500);
    std::uniform_int_distribution<int> die(1, 6);
    for (int r = 0; r < kTaiXiuRooms; ++r) {
        Room& room = mRooms[r];
        // Scripted players make the pots grow: up to four join each side every second with 1000 to
        // 500000 each. They are not entered in room.bets, so nothing is paid out for them.
        if (phase == 1) {
            for (int side = 0; side < 2; ++side) {
                const int joined = newBettors(mRandom);
                room.bettors[side] += joined;
                for (int i = 0; i < joined; ++i) room.pot[side] += 1000.0 * thousands(mRandom);
            }
        }
        // The first second after betting. advance passes each second once, so a session gets a
        // single draw.
        if (second == mRoundSettings.bettingSeconds) {
            Result result;
            for (int i = 0; i < 3; ++i) {
                // Each die can be fixed on its own; a setting outside 1 to 6 leaves that die to
                // chance.
                const int fixed = mSettings.taiXiuDice[i];
                result.dice[i] = fixed >= 1 && fixed <= 6 ? fixed : die(mRandom);
            }
            result.session = room.session;
            // Newest first, which is also the order infoOf sends.
            room.history.push_front(result);
            if (room.history.size() > kHistoryKept) room.history.pop_back();
            const int total = result.dice[0] + result.dice[1] + result.dice[2];
            const std::string dice = std::to_string(result.dice[0]) + "," + std::to_string(result.dice[1]) + "," +
                                     std::to_string(result.dice[2]);
            // Tai wins from a total of 11: dice 4, 4, 3 send "1", while 4, 3, 3 make 10 and send
            // "0". The result goes out before the prizes, so a subscribed winner sees the dice
            // before his money.
            sendTo(room, GameFrame::reply(CMD_TAIXIU_RESULT, 1, {whole(room.session), total >= 11 ? "1" : "0", dice}));
            payWinners(r, total >= 11);
            recordTaiXiu(r, result);
        }
        // Comes after the draw, so the update of that second already reports the betting as
        // closed.
        if (mRoundSettings.sendUpdates) sendTo(room, GameFrame::reply(CMD_TAIXIU_UPDATE, 1, {updateOf(r, second)}));
    }
}

std::string MiniGameReplies::infoOf(int r, int64_t userId) const
{
    const Room& room = mRooms[r];
    // The player's own bets of the running sessions: Tai and Xiu in money 1, then in money 2.
    double own[4] = {0, 0, 0, 0};
    // The room picks the money and the side the place within it: Tai and Xiu of room 0 fill places
    // 0 and 1, those of room 1 places 2 and 3. Both rooms are read, whichever was asked for.
    for (int k = 0; k < kTaiXiuRooms; ++k) {
        auto bet = mRooms[k].bets.find(userId);
        if (userId != 0 && bet != mRooms[k].bets.end()) own[k * 2 + (bet->second.side == 1 ? 0 : 1)] = bet->second.amount;
    }
    const std::string ownBets = whole(own[0]) + "," + whole(own[1]) + "," + whole(own[2]) + "," + whole(own[3]);
    const int second = std::max(0, mSecondsDone);
    const bool open = phaseOf(second) == 1;
    // One flat list with five numbers per result: a 0, the three dice and the session. Dice 2, 5,
    // 6 in session 1000001 add "0,2,5,6,1000001".
    std::vector<std::string> history;
    for (const Result& result : room.history)
        for (double field : {0.0, double(result.dice[0]), double(result.dice[1]), double(result.dice[2]), result.session})
            history.push_back(whole(field));
    return GameFrame::joined({std::to_string(r), whole(mRooms[0].session), whole(mRooms[1].session),
                              std::to_string(secondsLeft(second)), open ? "true" : "false", ownBets,
                              GameFrame::joined(history, ",")},
                             SEPERATOR_ELEMENT);
}

std::string MiniGameReplies::updateOf(int r, int second) const
{
    // Index 0 of pot and bettors is Tai and index 1 is Xiu, the reverse of the side number in a
    // bet, where Tai is 1.
    const Room& room = mRooms[r];
    const int phase = phaseOf(second);
    return GameFrame::joined({std::to_string(secondsLeft(second)), phase == 1 ? "true" : "false", whole(room.pot[0]),
                              std::to_string(room.bettors[0]), whole(room.pot[1]), std::to_string(room.bettors[1]),
                              std::to_string(phase)},
                             SEPERATOR_ELEMENT);
}

void MiniGameReplies::sendTo(Room& room, const std::string& text)
{
    // Sending and tidying share one pass: the predicate sends to each living session and answers
    // true only for those that are gone, which removes them.
    std::erase_if(room.subscribers, [&](const std::weak_ptr<GameSession>& weak) {
        std::shared_ptr<GameSession> session = weak.lock();
        if (!session) return true;
        session->sendMessages({text});
        return false;
    });
}

// ---- subscriptions ----

void MiniGameReplies::dropSubscriber(GameSession& session, int room)
{
    // Clears out dead sessions as well. Callers use it before adding a session, which keeps each
    // one in the list at most once.
    std::erase_if(mRooms[room].subscribers, [&](const std::weak_ptr<GameSession>& weak) {
        std::shared_ptr<GameSession> held = weak.lock();
        return !held || held.get() == &session;
    });
}

void MiniGameReplies::onSubscribe(GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    const std::string game = fields.readUTF();
    const int room = fields.readInt();
    // Poker and the wheel are served before mMutex is taken, as they do not use the state it
    // guards.
    if (game == MiniPokerReplies::kGame) return mPoker.subscribe(session, room);
    if (game == WheelReplies::kGame) return mWheel.subscribe(session);
    std::lock_guard<std::mutex> lock(mMutex);
    if (game == kBauCua) return onBauCuaSubscribe(session, room);
    // An unknown game or room gets no answer at all.
    if (game != kTaiXiu || !validRoom(room)) return;
    // Subscribing again is allowed: the old entry goes, a new one is added, and the player gets
    // fresh info.
    dropSubscriber(session, room);
    mRooms[room].subscribers.push_back(session.weak_from_this());
    holdBetsFor(session);
    session.sendMessages({GameFrame::reply(CMD_TAIXIU_INFO, 1, {infoOf(room, session.getUserId())})});
}

// Points the player's running bets in both games at this session. A bet holds only a weak pointer,
// so it does not keep a closed connection alive, and the latest subscription is the one that hears
// of prizes.
void MiniGameReplies::holdBetsFor(GameSession& session)
{
    // A player back on a new connection (after a drop) is told of his prizes there: the bets of
    // the running session follow him, as a held seat follows him at a table.
    const int64_t userId = session.getUserId();
    // Nobody can bet with id 0, so there is nothing to move.
    if (userId == 0) return;
    for (Room& room : mRooms)
        if (auto bet = room.bets.find(userId); bet != room.bets.end()) bet->second.session = session.weak_from_this();
    for (BauCuaRoom& room : mBauCua)
        if (auto bet = room.bets.find(userId); bet != room.bets.end()) bet->second.session = session.weak_from_this();
}

void MiniGameReplies::onUnsubscribe(GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    const std::string game = fields.readUTF();
    const int room = fields.readInt();
    if (game == MiniPokerReplies::kGame) return mPoker.unsubscribe(session, room);
    if (game == WheelReplies::kGame) return mWheel.unsubscribe(session);
    std::lock_guard<std::mutex> lock(mMutex);
    // Only the subscription ends. Bets stay in the room and keep their own link to the session, so
    // a prize is still announced to a player who closed the window.
    if (game == kTaiXiu && validRoom(room)) dropSubscriber(session, room);
    if (game == kBauCua && room >= 0 && room < kBauCuaRooms)
        std::erase_if(mBauCua[room].subscribers, [&](const std::weak_ptr<GameSession>& weak) {
            auto held = weak.lock();
            return !held || held.get() == &session;
        });
}

void MiniGameReplies::onChangeRoom(GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    const std::string game = fields.readUTF();
    const int from = fields.readInt();
    const int to = fields.readInt();
    if (game == MiniPokerReplies::kGame) return mPoker.subscribe(session, to);
    std::lock_guard<std::mutex> lock(mMutex);
    if (game == kBauCua) {
        if (from >= 0 && from < kBauCuaRooms)
            std::erase_if(mBauCua[from].subscribers, [&](const std::weak_ptr<GameSession>& weak) {
                auto held = weak.lock();
                return !held || held.get() == &session;
            });
        return onBauCuaSubscribe(session, to);
    }
    // The target is checked before anything is dropped, so a bad room number leaves the present
    // Tai Xiu subscription as it was.
    if (game != kTaiXiu || !validRoom(to)) return;
    if (validRoom(from)) dropSubscriber(session, from);
    dropSubscriber(session, to);
    mRooms[to].subscribers.push_back(session.weak_from_this());
    session.sendMessages({GameFrame::reply(CMD_TAIXIU_INFO, 1, {infoOf(to, session.getUserId())})});
}

// ---- bets and prizes ----

void MiniGameReplies::onBet(GameSession& session, const ReceivedPacket& request)
{
    // Each read moves on to the next field, so the order must match the client's message, and even
    // the unused seconds have to be read.
    GMJsonMessageData fields(request.fields);
    const double stake = fields.readDouble();
    const bool money1 = fields.readBool();
    // Any value other than 1 counts as Xiu, so only two sides exist from here on.
    const int side = fields.readInt() == 1 ? 1 : 0;
    fields.readInt();  // the client's seconds
    const double named = fields.readDouble();
    const double sessionId = fields.readDouble();
    const auto refuse = [&](const char* why) { session.sendMessages({GameFrame::reply(CMD_TAIXIU_BET, 0, {why})}); };
    const int64_t userId = session.getUserId();
    // The account named in the request must be the one logged in on this session; nobody can bet
    // for another player.
    if (userId == 0 || named != double(userId)) return refuse(kNotLoggedIn);
    std::lock_guard<std::mutex> lock(mMutex);
    // The money chosen decides the room: money 1 plays in room 0, money 2 in room 1.
    Room& room = mRooms[money1 ? 0 : 1];
    if (phaseOf(std::max(0, mSecondsDone)) != 1) return refuse(kBettingClosed);
    // A bet sent just before a new session began names the old number and is refused instead of
    // slipping into the new one.
    if (sessionId != room.session) return refuse(kWrongSession);
    // Written as a negated comparison so that NaN, which fails every comparison, is refused too.
    // The second test lets only whole amounts through.
    if (!(stake >= kMinStake) || stake != double(int64_t(stake))) return refuse(kTooSmall);
    auto placed = room.bets.find(userId);
    // A player may add to his bet during the session but not back the other side as well.
    if (placed != room.bets.end() && placed->second.side != side) return refuse(kOneSide);
    // The balance is checked and reduced under mMutex, so two bets placed here at once cannot both
    // rely on the same money.
    auto account = mStore.findById(userId);
    if (!account) return refuse(kNotLoggedIn);
    const double balance = money1 ? account->money1 : account->money2;
    if (balance < stake) return refuse(kNotEnoughMoney);
    mStore.addMoney(userId, money1 ? -stake : 0, money1 ? 0 : -stake);
    Bet& bet = room.bets[userId];
    bet.side = side;
    bet.amount += stake;
    bet.session = session.weak_from_this();
    room.pot[side == 1 ? 0 : 1] += stake;
    // Amount and stake are equal only on the first bet. A first 5000 counts the player; another
    // 5000 makes 10000 and does not count him twice.
    if (bet.amount == stake) room.bettors[side == 1 ? 0 : 1] += 1;
    session.sendMessages({GameFrame::reply(CMD_TAIXIU_BET, 1, {"1", whole(stake), std::to_string(side), whole(balance - stake)})});
}

void MiniGameReplies::payWinners(int r, bool taiWon)
{
    Room& room = mRooms[r];
    const bool money1 = r == 0;
    // Losers need no step here, because their stake left the account when the bet was placed.
    for (auto& [userId, bet] : room.bets) {
        if ((bet.side == 1) != taiWon) continue;
        // The prize includes the stake: a bet of 10000 brings back 20000, a gain of 10000.
        const double prize = bet.amount * 2;
        // Paid before the session is looked up, so a winner who has disconnected still gets the
        // money and misses only the message. Reading the account afterwards puts the prize into
        // the balance sent.
        mStore.addMoney(userId, money1 ? prize : 0, money1 ? 0 : prize);
        auto account = mStore.findById(userId);
        std::shared_ptr<GameSession> player = bet.session.lock();
        if (!account || !player) continue;
        const double balance = money1 ? account->money1 : account->money2;
        player->sendMessages(
            {GameFrame::reply(CMD_TAIXIU_PRIZE, 1, {whole(room.session), money1 ? "1" : "0", whole(prize), whole(balance)})});
    }
}


// ---- Bau Cua ----

double MiniGameReplies::bauCuaRound() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mBauCuaRound;
}

void MiniGameReplies::sendToBauCua(BauCuaRoom& room, const std::string& text)
{
    std::erase_if(room.subscribers, [&](const std::weak_ptr<GameSession>& weak) {
        std::shared_ptr<GameSession> session = weak.lock();
        if (!session) return true;
        session->sendMessages({text});
        return false;
    });
}

std::string MiniGameReplies::bauCuaInfoOf(int r, int64_t userId) const
{
    const BauCuaRoom& room = mBauCua[r];
    const bool open = mBauCuaDone < mBauCuaBetting;
    // Counts down to the end of betting, then to the end of the round. With 20 s of betting and 10
    // of waiting, 5 seconds done leave 15, and 22 done leave 8.
    const int left = open ? mBauCuaBetting - mBauCuaDone : mBauCuaBetting + mBauCuaWaiting - mBauCuaDone;
    std::vector<std::string> own;
    // With id 0 or no bet the search result is the end of the map, and the six stakes below are
    // written as 0.
    auto bet = userId != 0 ? room.bets.find(userId) : room.bets.end();
    for (int s = 0; s < 6; ++s) own.push_back(whole(bet != room.bets.end() ? bet->second.stakes[s] : 0));
    std::vector<std::string> dice;
    for (int d : mBauCuaDice) dice.push_back(std::to_string(d));
    return GameFrame::joined({whole(mBauCuaRound), std::to_string(left), open ? "true" : "false", GameFrame::joined(own, ","),
                              std::to_string(r), GameFrame::joined(dice, ",")},
                             SEPERATOR_ELEMENT);
}

void MiniGameReplies::onBauCuaSubscribe(GameSession& session, int room)
{
    if (room < 0 || room >= kBauCuaRooms) return;
    // The session is taken out before it is added, so a repeated subscription does not double its
    // messages.
    std::erase_if(mBauCua[room].subscribers, [&](const std::weak_ptr<GameSession>& weak) {
        auto held = weak.lock();
        return !held || held.get() == &session;
    });
    mBauCua[room].subscribers.push_back(session.weak_from_this());
    holdBetsFor(session);
    session.sendMessages({GameFrame::reply(CMD_BAUCUA_INFO, 1, {bauCuaInfoOf(room, session.getUserId())})});
}

void MiniGameReplies::startBauCuaRound(int64_t now)
{
    // The lengths are fixed for the whole round; setSettings compares against these copies to see
    // whether a restart is needed.
    mBauCuaBetting = mSettings.bauCuaBettingSeconds;
    mBauCuaWaiting = mSettings.bauCuaWaitingSeconds;
    mBauCuaStart = now;
    mBauCuaDone = 0;
    mBauCuaRound += 1;
    for (int r = 0; r < kBauCuaRooms; ++r) {
        BauCuaRoom& room = mBauCua[r];
        for (double& total : room.totals) total = 0;
        room.bets.clear();
        // Sent after the number has gone up and the bets are cleared. One text serves the whole
        // room, so it is built for id 0, without anyone's stakes.
        sendToBauCua(room, GameFrame::reply(CMD_BAUCUA_INFO, 1, {bauCuaInfoOf(r, 0)}));
    }
    // Now and then the news of the banner.
    if (int64_t(mBauCuaRound) % 3 == 0) {
        // Goes out in rounds whose number divides by three, after the round's info.
        const std::string news = GameFrame::joined({"Chúc mừng", "TuanAnh88", "thắng lớn", "Bầu Cua"}, SEPERATOR_ELEMENT);
        for (BauCuaRoom& room : mBauCua) sendToBauCua(room, GameFrame::reply(CMD_BAUCUA_TICKER, 1, {news}));
    }
}

void MiniGameReplies::stepBauCua(int second)
{
    std::uniform_int_distribution<int> die(1, 6);
    std::uniform_int_distribution<int> stake(0, 20);
    // Already false in the second of the draw, so the scripted stakes stop before the dice are
    // known.
    const bool open = second < mBauCuaBetting;
    if (second == mBauCuaBetting) {
        int dice[3];
        for (int& d : dice) d = die(mRandom);
        // Now and then a double or a triple.
        if (die(mRandom) == 1) dice[1] = dice[0];
        // Applies only when the first two dice match, by the line above or by chance. Dice 4, 2, 5
        // become 4, 4, 5 with the first lucky roll and 4, 4, 4 with the second.
        if (die(mRandom) == 1 && dice[1] == dice[0]) dice[2] = dice[0];
        // Pushed one at a time, so within a round the last die comes first: 1, 2, 3 are stored as
        // 3, 2, 1.
        for (int d : dice) mBauCuaDice.push_front(d);
        while (mBauCuaDice.size() > 150) mBauCuaDice.pop_back();
        // Indexed by the face itself, 1 to 6; place 0 stays unused.
        int counts[7] = {};
        for (int d : dice) counts[d] += 1;
        // The face shown at least twice and its count. Three dice allow only one such face: 5, 5,
        // 2 give "5,2", and three different faces leave it empty.
        std::string prize;
        for (int s = 1; s <= 6; ++s)
            if (counts[s] >= 2) prize = std::to_string(s) + "," + std::to_string(counts[s]);
        const std::string diceText = std::to_string(dice[0]) + "," + std::to_string(dice[1]) + "," + std::to_string(dice[2]);
        for (int r = 0; r < kBauCuaRooms; ++r) {
            BauCuaRoom& room = mBauCua[r];
            sendToBauCua(room, GameFrame::reply(CMD_BAUCUA_RESULT, 1, {diceText, prize}));
            // The dice are the same for all the rooms, so one draw is recorded and paid room by
            // room. This has to happen before the next round clears the bets.
            recordBauCua(r, diceText, prize, counts);
            const bool money1 = r < 3;
            for (auto& [userId, bet] : room.bets) {
                // A face that shows pays its stake back plus the stake once per die. With dice 5,
                // 5, 2, a stake of 10000 on 5 returns 30000, the same on 2 returns 20000, and on
                // any other face it is lost.
                double won = 0;
                for (int s = 1; s <= 6; ++s)
                    if (counts[s] > 0) won += bet.stakes[s - 1] * (counts[s] + 1);
                if (won <= 0) continue;
                // As in Tai Xiu, the money is credited even if the player is gone, and the balance
                // is read after it.
                mStore.addMoney(userId, money1 ? won : 0, money1 ? 0 : won);
                auto account = mStore.findById(userId);
                std::shared_ptr<GameSession> player = bet.session.lock();
                if (!account || !player) continue;
                player->sendMessages({GameFrame::reply(CMD_BAUCUA_PRIZE, 1, {whole(won), money1 ? "1" : "0",
                                                                             whole(money1 ? account->money1 : account->money2)})});
            }
        }
    }
    // Scripted stakes grow with the room's place in its group of three: up to 20000 per face and
    // second in the first, 200000 in the second and 2000000 in the third. They enter only the
    // totals, not the bets.
    for (int r = 0; r < kBauCuaRooms; ++r) {
        BauCuaRoom& room = mBauCua[r];
        if (open)
            for (double& total : room.totals) total += 1000.0 * stake(mRandom) * (r % 3 == 0 ? 1 : r % 3 == 1 ? 10 : 100);
        if (!mRoundSettings.sendUpdates) continue;
        std::vector<std::string> totals;
        for (double total : room.totals) totals.push_back(whole(total));
        const int left = open ? mBauCuaBetting - second : mBauCuaBetting + mBauCuaWaiting - second;
        sendToBauCua(room, GameFrame::reply(CMD_BAUCUA_UPDATE, 1, {GameFrame::joined({std::to_string(left), open ? "true" : "false",
                                                                                      GameFrame::joined(totals, ",")},
                                                                                     SEPERATOR_ELEMENT)}));
    }
}

void MiniGameReplies::onBauCuaBet(GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    const double round = fields.readDouble();
    const int room = fields.readInt();
    const double named = fields.readDouble();
    const std::vector<std::string> parts = GMJsonMessageData::split(fields.readUTF(), ',');
    const auto refuse = [&](const char* why) {
        // A refusal keeps the layout of an accepted reply, count, amounts, then reason, so the
        // client finds the reason in the third field.
        session.sendMessages({GameFrame::reply(CMD_BAUCUA_BET, 0, {"0", "", why})});
    };
    const int64_t userId = session.getUserId();
    if (userId == 0 || named != double(userId)) return refuse(kNotLoggedIn);
    // Needs no lock, because it looks only at the request and a constant. Exactly six stakes must
    // come, one for each face.
    if (room < 0 || room >= kBauCuaRooms || parts.size() != 6) return refuse(kTooSmall);
    std::lock_guard<std::mutex> lock(mMutex);
    if (mBauCuaDone >= mBauCuaBetting) return refuse(kBettingClosed);
    if (round != mBauCuaRound) return refuse(kWrongSession);
    // All six are checked in a local copy before any money moves, so a bad last stake leaves the
    // account and the bet untouched.
    double stakes[6];
    double sum = 0;
    for (int s = 0; s < 6; ++s) {
        stakes[s] = GMJsonMessageData::parseDouble(parts[s]);
        // Zero is fine for a single face; negative amounts, fractions and NaN are not.
        if (!(stakes[s] >= 0) || stakes[s] != double(int64_t(stakes[s]))) return refuse(kTooSmall);
        sum += stakes[s];
    }
    // Six zeros pass the loop above but are no bet.
    if (sum <= 0) return refuse(kTooSmall);
    auto account = mStore.findById(userId);
    if (!account) return refuse(kNotLoggedIn);
    const bool money1 = room < 3;
    const double balance = money1 ? account->money1 : account->money2;
    if (balance < sum) return refuse(kNotEnoughMoney);
    mStore.addMoney(userId, money1 ? -sum : 0, money1 ? 0 : -sum);
    // Creates the entry at the first bet of the round. Later bets add to it, and unlike Tai Xiu
    // they may be on any faces.
    BauCuaBet& bet = mBauCua[room].bets[userId];
    bet.session = session.weak_from_this();
    int count = 0;
    std::vector<std::string> amounts;
    for (int s = 0; s < 6; ++s) {
        bet.stakes[s] += stakes[s];
        mBauCua[room].totals[s] += stakes[s];
        // Count and amounts describe this request, not the sum so far: stakes 0,5000,0,0,10000,0
        // answer with count 2 and take 15000.
        count += stakes[s] > 0 ? 1 : 0;
        amounts.push_back(whole(stakes[s]));
    }
    session.sendMessages({GameFrame::reply(CMD_BAUCUA_BET, 1, {std::to_string(count), GameFrame::joined(amounts, ","), "",
                                                               whole(balance - sum)})});
}

void MiniGameReplies::onBauCuaChat(GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    const std::string text = fields.readUTF();
    auto account = session.getUserId() != 0 ? mStore.findById(session.getUserId()) : std::nullopt;
    // The same conditions as for the Tai Xiu chat, for the same reason: a separator in the text
    // would break the record.
    if (!account || text.empty() || text.size() > kChatLongest || text.find_first_of(std::string(SEPERATOR_ELEMENT) + SEPERATOR_ARRAY) != std::string::npos) {
        session.sendMessages({GameFrame::reply(CMD_BAUCUA_CHAT, 0, {kChatRefused})});
        return;
    }
    std::lock_guard<std::mutex> lock(mMutex);
    const std::string line = GameFrame::reply(CMD_BAUCUA_CHAT, 1, {GameFrame::joined({account->displayName, text, "", ""}, SEPERATOR_ELEMENT)});
    // A session subscribed to several rooms gets the line once, and the check at the end covers a
    // sender who is subscribed to none.
    std::vector<GameSession*> told;
    for (BauCuaRoom& room : mBauCua)
        for (const std::weak_ptr<GameSession>& weak : room.subscribers) {
            auto held = weak.lock();
            if (!held || std::find(told.begin(), told.end(), held.get()) != told.end()) continue;
            told.push_back(held.get());
            held->sendMessages({line});
        }
    if (std::find(told.begin(), told.end(), &session) == told.end()) session.sendMessages({line});
}
}  // namespace localserver

// ---- the popups' replies ----

namespace localserver {

void MiniGameReplies::keep(std::deque<std::string>& rows, const std::string& row)
{
    // The newest row is at the front, and the histories are shown in that order. Beyond
    // kRecordsKept the oldest row is dropped.
    rows.push_front(row);
    if (rows.size() > kRecordsKept) rows.pop_back();
}

void MiniGameReplies::recordTaiXiu(int r, const Result& result)
{
    Room& room = mRooms[r];
    const int total = result.dice[0] + result.dice[1] + result.dice[2];
    const bool taiWon = total >= 11;
    const std::string time = MiniPokerReplies::timeText(eng::Clock::wallMillis());
    // Filled from the real bets first and then the scripted ones, while the amounts add up both,
    // so each sum matches the rows listed under it.
    std::vector<std::string> sides[2];  // Tai, Xiu: time, account, bet, refund per bet
    double amounts[2] = {0, 0};
    for (const auto& [userId, bet] : room.bets) {
        const bool won = (bet.side == 1) == taiWon;
        // A winning bet of 10000 ends in "20000", the payout with the stake in it; a losing one
        // ends in "0".
        keep(mTaiXiuRecords[r][userId], GameFrame::joined({whole(room.session), time, std::to_string(bet.side), std::to_string(total),
                                                            whole(bet.amount), "0", whole(won ? bet.amount * 2 : 0)},
                                                           SEPERATOR_ELEMENT));
        auto account = mStore.findById(userId);
        const int side = bet.side == 1 ? 0 : 1;
        // If the store no longer finds the account, its id stands in for the name.
        sides[side].push_back(GameFrame::joined({time, account ? account->displayName : std::to_string(userId), whole(bet.amount), "0"},
                                                SEPERATOR_ELEMENT));
        amounts[side] += bet.amount;
    }
    // The scripted bets take sides in turn: the first and third go to Tai, 58000 together, and the
    // second to Xiu with 120000. In room 1 they are ten times larger.
    for (size_t i = 0; i < std::size(kScriptedBets); ++i) {
        const double amount = std::stod(kScriptedBets[i][1]) * (r == 0 ? 1 : 10);
        sides[i % 2].push_back(GameFrame::joined({time, kScriptedBets[i][0], whole(amount), "0"}, SEPERATOR_ELEMENT));
        amounts[i % 2] += amount;
    }
    // Drops the first nine characters of the time text, which must be at least that long, as
    // substr throws otherwise.
    const std::string head = GameFrame::joined({whole(room.session), time.substr(9), std::to_string(result.dice[0]),
                                                std::to_string(result.dice[1]), std::to_string(result.dice[2]), whole(amounts[0]), "0",
                                                whole(amounts[1]), "0"},
                                               SEPERATOR_ELEMENT);
    // Three parts: the head, the Tai bets and the Xiu bets. onRoundDetail sends this text as it is
    // stored.
    mRoundDetails[room.session] = head + SEPERATOR_DIFF_ARRAY + GameFrame::joined(sides[0], SEPERATOR_ARRAY) + SEPERATOR_DIFF_ARRAY +
                                  GameFrame::joined(sides[1], SEPERATOR_ARRAY);
    while (mRoundDetails.size() > kRecordsKept * kTaiXiuRooms) mRoundDetails.erase(mRoundDetails.begin());
}

void MiniGameReplies::recordBauCua(int r, const std::string& dice, const std::string& prize, const int counts[7])
{
    const std::string time = MiniPokerReplies::timeText(eng::Clock::wallMillis());
    for (const auto& [userId, bet] : mBauCua[r].bets) {
        double won = 0;
        std::vector<std::string> stakes;
        for (int s = 1; s <= 6; ++s) {
            // The same sum as the payout in stepBauCua. The two must be changed together, or the
            // history will disagree with the money paid.
            if (counts[s] > 0) won += bet.stakes[s - 1] * (counts[s] + 1);
            // Only faces with a stake are listed: 10000 on 5 and 2000 on 6 become
            // "5,10000|6,2000".
            if (bet.stakes[s - 1] > 0) stakes.push_back(std::to_string(s) + "," + whole(bet.stakes[s - 1]));
        }
        // Rooms 0 to 2 play for money 1 and share one history per player; the rest share the
        // other.
        keep(mBauCuaRecords[r < 3 ? 0 : 1][userId],
             GameFrame::joined({whole(mBauCuaRound), time, whole(won), GameFrame::joined(stakes, "|"), dice, prize}, SEPERATOR_ELEMENT));
    }
}

void MiniGameReplies::answerPopup(GameSession& session, const char* code, const std::string& payload)
{
    PopupReply how;
    {
        // The choice is copied under the lock and the sending done without it. Callers must have
        // released mMutex before they come here, which is why they gather their data in an inner
        // block.
        std::lock_guard<std::mutex> lock(mMutex);
        how = mSettings.popupReply;
    }
    if (how == PopupReply::Refused) return session.sendMessages({GameFrame::reply(code, 0, {kPopupRefused})});
    // Sent with the success status but a payload that does not have the expected form, so the
    // client's handling of bad data can be tried.
    if (how == PopupReply::Malformed) return session.sendMessages({GameFrame::reply(code, 1, {"1" + std::string(SEPERATOR_DIFF_ARRAY) + "x" +
                                                                                              SEPERATOR_DIFF_ARRAY + "y" + SEPERATOR_DIFF_ARRAY})});
    session.sendMessages({GameFrame::reply(code, 1, {payload})});
}

void MiniGameReplies::onRanking(GameSession& session, const ReceivedPacket& request, const char* code)
{
    GMJsonMessageData fields(request.fields);
    const bool money1 = fields.readBool();
    int rows;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Zero or less means the table as it stands, ten rows.
        rows = mSettings.popupRows > 0 ? mSettings.popupRows : int(std::size(kRanking));
    }
    std::vector<std::string> ranking;
    for (int i = 0; i < rows; ++i) {
        const auto& entry = kRanking[size_t(i) % std::size(kRanking)];
        // Past the end the names repeat with smaller sums, so the list keeps falling. Row 12 takes
        // entry 2 and divides by 1 + 12 / 10 = 2: 76000000 becomes 38000000, or ten times that in
        // money 2.
        const double amount = std::stod(entry[1]) * (money1 ? 1 : 10) / (1 + i / int(std::size(kRanking)));
        ranking.push_back(GameFrame::joined({entry[0], whole(amount)}, SEPERATOR_ELEMENT));
    }
    answerPopup(session, code, std::string(money1 ? "1" : "0") + SEPERATOR_DIFF_ARRAY + GameFrame::joined(ranking, SEPERATOR_ARRAY));
}

namespace {

// A player's rows, or `count` rows made from the newest one (or from `sample`) when asked for more.
std::string historyRows(const std::deque<std::string>* kept, int count, const std::string& sample)
{
    std::vector<std::string> rows;
    // The kept rows are repeated in order: three rows and a count of 5 give rows 0, 1, 2, 0, 1.
    // With nothing kept the sample fills every row. A count of 0 shows what is really there,
    // possibly nothing.
    if (count > 0)
        for (int i = 0; i < count; ++i) rows.push_back(kept && !kept->empty() ? (*kept)[size_t(i) % kept->size()] : sample);
    else if (kept)
        rows.assign(kept->begin(), kept->end());
    return GameFrame::joined(rows, SEPERATOR_ARRAY);
}

}  // namespace

void MiniGameReplies::onTaiXiuHistory(GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    const int64_t userId = int64_t(fields.readDouble());
    const bool money1 = fields.readBool();
    std::string rows;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        const auto& records = mTaiXiuRecords[money1 ? 0 : 1];
        // A player can read only his own history; another id is treated as having no rows.
        auto found = userId == session.getUserId() ? records.find(userId) : records.end();
        const std::string sample = GameFrame::joined({"1000001", MiniPokerReplies::timeText(eng::Clock::wallMillis()), "1", "12", "10000", "0", "20000"},
                                                     SEPERATOR_ELEMENT);
        // The pointer leads into the shared records, so the rows are turned into text before the
        // lock is released.
        rows = historyRows(found == records.end() ? nullptr : &found->second, mSettings.popupRows, sample);
    }
    answerPopup(session, CMD_TAIXIU_HISTORY, std::string(money1 ? "1" : "0") + SEPERATOR_DIFF_ARRAY + rows);
}

void MiniGameReplies::onBauCuaHistory(GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    const int64_t userId = int64_t(fields.readDouble());
    const bool money1 = fields.readBool();
    std::string rows;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        const auto& records = mBauCuaRecords[money1 ? 0 : 1];
        // The same check of the id as for Tai Xiu, on the records of the chosen money.
        auto found = userId == session.getUserId() ? records.find(userId) : records.end();
        const std::string sample = GameFrame::joined({"501", MiniPokerReplies::timeText(eng::Clock::wallMillis()), "20000", "5,10000", "5,1,2", ""},
                                                     SEPERATOR_ELEMENT);
        rows = historyRows(found == records.end() ? nullptr : &found->second, mSettings.popupRows, sample);
    }
    answerPopup(session, CMD_BAUCUA_HISTORY, std::string(money1 ? "1" : "0") + SEPERATOR_DIFF_ARRAY + rows);
}

void MiniGameReplies::onRoundDetail(GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    const double sessionId = fields.readDouble();
    std::string payload;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Session numbers are whole and stored as double, so the exact comparison of the map key
        // works.
        auto found = mRoundDetails.find(sessionId);
        // A session this server did not play (or no longer keeps): its number and no bets.
        payload = found != mRoundDetails.end()
                      ? found->second
                      : GameFrame::joined({whole(sessionId), "", "0", "0", "0", "0", "0", "0", "0"}, SEPERATOR_ELEMENT) +
                            SEPERATOR_DIFF_ARRAY + SEPERATOR_DIFF_ARRAY;
    }
    // Called outside the block above, since answerPopup locks mMutex again.
    answerPopup(session, CMD_TAIXIU_ROUND_DETAIL, payload);
}

}  // namespace localserver
