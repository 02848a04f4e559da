// The rewards' answers on a local main game server: the gift list "103", the mission list "102"
// with progress from the games the account has played, and the claim "104" of a gift or of a
// confirmed online-time step of the tables, credited to the account.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace localserver {

class AccountStore;
class GameServer;
class TableReplies;

class RewardReplies
{
public:
    static constexpr char kNotLoggedIn[] = "Bạn chưa đăng nhập";
    static constexpr char kNoSuchGift[] = "Quà không còn hoặc đã nhận";

    struct Gift
    {
        const char* id;
        const char* text;
        double money1;
        double money2;
    };
    static const std::vector<Gift> kGifts;
    struct Mission
    {
        const char* text;
        double money1;
        double money2;
        int goal;
        int zone;
    };
    static const std::vector<Mission> kMissions;

    // The "103" field text: the gifts not claimed yet.
    static std::string giftPayload(const std::set<std::string>& claimed);
    // The "102" field text for an account that has played `plays` games.
    static std::string missionPayload(int plays);

    // `tables` (may be null) pays the online-time steps its tables confirmed.
    static void install(GameServer& server, AccountStore& store, TableReplies* tables);
};

}  // namespace localserver
