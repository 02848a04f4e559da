/*
 * Keeps the money of a Xoc Dia table in step: a stake moves from a player's balance to a door and
 * its total, and a refusal, cancellation or return moves it back. The result must be applied while
 * the stakes still stand, and startNewRound comes after it, saving the local player's stakes
 * before it clears the round. Params::myUserId tells which player is the local one, so it must be
 * set first. Betting calls with an unknown player or door change nothing. Past results take a
 * separate path: known codes are appended and trimmed to the panel's width.
 */
#include "Classes/betting/xocdia/GameLogic.h"

#include "Classes/betting/xocdia/Params.h"
#include "engine/base/Clock.h"

#include <algorithm>
#include <cmath>

namespace xocdia {

void GameLogic::init()
{
    mRoadColumns = 0;
    mHostId = -1;
    mSoldDoor = -1;
    mReturnedDoor = -1;
    mChipValues = {};
    mDoorTotals = {};
    mLastMyBets = {};
    mMyRefusedBets = {};
    mBetRates = {};
    mUsers.clear();
    mRoad.clear();
    // Unsigned arithmetic on the low 32 bits, so a wrap of the counter still gives the interval.
    const auto now = static_cast<uint32_t>(eng::Clock::wallMillis());
    // The gap is measured from the previous init, quick or not. After a reset, entries at 0, 3 and
    // 6 seconds give counts of 0, 1 and 2; one at 11 seconds gives 0 again.
    if (now - mLastInitTime >= kQuickRejoinMillis)
        mQuickRejoinCount = 0;
    else
        ++mQuickRejoinCount;
    mLastInitTime = now;
}

void GameLogic::resetQuickRejoins()
{
    mQuickRejoinCount = 0;
    // Sets the last entry back by the full limit, so that an init right after this finds a gap of
    // at least 5000 and counts from zero.
    mLastInitTime = static_cast<uint32_t>(eng::Clock::wallMillis()) - kQuickRejoinMillis;
}

void GameLogic::startNewRound()
{
    mDoorTotals = {};
    // This must run before the loop below wipes the stakes. If the local player is not at the
    // table, the saved stakes stay those of an earlier round.
    if (User* me = find(Params::myUserId)) {
        // Puts together what he meant to bet: with 100 still on one door and 50 refused on
        // another, both are saved, although the refused door now stands at 0.
        for (int d = 0; d < kDoors; ++d) mLastMyBets[d] = me->doorBets[d] + mMyRefusedBets[d];
        // A stake of 100 with 30 given back stands at 70; adding the 30 restores the 100 for
        // betting again.
        if (isDoor(mReturnedDoor)) mLastMyBets[mReturnedDoor] += me->returnedMoney;
    }
    for (auto& [id, user] : mUsers) {
        user.roundBet = 0;
        user.boughtMoney = 0;
        user.returnedMoney = 0;
        user.doorBets = {};
    }
    mMyRefusedBets = {};
    mSoldDoor = -1;
    mReturnedDoor = -1;
}

void GameLogic::setChipValues(const std::vector<double>& values)
{
    if (values.size() != kChips) return;
    std::copy(values.begin(), values.end(), mChipValues.begin());
}

double GameLogic::getChipValue(int i) const { return i >= 0 && i < kChips ? mChipValues[i] : 0; }

std::optional<ChipValues> GameLogic::chipValuesFor(double minBet)
{
    // Dividing by ten "until below ten" never ends for infinity and NaN; a whole amount of at
    // least 1 always has a leading figure.
    if (!std::isfinite(minBet) || minBet < 1) return std::nullopt;
    const double whole = std::floor(minBet);
    // The leading value keeps its fraction: 2000 ends at 2, while 1500 ends at 1.5 and so takes
    // the last case.
    double lead = whole;
    while (lead >= 10) lead /= 10;
    // Each list must have exactly five factors: more would write past the array, fewer would leave
    // chips at 0.
    auto times = [](double d, std::initializer_list<double> factors) {
        ChipValues out{};
        int i = 0;
        for (double f : factors) out[i++] = d * f;
        return out;
    };
    if (lead == 1) return times(whole, {1, 2, 5, 10, 20});
    // For 2000 the unit is 1000 and the chips are 2000, 5000, 10000, 20000 and 50000.
    if (lead == 2) return times(std::trunc(whole / 2), {2, 5, 10, 20, 50});
    // For 5000 the unit is again 1000, and the chips run from 5000 to 100000.
    return times(std::trunc(whole / 5), {5, 10, 20, 50, 100});
}

void GameLogic::addUser(const User& user)
{
    auto it = mUsers.find(user.userId);
    if (it != mUsers.end()) {
        // His stakes stay, so a repeated sit-down in mid-round does not wipe them.
        it->second.money = user.money;
        return;
    }
    // Stakes already in the record are kept, which a snapshot relies on; the door totals are not
    // raised here and have to be set separately.
    User added = user;
    added.boughtMoney = 0;
    added.returnedMoney = 0;
    mUsers.emplace(user.userId, added);
}

User* GameLogic::find(double id)
{
    // The pointer stays good while others join or leave, since map entries do not move, but not
    // after this player is removed.
    auto it = mUsers.find(id);
    return it == mUsers.end() ? nullptr : &it->second;
}

User GameLogic::getUserData(double id) const
{
    auto it = mUsers.find(id);
    return it == mUsers.end() ? User{} : it->second;
}

double GameLogic::getUserMoney(double id) const
{
    auto it = mUsers.find(id);
    return it == mUsers.end() ? 0 : it->second.money;
}

double GameLogic::getUserBetMoney(double id, int door) const
{
    auto it = mUsers.find(id);
    return it == mUsers.end() || !isDoor(door) ? 0 : it->second.doorBets[door];
}

std::vector<double> GameLogic::getAllUserIds() const
{
    std::vector<double> ids;
    for (const auto& [id, user] : mUsers) ids.push_back(id);
    return ids;
}

std::map<double, double> GameLogic::getAllUserMoneys() const
{
    std::map<double, double> out;
    for (const auto& [id, user] : mUsers) out[id] = user.money;
    return out;
}

std::map<double, double> GameLogic::getMoneyInBet(int door) const
{
    std::map<double, double> out;
    if (!isDoor(door)) return out;
    for (const auto& [id, user] : mUsers)
        if (user.doorBets[door] > 0) out[id] = user.doorBets[door];
    return out;
}

void GameLogic::bet(int door, double amount, double id)
{
    User* user = find(id);
    if (!user || !isDoor(door)) return;
    mDoorTotals[door] += amount;
    user->roundBet += amount;
    user->doorBets[door] += amount;
    // The balance stops at zero while the stake is recorded in full: a bet of 80 from 50 leaves 0
    // and a stake of 80.
    user->money = std::max(0.0, user->money - amount);
}

void GameLogic::cancelBet(double id, double money)
{
    User* user = find(id);
    if (!user) return;
    for (int d = 0; d < kDoors; ++d) {
        // Each total is lowered by the old stake, so this has to come before the stake is cleared.
        mDoorTotals[d] = std::max(0.0, mDoorTotals[d] - user->doorBets[d]);
        user->doorBets[d] = 0;
    }
    user->roundBet = 0;
    // The balance is the one passed in, not one worked out from the stakes removed.
    user->money = money;
}

void GameLogic::refuseBet(int door)
{
    if (!isDoor(door)) return;
    mDoorTotals[door] = 0;
    for (auto& [id, user] : mUsers) {
        const double stake = user.doorBets[door];
        user.money += stake;
        user.roundBet -= stake;
        user.doorBets[door] = 0;
        // The stake itself is now gone from doorBets, so the local player's share is noted here
        // for startNewRound and hasRefusedBet.
        if (id == Params::myUserId) mMyRefusedBets[door] += stake;
    }
}

void GameLogic::returnBet(double id, int door, double amount)
{
    User* user = find(id);
    if (!user || !isDoor(door)) return;
    mDoorTotals[door] = std::max(0.0, mDoorTotals[door] - amount);
    // Just the given amount goes back, unlike refuseBet, which empties the door for everyone.
    user->doorBets[door] -= amount;
    user->roundBet -= amount;
    user->money += amount;
    if (id == Params::myUserId) {
        mReturnedDoor = door;
        user->returnedMoney = amount;
    }
}

void GameLogic::muaBet(double id, double amount)
{
    User* user = find(id);
    if (!user) return;
    // Kept apart from the stakes, because the door totals do not include it and the settlement has
    // to give it back.
    user->boughtMoney += amount;
    user->money = std::max(0.0, user->money - amount);
}

void GameLogic::updateUserMoneyByResult(int, const std::map<double, std::vector<double>>& results)
{
    for (const auto& [id, amounts] : results) {
        User* user = find(id);
        if (!user) continue;
        const double net = amounts.empty() ? 0 : amounts.front();
        // Stakes and purchase were taken off earlier, so they are put back before the net gain.
        // From 1000 with a stake of 100 the balance is 900; a net of 98 gives 1098, a net of -100
        // gives 900. The stakes are not cleared, so a second call in the same round would add them
        // again.
        user->money = std::max(0.0, user->money + user->roundBet + user->boughtMoney + net);
    }
}

void GameLogic::setUserMoneyUpdated(double id, double money)
{
    if (User* user = find(id)) user->money = money;
}

double GameLogic::getBetMoney(int door) const { return isDoor(door) ? mDoorTotals[door] : 0; }

void GameLogic::updateBetMoneys(const DoorAmounts& totals) { mDoorTotals = totals; }

bool GameLogic::hasRefusedBet() const
{
    return std::any_of(mMyRefusedBets.begin(), mMyRefusedBets.end(), [](double v) { return v > 0; });
}

// ---- the road ----

bool GameLogic::isResultCode(int code) { return redOfCode(code) >= 0; }

int GameLogic::codeForRed(int red)
{
    static constexpr int kByRed[] = {kXocDiaResultZero, kXocDiaResultOne, kXocDiaResultTwo, kXocDiaResultThree,
                                     kXocDiaResultFour};
    return red >= 0 && red <= 4 ? kByRed[red] : -1;
}

int GameLogic::redOfCode(int code)
{
    // Searches through codeForRed, so the two directions share one table and cannot drift apart.
    for (int red = 0; red <= 4; ++red)
        if (codeForRed(red) == code) return red;
    return -1;
}

bool GameLogic::doorWins(int door, int code)
{
    switch (door) {
    // The first test is needed because isOdd is false for any unknown number too; without it a
    // code of 1 would win on the even door.
    case kXocDiaDoorEven: return isResultCode(code) && !isOdd(code);
    case kXocDiaDoorOdd: return isOdd(code);
    case kXocDiaDoorFourRed: return code == kXocDiaResultFour;
    case kXocDiaDoorFourWhite: return code == kXocDiaResultZero;
    case kXocDiaDoorOneRed: return code == kXocDiaResultOne;
    case kXocDiaDoorThreeRed: return code == kXocDiaResultThree;
    default: return false;
    }
}

int GameLogic::columnsOf(const std::vector<int>& codes)
{
    int columns = 0;
    int inColumn = 0;
    for (size_t i = 0; i < codes.size(); ++i) {
        // Seven odd codes and then an even one take three columns: six, one and one.
        if (i == 0 || !isSameType(codes[i], codes[i - 1]) || inColumn == kRoadRows) {
            ++columns;
            inColumn = 0;
        }
        ++inColumn;
    }
    return columns;
}

void GameLogic::trimRoad()
{
    // Drop the oldest codes until the road fits the panel's columns (which codes go is ours to
    // choose: the oldest whole columns).
    while (columnsOf(mRoad) > kRoadColumns) {
        // Measures the first column by the same rule as columnsOf, so the columns after it keep
        // their places. At least one code goes each time, so the loop ends.
        size_t first = 1;
        while (first < mRoad.size() && first < size_t(kRoadRows) && isSameType(mRoad[first], mRoad[0])) ++first;
        mRoad.erase(mRoad.begin(), mRoad.begin() + long(first));
    }
    mRoadColumns = columnsOf(mRoad);
}

void GameLogic::addResult(int code)
{
    if (!isResultCode(code)) return;
    mRoad.push_back(code);
    trimRoad();
}

void GameLogic::addHistory(const std::vector<int>& codes)
{
    std::vector<int> road;
    for (int code : codes)
        if (isResultCode(code)) road.push_back(code);
    // Keeps the newest 96 codes: of 100 received, the first four go.
    if (road.size() > size_t(kRoadMaxCodes)) road.erase(road.begin(), road.end() - kRoadMaxCodes);
    // Added after the cut, so our own latest code is not among those dropped; trimRoad deals with
    // any column too many.
    if (mRoad.size() == 1) road.push_back(mRoad.front());
    mRoad = std::move(road);
    trimRoad();
}

}  // namespace xocdia
