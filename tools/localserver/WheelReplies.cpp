/*
 * Sells wheel spins, plays them and pushes the growing pot to subscribed sessions. Buying charges
 * the account store first and then adds spins; a spin takes the next prize of a fixed cycle, pays
 * it through the store and records a history row. Spin counts, rows, the pot and the subscribers
 * sit in memory under one mutex, which is released before messages are sent or the store is
 * called. The pot's timed growth depends on advance being called repeatedly with the current time.
 */
#include "tools/localserver/WheelReplies.h"

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSeparators.h"
#include "engine/base/Clock.h"
#include "tools/localserver/AccountStore.h"
#include "tools/localserver/GameFrame.h"
#include "tools/localserver/GameServer.h"
#include "tools/localserver/GameSession.h"
#include "tools/localserver/MiniPokerReplies.h"
#include "tools/localserver/SelectGameReplies.h"

#include <algorithm>

namespace localserver {
namespace {

constexpr auto& whole = GameFrame::whole;
constexpr char kReason[] = "Vòng quay may mắn";

}  // namespace

WheelReplies::WheelReplies(AccountStore& store) : mStore(store) {}

// The handlers capture this object by plain pointer, so it must outlive their use by the server.
void WheelReplies::install(GameServer& server)
{
    server.setHandler(CMD_WHEEL_SPIN_COUNT, [this](GameSession& s, const ReceivedPacket& r) { onBuy(s, r); });
    server.setHandler(CMD_WHEEL_SPIN, [this](GameSession& s, const ReceivedPacket& r) { onSpin(s, r); });
    server.setHandler(CMD_WHEEL_HISTORY, [this](GameSession& s, const ReceivedPacket& r) { onHistory(s, r); });
}

void WheelReplies::setPictureBase(std::function<std::string()> base)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // The function is later called by infoOf with mMutex held, so it must not call back into this
    // object's locking methods.
    mPictureBase = std::move(base);
}

std::optional<HttpServer::Reply> WheelReplies::servePicture(const HttpServer::Request& request)
{
    return SelectGameReplies::servePictureFile(request, kPicturePath, kPictureFiles);
}

double WheelReplies::pot() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mPot;
}

int WheelReplies::spinsOf(int64_t userId) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    auto it = mSpins.find(userId);
    return it == mSpins.end() ? 0 : it->second;
}

// Joins three parts with SEPERATOR_DIFF_ARRAY: the user's spins with the pot, the prizes, and the
// packages. It locks mMutex itself, so a caller must not hold it.
std::string WheelReplies::infoOf(int64_t userId) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    const std::string base = mPictureBase ? mPictureBase() : "";
    // Uses find so that merely asking does not create an entry; a user without one has 0 spins.
    auto spins = mSpins.find(userId);
    std::vector<std::string> prizes, packages;
    for (size_t n = 0; n < kPrizes.size(); ++n) {
        const Prize& prize = kPrizes[n];
        // Prize n is shown with picture n, so kPrizes and kPictureFiles must stay in the same
        // order.
        prizes.push_back(GameFrame::joined({std::to_string(prize.type), prize.title,
                                            base + kPicturePath + kPictureFiles[n], std::to_string(prize.id),
                                            whole(prize.value)},
                                           SEPERATOR_ELEMENT));
    }
    for (const Package& package : kPackages)
        packages.push_back(std::to_string(package.spins) + SEPERATOR_ELEMENT + whole(package.price));
    const std::string head =
        GameFrame::joined({std::to_string(spins == mSpins.end() ? 0 : spins->second), "0", whole(mPot)}, SEPERATOR_ELEMENT);
    return head + SEPERATOR_DIFF_ARRAY + GameFrame::joined(prizes, SEPERATOR_ARRAY) + SEPERATOR_DIFF_ARRAY +
           GameFrame::joined(packages, SEPERATOR_ARRAY);
}

void WheelReplies::subscribe(GameSession& session)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Removes this session's earlier entry along with expired ones, so subscribing twice does
        // not bring each push twice.
        std::erase_if(mSubscribers, [&](const std::weak_ptr<GameSession>& weak) {
            auto held = weak.lock();
            return !held || held.get() == &session;
        });
        // A weak pointer, so the list does not keep a closed session alive.
        mSubscribers.push_back(session.weak_from_this());
    }
    // Sent after the block above has released the mutex, because infoOf takes it again and it is
    // not recursive.
    session.sendMessages({GameFrame::reply(CMD_WHEEL_INFO, 1, {infoOf(session.getUserId())})});
}

void WheelReplies::unsubscribe(GameSession& session)
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::erase_if(mSubscribers, [&](const std::weak_ptr<GameSession>& weak) {
        auto held = weak.lock();
        return !held || held.get() == &session;
    });
}

void WheelReplies::advance(int64_t now)
{
    std::vector<std::shared_ptr<GameSession>> out;
    std::string push;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Times are in milliseconds. A call before kPotSeconds have passed does nothing; if the
        // clock went backwards, the first test fails and the push goes out at once instead of
        // waiting for the old time to return.
        if (now >= mLastPush && now - mLastPush < kPotSeconds * 1000) return;
        mLastPush = now;
        // The step is per push, not per elapsed time: a call that comes three intervals late still
        // adds 2500 once.
        mPot += 2500;
        push = GameFrame::reply(CMD_WHEEL_POT_UPDATE, 1, {whole(mPot)});
        // The shared pointers collected here keep the sessions alive while they are sent to
        // without the lock.
        for (auto& weak : mSubscribers)
            if (auto session = weak.lock()) out.push_back(session);
    }
    for (auto& session : out) session->sendMessages({push});
}

