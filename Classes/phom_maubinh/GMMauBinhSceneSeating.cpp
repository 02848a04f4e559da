// The Mau Binh table's seating and table-state messages: the table created, the snapshot, the
// rejoin, leaving, sitting down, ready, kicks, settings and chat.
#include "Classes/phom_maubinh/GMMauBinhScene.h"

#include "Classes/core/GMAudio.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSendData.h"
#include "Classes/phom_maubinh/GMMauBinhUser.h"
#include "Classes/screens/GMSelectGame.h"
#include "Classes/tables/GMTableReader.h"
#include "Classes/tables/GMTableSeating.h"
#include "engine/base/Log.h"

namespace {

std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }

// The locked sum is the table bet times the factor of the current zone: a bet of 1000 at a factor
// of 3 locks 3000. Callers run it after the message head has been read, since it needs the new
// bet.
void setLockedMoney(double bet) { GMCommon::getInstance()->mMe.mLockedMoney = bet * GMSelectGame::GetkLockCurrentZone(); }

}  // namespace

void GMMauBinhScene::registerGMEvent()
{
    // The base scene's handlers go in first, then the table's own. The lambdas below capture the
    // bare scene pointer, so these registrations must not outlive the scene.
    GMBaseGameScene::registerGMEvent();
    addGMEvent(CMD_ENTER_NEW_TABLE, [this](const GMJsonMessage& m) { onGMEventEnterTableNew(m); });
    addGMEvent(CMD_TABLE_INFO, [this](const GMJsonMessage& m) { onGMEventDataTableGuest(m); });
    addGMEvent(CMD_LEAVE_TABLE, [this](const GMJsonMessage& m) { onGMEventUserLeaveTable(m); });
    addGMEvent(CMD_USER_SIT_DOWN, [this](const GMJsonMessage& m) { onGMEventUserSitDown(m); });
    addGMEvent(CMD_READY, [this](const GMJsonMessage& m) { onGMEventUserReady(m); });
    addGMEvent(CMD_START_GAME, [this](const GMJsonMessage& m) { onGMEventSTART_GAME(m); });
    addGMEvent(CMD_END_GAME, [this](const GMJsonMessage& m) { onGMEventENDGAME(m); });
    addGMEvent(CMD_RECONNECT_TABLE, [this](const GMJsonMessage& m) { onGMEventReconnect(m); });
    addGMEvent(CMD_KICKED_OUT, [this](const GMJsonMessage& m) { onGMEventForceOut(m); });
    addGMEvent(CMD_TABLE_SETTINGS, [this](const GMJsonMessage& m) { onGMEventChangeSetting(m); });
    addGMEvent(CMD_CHAT, [this](const GMJsonMessage& m) { onGMEventChat(m); });
    addGMEvent(CMD_FINISH_ARRANGE, [this](const GMJsonMessage& m) { onGMEventSORTDONE(m); });
    addGMEvent(CMD_BINH_COMPARE, [this](const GMJsonMessage& m) { onGMEventCOMPARE_CHI(m); });
    addGMEvent(CMD_BINH_DECLARE_INSTANT_WIN, [this](const GMJsonMessage& m) { onGMEventBAOBINH(m); });
    addGMEvent(CMD_BINH_INSTANT_WIN_RESULT, [this](const GMJsonMessage& m) { onGMEventSOSAPHAM(m); });
}

// Takes the player out of a table that could not be opened. It does nothing once somebody is
// seated, so a late failure message cannot close a table that is already in play.
void GMMauBinhScene::returnToLobbyAfterTable()
{
    if (!mSeated.empty()) return;
    // The id is copied before the scene change, so the leave message does not depend on the member
    // afterwards. The message is sent only if goToLobby reports success.
    const double table = mMatchId;
    if (goToLobby()) GMSendData::getInstance()->leaveTable(table);
}

// Turns a card text into the decimal strings the seats take as values, in the order the reader
// returns them. An entry the reader drops shortens the list, and a seat ignores a whole hand whose
// length differs from the number of cards it holds.
std::vector<std::string> GMMauBinhScene::cardValues(const std::string& text)
{
    // Through the shared reader: only card indexes 1..52, each once.
    std::vector<std::string> out;
    for (int card : GMTableReader::cards(text)) out.push_back(std::to_string(card));
    return out;
}

// ---- "1100" ----

