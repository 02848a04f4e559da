// The Phom table's seating and table-state messages: the table created, the snapshot, the rejoin,
// leaving, sitting down, ready, kicks, settings and chat, and the seats' stand-up.
#include "Classes/phom_maubinh/GMPhomScene.h"

#include "Classes/core/GMAudio.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSendData.h"
#include "Classes/phom_maubinh/GMButtonPhom.h"
#include "Classes/phom_maubinh/GMPhomUser.h"
#include "Classes/screens/GMSelectGame.h"
#include "Classes/tables/GMCard.h"
#include "Classes/tables/GMTableReader.h"
#include "Classes/tables/GMTableSeating.h"
#include "engine/base/Log.h"

namespace {

std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }

// Callers pass mBet straight in, so it must have been read first. With a bet of 500 and a zone
// factor of 20 the locked sum becomes 10000; a second call replaces the sum and does not add to
// it.
void setLockedMoney(double bet)
{
    GMCommon::getInstance()->mMe.mLockedMoney = bet * GMSelectGame::GetkLockCurrentZone();
}

}  // namespace

void GMPhomScene::registerGMEvent()
{
    GMBaseGameScene::registerGMEvent();
    addGMEvent(CMD_ENTER_NEW_TABLE, [this](const GMJsonMessage& m) { onGMEventEnterTableNew(m); });
    addGMEvent(CMD_TABLE_INFO, [this](const GMJsonMessage& m) { onGMEventDataTableGuest(m); });
    addGMEvent(CMD_LEAVE_TABLE, [this](const GMJsonMessage& m) { onGMEventUserLeaveTable(m); });
    addGMEvent(CMD_USER_SIT_DOWN, [this](const GMJsonMessage& m) { onGMEventUserSitDown(m); });
    addGMEvent(CMD_READY, [this](const GMJsonMessage& m) { onGMEventUserReady(m); });
    addGMEvent(CMD_RECONNECT_TABLE, [this](const GMJsonMessage& m) { onGMEventReconnect(m); });
    addGMEvent(CMD_KICKED_OUT, [this](const GMJsonMessage& m) { onGMEventForceOut(m); });
    addGMEvent(CMD_TABLE_SETTINGS, [this](const GMJsonMessage& m) { onGMEventChangeSetting(m); });
    addGMEvent(CMD_CHAT, [this](const GMJsonMessage& m) { onGMEventChat(m); });
    registerPlayEvents();
}

// Does nothing while mDealList still has players, so a table that is already set up stays on
// screen.
void GMPhomScene::returnToLobbyAfterTable()
{
    if (!mDealList.empty()) return;
    // The id is copied before goToLobby, so that the leave request does not read a member of a
    // scene that may be on its way out. The request is sent when goToLobby returns true.
    const double table = mMatchId;
    if (goToLobby()) GMSendData::getInstance()->leaveTable(table);
}

// ---- "1100" ----

void GMPhomScene::onGMEventEnterTableNew(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        showDialogServer(message.readDataReceiver(), [this] {
            const double table = mMatchId;
            if (goToLobby()) GMSendData::getInstance()->leaveTable(table);
        });
        return;
    }
    GMJsonMessageData data(message.readDataReceiver());
    // Phom sends the money type as a number.
    const GMTableSeating::NewTable table = GMTableSeating::readNewTable(*this, data, GMTableSeating::moneyTypeNumber);
    setLockedMoney(mBet);
    disPlayTable(mTableNumber, mBet, table.moneyType);

    const GMUserData self = GMTableSeating::selfRecord(table.money);
    // Whoever creates the table takes the first seat and becomes the owner, so mSeats must not be
    // empty here. Both mUserMe and mOwnerId are set before cbMySitDownSuccess runs.
    mUserMe = GMTableSeating::seatSelf(mSeats.front(), mDealList, self);
    mOwnerId = self.userId;
    cbMySitDownSuccess();
    forceCloseAllDialog();
    setEnableDebugSetCards(mMatchId);
}

// ---- "1105" and "3" ----

