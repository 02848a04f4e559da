// The shedding tables' messages about who sits at the table: created, left, sat down, ready,
// forced out, settings and chat; the snapshot's player records and the settings dialog's answer.
#include "Classes/tables/GMShedTableScene.h"

#include "Classes/core/GMAudio.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/tables/GMChatToast.h"
#include "Classes/tables/GMTLUser.h"
#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"

#include <algorithm>

namespace {
std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }
}  // namespace

void GMShedTableScene::registerGMEvent()
{
    GMBaseGameScene::registerGMEvent();
    addGMEvent(CMD_ENTER_NEW_TABLE, [this](const GMJsonMessage& m) { onGMEventEnterTableNew(m); });
    addGMEvent(CMD_LEAVE_TABLE, [this](const GMJsonMessage& m) { onGMEventUserLeaveTable(m); });
    addGMEvent(CMD_USER_SIT_DOWN, [this](const GMJsonMessage& m) { onGMEventUserSitDown(m); });
    addGMEvent(CMD_READY, [this](const GMJsonMessage& m) { onGMEventUserReady(m); });
    addGMEvent(CMD_KICKED_OUT, [this](const GMJsonMessage& m) { onGMEventForceOut(m); });
    addGMEvent(CMD_TABLE_SETTINGS, [this](const GMJsonMessage& m) { onGMEventChangeSetting(m); });
    addGMEvent(CMD_CHAT, [this](const GMJsonMessage& m) { onGMEventChat(m); });
}

GMUserData GMShedTableScene::readRecord(GMJsonMessageData& data, bool) const
{
    GMUserData user;
    user.userId = data.readDouble();
    user.name = data.readUTF();
    user.avatar = data.readUTF();
    user.money = data.readDouble();
    user.ready = data.readBool();
    user.waiting = data.readBool();
    user.gameInt1 = data.readInt();
    // A waiting player holds no cards: the next field belongs to the next record.
    if (!user.waiting) user.cardCount = data.readInt();
    return user;
}

void GMShedTableScene::settleRecord(GMUserData& user, bool first, bool rejoin) const
{
    if (first) {
        user.host = true;
        if (!rejoin) user.ready = true;
    }
    if (rejoin) {
        user.inDeal = mIsPlaying && !user.waiting;
        if (mIsPlaying) user.ready = user.host = false;
    } else {
        user.inDeal = mIsPlaying && !isMe(user.userId) && !user.waiting;
    }
}

std::vector<GMUserData> GMShedTableScene::readPlayers(const std::string& part, bool rejoin)
{
    std::vector<GMUserData> records;
    if (part.empty()) return records;
    const int most = mSeats.empty() ? GMTLUser::kMaxHandCards : mSeats.front()->maxHandCards();
    for (const std::string& recordText : GMCommon::splitString(part, SEPERATOR_ARRAY)) {
        GMJsonMessageData data(recordText);
        GMUserData user = readRecord(data, rejoin);
        user.cardCount = std::clamp(user.cardCount, 0, most);
        const bool first = records.empty();
        if (first) mOwnerId = user.userId;
        settleRecord(user, first, rejoin);
        records.push_back(user);
    }
    return records;
}

void GMShedTableScene::readyOrAutoReady()
{
    if (!mUserMe) return;
    const GMUserData& me = mUserMe->getGMUserData();
    if (!mSettings[2] || me.ready || me.host || isMe(mOwnerId)) showBtnReady(true, false);
    else GMSendData::getInstance()->ready(mMatchId, true);
}

// ---- "1100" ----

void GMShedTableScene::onGMEventEnterTableNew(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        showDialogServer(message.readDataReceiver(), [this] { leaveToLobby(); });
        return;
    }
    GMJsonMessageData data(message.readDataReceiver());
    GMCommon* common = GMCommon::getInstance();
    mMatchId = data.readDouble();
    common->mMe.mTableID = mMatchId;
    mBet = data.readDouble();
    const double money = data.readDouble();
    mMaxPlayers = data.readInt();
    mTableNumber = data.readInt();
    const bool moneyType = kEnable2Money ? data.readBool() : true;
    mSettingFlag3 = true;
    storeLockedMoney();
    disPlayTable(mTableNumber, mBet, moneyType);

    GMUserData self;
    self.userId = common->mMe.mUserID;
    self.name = common->mMe.mDisplayName;
    self.money = money;
    self.ready = self.host = true;
    self.waiting = false;
    mUserMe = mSeats.front();
    handLearnsOwnId(self.userId);
    mOwnerId = self.userId;
    mUserMe->onUserSitdownSuccess(self);
    mUserMe->refreshStatus();
    if (std::find(mSeatedUsers.begin(), mSeatedUsers.end(), mUserMe) == mSeatedUsers.end())
        mSeatedUsers.push_back(mUserMe);
    cbMySitDownSuccess();
    forceCloseAllDialog();
    setEnableDebugSetCards(mMatchId);
}

// ---- "1103" ----

void GMShedTableScene::onGMEventUserLeaveTable(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    eng::log("onGMEventUserLeaveTable");
    GMJsonMessageData data(message.readDataReceiver());
    const double userId = data.readDouble();
    const double newHost = data.readDouble();
    const int registration = data.readInt();
    const int reason = data.readInt();

    if (registration != 0) {
        if (!isMe(userId)) return;
        forceCloseAllDialog();
        mLeaveState = registration == 1 ? 1 : -1;
        showGMToast(text(registration == 1 ? "register_leave_table" : "cancel_leave_table"));
        return;
    }
    if (isMe(userId)) {
        leaveForReason(reason);
        return;
    }
    playerGone(userId, newHost, mGameEnded);
}

