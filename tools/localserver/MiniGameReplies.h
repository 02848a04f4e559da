// The mini games' side of the local mini-game server: subscriptions to "TAI_XUU" in rooms 0 and 1
// ("2200", "2220", "2210"), and the Tai Xiu sessions that run on the engine's clock (so a server
// in a test's process keeps the test's time): "2100" at each session's start, "2140" every second
// with scripted pots and bettors, "2110" with random dice when betting ends, then a pause. Bets
// "2130" are checked against the account's balance and paid twice the stake with "2120".
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tools/localserver/MiniPokerReplies.h"
#include "tools/localserver/WheelReplies.h"

namespace localserver {

class AccountStore;
class GameServer;
class GameSession;
struct ReceivedPacket;

class MiniGameReplies
{
public:
    static constexpr char kTaiXiu[] = "TAI_XUU";
    static constexpr char kBauCua[] = "BAU_CUA";
    static constexpr int kBauCuaRooms = 6;  // 0-2 money 1, 3-5 money 2; levels 1K, 10K, 100K
    static constexpr int kTaiXiuRooms = 2;
    static constexpr size_t kHistoryKept = 50;
    static constexpr double kMinStake = 100;
    // Refusals of a bet (the field of a "2130" whose status is 0).
    static constexpr char kNotLoggedIn[] = "Bạn chưa đăng nhập";
    static constexpr char kBettingClosed[] = "Đã hết thời gian đặt cược";
    static constexpr char kWrongSession[] = "Phiên không hợp lệ";
    static constexpr char kTooSmall[] = "Số tiền cược không hợp lệ";
    static constexpr char kNotEnoughMoney[] = "Bạn không đủ tiền";
    static constexpr char kOneSide[] = "Bạn chỉ được đặt một cửa";
    static constexpr char kChatRefused[] = "Spam";
    static constexpr size_t kChatKept = 30;
    static constexpr size_t kChatLongest = 200;  // bytes of one line

    enum class PopupReply
    {
        Normal,
        Refused,    // the status flag cleared, a reason as the field
        Malformed,  // a payload in the wrong number of parts
    };
    static constexpr char kPopupRefused[] = "Hệ thống đang bận";
    static constexpr size_t kRecordsKept = 50;  // history rows per player and currency, round details

    struct Settings
    {
        int bettingSeconds = 40;  // phase 1
        int closedSeconds = 3;    // phase 2: betting closed, the result follows at its start
        int waitingSeconds = 12;  // phase 3: the pause before the next session
        bool sendUpdates = true;  // off: no "2140" nor "2340" (a client's watchdog then fires)
        int bauCuaBettingSeconds = 30;
        int bauCuaWaitingSeconds = 15;  // after the result, before the next round
        // How the popups' requests ("2201"-"2203", "2301", "2302") are answered.
        PopupReply popupReply = PopupReply::Normal;
        int popupRows = 0;  // above 0: every history and ranking reply carries this many rows
        // 1 to 6: the dice of the next Tai Xiu results, for a test that needs a known winner.
        int taiXiuDice[3] = {0, 0, 0};
    };

    explicit MiniGameReplies(AccountStore& store);
    ~MiniGameReplies();
    MiniGameReplies(const MiniGameReplies&) = delete;
    MiniGameReplies& operator=(const MiniGameReplies&) = delete;

    // Sets the handlers on the mini-game server and starts the sessions' driver.
    void install(GameServer& server);
    // Stops the driver (also done by the destructor).
    void stop();

    Settings settings() const;
    // New lengths start a new session at once; the update switch applies from the next second.
    void setSettings(const Settings& settings);

    // Moves the sessions to the engine clock's reading, sending what fell due; the driver thread
    // calls it every few milliseconds.
    void advance();  // thread-safe; one caller at a time, so that what falls due goes out in order

    // The current session id of a Tai Xiu room and the results kept (newest first), for tests.
    double taiXiuSession(int room) const;
    // The mini poker rooms, spins and pots.
    MiniPokerReplies& miniPoker() { return mPoker; }
    // The lucky wheel's spins, packages, pot and history.
    WheelReplies& wheel() { return mWheel; }
    double bauCuaRound() const;
    size_t taiXiuHistorySize(int room) const;

private:
    struct Result
    {
        int dice[3] = {1, 1, 1};
        double session = 0;
    };
    struct Bet
    {
        int side = 0;  // 1 Tai, 0 Xiu
        double amount = 0;
        std::weak_ptr<GameSession> session;
    };
    struct Room
    {
        double session = 0;
        double pot[2] = {0, 0};   // Tai, Xiu
        int bettors[2] = {0, 0};
        std::deque<Result> history;  // newest first
        std::vector<std::weak_ptr<GameSession>> subscribers;
        std::map<int64_t, Bet> bets;  // this session's, by user id
    };
    struct BauCuaBet
    {
        double stakes[6] = {};
        std::weak_ptr<GameSession> session;
    };
    struct BauCuaRoom
    {
        double totals[6] = {};
        std::vector<std::weak_ptr<GameSession>> subscribers;
        std::map<int64_t, BauCuaBet> bets;
    };

