// The Xoc Dia tables of a local main game server (zone 10): the tables of the lobby scenario with
// scripted players, and the round cycle every table runs on the engine's monotonic clock: betting
// for the bet time (scripted stakes, the players' stakes echoed to the table), then the result
// "1114" with a random count of white faces and a record for every player, then the wait before
// the next betting. A scripted host sometimes refuses a side or sells a door; players register as
// host, refuse, sell, buy, cancel and double. A newcomer gets the road of another client at the
// table through "3700" and "3800". The other zones' requests pass on to the card tables.
#pragma once

#include "tools/localserver/LobbyReplies.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace localserver {

class AccountStore;
class GameServer;

class XocDiaTables
{
public:
    static constexpr int kZone = 10;
    // The round cycle's lengths unless a test sets others.
    static constexpr int kBetSeconds = 20;
    static constexpr int kWaitSeconds = 15;
    static constexpr char kBettingClosed[] = "Đã hết thời gian đặt cửa";
    static constexpr char kNotEnoughMoney[] = "Bạn không đủ tiền để đặt cửa";
    static constexpr char kDoorClosed[] = "Cửa này không được đặt";
    static constexpr char kNotHost[] = "Chỉ nhà cái mới làm được việc này";
    static constexpr char kHostTaken[] = "Đã có người đăng ký làm cái";

    // What a test sees of a table.
    struct Seat
    {
        double userId = 0;
        std::string name;
        double money = 0;
        bool scripted = false;
        std::vector<double> stakes;  // six doors
        double bought = 0;
    };
    struct Table
    {
        double id = 0;
        int number = 0;
        double bet = 0;
        double hostId = -1;
        double nextHostId = -1;
        bool betting = false;
        int elapsed = 0;  // seconds into the round cycle
        int refusedSide = -1;
        int soldDoor = -1;
        std::vector<int> road;
        std::vector<Seat> seats;
    };

    // Takes over the Xoc Dia codes and passes "1100", "1105", "1103" and "1300" of other tables on
    // to the handlers installed before. Call after the card tables' install. The tables live as
    // long as the server keeps these handlers.
    static std::shared_ptr<XocDiaTables> install(GameServer& server, AccountStore& store,
                                                 std::shared_ptr<LobbyReplies::Players> players,
                                                 const std::string& scenarioFile);
    ~XocDiaTables();
    // The tables installed on the server, or null.
    static std::shared_ptr<XocDiaTables> of(const GameServer& server);

    // ---- a test's calls (thread-safe) ----
    void setTimes(int betSeconds, int waitSeconds);
    void setSeed(uint64_t seed);
    // The next result's count of white faces (0..4), instead of a random one.
    void setNextWhite(double tableId, int white);
    // Sends the rejoin snapshot "3" to the account's connection at the table.
    bool sendRejoin(double userId);
    std::optional<Table> table(double tableId) const;
    // Runs what is due: scripted stakes and host moves, round ends and starts. Every request runs
    // it first; a ticker runs it every 50 ms of real time.
    void tick();

    struct State;

private:
    explicit XocDiaTables(std::shared_ptr<State> state);
    std::shared_ptr<State> mState;
};

}  // namespace localserver
