// The Poker table's records: one player as its messages give him, and one player's row of the end
// of a hand. Plain values; a move leaves the source's texts empty.
#pragma once

#include "Classes/tables/GMUserData.h"

#include <string>
#include <utility>

struct GMUserPokerData
{
    double userId = 0;  // 0: nobody
    std::string name;
    double lMoney = 0;  // money at the table
    std::string avatar;
    bool ready = false;
    bool host = false;
    bool bObserver = true;  // seated but not dealt in (waits for the next hand)
    int spareInt = 0;
    int lastAction = 0;     // the last action type in the running hand
    double bet = 0;         // put in during the running hand
    bool spareFlag1 = false;
    bool inHand = false;
    bool spareFlag2 = false;
    std::string seatText;   // kept by the seat, not read

    // The fields a seat and the watchers list keep, and a record made back from them.
    GMUserData seatData() const
    {
        GMUserData user;
        user.userId = userId;
        user.name = name;
        user.money = lMoney;
        user.avatar = avatar;
        user.ready = ready;
        user.host = host;
        user.waiting = bObserver;
        user.inDeal = inHand;
        return user;
    }
    static GMUserPokerData fromSeatData(const GMUserData& user)
    {
        GMUserPokerData record;
        record.userId = user.userId;
        record.name = user.name;
        record.lMoney = user.money;
        record.avatar = user.avatar;
        record.ready = user.ready;
        record.host = user.host;
        record.bObserver = user.waiting;
        record.inHand = user.inDeal;
        return record;
    }

    GMUserPokerData() = default;
    GMUserPokerData(const GMUserPokerData&) = default;
    GMUserPokerData& operator=(const GMUserPokerData&) = default;
    GMUserPokerData(GMUserPokerData&& other) noexcept { *this = std::move(other); }
    GMUserPokerData& operator=(GMUserPokerData&& other) noexcept
    {
        if (this == &other) return *this;
        *this = static_cast<const GMUserPokerData&>(other);
        other.name.clear();
        other.avatar.clear();
        other.seatText.clear();
        return *this;
    }
};

struct GMUserPokerDataEnd
{
    double userId = 0;
    double moneyChange = 0;
    double newMoney = 0;
    int leaveCode = 0;     // above 0: leaves at the reset; 2: for a time-out
    bool leaves = false;
    double balance = 0;
    int handType = -1;     // index of the hand-type picture
    std::string moneyIndex;           // the pots won, "#"-separated
    std::string pokerToString;        // the two cards
    std::string pokerResultToString;  // the best five cards

    GMUserPokerDataEnd() = default;
    GMUserPokerDataEnd(const GMUserPokerDataEnd&) = default;
    GMUserPokerDataEnd& operator=(const GMUserPokerDataEnd&) = default;
    GMUserPokerDataEnd(GMUserPokerDataEnd&& other) noexcept { *this = std::move(other); }
    GMUserPokerDataEnd& operator=(GMUserPokerDataEnd&& other) noexcept
    {
        if (this == &other) return *this;
        *this = static_cast<const GMUserPokerDataEnd&>(other);
        other.moneyIndex.clear();
        other.pokerToString.clear();
        other.pokerResultToString.clear();
        return *this;
    }
};