    void onSubscribe(GameSession& session, const ReceivedPacket& request);
    void onUnsubscribe(GameSession& session, const ReceivedPacket& request);
    void onChangeRoom(GameSession& session, const ReceivedPacket& request);
    void onBet(GameSession& session, const ReceivedPacket& request);
    void onBauCuaSubscribe(GameSession& session, int room);
    void onBauCuaBet(GameSession& session, const ReceivedPacket& request);
    void onBauCuaChat(GameSession& session, const ReceivedPacket& request);
    void startBauCuaRound(int64_t now);
    void stepBauCua(int second);
    std::string bauCuaInfoOf(int room, int64_t userId) const;
    void sendToBauCua(BauCuaRoom& room, const std::string& text);
    void onChatHistory(GameSession& session, const ReceivedPacket& request);
    void onChat(GameSession& session, const ReceivedPacket& request);
    // A chat line to every Tai Xiu subscriber (each connection once) and to `also`.
    void broadcastChat(const std::string& record, GameSession* also);
    void payWinners(int room, bool taiWon);
    // Points the player's bets of the running Tai Xiu session and Bau Cua round at `session`.
    void holdBetsFor(GameSession& session);
    // The popups' answers.
    void onRanking(GameSession& session, const ReceivedPacket& request, const char* code);
    void onTaiXiuHistory(GameSession& session, const ReceivedPacket& request);
    void onBauCuaHistory(GameSession& session, const ReceivedPacket& request);
    void onRoundDetail(GameSession& session, const ReceivedPacket& request);
    // The reply of a popup request under the popup setting: the payload, refused or malformed.
    void answerPopup(GameSession& session, const char* code, const std::string& payload);
    // Keeps a session's bets for the history and detail replies (with mMutex held).
    void recordTaiXiu(int room, const Result& result);
    void recordBauCua(int room, const std::string& dice, const std::string& prize, const int counts[7]);
    static void keep(std::deque<std::string>& rows, const std::string& row);

    // All below run with mMutex held.
    void startSession(int64_t now);
    void step(int second);
    int phaseOf(int second) const;
    int secondsLeft(int second) const;
    std::string infoOf(int room, int64_t userId = 0) const;
    std::string updateOf(int room, int second) const;
    void sendTo(Room& room, const std::string& text);
    void dropSubscriber(GameSession& session, int room);
    bool validRoom(int room) const { return room >= 0 && room < kTaiXiuRooms; }

    AccountStore& mStore;
    mutable std::mutex mMutex;
    std::condition_variable mWake;
    std::thread mDriver;
    std::mutex mAdvancing;
    bool mStopping = false;
    Settings mSettings;
    Settings mRoundSettings;  // the lengths of the running session
    Room mRooms[kTaiXiuRooms];
    int64_t mSessionStart = 0;  // engine wall milliseconds
    int mSecondsDone = -1;      // the last second of the session already handled
    std::mt19937 mRandom;
    std::deque<std::string> mChat;  // records of the last lines, oldest first
    BauCuaRoom mBauCua[kBauCuaRooms];
    double mBauCuaRound = 500;
    int64_t mBauCuaStart = 0;
    int mBauCuaDone = 0;
    int mBauCuaBetting = 30;
    int mBauCuaWaiting = 15;
    std::deque<int> mBauCuaDice;  // newest first, three per result
    size_t mScriptedLine = 0;
    // History rows ("2202", "2302") by player, newest first; [0] money 1, [1] money 2.
    std::map<int64_t, std::deque<std::string>> mTaiXiuRecords[2];
    std::map<int64_t, std::deque<std::string>> mBauCuaRecords[2];
    std::map<double, std::string> mRoundDetails;  // "2203" payloads by session id
    MiniPokerReplies mPoker;
    WheelReplies mWheel;
};

}  // namespace localserver
