// The lucky wheel's side of the local mini-game server ("VQMM"): a subscription ("2200", "2220",
// handed over by MiniGameReplies) answers "2600" with the player's spins, the shared pot, twelve
// prizes whose pictures the local HTTP server serves and five packages of spins; "2601" buys a
// package against the first balance, "2602" spends a spin on the next prize of a scripted cycle
// (money in either balance, or an extra spin) and keeps it for the history "2603"; the pot grows
// and is pushed to the subscribers with "2604" every few seconds.
#pragma once

#include "tools/localserver/HttpServer.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace localserver {

class AccountStore;
class GameServer;
class GameSession;
struct ReceivedPacket;

class WheelReplies
{
public:
    static constexpr char kGame[] = "VQMM";
    static constexpr int kPotSeconds = 5;
    static constexpr size_t kRowsKept = 50;
    static constexpr double kStartPot = 10000000;
    static constexpr char kNotLoggedIn[] = "Bạn chưa đăng nhập";
    static constexpr char kUnknownPackage[] = "Gói lượt quay không tồn tại";
    static constexpr char kNotEnoughMoney[] = "Bạn không đủ tiền để mua lượt quay";
    static constexpr char kNoSpins[] = "Bạn đã hết lượt quay";

    struct Prize
    {
        int type;  // 0: money 1, 1: money 2, 2: one extra spin
        const char* title;
        int id;
        double value;
    };
    static constexpr std::array<Prize, 12> kPrizes = {{
        {0, "1.000", 1, 1000},        {0, "5.000", 2, 5000},        {1, "10.000 Xu", 3, 10000},
        {2, "Thêm lượt", 4, 0},       {0, "20.000", 5, 20000},      {0, "50.000", 6, 50000},
        {1, "50.000 Xu", 7, 50000},   {0, "100.000", 8, 100000},    {2, "Thêm lượt", 9, 0},
        {0, "200.000", 10, 200000},   {1, "100.000 Xu", 11, 100000}, {0, "500.000", 12, 500000},
    }};
    // Places on the wheel the spins land on, in turn.
    static constexpr std::array<int, 8> kCycle = {4, 3, 0, 7, 2, 8, 5, 10};
    struct Package
    {
        int spins;
        double price;
    };
    static constexpr std::array<Package, 5> kPackages = {{{1, 10000}, {5, 45000}, {10, 80000}, {20, 150000}, {50, 350000}}};
    // Prize n's picture, a file of the picture folder served under kPicturePath.
    static constexpr char kPicturePath[] = "/wheel/";
    static constexpr std::array<const char*, 12> kPictureFiles = {
        "vqmm_prize_1.png", "vqmm_prize_2.png", "vqmm_prize_3.png", "vqmm_prize_4.png",  "vqmm_prize_5.png",  "vqmm_prize_6.png",
        "vqmm_prize_7.png", "vqmm_prize_8.png", "vqmm_prize_9.png", "vqmm_prize_10.png", "vqmm_prize_11.png", "vqmm_prize_12.png"};

    explicit WheelReplies(AccountStore& store);

    // Sets the purchase, spin and history handlers on the server.
    void install(GameServer& server);
    // "http://HOST:PORT" of the local HTTP server, once it listens.
    void setPictureBase(std::function<std::string()> base);
    // A GET of kPicturePath + one of kPictureFiles: the picture; another name: 404. Nothing for
    // other paths.
    static std::optional<HttpServer::Reply> servePicture(const HttpServer::Request& request);

    // As "2200" and "2220" with "VQMM" hand them over.
    void subscribe(GameSession& session);
    void unsubscribe(GameSession& session);
    // Grows and pushes the pot when it is due at the engine clock's reading.
    void advance(int64_t now);

    double pot() const;
    int spinsOf(int64_t userId) const;
    // The "2600" payload for a player.
    std::string infoOf(int64_t userId) const;

private:
    void onBuy(GameSession& session, const ReceivedPacket& request);
    void onSpin(GameSession& session, const ReceivedPacket& request);
    void onHistory(GameSession& session, const ReceivedPacket& request);

    AccountStore& mStore;
    mutable std::mutex mMutex;
    std::function<std::string()> mPictureBase;
    double mPot = kStartPot;
    int64_t mLastPush = 0;
    size_t mNext = 0;
    std::map<int64_t, int> mSpins;                       // by user id
    std::map<int64_t, std::deque<std::string>> mRows;    // "2603" rows by user id, newest first
    std::vector<std::weak_ptr<GameSession>> mSubscribers;
    int64_t mNextCode = 1;
};

}  // namespace localserver
