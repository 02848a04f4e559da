// The client's model of the one Xoc Dia table the player sits at: the players with their balances
// and stakes per door, the host, the five chip values, the door totals, the local player's stakes
// of the previous round (for bet again), the doors refused or sold this round and the road of past
// results. The scene applies every server message to it; the server settles, the model only keeps
// the numbers the table shows. Reset by init whenever a Xoc Dia table scene is made.
#pragma once

#include "Classes/core/Singleton.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace xocdia {

// Result codes, by the number of red faces among the four coins.
enum XocDiaResult : int {
    kXocDiaResultTwo = 0,
    kXocDiaResultFour = 2,
    kXocDiaResultZero = 3,
    kXocDiaResultOne = 4,
    kXocDiaResultThree = 5,
};

// Bet doors; the even side is 0, 2, 3 and the odd side 1, 4, 5.
enum XocDiaDoor : int {
    kXocDiaDoorEven = 0,
    kXocDiaDoorOdd = 1,
    kXocDiaDoorFourRed = 2,
    kXocDiaDoorFourWhite = 3,
    kXocDiaDoorOneRed = 4,
    kXocDiaDoorThreeRed = 5,
};

constexpr int kDoors = 6;
constexpr int kChips = 5;
constexpr int kCoins = 4;
using DoorAmounts = std::array<double, kDoors>;
using ChipValues = std::array<double, kChips>;

// One player at the table.
struct User
{
    double userId = -1;
    std::string avatar;
    double money = 0;        // at the table, this round's stakes and purchase already taken off
    double roundBet = 0;     // the sum of this round's stakes
    double boughtMoney = 0;  // paid this round for a share of the sold door
    std::string name;
    DoorAmounts doorBets{};  // this round's stake on each door
    double returnedMoney = 0;  // the local player only: given back on the sold door this round
};

class GameLogic : public Singleton<GameLogic>
{
public:
    // The road keeps at least the newest columns the road panel can show.
    static constexpr int kRoadColumns = 16;
    static constexpr int kRoadRows = 6;
    static constexpr int kRoadMaxCodes = kRoadColumns * kRoadRows;
    // Entries closer together than this count as quick rejoins.
    static constexpr uint32_t kQuickRejoinMillis = 5000;

    void init();
    void startNewRound();

    // ---- table values ----
    // Exactly five values; any other count is ignored.
    void setChipValues(const std::vector<double>& values);
    double getChipValue(int i) const;
    const ChipValues& getChipValues() const { return mChipValues; }
    void setBetRates(const std::array<float, kDoors>& rates) { mBetRates = rates; }
    const std::array<float, kDoors>& getBetRates() const { return mBetRates; }
    void setHost(double id) { mHostId = id; }
    double getHost() const { return mHostId; }

    // The five chips of a table whose minimum bet is `minBet`: its leading figure 1 gives
    // d, 2d, 5d, 10d, 20d; 2 gives 2d..50d from half of it; anything else 5d..100d from a fifth.
    // Nothing for a minimum that is not a whole amount of at least 1 (NaN, infinity, 0 or less).
    static std::optional<ChipValues> chipValuesFor(double minBet);

    // ---- players ----
    // A new id joins with no purchase and nothing given back; a known one only takes the money.
    void addUser(const User& user);
    bool hasUser(double id) const { return mUsers.count(id) != 0; }
    void removeUser(double id) { mUsers.erase(id); }
    // A copy, or the empty record (id -1) for an id not at the table.
    User getUserData(double id) const;
    double getUserMoney(double id) const;
    double getUserBetMoney(double id, int door) const;
    std::vector<double> getAllUserIds() const;
    std::map<double, double> getAllUserMoneys() const;
    // Id to stake on the door, for the players with a stake there.
    std::map<double, double> getMoneyInBet(int door) const;

    // ---- what the server reports ----
    void bet(int door, double amount, double id);
    void cancelBet(double id, double money);
    void refuseBet(int door);
    void returnBet(double id, int door, double amount);
    void muaBet(double id, double amount);
    // `results`: user id to amounts, the first being the round's net gain.
    void updateUserMoneyByResult(int code, const std::map<double, std::vector<double>>& results);
    void setUserMoneyUpdated(double id, double money);

    double getBetMoney(int door) const;
    void updateBetMoneys(const DoorAmounts& totals);
    const DoorAmounts& getBetMoneys() const { return mDoorTotals; }
    bool hasRefusedBet() const;
    void banBet(int door) { mSoldDoor = door; }
    int getBoughtBet() const { return mSoldDoor; }
    const DoorAmounts& getLastMyBets() const { return mLastMyBets; }
    const DoorAmounts& getMyRefusedBets() const { return mMyRefusedBets; }
    int getNumOfSpamJoin() const { return mQuickRejoinCount; }
    // Counts from nothing again, as at the program's start: the next init is no quick rejoin.
    void resetQuickRejoins();
    int getReturnedDoor() const { return mReturnedDoor; }

    // ---- the road ----
    void addResult(int code);
    // A road from another client: when ours holds exactly one code, it goes after the received
    // ones; the list then replaces the road.
    void addHistory(const std::vector<int>& codes);
    std::vector<int> getHistories() const { return mRoad; }
    int getRoadColumns() const { return mRoadColumns; }

    // ---- codes and doors ----
    static bool isResultCode(int code);
    static bool isOdd(int code) { return code == kXocDiaResultOne || code == kXocDiaResultThree; }
    static bool isSameType(int a, int b) { return isOdd(a) == isOdd(b); }
    // The code of a round by its red faces (0..4), or -1 outside that range.
    static int codeForRed(int red);
    // The red faces of a code, or -1 for a number that is no code.
    static int redOfCode(int code);
    static bool isDoor(int door) { return door >= 0 && door < kDoors; }
    static bool isEvenSide(int door) { return door == 0 || door == 2 || door == 3; }
    // Whether a stake on the door wins with the code.
    static bool doorWins(int door, int code);
    // The columns a road takes on the road panel: a new one on a change of parity or a full column.
    static int columnsOf(const std::vector<int>& codes);

private:
    void trimRoad();
    User* find(double id);

    int mReturnedDoor = -1;
    int mRoadColumns = 0;
    int mQuickRejoinCount = 0;
    uint32_t mLastInitTime = 0;
    double mHostId = -1;
    int mSoldDoor = -1;
    ChipValues mChipValues{};
    DoorAmounts mDoorTotals{};
    DoorAmounts mLastMyBets{};
    DoorAmounts mMyRefusedBets{};
    std::array<float, kDoors> mBetRates{};
    std::vector<int> mRoad;
    std::map<double, User> mUsers;
};

}  // namespace xocdia