std::vector<GMUserData> GMPhomScene::readPlayers(const std::string& part, bool rejoin)
{
    return GMTableSeating::readRecords<GMUserData>(part, [&](GMJsonMessageData& data, std::vector<GMUserData>& records) {
        GMUserData user = GMTableSeating::readPlayer(data);
        // A waiting player's record is read without the three card texts. Reading them anyway
        // would take the fields that follow and shift the later reads.
        if (!user.waiting) {
            // Discards, taken cards and laid melds.
            user.gameText1 = data.readUTF();
            user.gameText2 = data.readUTF();
            user.gameText3 = data.readUTF();
            if (rejoin)
                eng::log("%s : %s - %s -%s", user.name.c_str(), user.gameText1.c_str(), user.gameText2.c_str(),
                         user.gameText3.c_str());
        }
        // Tested before push_back, so it is true for the first record alone. The order of the
        // message matters: whoever comes first becomes mOwnerId.
        const bool first = records.empty();
        if (first) mOwnerId = user.userId;
        GMTableSeating::settleRecord(user, first, rejoin, mIsPlaying);
        records.push_back(user);
    });
}

// Needs the seats filled and mDeckCount freshly read, because it adds to that count; a second call
// for the same message would add to it again. logFormat must take exactly one int.
void GMPhomScene::showDealInProgress(const char* logFormat)
{
    int inDeal = 0;
    for (GMPhomUser* seat : mDealList) inDeal += seat->getGMUserData().inDeal ? 1 : 0;
    // Adds 13 for each of the four places without a player in the deal. With three players in the
    // deal and 20 received, (4 - 3) * 13 = 13 and the count becomes 33; with four players it stays
    // at 20.
    mDeckCount += (4 - inDeal) * 13;
    eng::log(logFormat, mDeckCount);
    updateLbCardsBOC();
    for (GMPhomUser* seat : mDealList) {
        // The own seat is left out because showCardsObserver begins by emptying the seat, which
        // would wipe the hand that a rejoin has just built.
        if (seat == mUserMe) continue;
        seat->showCardsObserver();
        const int place = seat->getIndex();
        seat->changeToPosition(mCardSourcePlaces[place], mTakenPlaces[place], mFirePlaces[place], mPhomPlaces[place]);
    }
}

void GMPhomScene::onGMEventDataTableGuest(const GMJsonMessage& message)
{
    std::vector<std::string> parts;
    if (!GMTableSeating::readParts(*this, message, 3, parts, [this] { returnToLobbyAfterTable(); })) return;
    GMJsonMessageData table(parts[0]);
    GMTableSeating::readSnapshotHead(*this, table);
    const int maxPlayers = mMaxPlayers;
    // Without kEnable2Money no field is read and true is taken, so the reads that follow stay in
    // step with the message.
    const bool moneyType = kEnable2Money ? table.readBool() : true;
    mSettingFlag1 = table.readBool();
    mTaiGui = table.readBool();
    disPlayTable(mTableNumber, mBet, moneyType);
    changeMAxUSer(maxPlayers);
    if (mIsPlaying) {
        // Dropped, but it has to be read to reach the turn and the deck count behind it. These
        // fields are read during a game and skipped otherwise.
        table.readInt();
        mCurrentTurnId = table.readDouble();
        mDeckCount = table.readInt();
        table.readInt();
    }

    const std::vector<GMUserData> records = readPlayers(parts[1], false);
    addUser(records);

    if (mUserMe) {
        setLockedMoney(mBet);
        // With two or more players and no game running, a guest with auto-ready who is not ready
        // yet answers at once. The host, a player already ready, or one without auto-ready gets
        // the button.
        if (records.size() >= 2 && !mIsPlaying) {
            const GMUserData& me = mUserMe->getGMUserData();
            if (!mAutoReady || me.ready || me.host) showBtnReady(true, false);
            else GMSendData::getInstance()->ready(mMatchId, true);
        }
    }
    if (mIsPlaying) {
        showDealInProgress("mNumOfCardsCenter :: %d");
        restoreTurn(mCurrentTurnId);
    }
    if (!mUserMe)
        for (GMPhomUser* seat : mSeats)
            if (!(seat->getGMUserData().userId > 0)) seat->setDisplaySisdown();
    forceCloseAllDialog();
}

