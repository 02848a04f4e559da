/*
 * Lists gifts and play-count missions, and pays out claims. The lists are built from the fixed
 * tables below, combined with what the account has claimed or how many games it has played. A
 * claim goes first to the tables, when there are any, as an online-time step, and only then is
 * looked up among the gifts. Claimed gift ids are kept in memory in a State shared by the
 * handlers, not in the account store.
 */
#include "tools/localserver/RewardReplies.h"

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSeparators.h"
#include "tools/localserver/AccountStore.h"
#include "tools/localserver/GameFrame.h"
#include "tools/localserver/GameServer.h"
#include "tools/localserver/TableReplies.h"

#include <map>
#include <memory>
#include <mutex>

namespace localserver {
namespace {

constexpr auto& joined = GameFrame::joined;

// Cuts the fraction, so 2000.0 is sent as "2000"; std::to_string on the double itself would give
// "2000.000000".
std::string whole(double value) { return std::to_string(static_cast<long long>(value)); }

struct State
{
    AccountStore* store = nullptr;
    TableReplies* tables = nullptr;
    // Guards the claimed map, which the gift list and the claim handler both use.
    std::mutex mutex;
    std::map<int64_t, std::set<std::string>> claimed;  // gift ids each account has claimed
};

void refuse(GameSession& session, const char* command, const std::string& text)
{
    session.sendMessages({GameFrame::reply(command, 0, {text})});
}

}  // namespace

// The ids must differ from each other, since a claim is remembered by id alone.
const std::vector<RewardReplies::Gift> RewardReplies::kGifts = {
    {"gift_login", "Quà đăng nhập hôm nay", 0, 2000},
    {"gift_event", "Quà sự kiện cuối năm", 5000, 0},
    {"gift_sorry", "Quà đền bù bảo trì", 0, 1000},
};

const std::vector<RewardReplies::Mission> RewardReplies::kMissions = {
    {"Chơi 4 ván", 0, 2000, 4, 5},   {"Chơi 10 ván", 0, 5000, 10, 4},    {"Chơi 20 ván", 10000, 0, 20, 37},
    {"Chơi 50 ván", 0, 20000, 50, 14}, {"Chơi 100 ván", 50000, 0, 100, 11},
};

std::string RewardReplies::giftPayload(const std::set<std::string>& claimed)
{
    std::vector<std::string> records;
    for (const Gift& g : kGifts)
        if (!claimed.count(g.id)) records.push_back(joined({g.id, g.text, whole(g.money1), whole(g.money2), "0"}, SEPERATOR_ELEMENT));
    return joined(records, SEPERATOR_ARRAY);
}

// Progress stops at the goal: 12 plays show as 4 of 4, 10 of 10 and 12 of 20.
std::string RewardReplies::missionPayload(int plays)
{
    std::vector<std::string> records;
    for (const Mission& m : kMissions)
        records.push_back(joined({m.text, whole(m.money1), whole(m.money2), std::to_string(std::min(plays, m.goal)),
                                  std::to_string(m.goal), std::to_string(m.zone), "0"},
                                 SEPERATOR_ELEMENT));
    return joined(records, SEPERATOR_ARRAY);
}

void RewardReplies::install(GameServer& server, AccountStore& store, TableReplies* tables)
{
    auto state = std::make_shared<State>();
    state->store = &store;
    state->tables = tables;
    server.setHandler(CMD_GIFT_LIST, [state](GameSession& session, const ReceivedPacket&) {
        if (session.getUserId() <= 0) return refuse(session, CMD_GIFT_LIST, kNotLoggedIn);
        std::lock_guard<std::mutex> lock(state->mutex);
        // The [] lookup adds an empty set for an account that has claimed nothing, so it is shown
        // the full list.
        session.sendMessages({GameFrame::reply(CMD_GIFT_LIST, 1, {giftPayload(state->claimed[session.getUserId()])})});
    });
    server.setHandler(CMD_EVENT_LIST, [state](GameSession& session, const ReceivedPacket&) {
        // The store is asked only for a positive user id; a connection without a login and an id
        // with no account get the same refusal.
        auto account = session.getUserId() > 0 ? state->store->findById(session.getUserId()) : std::nullopt;
        if (!account) return refuse(session, CMD_EVENT_LIST, kNotLoggedIn);
        session.sendMessages({GameFrame::reply(CMD_EVENT_LIST, 1, {missionPayload(account->playsNumber)})});
    });
    server.setHandler(CMD_EVENT_REWARD, [state](GameSession& session, const ReceivedPacket& request) {
        const int64_t userId = session.getUserId();
        if (userId <= 0) return refuse(session, CMD_EVENT_REWARD, kNotLoggedIn);
        GMJsonMessageData fields(request.fields);
        const std::string id = fields.readUTF();
        if (state->tables) {
            // A paid step is answered with the amount in the first money field and "0" in the
            // second, and returns before the gift lock is taken.
            if (auto paid = state->tables->claimTimeReward(session, id)) {
                session.sendMessages({GameFrame::reply(CMD_EVENT_REWARD, 1, {id, whole(*paid), "0"})});
                return;
            }
        }
        // Held from the check through the insert to the credit, so two claims of one gift arriving
        // together cannot both be paid.
        std::lock_guard<std::mutex> lock(state->mutex);
        std::set<std::string>& claimed = state->claimed[userId];
        for (const Gift& g : kGifts) {
            if (id != g.id || claimed.count(id)) continue;
            claimed.insert(id);
            state->store->addMoney(userId, g.money1, g.money2);
            session.sendMessages({GameFrame::reply(CMD_EVENT_REWARD, 1, {id, whole(g.money1), whole(g.money2)})});
            return;
        }
        // Reached by an unknown id and by a gift already claimed, which share one text.
        refuse(session, CMD_EVENT_REWARD, kNoSuchGift);
    });
}

}  // namespace localserver
