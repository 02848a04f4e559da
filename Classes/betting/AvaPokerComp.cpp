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
    GMUserData user;
    user.userId = record.userId;
    user.name = record.name;
    user.money = record.lMoney;
    user.avatar = record.avatar;
    user.ready = record.ready;
    user.host = record.host;
    user.waiting = record.bObserver;
    user.inDeal = record.inHand;
    folded = allIn = false;
    currMoney = record.lMoney;
    GMBaseUser::onUserSitdownSuccess(user);
}

void AvaPokerComp::refreshMoney()
{
    currMoney = getGMUserData().money;
    setMoney(currMoney);
}

void AvaPokerComp::setMoneyChange(double putIn)
{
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
