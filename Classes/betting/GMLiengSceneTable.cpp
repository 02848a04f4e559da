// The Lieng table's seating messages: a new table, the snapshot, sitting down, leaving, being
// removed, ready, chat and money brought to the table.
#include "Classes/betting/GMLiengScene.h"

#include "Classes/betting/GMBaCayUser.h"
#include "Classes/betting/GMCardInGameBaCay.h"
#include "Classes/betting/GMBaCayCard.h"
#include "Classes/betting/GMLiengGetChip.h"
#include "Classes/core/GMAudio.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/tables/GMChatToast.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"

#include <algorithm>

void GMLiengScene::registerGMEvent()
{
    GMBaseGameScene::registerGMEvent();
    auto on = [this](const char* code, void (GMLiengScene::*handler)(const GMJsonMessage&)) {
        addGMEvent(code, [this, handler](const GMJsonMessage& m) { (this->*handler)(m); });
    };
    on(CMD_ENTER_NEW_TABLE, &GMLiengScene::onGMEventEnterTableNew);
    on(CMD_TABLE_INFO, &GMLiengScene::onGMEventDataTableGuest);
    on(CMD_LEAVE_TABLE, &GMLiengScene::onGMEventUserLeaveTable);
    on(CMD_USER_SIT_DOWN, &GMLiengScene::onGMEventUserSitDown);
    on(CMD_READY, &GMLiengScene::onGMEventUserReady);
    on(CMD_START_GAME, &GMLiengScene::onGMEventSTARTGAME);
    on(CMD_END_GAME, &GMLiengScene::onGMEventENDGAME);
    on(CMD_RECONNECT_TABLE, &GMLiengScene::onGMEventReconnect);
    on(CMD_TURN_CARD, &GMLiengScene::onGMEventLatBai);
    on(CMD_BET, &GMLiengScene::onGMEventBET);
    on(CMD_BRING_MONEY, &GMLiengScene::onGMEventSaveMoney);
    on(CMD_KICKED_OUT, &GMLiengScene::onGMEventForceOut);
    on(CMD_CHAT, &GMLiengScene::onGMEventChat);
}

void GMLiengScene::failedEnterTable(const GMJsonMessage& message, bool sendLeave)
{
    const std::string text = GMCommon::splitString(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY).front();
    const bool nobody = seatedUsers.empty();
    showDialogServer(text, [this, sendLeave, nobody] {
        if (!nobody) return;
        const double table = mMatchId;
        eng::RefPtr<GMLiengScene> keep(this);
        // The scene change first, then the leave, then the zone.
        if (auto lobby = eng::RefPtr<GMBaseScene>(GMRegistry::getInstance()->createScreen(GMRegistry::Screen::Lobby))) {
            GMCommon::replaceScene(this, lobby.get());
            if (sendLeave) GMSendData::getInstance()->leaveTable(table);
            GMSendData::getInstance()->enterZone(GMCommon::getInstance()->mMe.mZoneID, 0);
        }
    });
}

// ---- "1100" ----

void GMLiengScene::onGMEventEnterTableNew(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return failedEnterTable(message, true);
    mIsPlaying = false;
    GMJsonMessageData data(message.readDataReceiver());
    GMCommon* common = GMCommon::getInstance();
    mMatchId = data.readDouble();
    common->mMe.mTableID = mMatchId;
    mBet = data.readDouble();
    const double money = data.readDouble();
    mMaxPlayers = data.readInt();
    mTableNumber = data.readInt();
    const bool moneyType = kEnable2Money ? data.readBool() : true;
    disPlayTable(mTableNumber, mBet, moneyType);
    disPlayTable2(mTableNumber);

    resetAllUser();
    GMUserData self;
    self.userId = common->mMe.mUserID;
    self.name = common->mMe.mDisplayName;
    self.money = money;
    self.ready = false;
    self.host = true;
    self.waiting = false;
    mUserMe = allSeats.front();
    lIdOwner = self.userId;
    mUserMe->onUserSitdownSuccess(self);
    mUserMe->refreshStatus();
    mUserMe->setMoneyStart(money);
    seatedUsers = {mUserMe};
    refreshDisplayUser();
    cbMySitDownSuccess();
    setEnableDebugSetCards(mMatchId);
}

// ---- "1105" and "3" ----

std::vector<GMUserData> GMLiengScene::readPlayers(const std::string& part, bool rejoin)
{
    std::vector<GMUserData> records;
    if (part.empty()) return records;
    for (const std::string& text : GMCommon::splitString(part, SEPERATOR_ARRAY)) {
        GMJsonMessageData data(text);
        GMUserData user;
        user.userId = data.readDouble();
        user.name = data.readUTF();
        if (!rejoin) {
            user.avatar = data.readUTF();
            user.money = data.readDouble();
        } else {
            user.gameAmount1 = data.readDouble();  // the money at the start of the game
        }
        data.readBool();
        user.ready = false;
        user.waiting = data.readBool();
        if (!rejoin) user.gameInt1 = data.readInt();
        user.gameInt6 = data.readInt();   // the last action type
        user.betInDeal = data.readDouble();
        if (rejoin) {
            user.gameText6 = data.readUTF();  // the cards turned face up
            user.gameAmount2 = data.readDouble();
            user.money = user.gameAmount1 - user.betInDeal;
        }
        if (user.isEmpty()) continue;  // a record without a player takes no seat
        records.push_back(user);
    }
    return records;
}