void GMMauBinhScene::onGMEventEnterTableNew(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        showDialogServer(message.readDataReceiver(), [this] { returnToLobbyAfterTable(); });
        return;
    }
    mIsPlaying = false;
    GMJsonMessageData data(message.readDataReceiver());
    // The head has to be read before the next lines, which use the bet and table number. The money
    // type is not kept in the scene, so it is passed on from the result.
    const GMTableSeating::NewTable table = GMTableSeating::readNewTable(*this, data);
    setLockedMoney(mBet);
    disPlayTable(mTableNumber, mBet, table.moneyType);

    const GMUserData self = GMTableSeating::selfRecord(table.money);
    // The creator takes the first seat and becomes the owner. mUserMe must be set before
    // cbMySitDownSuccess runs, as it is in the sit-down handler.
    mUserMe = GMTableSeating::seatSelf(mSeats.front(), mSeated, self);
    mOwnerId = self.userId;
    cbMySitDownSuccess();
    forceCloseAllDialog();
    setEnableDebugSetCards(mMatchId);
}

// ---- "1105" and "3" ----

std::vector<GMUserData> GMMauBinhScene::readPlayers(const std::string& part, bool rejoin, bool dealRunning)
{
    // The callback runs once per record and must consume exactly the fields that record carries,
    // or the following players are read from the wrong place. The two messages lay their records
    // out differently, hence the two branches.
    return GMTableSeating::readRecords<GMUserData>(part, [&](GMJsonMessageData& data, std::vector<GMUserData>& records) {
        GMUserData user;
        if (!rejoin) {
            user = GMTableSeating::readPlayer(data);
            // A waiting player's record ends here. The flag, the number and the card text follow
            // only for a player who is not waiting, so reading them without this test would eat
            // into the next record.
            if (!user.waiting) {
                user.gameFlag3 = data.readBool();
                user.gameInt2 = data.readInt();
                // -1 in the number is a marker and is kept as a separate flag. The rejoin branch
                // applies the same rule.
                user.gameFlag4 = user.gameInt2 == -1;
                user.gameText4 = data.readUTF();
            }
            // The local player is left out of the deal in a snapshot, even while one is running,
            // so the card loop in onGMEventDataTableGuest skips his seat. Only the rejoin message
            // brings back his own hand.
            user.inDeal = dealRunning && !isMe(user.userId) && !user.waiting;
            user.ready = false;
        } else {
            // The rejoin's record: id, name, money, then whether the player is in the deal.
            user.userId = data.readDouble();
            user.name = data.readUTF();
            user.money = data.readDouble();
            user.inDeal = data.readBool();
            if (user.inDeal) {
                user.gameFlag3 = data.readBool();
                const bool declared = data.readBool();
                // The declared flag is read for any player in the deal to keep the reader in step,
                // but it is stored just for the local player.
                if (isMe(user.userId)) mSpecialDeclared = declared;
                user.gameInt2 = data.readInt();
                user.gameFlag4 = user.gameInt2 == -1;
                user.gameText4 = data.readUTF();
                user.waiting = false;
            } else {
                user.waiting = true;
            }
        }
        // The first record belongs to the table owner. In a rejoin he also counts as ready, unless
        // he is in the deal, where the line below clears both marks again. mOwnerId keeps his id
        // either way.
        if (records.empty()) {
            user.host = true;
            mOwnerId = user.userId;
            if (rejoin) user.ready = true;
        }
        if (rejoin && user.inDeal) user.ready = user.host = false;
        records.push_back(user);
    });
}

