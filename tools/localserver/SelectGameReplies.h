// Game selection's answers on the local main game servers (its pot hours "110" come with the
// lobby's, from the scenario): the banner list "160" whose pictures the local HTTP server serves,
// and the daily bonus: "100" pushed right after a token login while today's
// reward is unclaimed, and its claim "101", which credits the account.
#pragma once

#include "tools/localserver/HttpServer.h"
#include "tools/localserver/TokenLogin.h"

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <string>
#include <vector>

namespace localserver {

class AccountStore;
class GameServer;

class SelectGameReplies
{
public:
    // The banner pictures, files of kPictureFolder served under kPicturePath.
    static constexpr char kPicturePath[] = "/pictures/";
    static constexpr std::array<const char*, 3> kBannerFiles = {"banner1.png", "banner2.png", "banner3.png"};
    static std::string pictureFolder();

    // The daily bonus: today is day kBonusDay of the player's run; five days, then three milestones.
    struct DailyReward
    {
        int day;
        double boom;  // first balance
        double xu;    // second balance
    };
    static constexpr int kBonusDay = 3;
    static constexpr std::array<DailyReward, 8> kDailyRewards = {{{1, 0, 1000},
                                                                  {2, 0, 2000},
                                                                  {3, 2000, 5000},
                                                                  {4, 0, 8000},
                                                                  {5, 5000, 10000},
                                                                  {7, 10000, 20000},
                                                                  {15, 20000, 50000},
                                                                  {30, 50000, 100000}}};
    static constexpr char kNotLoggedIn[] = "Bạn chưa đăng nhập";
    static constexpr char kAlreadyClaimed[] = "Bạn đã nhận quà hôm nay";

    // "160" and "101" on each server, sharing one record of who logged in where and who claimed
    // today's reward; `pictureBase` gives "http://HOST:PORT" once the HTTP server listens. Returns
    // the hook to hand to TokenLogin::installMain of the same servers: it pushes "100".
    static TokenLogin::AfterLogin installAccountReplies(const std::vector<GameServer*>& servers, AccountStore& store,
                                                        std::function<std::string()> pictureBase);

    // A GET of kPicturePath + one of kBannerFiles: the picture; any other name under the path: 404.
    // Nothing for other paths.
    static std::optional<HttpServer::Reply> servePicture(const HttpServer::Request& request);
    // A GET of `prefix` + one of `names`: that file of the picture folder; any other name under
    // the prefix: 404. Nothing for other paths.
    static std::optional<HttpServer::Reply> servePictureFile(const HttpServer::Request& request, std::string_view prefix,
                                                             std::span<const char* const> names);

    // The payloads, for tests and the handlers.
    static std::string dailyBonusOffer();
    static std::vector<std::string> bannerList(const std::string& base);
};

}  // namespace localserver
