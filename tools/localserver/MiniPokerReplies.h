// The mini poker side of the local mini-game server: subscriptions to "MINI_POKER" in rooms 0-5
// (bets 100, 1000, 10000 in money 1 and 1000, 10000, 100000 in money 2), the six growing pots
// pushed with "2440" every few seconds, spins "2400" from a scripted cycle of hands that covers
// every prize code and losses (checked against the account's balance), the pot of a room "2410",
// a ranking "2401" and the player's own spins "2402". A setting delays the spin replies, so that
// they arrive while the client's reels turn.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace localserver {

class AccountStore;
class GameServer;
class GameSession;
struct ReceivedPacket;

class MiniPokerReplies
{
public:
    static constexpr char kGame[] = "MINI_POKER";
    static constexpr int kRooms = 6;
    static constexpr int kBets[kRooms] = {100, 1000, 10000, 1000, 10000, 100000};
    static constexpr int kPotSeconds = 3;
    static constexpr size_t kSpinsKept = 50;
    static constexpr char kNotLoggedIn[] = "Bạn chưa đăng nhập";
    static constexpr char kWrongRoom[] = "Phòng không hợp lệ";
    static constexpr char kNotEnoughMoney[] = "Bạn không đủ tiền";

    struct Settings
    {
        int replyDelayMillis = 0;  // spin replies wait this long (engine clock)
    };

    explicit MiniPokerReplies(AccountStore& store);

    // Sets the spin, pot, ranking and history handlers on the server.
    void install(GameServer& server);
    Settings settings() const;
    void setSettings(const Settings& settings);

    // Subscriptions, as the shared "2200", "2220" and "2210" hand them over.
    void subscribe(GameSession& session, int room);
    void unsubscribe(GameSession& session, int room);
    // Pushes the pots that fell due and the delayed replies at the engine clock's reading.
    void advance(int64_t now);

    double pot(int room) const;
    // "HH:MM:SS dd/MM" of engine wall milliseconds in Vietnam's time (UTC+7), as the mini games'
    // history rows write it.
    static std::string timeText(int64_t millis);

private:
    struct Delayed
    {
        int64_t due = 0;
        std::weak_ptr<GameSession> session;
        std::string text;
    };
    void onSpin(GameSession& session, const ReceivedPacket& request);
    void onPot(GameSession& session, const ReceivedPacket& request);
    void onRanking(GameSession& session, const ReceivedPacket& request);
    void onHistory(GameSession& session, const ReceivedPacket& request);
    std::string potsText() const;
    void drop(GameSession& session, int room);

    AccountStore& mStore;
    mutable std::mutex mMutex;
    Settings mSettings;
    double mPots[kRooms] = {};
    std::vector<std::weak_ptr<GameSession>> mSubscribers[kRooms];
    int64_t mLastPush = 0;
    size_t mNextHand = 0;
    std::deque<Delayed> mDelayed;
    std::map<int64_t, std::deque<std::string>> mSpins[2];  // "2402" rows by player, newest first
};

}  // namespace localserver