void GMLiengScene::onGMEventDataTableGuest(const GMJsonMessage& message)
{
    onReset();
    if (!message.getSuccess()) return failedEnterTable(message, false);
    const std::vector<std::string> parts = GMCommon::splitString(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY);
    if (parts.size() < 4) {
        forceCloseAllDialog();
        return;
    }
    lIdOwner = GMJsonMessageData(parts[3]).readDouble();
    GMJsonMessageData table(parts[0]);
    mMatchId = table.readDouble();
    mBet = table.readDouble();
    mIsPlaying = table.readBool();
    mMaxPlayers = table.readInt();
    mTableText = table.readUTF();
    mTableNumber = table.readInt();
    const bool moneyType = table.readBool();
    disPlayTable(mTableNumber, mBet, moneyType);
    disPlayTable2(mTableNumber);
    GMLiengGetChip::lminMoney = mBet;

    std::vector<GMUserData> records = readPlayers(parts[1], false);
    for (size_t i = 0; i < records.size(); ++i) {
        GMUserData& u = records[i];
        if (i == 0) {
            u.host = true;
            lIdOwner = u.userId;
        }
        u.inDeal = mIsPlaying && !isMe(u.userId) && !u.waiting;
        if (u.inDeal) u.host = false;
    }
    addUser(records);
    for (GMBaCayUser* seat : seatedUsers) seat->setMoneyStart(seat->getGMUserData().money + seat->getGMUserData().betInDeal);
    refreshDisplayUser();
    if (mIsPlaying) {
        showTextWait(false);
        double pot = 0;
        for (GMBaCayUser* seat : seatedUsers) pot += seat->getGMUserData().betInDeal;
        restoreRunningGame(false, pot, 0);
    }
    if (!mUserMe)
        for (GMBaCayUser* seat : allSeats) seat->setDisplaySisdown();
    if (!mIsPlaying && getNumberUser() >= 2 && mUserMe && !mUserMe->getGMUserData().waiting) showTextWait(true);
    forceCloseAllDialog();
}

void GMLiengScene::restoreRunningGame(bool rejoin, double pot, float turnSeconds)
{
    runUpdateMoneyCenterPot(potLabel, pot);
    if (rejoin) mDealer->onMeReconnect(seatedUsers, myCards);
    for (GMBaCayUser* seat : seatedUsers) {
        GMUserData& u = seat->getGMUserData();
        if (!u.inDeal) continue;
        if (!rejoin) mDealer->onGuestConnect(seat);
        setValueBetUser(seat, u.betInDeal);
        showStatus(seat, u.gameInt6);
        if (u.gameInt6 == kBetFold) seat->setIsFold(true);
        if (rejoin && !u.gameText6.empty()) {
            // Face-up cards name hand positions 0 to 2 only.
            const std::vector<std::string> open = GMCommon::splitString(u.gameText6, "#");
            const std::vector<GMBaCayCard*> hand = mDealer->listCardHandByID(seat->getIndex());
            for (size_t i = 0; i < open.size() && i < hand.size() && i < 3; ++i)
                if (hand[i]->getIndex() < 1) hand[i]->setIndex_Swicth_RO_CO(GMCommon::strToInt(open[i]));
        }
        if (!rejoin || u.userId != lCurTurn) continue;
        if (seat == mUserMe) {
            // The snapshot names no amount to call: the largest bet of the others still in the
            // game less mine.
            double most = 0;
            for (GMBaCayUser* other : seatedUsers)
                if (other != mUserMe && other->getGMUserData().inDeal && other->getGMUserData().gameInt6 != kBetFold)
                    most = std::max(most, other->getGMUserData().betInDeal);
            lastBetMoney = std::max(0.0, most - u.betInDeal);
            myTurn(lastBetMoney, u.betInDeal);
        } else {
            seat->turnMe(turnSeconds);
            if (mUserMe) showCheckboxes(true);
        }
    }
}

// ---- "1106" ----