void GMShedTableScene::playerGone(double userId, double newHost, bool keepCards)
{
    if (GMTLUser* seat = findUserbyID(mSeats, userId)) {
        // Both run the stand-up call-back; the first keeps the cards of a game on show.
        if (keepCards) seat->onUserStandUpNotResetCards();
        else seat->onUserStandUp();
        eraseSeated(seat);
        if (!mIsPlaying) refreshDisplayUser();
    } else {
        eng::log("+++ removeUserObServer +++");
        removeUserObServer(userId);
    }
    switchOwnerTable(newHost);
    GMAudio::getInstance()->userLeaveTable();
}

// ---- "1106" ----

void GMShedTableScene::onGMEventUserSitDown(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    GMUserData user;
    user.userId = data.readDouble();
    user.name = data.readUTF();
    user.avatar = data.readUTF();
    user.money = data.readDouble();
    user.ready = data.readBool();
    if (kEnable2Money) data.readBool();
    if (user.isEmpty()) return;

    if (GMTLUser* shown = findUserbyID(mSeats, user.userId)) {
        mUsersToClear.erase(std::remove(mUsersToClear.begin(), mUsersToClear.end(), shown), mUsersToClear.end());
        eraseSeated(shown);
        mSeatedUsers.push_back(shown);
        return;
    }
    GMAudio::getInstance()->userJoinTable();
    if (mIsPlaying) {
        user.inDeal = user.ready = user.host = false;
        user.waiting = true;
        eng::log("%s - joined", user.name.c_str());
    }
    GMTLUser* free = freeSeat();
    if (!free) {
        mWaitingPlayers.push_back(user);
        return;
    }
    free->onUserSitdownSuccess(user);
    free->refreshStatus();
    mSeatedUsers.push_back(free);
    if (!mIsPlaying) refreshDisplayUser();
    if (isMe(user.userId)) {
        mUserMe = free;
        handLearnsOwnId(user.userId);
        cbMySitDownSuccess();
    }
}

// ---- "1110" ----

void GMShedTableScene::onGMEventUserReady(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        showDialogServer(message.readDataReceiver(), {});
        return;
    }
    GMJsonMessageData data(message.readDataReceiver());
    const double userId = data.readDouble();
    const bool ready = data.readBool();
    if (GMTLUser* seat = findUserbyID(mSeats, userId)) {
        seat->getGMUserData().ready = ready;
        seat->refreshStatus();
    }
    if (mUserMe && isMe(mOwnerId) && getNumberUserReady() > 0) {
        showBtnReady(true, true);
        autoStartIfEveryoneReady();
    }
}

// ---- "1116" ----

void GMShedTableScene::onGMEventForceOut(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    const double userId = data.readDouble();
    const std::string name = data.readUTF();
    const std::string note = data.readUTF();
    data.readInt();
    const double newHost = data.readDouble();
    if (isMe(userId)) {
        OwerKickedMe();
        return;
    }
    playerGone(userId, newHost, false);
    showGMToast(mUserMe && isMe(mOwnerId) ? name + " " + text("MeKickUser") : note);
}

// ---- "1242" ----

void GMShedTableScene::onGMEventChangeSetting(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        showGMToast(message.readDataReceiver());
        return;
    }
    GMJsonMessageData data(message.readDataReceiver());
    mSettingBet = data.readDouble();
    const int maxPlayers = data.readInt();
    storeSettingFlag(data.readBool());
    changeMAxUSer(maxPlayers);
    for (GMTLUser* seat : mSeats) {
        seat->getGMUserData().ready = false;
        seat->refreshStatus();
    }
    if (mUserMe && isMe(mOwnerId)) {
        showBtnReady(false, false);
    } else if (mUserMe) {
        if (mSettings[2]) {
            showBtnReady(false, false);
            GMSendData::getInstance()->ready(mMatchId, true);
        } else {
            showBtnReady(true, false);
        }
    }
    mSettings[0] = maxPlayers == 2;
}

// ---- "1300" ----

void GMShedTableScene::onGMEventChat(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        showDialogServer(message.readDataReceiver(), {});
        return;
    }
    GMJsonMessageData data(message.readDataReceiver());
    const std::string line = data.readUTF();
    data.readUTF();
    GMTLUser* seat = findUserbyID(mSeats, data.readDouble());
    if (!seat) return;
    GMChatToast::create()->show(this, seat->getParent()->convertToWorldSpace(seat->getPosition()), line);
}

// ---- the settings dialog's answer ----

void GMShedTableScene::onSettingConfirmed(bool changed, bool twoPlayers, bool autoReady, bool requestFlag)
{
    mSettings[2] = autoReady;
    eng::UserDefault::getInstance()->setBoolForKey(kAutoReady, autoReady);
    eng::UserDefault::getInstance()->flush();
    if (mUserMe) {
        const GMUserData& me = mUserMe->getGMUserData();
        if (!me.ready && !isMe(mOwnerId) && autoReady && !mIsPlaying) {
            showBtnReady(false, false);
            GMSendData::getInstance()->ready(mMatchId, true);
        }
    }
    if (changed) GMSendData::getInstance()->changeSettingTLMN(mMatchId, twoPlayers ? 2 : 4, mSettingBet, requestFlag);
}