void GMMauBinhScene::onGMEventDataTableGuest(const GMJsonMessage& message)
{
    std::vector<std::string> parts;
    if (!GMTableSeating::readParts(*this, message, 3, parts, [this] { returnToLobbyAfterTable(); })) return;
    GMJsonMessageData table(parts[0]);
    GMTableSeating::readSnapshotHead(*this, table);
    // The money type is on the wire only when two kinds of money are enabled. Otherwise nothing is
    // read and the table counts as true.
    const bool moneyType = kEnable2Money ? table.readBool() : true;
    // The value is not used, but it has to be read so that the next read starts at the remaining
    // time.
    table.readInt();
    const double remaining = table.readDouble();
    disPlayTable(mTableNumber, mBet, moneyType);
    GMCommon::getInstance()->mMe.mValue17 = mTableNumber;
    // The seat count is set before addUser, so the players are placed on a table of the right
    // size.
    changeMAxUSer(mMaxPlayers);
    if (mIsPlaying) showTextTimeEnd(true, countdownSeconds(remaining), kDealSettle);

    addUser(readPlayers(parts[1], false, mIsPlaying));
    if (mUserMe) setLockedMoney(mBet);
    if (mIsPlaying) {
        for (GMMauBinhUser* seat : mSeated) {
            const GMUserData& user = seat->getGMUserData();
            if (!user.inDeal) continue;
            const int place = seat->getIndex();
            // A player still arranging has an empty card text. GuestReconnect then lays out
            // thirteen cards but sets no faces, because zero values do not match thirteen cards.
            // gameFlag3 chooses between the "arranging" and the "done" label.
            seat->GuestReconnect(cardValues(user.gameText4), mCardPlaces[place]);
            seat->showTextSorting(mCardPlaces[place], true, user.gameFlag3, 0.1f);
        }
    }
    // The seats offer themselves only to a viewer who has none. A user id of zero or less marks a
    // seat as free.
    if (!mUserMe)
        for (GMMauBinhUser* seat : mSeats)
            if (!(seat->getGMUserData().userId > 0)) seat->setDisplaySisdown();
    if (!mIsPlaying && getNumberUser() > 1) showTextWillStart(true);
    forceCloseAllDialog();
}

void GMMauBinhScene::onGMEventReconnect(const GMJsonMessage& message)
{
    // Old effects go first, before the message is checked, so they are cleared even when the parts
    // cannot be read.
    mEffects->removeAllChildren();
    std::vector<std::string> parts;
    if (!GMTableSeating::readParts(*this, message, 2, parts)) return;
    GMJsonMessageData table(parts[0]);
    const bool moneyType = GMTableSeating::readRejoinHead(*this, table);
    table.readInt();
    const double remaining = table.readDouble();
    // The local player's cards come in the head, not in his player record. They are stored before
    // the seats are filled, ahead of the call to restoreArrangement further down.
    mOwnCards = table.readUTF();
    mMaxPlayers = table.readInt();
    mIsPlaying = true;
    disPlayTable(mTableNumber, mBet, moneyType);
    GMCommon::getInstance()->mMe.mValue17 = mTableNumber;
    changeMAxUSer(mMaxPlayers);

    addUser(readPlayers(parts[1], true, true));
    if (mUserMe) setLockedMoney(mBet);
    for (GMMauBinhUser* seat : mSeated) {
        GMUserData& user = seat->getGMUserData();
        if (!user.inDeal) continue;
        const int place = seat->getIndex();
        // Other seats get their cards here. The local seat is left to the block after the loop,
        // because an unfinished hand must become movable again instead of being laid out as a
        // guest's.
        if (seat != mUserMe) {
            seat->GuestReconnect(cardValues(user.gameText4), mCardPlaces[place]);
            if (user.gameText4.empty()) seat->showTextSorting(mCardPlaces[place], true, user.gameFlag3, 0.1f);
        }
        seat->refreshStatus();
        user.waiting = false;
    }
    if (mUserMe && mUserMe->getGMUserData().inDeal) {
        const GMUserData& me = mUserMe->getGMUserData();
        // An empty card text means there is no final arrangement yet, so sorting resumes with the
        // time left. Otherwise the finished hand is shown in the guest layout and touch is
        // switched off, which resetCardEndGame switches back on.
        if (me.gameText4.empty()) {
            restoreArrangement(me.gameFlag3, remaining);
        } else {
            mUserMe->GuestReconnect(cardValues(me.gameText4), mCardPlaces[0]);
            mUserMe->setTouchEnabled(false);
        }
    }
    if (!mUserMe)
        for (GMMauBinhUser* seat : mSeats)
            if (!(seat->getGMUserData().userId > 0)) seat->setDisplaySisdown();
    doEventTimeStartGame();
    forceCloseAllDialog();
}

// ---- "1103" ----