void GMLiengScene::onGMEventUserSitDown(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    GMUserData user;
    user.userId = data.readDouble();
    user.name = data.readUTF();
    user.avatar = data.readUTF();
    user.money = data.readDouble();
    data.readBool();
    if (kEnable2Money) data.readBool();
    user.ready = false;
    if (user.isEmpty()) return;
    if (GMBaCayUser* seated = findUserbyID(user.userId)) {
        takeOutOfSeated(seated);
        seatedUsers.push_back(seated);
        std::erase(leavingUsers, seated);
        return;
    }
    GMAudio::getInstance()->userJoinTable();
    if (mIsPlaying) {
        user.waiting = true;
        user.inDeal = user.ready = user.host = false;
    } else {
        user.waiting = false;
    }
    GMBaCayUser* seat = nullptr;
    for (int place = 0; place < kSeats && !seat; ++place) {
        GMBaCayUser* candidate = findUserbyIndexArr(place);
        if (candidate && candidate->getGMUserData().isEmpty()) seat = candidate;
    }
    if (!seat) {
        mListObserver.push_back(user);
    } else {
        seat->onUserSitdownSuccess(user);
        seat->setMoneyStart(user.money);
        seat->refreshStatus();
        seatedUsers.push_back(seat);
        const bool me = isMe(user.userId);
        if (me) {
            mUserMe = seat;
            cbMySitDownSuccess();
        }
        if (!mIsPlaying || me) refreshDisplayUser();
        if (me && !mIsPlaying)
            for (GMBaCayUser* s : allSeats) s->displayInvite();
    }
    if (!mIsPlaying && getNumberUser() > 1 && mUserMe) showTextWait(true);
}

// ---- "1103" and "1116" ----

void GMLiengScene::onGMEventUserLeaveTable(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    const double userId = data.readDouble();
    const double newHost = data.readDouble();
    const int leaveFlag = data.readInt();
    const int reason = data.readInt();
    if (leaveFlag != 0) {
        if (!isMe(userId)) return;
        forceCloseAllDialog();
        RegisterOut = true;
        mLeaveState = leaveFlag == 1 ? 1 : -1;
        showGMToast(GMCommon::getInstance()->getStringforKey(leaveFlag == 1 ? "register_leave_table" : "cancel_leave_table"));
        return;
    }
    if (isMe(userId)) {
        GMCommon* common = GMCommon::getInstance();
        if (reason == 2) return backToLobbyWithToast(common->getStringforKey("leave_table_not_start"));
        if (reason == 3) return backToLobbyWithToast(common->getStringforKey("leave_table_time_out"));
        if (reason == 4) {
            std::string text = common->getStringforKey("leave_table_gamebaotri");
            GMCommon::replaceString(text, "#", common->GetCurrentZone());
            return backToLobby([text] {
                if (auto* lobby = dynamic_cast<GMBaseScene*>(eng::Director::getInstance()->getRunningScene()))
                    lobby->showDialogServer(text, nullptr);
            });
        }
        return backToLobby();
    }
    if (GMBaCayUser* seat = findUserbyID(userId)) {
        standUp(seat);
        if (!mIsPlaying) refreshDisplayUser();
        GMAudio::getInstance()->userLeaveTable();
    } else {
        removeUserObServer(userId);
    }
    switchOwnerTable(newHost);
    if (!mIsPlaying && getNumberUser() <= 1) showTextWait(false);
}

void GMLiengScene::onGMEventForceOut(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    const double userId = data.readDouble();
    const std::string name = data.readUTF();
    const std::string text = data.readUTF();
    data.readInt();
    const double newHost = data.readDouble();
    if (isMe(userId)) return OwerKickedMe();
    if (GMBaCayUser* seat = findUserbyID(userId)) {
        standUp(seat);
        if (!mIsPlaying) refreshDisplayUser();
    } else {
        removeUserObServer(userId);
    }
    switchOwnerTable(newHost);
    if (!mIsPlaying && getNumberUser() < 2) showTextWait(false);
    if (isMe(lIdOwner))
        showGMToast(name + " " + GMCommon::getInstance()->getStringforKey("MeKickUser"));
    else
        showGMToast(text);
}

// ---- "1110", "1300", "121010" ----

void GMLiengScene::onGMEventUserReady(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    GMBaCayUser* seat = findUserbyID(data.readDouble());
    if (!seat) return;
    seat->getGMUserData().ready = data.readBool();
    seat->refreshStatus();
}

void GMLiengScene::onGMEventChat(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    const std::string line = data.readUTF();
    data.readUTF();
    GMBaCayUser* seat = findUserbyID(data.readDouble());
    if (!seat) return;
    GMChatToast::create()->show(this, seat->getParent()->convertToWorldSpace(seat->getPosition()), line);
}

void GMLiengScene::onGMEventSaveMoney(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        showDialogServer(GMCommon::splitString(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY).front(), nullptr);
        return;
    }
    GMJsonMessageData data(message.readDataReceiver());
    GMBaCayUser* seat = findUserbyID(data.readDouble());
    const double money = data.readDouble();
    if (!seat) return;
    seat->effectUpdateMoney(seat->getGMUserData().money, money);
    seat->getGMUserData().money = money;
    seat->setMoneyStart(money);
}
