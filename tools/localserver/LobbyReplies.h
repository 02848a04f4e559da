// The lobby's answers on a local main game server: the rooms and tables of a zone and its pot
// hours from the scenario data, and the account's money and money type. The ways to a table and
// the tables as they stand belong to the table replies, which share what the lobby knows of each
// connection.
#pragma once

#include "tools/localserver/AccountStore.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace localserver {

class GameServer;
class GameSession;

class LobbyReplies
{
public:
    // Texts of the refusals (the field text of a reply whose status is 0).
    static constexpr char kZoneClosed[] = "Khu vực này chưa mở";
    static constexpr char kNotLoggedIn[] = "Bạn chưa đăng nhập";
    static constexpr char kBadRequest[] = "Yêu cầu không hợp lệ";
    static constexpr char kNoPotHours[] = "Khu vực này không có giờ vàng";
    static constexpr char kNotEnoughMoney[] = "Bạn không đủ tiền để vào bàn";
    static constexpr char kNoSuchTable[] = "Bàn không còn tồn tại";
    static constexpr char kNoRoom[] = "Không có mức cược này";

    struct Table
    {
        double id = 0;
        int number = 0;
        std::optional<double> bet;  // absent: the room's bet is written
        int seats = 0;              // 0: the zone's seats are written
        bool playing = false;
        std::vector<std::string> players;  // "name,money"
    };
    struct Room
    {
        int type = 0;
        double bet = 0;
        std::vector<Table> tables;
    };
    // The daily window of the zone's pot, in a period placed around the day the server answers.
    struct PotHours
    {
        int firstHour = 0;
        int lastHour = 0;
        int startDay = 0;  // the period begins at today's UTC midnight plus this many days
        int days = 0;      // and lasts this many days
    };
    struct Zone
    {
        int id = 0;
        int seats = 0;
        std::vector<Room> rooms;
        std::optional<PotHours> potHours;
    };
    using Scenario = std::map<int, Zone>;

    // The scenario file that ships beside the server's sources.
    static std::string defaultScenarioFile();
    static std::optional<Scenario> readScenario(const std::string& path, std::string* error = nullptr);
    static std::optional<Scenario> parseScenario(const std::string& json, std::string* error = nullptr);

    // The "110701" field text of a zone: rooms split by 0x03, a room's header and tables by 0x02,
    // the zone id as a last one-field item.
    static std::string enterZonePayload(const Zone& zone);
    // The "113" fields of a zone's pot hours for a day, `nowMs` in milliseconds since 1970.
    static std::vector<std::string> potHourFields(const PotHours& hours, double nowMs);
    // The "110" field text: one record per zone with pot hours (id, those fields, the pot's value).
    static std::string allPotHoursPayload(const Scenario& scenario, double nowMs);
    static constexpr double kPotValue = 1000000;

    // The "110701" reply to a zone (null: closed) for a room bet (0: every room).
    static std::string enterZoneReply(const Zone* zone, double bet);
    // The name a table shows for an account: its display name, or the account name when that is
    // shorter than six bytes.
    static std::string shownName(const AccountStore::Account& account);
    // A table listed with bet 0 plays for its room's bet; seats 0 means the zone's.
    static double tableBet(const Table& table, const Room& room);
    static int tableSeats(const Table& table, const Zone& zone);

    // What the server keeps of each connection: the zone it entered last and the money type in
    // play. Keyed by the session object, so a new connection never inherits a closed one's entry.
    // Thread-safe.
    class Players
    {
    public:
        struct Player
        {
            int zone = 0;       // the zone last entered ("110701" or "1246")
            bool real = true;   // the money type in play; the token login answers the first currency
        };
        Player get(GameSession& session);
        void setZone(GameSession& session, int zone);
        void setReal(GameSession& session, bool real);
        static double balanceOf(const AccountStore::Account& account, const Player& player)
        {
            return player.real ? account.money1 : account.money2;
        }

    private:
        Player& entry(GameSession& session);
        std::mutex mMutex;
        std::map<std::weak_ptr<GameSession>, Player, std::owner_less<>> mPlayers;
    };

    // Installs the replies on a main game server; the scenario is read once, here. An unreadable
    // scenario is logged and every zone then answers as closed. Returns what the lobby keeps of
    // each connection, for the table replies.
    static std::shared_ptr<Players> install(GameServer& server, AccountStore& store, const std::string& scenarioFile);
    static std::shared_ptr<Players> install(GameServer& server, AccountStore& store)
    {
        return install(server, store, defaultScenarioFile());
    }
};

}  // namespace localserver