void GMMauBinhScene::onGMEventUserLeaveTable(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    const GMTableSeating::Leave leave = GMTableSeating::readLeave(data);
    const double userId = leave.userId;

    // A non-zero registration is an answer about leaving later, not a departure. The seats stay as
    // they are, and only the player it concerns gets a notice.
    if (leave.registration != 0) {
        if (isMe(userId)) GMTableSeating::showLeaveRegistration(*this, leave.registration);
        return;
    }
    if (isMe(userId)) {
        leaveForReason(leave.reason);
        return;
    }
    if (GMTableSeating::playerGone(mSeats, mSeated, mLeavers, mListObserver, userId,
                                   [](GMMauBinhUser* seat) { seat->onUserStandUp(); })) {
        // The seats are rearranged only between deals; during one, the cards on the table keep
        // their places.
        if (!mIsPlaying) refreshDisplayUser();
        GMAudio::getInstance()->userLeaveTable();
    }
    // The owner is updated even when playerGone found nobody to remove, since the message can name
    // a new host regardless.
    switchOwnerTable(leave.newHost);
    if (!mIsPlaying && getNumberUser() <= 1) {
        showTextWillStart(false);
        resetDescriptionChi();
    }
}

// ---- "1106" ----

void GMMauBinhScene::onGMEventUserSitDown(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    GMUserData user = GMTableSeating::readSitDown(data);
    if (user.isEmpty()) return;

    // A player who already has a seat is not seated twice. This exit comes before the join sound,
    // so a repeated message is silent.
    if (GMMauBinhUser* seated = findUserbyID(user.userId)) {
        GMTableSeating::seatAgain(mSeated, mLeavers, seated);
        return;
    }
    GMAudio::getInstance()->userJoinTable();
    user.waiting = false;
    // Someone who sits down during a deal has no cards in it and is marked to wait for the next
    // one.
    if (mIsPlaying) GMTableSeating::waitForNextDeal(user);
    GMMauBinhUser* free = GMTableSeating::freeSeat(mSeats);
    if (!free) {
        GMTableSeating::queueWatcher(mListObserver, user);
    } else {
        // The seat joins mSeated before it is filled, so code reached from onUserSitdownSuccess
        // already finds it there. With no free seat the player is queued as a watcher instead.
        mSeated.push_back(free);
        free->onUserSitdownSuccess(user);
        if (!mIsPlaying) refreshDisplayUser();
        if (isMe(user.userId)) {
            mUserMe = free;
            cbMySitDownSuccess();
        }
    }
    if (!mIsPlaying && getNumberUser() > 1) showTextWillStart(true);
}

// ---- "1110" ----

void GMMauBinhScene::onGMEventUserReady(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        showGMToast(message.readDataReceiver());
        return;
    }
    GMJsonMessageData data(message.readDataReceiver());
    GMTableSeating::applyReady(data, [this](double id) { return findUserbyID(id); });
}

// ---- "1116" ----

void GMMauBinhScene::onGMEventForceOut(const GMJsonMessage& message)
{
    const std::optional<GMTableSeating::Kick> other = GMTableSeating::kickOfAnother(*this, message);
    // An empty result means there is no other player to remove, and the handler ends here.
    if (!other) return;
    const GMTableSeating::Kick& kick = *other;
    // playerGone has to stay the first operand. With the order reversed, the short circuit would
    // skip it during a deal and the kicked player would keep his seat.
    if (GMTableSeating::playerGone(mSeats, mSeated, mLeavers, mListObserver, kick.userId,
                                   [](GMMauBinhUser* seat) { seat->onUserStandUp(); }) &&
        !mIsPlaying)
        refreshDisplayUser();
    switchOwnerTable(kick.newHost);
    showGMToast(kick.note);
    if (!mIsPlaying && getNumberUser() < 2) {
        showTextWillStart(false);
        resetDescriptionChi();
    }
}

// ---- "1242" ----

void GMMauBinhScene::onGMEventChangeSetting(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        showGMToast(message.readDataReceiver());
        return;
    }
    GMJsonMessageData data(message.readDataReceiver());
    // The new bet goes to mSettingBet; mBet, which the locked money is worked out from, is not
    // changed here.
    mSettingBet = data.readDouble();
    const int maxPlayers = data.readInt();
    // The limit is applied before the toast is built, because the text below asks getTwoPlayers
    // which of the two table kinds to name.
    changeMAxUSer(maxPlayers);
    mTableSwitches[0] = maxPlayers == 2;
    const bool host = mUserMe && isMe(mOwnerId);
    showGMToast(text(host ? "setting_phom_me" : "setting_phom_owner") + " " + text("setting_phom_changed") + " : " +
                text(getTwoPlayers() ? "setting_phom_solo" : "setting_phom_full_user") + ".");
}

// ---- "1300" ----

void GMMauBinhScene::onGMEventChat(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    GMTableSeating::showChat(*this, data, [this](double id) { return findUserbyID(id); });
}
