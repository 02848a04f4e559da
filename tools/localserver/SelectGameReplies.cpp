/*
 * Answers the game selection requests of the local servers and serves the banner pictures they
 * point to. installAccountReplies() puts the banner and claim handlers on each server it is given
 * and returns a hook that offers the daily bonus after a login. The handlers and the hook share
 * one Players record, so a claim made on one server stops the offer on the others too.
 * servePictureFile() works apart from this, on HTTP requests alone.
 */
#include "tools/localserver/SelectGameReplies.h"

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMSeparators.h"
#include "tools/localserver/AccountStore.h"
#include "tools/localserver/GameFrame.h"
#include "tools/localserver/GameServer.h"
#include "tools/localserver/GameSession.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>

namespace localserver {
namespace {

// The field forms every local server writes.
constexpr auto& whole = GameFrame::whole;
constexpr auto& joined = GameFrame::joined;

// Who has claimed today's reward, across the servers. Who is logged in on a connection the
// connection itself knows (the token login sets it).
struct Players
{
    // Guards claimed, which the handlers of several servers reach through one shared object.
    std::mutex mutex;
    std::set<int64_t> claimed;

    bool hasClaimed(int64_t userId)
    {
        // The answer may be out of date once the lock is released, so it can decide on an offer
        // but not on a payment; that takes the result of claim().
        std::lock_guard<std::mutex> lock(mutex);
        return claimed.count(userId) != 0;
    }
    // True for the first claim of the account.
    bool claim(int64_t userId)
    {
        std::lock_guard<std::mutex> lock(mutex);
        // insert() tests and records in one step under the lock, so of two claims at the same
        // moment just one gets true.
        return claimed.insert(userId).second;
    }
};

const SelectGameReplies::DailyReward& today()
{
    // With kBonusDay 3 this finds the record of 2000 boom and 5000 xu. A day missing from the list
    // falls back to the first record.
    for (const auto& reward : SelectGameReplies::kDailyRewards)
        if (reward.day == SelectGameReplies::kBonusDay) return reward;
    return SelectGameReplies::kDailyRewards.front();
}

}  // namespace

// The two parts are joined at compile time, so the macro has to expand to a string literal.
std::string SelectGameReplies::pictureFolder() { return GC_LOCALSERVER_DATA "/pictures"; }

std::string SelectGameReplies::dailyBonusOffer()
{
    std::vector<std::string> records;
    // One record for each reward, in list order; the one for day 3 holds 3, 2000 and 5000. The
    // current day goes in front of them all.
    for (const DailyReward& reward : kDailyRewards)
        records.push_back(joined({std::to_string(reward.day), whole(reward.boom), whole(reward.xu)}, SEPERATOR_ELEMENT));
    return std::to_string(kBonusDay) + SEPERATOR_DIFF_ARRAY + joined(records, SEPERATOR_ARRAY);
}

std::vector<std::string> SelectGameReplies::bannerList(const std::string& base)
{
    std::vector<std::string> fields;
    // Each banner gives two fields, picture and then link, so three banners make six fields and
    // the sixth is empty.
    for (size_t i = 0; i < kBannerFiles.size(); ++i) {
        const std::string url = base + kPicturePath + kBannerFiles[i];
        fields.push_back(url);
        // The last banner has no link: touching it opens nothing.
        fields.push_back(i + 1 < kBannerFiles.size() ? url : "");
    }
    return fields;
}

TokenLogin::AfterLogin SelectGameReplies::installAccountReplies(const std::vector<GameServer*>& servers,
                                                                 AccountStore& store,
                                                                 std::function<std::string()> pictureBase)
{
    // Owned jointly by the claim handlers and the returned hook, so it lives as long as any of
    // them.
    auto players = std::make_shared<Players>();
    for (GameServer* server : servers) {
        // pictureBase is called for each request and not during installation, so the handler can
        // be set before the address is known.
        server->setHandler(CMD_BANNER_LIST, [pictureBase](GameSession& session, const ReceivedPacket&) {
            session.sendMessages({GameFrame::reply(CMD_BANNER_LIST, 1, bannerList(pictureBase()))});
        });
        // The store is captured by reference and must outlive this handler.
        server->setHandler(CMD_DAILY_BONUS_CLAIM, [players, &store](GameSession& session, const ReceivedPacket&) {
            const int64_t user = session.getUserId();
            // Checked before claim(), so a connection without a login leaves no record.
            if (user <= 0) {
                session.sendMessages({GameFrame::reply(CMD_DAILY_BONUS_CLAIM, 0, {kNotLoggedIn})});
                return;
            }
            const DailyReward& reward = today();
            // Recorded before the money is added: in the other order two quick requests could both
            // be paid.
            if (!players->claim(user)) {
                session.sendMessages({GameFrame::reply(CMD_DAILY_BONUS_CLAIM, 0, {kAlreadyClaimed})});
                return;
            }
            if (!store.addMoney(user, reward.boom, reward.xu)) {
                session.sendMessages({GameFrame::reply(CMD_DAILY_BONUS_CLAIM, 0, {kNotLoggedIn})});
                return;
            }
            session.sendMessages({GameFrame::reply(CMD_DAILY_BONUS_CLAIM, 1,
                                                   {std::to_string(reward.day), whole(reward.boom), whole(reward.xu)})});
        });
    }
    // Reads the record the claim handler writes, so a player who claimed and logs in again gets no
    // second offer.
    return [players](GameSession& session, const AccountStore::Account& account) {
        if (!players->hasClaimed(account.userId))
            session.sendMessages({GameFrame::reply(CMD_DAILY_BONUS, 1, {dailyBonusOffer()})});
    };
}

std::optional<HttpServer::Reply> SelectGameReplies::servePicture(const HttpServer::Request& request)
{
    return servePictureFile(request, kPicturePath, kBannerFiles);
}

std::optional<HttpServer::Reply> SelectGameReplies::servePictureFile(const HttpServer::Request& request,
                                                                     std::string_view prefix,
                                                                     std::span<const char* const> names)
{
    // An empty result leaves the path to other code; under the prefix there is always a reply, if
    // only a 404.
    if (!request.path.starts_with(prefix)) return std::nullopt;
    HttpServer::Reply reply;
    const std::string name = request.path.substr(prefix.size());
    // Only the listed names: nothing in a request path reaches the file system.
    bool known = false;
    for (const char* file : names) known = known || name == file;
    std::ifstream in;
    // The stream stays closed for an unlisted name or a method other than GET, so both end in the
    // same 404 as a missing file.
    if (known && request.method == "GET") in.open(std::filesystem::path(pictureFolder()) / name, std::ios::binary);
    if (!in.is_open() || !in) {
        reply.status = 404;
        reply.contentType = "text/plain";
        reply.body = "not found";
        return reply;
    }
    std::stringstream bytes;
    bytes << in.rdbuf();
    reply.body = bytes.str();
    // Set for every file whatever its name, so callers should list only PNG pictures.
    reply.contentType = "image/png";
    return reply;
}

}  // namespace localserver