void GMPhomScene::onGMEventReconnect(const GMJsonMessage& message)
{
    std::vector<std::string> parts;
    if (!GMTableSeating::readParts(*this, message, 2, parts)) return;
    GMJsonMessageData table(parts[0]);
    const bool moneyType = kEnable2Money ? table.readBool() : true;
    // The rejoin has its own field order: the bet comes ahead of the table number, and the match
    // id follows the own cards. The reads cannot be swapped to match those of the snapshot.
    mBet = table.readDouble();
    mTableNumber = table.readInt();
    mIsPlaying = table.readBool();
    mSettingFlag1 = table.readBool();
    mTaiGui = table.readBool();
    mCurrentTurnId = table.readDouble();
    mDeckCount = table.readInt();
    const std::string ownCards = table.readUTF();
    table.readInt();
    mMatchId = table.readDouble();
    mMaxPlayers = table.readInt();
    disPlayTable(mTableNumber, mBet, moneyType);
    changeMAxUSer(mMaxPlayers);

    addUser(readPlayers(parts[1], true));
    if (mUserMe) {
        setLockedMoney(mBet);
        // The own hand first, so that no card of it is laid out again as a discard or a meld card.
        mUserMe->me_BuildCardsHandReconnect(GMTableReader::cards(ownCards));
        getButton(Btn::Sort)->setVisible(true);
        mHandList = mUserMe->getCardsHand();
        mUserMe->me_BuildCardsEat_Fire_Phom_Reconnect(mTakenPlaces[0], mFirePlaces[0], mPhomPlaces[0]);
        me_updatePhomCard();
        GMLogicPhom2::getInstance()->me_sortCardsHandReconnect(mHandList, mUserMe->getCardsHand(),
                                                                mUserMe->getPhomGroups());
        autoSortBtnUI();
    }
    if (mIsPlaying) {
        showDealInProgress("mNumOFCardsCenter :: %d");
        restoreTurn(mCurrentTurnId);
    }
    doEventTimeStartGame();
    forceCloseAllDialog();
}

// ---- "1103" ----

void GMPhomScene::onGMEventUserLeaveTable(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    const GMTableSeating::Leave leave = GMTableSeating::readLeave(data);
    const double userId = leave.userId;
    const double newHost = leave.newHost;
    // With a non-zero registration no seat is emptied and the owner stays: the player concerned is
    // shown the result and the other clients ignore the message.
    if (leave.registration != 0) {
        if (isMe(userId)) GMTableSeating::showLeaveRegistration(*this, leave.registration);
        return;
    }
    if (findUserbyID(mSeats, userId) && isMe(userId)) {
        leaveForReason(leave.reason);
        return;
    }
    // While the end of the game is on display, the leaver's cards stay on the table, so the
    // stand-up that keeps them is chosen.
    const bool endDisplay = mEndDisplay;
    if (GMTableSeating::playerGone(mSeats, mDealList, mLeaverList, mListObserver, userId, [endDisplay](GMPhomUser* seat) {
            if (endDisplay) seat->onUserStandUpNotResetCards();
            else seat->onUserStandUp();
        })) {
        if (!mIsPlaying) refreshDisplayUser();
        GMAudio::getInstance()->userLeaveTable();
    }
    switchOwnerTable(newHost);
}

// ---- "1106" ----

void GMPhomScene::onGMEventUserSitDown(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    GMUserData user = GMTableSeating::readSitDown(data);
    if (user.isEmpty()) return;

    // A repeated message for a seated player must not take a second seat, or the same player would
    // stand in mDealList twice.
    if (GMPhomUser* seated = findUserbyID(mSeats, user.userId)) {
        GMTableSeating::seatAgain(mDealList, mLeaverList, seated);
        return;
    }
    GMAudio::getInstance()->userJoinTable();
    // Done before the seat receives the record, so that a player who joins during a game is seated
    // as one who waits for the next deal.
    if (mIsPlaying) {
        GMTableSeating::waitForNextDeal(user);
        eng::log("%s - joined", user.name.c_str());
    }
    GMPhomUser* free = GMTableSeating::freeSeat(mSeats);
    if (!free) {
        GMTableSeating::queueWatcher(mListObserver, user);
        return;
    }
    mDealList.push_back(free);
    free->onUserSitdownSuccess(user);
    const bool mine = isMe(user.userId);
    if (mine) mUserMe = free;
    // Another player's arrival during a game leaves the display as it is and just logs the names.
    // The own arrival refreshes it even then, after mUserMe has been set.
    if (!mIsPlaying || mine) {
        refreshDisplayUser();
    } else {
        std::string names = "user in Desk : ";
        for (GMPhomUser* seat : mDealList) names += seat->getGMUserData().name + "| ";
        eng::log("%s", names.c_str());
    }
    if (mine) cbMySitDownSuccess();
}

