/*
 * Keeps the seat's money label and currMoney in step, from sitting down through each bet to the
 * reset.
 */
#include "Classes/betting/AvaPokerComp.h"

AvaPokerComp* AvaPokerComp::create()
{
    auto* seat = new AvaPokerComp();
    return eng::autoreleaseIfInitialized(seat, seat->init());
}

bool AvaPokerComp::init() { return GMBaseUser::init(); }

void AvaPokerComp::onUserSitdownSuccess(const GMUserPokerData& record)
{
    mLastRecord = record;
    mSeatText = record.seatText;
    folded = allIn = false;
    currMoney = record.lMoney;
    GMBaseUser::onUserSitdownSuccess(record.seatData());
}

void AvaPokerComp::refreshMoney()
{
    currMoney = getGMUserData().money;
    setMoney(currMoney);
}

void AvaPokerComp::setMoneyChange(double putIn)
{
    // Counted from the record's money each time, so putIn is a running total: with 1000, calls of
    // 200 and then 300 show 800 and then 700.
    currMoney = getGMUserData().money - putIn;
    setMoney(currMoney);
}

void AvaPokerComp::reset()
{
    GMBaseUser::reset();
    folded = allIn = false;
    mSeatText.clear();
    mLastRecord = GMUserPokerData();
}