void WheelReplies::onBuy(GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    const int spins = fields.readInt();
    const int64_t userId = session.getUserId();
    // A package is chosen by its exact number of spins; any other number is refused as an unknown
    // package.
    const auto package = std::find_if(kPackages.begin(), kPackages.end(), [&](const Package& p) { return p.spins == spins; });
    auto account = userId > 0 ? mStore.findById(userId) : std::nullopt;
    // The order matters: the account and the package must both be known to exist before the price
    // test dereferences them.
    const char* refusal = !account ? kNotLoggedIn
                          : package == kPackages.end() ? kUnknownPackage
                          : account->money1 < package->price ? kNotEnoughMoney
                                                              : nullptr;
    // Addition to the balance runs only when there is no refusal, and spins are granted only after
    // it succeeds. If the charge itself fails, the answer is kNotLoggedIn.
    if (refusal || !mStore.addMoney(userId, -package->price, 0, kReason)) {
        session.sendMessages({GameFrame::reply(CMD_WHEEL_SPIN_COUNT, 0, {refusal ? refusal : kNotLoggedIn})});
        return;
    }
    int held = 0;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // A first purchase starts from an entry of 0, and held receives the new total for the
        // reply.
        held = mSpins[userId] += package->spins;
        // A twentieth of the price goes to the pot: a package of 10000 adds 500.
        mPot += package->price / 20;
    }
    // Read again so that the reply shows the balances after the charge.
    account = mStore.findById(userId);
    session.sendMessages({GameFrame::reply(CMD_WHEEL_SPIN_COUNT, 1,
                                           {std::to_string(held), whole(account ? account->money1 : 0),
                                            whole(account ? account->money2 : 0)})});
}

void WheelReplies::onSpin(GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    const int64_t named = static_cast<int64_t>(fields.readDouble());
    const int64_t userId = session.getUserId();
    // The user id named in the request must match the session's own, so one user cannot spend
    // another's spins.
    if (userId <= 0 || named != userId || !mStore.findById(userId)) {
        session.sendMessages({GameFrame::reply(CMD_WHEEL_SPIN, 0, {kNotLoggedIn})});
        return;
    }
    // A unique_lock, because the mutex is dropped around the store calls and taken again for the
    // history row.
    std::unique_lock<std::mutex> lock(mMutex);
    int& spins = mSpins[userId];
    if (spins < 1) {
        lock.unlock();
        session.sendMessages({GameFrame::reply(CMD_WHEEL_SPIN, 0, {kNoSpins})});
        return;
    }
    // The prize is not random: mNext is shared by all users and walks kCycle in order, so with a
    // cycle of four entries the fifth spin gets the first entry again.
    const Prize& prize = kPrizes[static_cast<size_t>(kCycle[mNext++ % kCycle.size()])];
    // A prize of type 2 costs no spin, so the count stays as it was; the other types use one up.
    spins += prize.type == 2 ? 0 : -1;
    // Copied while locked, since the shared count must not be read for the reply after the mutex
    // is released.
    const int left = spins;
    const std::string code = "VQ" + std::to_string(mNextCode++);
    lock.unlock();
    // Type 0 pays into the first balance and type 1 into the second; higher types pay no money.
    if (prize.type < 2) mStore.addMoney(userId, prize.type == 0 ? prize.value : 0, prize.type == 1 ? prize.value : 0, kReason);
    // The row: code, what was won, its value, three fields not shown, the balance it went to.
    const auto account = mStore.findById(userId);
    const double balance = !account ? 0 : prize.type == 1 ? account->money2 : account->money1;
    lock.lock();
    auto& rows = mRows[userId];
    rows.push_front(GameFrame::joined({code, std::string("Trúng ") + prize.title, whole(prize.value), "", "0", "0", whole(balance),
                                       MiniPokerReplies::timeText(eng::Clock::wallMillis())},
                                      SEPERATOR_ELEMENT));
    // One row is added per spin, so removing one is enough to hold the list at kRowsKept. New rows
    // go in front, so the oldest is dropped.
    if (rows.size() > kRowsKept) rows.pop_back();
    lock.unlock();
    session.sendMessages({GameFrame::reply(CMD_WHEEL_SPIN, 1, {std::to_string(left), std::to_string(prize.id), "0"})});
}

void WheelReplies::onHistory(GameSession& session, const ReceivedPacket& request)
{
    GMJsonMessageData fields(request.fields);
    const int64_t named = static_cast<int64_t>(fields.readDouble());
    const int64_t userId = session.getUserId();
    std::string rows;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        auto it = mRows.find(userId);
        // A mismatched user or one without rows still gets a successful reply, with an empty
        // field. Rows are joined from front to back, newest first.
        if (userId > 0 && named == userId && it != mRows.end())
            rows = GameFrame::joined(std::vector<std::string>(it->second.begin(), it->second.end()), SEPERATOR_ARRAY);
    }
    session.sendMessages({GameFrame::reply(CMD_WHEEL_HISTORY, 1, {rows})});
}

}  // namespace localserver