// ---- "1110" ----

void GMPhomScene::onGMEventUserReady(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        showGMToast(message.readDataReceiver());
        return;
    }
    GMJsonMessageData data(message.readDataReceiver());
    GMTableSeating::applyReady(data, [this](double id) { return findUserbyID(mSeats, id); });
    // The ready marks are applied first, so the count includes this message. One ready player is
    // enough for the owner to get the button and for the automatic start to be tried.
    if (mUserMe && isMe(mOwnerId) && getNumberUserReady() > 0) {
        showBtnReady(true, true);
        autoStartIfReady();
    }
}

// ---- "1116" ----

void GMPhomScene::onGMEventForceOut(const GMJsonMessage& message)
{
    const std::optional<GMTableSeating::Kick> other = GMTableSeating::kickOfAnother(*this, message);
    if (!other) return;
    const GMTableSeating::Kick& kick = *other;
    if (GMTableSeating::playerGone(mSeats, mDealList, mLeaverList, mListObserver, kick.userId,
                                   [](GMPhomUser* seat) { seat->onUserStandUp(); })) {
        if (!mIsPlaying) refreshDisplayUser();
        GMAudio::getInstance()->userLeaveTable();
    }
    // The owner is switched before the toast is chosen, so a player who becomes owner through this
    // message sees the composed text, while the others see the server's note.
    switchOwnerTable(kick.newHost);
    showGMToast(isMe(mOwnerId) ? kick.name + " " + text("MeKickUser") : kick.note);
}

// ---- "1242" ----

void GMPhomScene::onGMEventChangeSetting(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        showGMToast(message.readDataReceiver());
        return;
    }
    GMJsonMessageData data(message.readDataReceiver());
    mSettingBet = data.readDouble();
    const int maxPlayers = data.readInt();
    mSettingFlag2 = data.readBool();
    const bool taiGui = data.readBool();
    mSettingFlag4 = data.readBool();

    changeMAxUSer(maxPlayers);
    // Ready marks given under the old settings no longer count. They are cleared before the own
    // ready request below, which is an answer to the new settings.
    for (GMPhomUser* seat : mSeats) {
        seat->getGMUserData().ready = false;
        seat->refreshStatus();
    }
    const bool host = mUserMe && isMe(mOwnerId);
    if (host) {
        showBtnReady(false, false);
    } else if (mUserMe) {
        if (mAutoReady) {
            showBtnReady(false, false);
            GMSendData::getInstance()->ready(mMatchId, true);
        } else {
            showBtnReady(true, false);
        }
    }
    // Both flags are set before the toast, which reads them. For the host with maxPlayers 2 and
    // taiGui true, the joined keys are setting_phom_me, setting_phom_changed, setting_phom_solo,
    // setting_phom_law and setting_phom_taiguiuden.
    mSoloMode = maxPlayers == 2;
    mTaiGui = taiGui;
    showGMToast(text(host ? "setting_phom_me" : "setting_phom_owner") + " " + text("setting_phom_changed") + " : " +
                text(mSoloMode ? "setting_phom_solo" : "setting_phom_full_user") + ". " +
                text(mTaiGui ? "setting_phom_law" : "setting_phom_notlaw") + " " + text("setting_phom_taiguiuden") +
                ".");
}

// ---- "1300" ----

void GMPhomScene::onGMEventChat(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    GMTableSeating::showChat(*this, data, [this](double id) { return findUserbyID(mSeats, id); });
}

// ---- the seats' stand-up ----

void GMPhomScene::cbUserStandup(GMBaseUser* base)
{
    const auto stood = GMTableSeating::onStoodUp(*this, mUserMe, base, mOwnerId, [this] { return getNumberUser(); });
    // Ends the handler at once, so that no member of the scene is used after the own player has
    // gone.
    if (stood == GMTableSeating::StoodUp::MeGone) return;
    if (stood == GMTableSeating::StoodUp::MeAlone) {
        showBtnReady(false, false);
        hideAllButtons();
    }
    // The reverse of onGMEventUserReady: once no ready player is left between games, the owner's
    // button goes away again.
    if (mUserMe && isMe(mOwnerId) && !mIsPlaying && getNumberUserReady() == 0) showBtnReady(false, false);
}
