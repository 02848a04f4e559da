// The seat of the Poker table: the card table's seat showing the money a player still has at the
// table during the hand (his money less what he has put in), and his folded and all-in flags.
#pragma once

#include "Classes/betting/GMUserPokerData.h"
#include "Classes/tables/GMBaseUser.h"

class AvaPokerComp : public GMBaseUser
{
public:
    static AvaPokerComp* create();
    bool init() override;
    void reset() override;

    void onUserSitdownSuccess(const GMUserPokerData& record);
    // The record's money shown again.
    void refreshMoney();
    // The record's money less what the player has put in during the hand.
    void setMoneyChange(double putIn);
    void runEffectMoney(double) {}

    double getCurrMoney() const { return currMoney; }
    bool folded = false;
    bool allIn = false;
    const GMUserPokerData& getLastRecord() const { return mLastRecord; }

protected:
    AvaPokerComp() = default;

private:
    std::string mSeatText;
    double currMoney = 0;
    GMUserPokerData mLastRecord;
};
