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
#include "Classes/tables/GMTLUser.h"
#include "Classes/tables/GMTableSeating.h"
#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"

#include <algorithm>

namespace {
// Keeps the seats of a shedding table in step with the server's messages about people: who created
// it, sat down, left, was forced out or is ready. mSeats holds the places on screen, mSeatedUsers
// the occupied ones, and mUserMe the local player's, null while only watching. mOwnerId decides
// who gets the start button and who the ready button. While a game runs the seats are not
// rearranged, and newcomers wait for the next deal.
std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }
}  // namespace

// The base class registers its own handlers first. Each lambda holds the scene's pointer, so the
// scene must outlive these registrations.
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
    GMUserData user = GMTableSeating::readPlayer(data);
    // A waiting player holds no cards: the next field belongs to the next record.
    if (!user.waiting) user.cardCount = data.readInt();
    return user;
}

// The shared settling comes first, so that on a rejoin into a running game the clearing of ready
// and host has the last word.
void GMShedTableScene::settleRecord(GMUserData& user, bool first, bool rejoin) const
{
    GMTableSeating::settleRecord(user, first, rejoin, mIsPlaying);
    if (rejoin && mIsPlaying) user.ready = user.host = false;
}

// Card counts are limited to what a seat can hold, because they later decide how many backs are
// dealt: with a limit of 10, a count of 14 becomes 10 and -1 becomes 0. The first record is the
// table's owner, and mOwnerId is set before that record is settled.
std::vector<GMUserData> GMShedTableScene::readPlayers(const std::string& part, bool rejoin)
{
    const int most = mSeats.empty() ? GMTLUser::kMaxHandCards : mSeats.front()->maxHandCards();
    return GMTableSeating::readRecords<GMUserData>(part, [&](GMJsonMessageData& data, std::vector<GMUserData>& records) {
        GMUserData user = readRecord(data, rejoin);
        user.cardCount = std::clamp(user.cardCount, 0, most);
        const bool first = records.empty();
        if (first) mOwnerId = user.userId;
        settleRecord(user, first, rejoin);
        records.push_back(user);
    });
}

// Ready is sent without a tap only if auto ready is on and the player is neither ready yet, nor
// host, nor owner. In all other cases the button is shown.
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
    // Without a new table there is nothing to stay for, so closing the dialog leads to the lobby,
    // unlike a failed snapshot, which may leave a table on show.
    if (!message.getSuccess()) {
        showDialogServer(message.readDataReceiver(), [this] { leaveToLobby(); });
        return;
    }
    GMJsonMessageData data(message.readDataReceiver());
    // The scene is handed over together with the data; the number and bet displayed below come
    // from its members, so this read has to precede disPlayTable.
    const GMTableSeating::NewTable table = GMTableSeating::readNewTable(*this, data);
    mSettingFlag3 = true;
    storeLockedMoney();
    disPlayTable(mTableNumber, mBet, table.moneyType);

    const GMUserData self = GMTableSeating::selfRecord(table.money);
    // The creator takes the front seat and is the owner at once. mUserMe is set before
    // cbMySitDownSuccess, which reports that the local player is seated.
    mUserMe = mSeats.front();
    handLearnsOwnId(self.userId);
    mOwnerId = self.userId;
    GMTableSeating::seatSelf(mUserMe, mSeatedUsers, self);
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
    const GMTableSeating::Leave leave = GMTableSeating::readLeave(data);
    // A registration other than 0 is a request concerning a later departure: nobody gives up a
    // seat now, and only the player who made it is told.
    if (leave.registration != 0) {
        if (isMe(leave.userId)) GMTableSeating::showLeaveRegistration(*this, leave.registration);
        return;
    }
    // The local player's own departure closes the table view, so the seat clean-up below is for
    // other players only.
    if (isMe(leave.userId)) {
        leaveForReason(leave.reason);
        return;
    }
    playerGone(leave.userId, leave.newHost, mGameEnded);
}

// Shared by leaving and being forced out. keepCards is true only for a departure while the end of
// a game is on show.
void GMShedTableScene::playerGone(double userId, double newHost, bool keepCards)
{
    // Both run the stand-up call-back; the first keeps the cards of a game on show.
    const auto standUp = [keepCards](GMTLUser* seat) {
        if (keepCards) seat->onUserStandUpNotResetCards();
        else seat->onUserStandUp();
    };
    // The seating call must stand first in this condition: it does the removal itself, and with
    // mIsPlaying tested first it would be skipped during a game. The rearranging alone waits until
    // no game runs.
    if (GMTableSeating::playerGone(mSeats, mSeatedUsers, mUsersToClear, mListObserver, userId, standUp) && !mIsPlaying)
        refreshDisplayUser();
    switchOwnerTable(newHost);
    GMAudio::getInstance()->userLeaveTable();
}

// ---- "1106" ----

void GMShedTableScene::onGMEventUserSitDown(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    GMUserData user = GMTableSeating::readSitDown(data);
    if (user.isEmpty()) return;

    // A player who still has a place on screen is seated there again instead of receiving a second
    // one.
    if (GMTLUser* shown = findUserbyID(mSeats, user.userId)) {
        GMTableSeating::seatAgain(mSeatedUsers, mUsersToClear, shown);
        return;
    }
    GMAudio::getInstance()->userJoinTable();
    if (mIsPlaying) {
        GMTableSeating::waitForNextDeal(user);
        eng::log("%s - joined", user.name.c_str());
    }
    // With all places taken the newcomer is queued among the watchers, and neither mSeatedUsers
    // nor mUserMe changes.
    GMTLUser* free = freeSeat();
    if (!free) {
        GMTableSeating::queueWatcher(mListObserver, user);
        return;
    }
    free->onUserSitdownSuccess(user);
    free->refreshStatus();
    mSeatedUsers.push_back(free);
    // A refresh may move players to other places, so it is left out while cards are on the table.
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
    GMTableSeating::applyReady(data, [this](double id) { return findUserbyID(mSeats, id); });
    // Only the owner reacts here: one ready player is enough to bring up the start button, and
    // autoStartIfEveryoneReady then checks for the whole table.
    if (mUserMe && isMe(mOwnerId) && getNumberUserReady() > 0) {
        showBtnReady(true, true);
        autoStartIfEveryoneReady();
    }
}

// ---- "1116" ----

void GMShedTableScene::onGMEventForceOut(const GMJsonMessage& message)
{
    const std::optional<GMTableSeating::Kick> other = GMTableSeating::kickOfAnother(*this, message);
    // An empty result leaves no other player to remove, so the handler ends.
    if (!other) return;
    const GMTableSeating::Kick& kick = *other;
    playerGone(kick.userId, kick.newHost, false);
    // The owner is checked after playerGone has dealt with a new host. An owner sees the name with
    // a fixed text, everyone else the note from the message.
    showGMToast(mUserMe && isMe(mOwnerId) ? kick.name + " " + text("MeKickUser") : kick.note);
}

// ---- "1242" ----

void GMShedTableScene::onGMEventChangeSetting(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        showGMToast(message.readDataReceiver());
        return;
    }
    GMJsonMessageData data(message.readDataReceiver());
    // The bet is kept because onSettingConfirmed sends it back with the next change of settings.
    mSettingBet = data.readDouble();
    const int maxPlayers = data.readInt();
    storeSettingFlag(data.readBool());
    changeMAxUSer(maxPlayers);
    // New settings cancel every player's readiness, since it was given for the old ones.
    for (GMTLUser* seat : mSeats) {
        seat->getGMUserData().ready = false;
        seat->refreshStatus();
    }
    // The owner's button goes away until onGMEventUserReady finds a ready player again. Others get
    // their ready button back, or with auto ready on they are reported ready at once.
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
        // Whether a refused chat line is worth a dialog depends on the table; where it is not, the
        // refusal passes silently.
        if (showsRefusedChat()) showDialogServer(message.readDataReceiver(), {});
        return;
    }
    GMJsonMessageData data(message.readDataReceiver());
    GMTableSeating::showChat(*this, data, [this](double id) { return findUserbyID(mSeats, id); });
}

// ---- the settings dialog's answer ----

void GMShedTableScene::onSettingConfirmed(bool changed, bool twoPlayers, bool autoReady, bool requestFlag)
{
    // Auto ready is a choice of this device: it is stored at once, even when no table setting
    // changed.
    mSettings[2] = autoReady;
    eng::UserDefault::getInstance()->setBoolForKey(kAutoReady, autoReady);
    eng::UserDefault::getInstance()->flush();
    if (mUserMe) {
        const GMUserData& me = mUserMe->getGMUserData();
        // Turning auto ready on between games takes effect immediately for a player who is not
        // ready and does not own the table.
        if (!me.ready && !isMe(mOwnerId) && autoReady && !mIsPlaying) {
            showBtnReady(false, false);
            GMSendData::getInstance()->ready(mMatchId, true);
        }
    }
    // The server hears only of real changes. The player limit is either 2 or 4, and the bet is the
    // one last stored in mSettingBet.
    if (changed) GMSendData::getInstance()->changeSettingTLMN(mMatchId, twoPlayers ? 2 : 4, mSettingBet, requestFlag);
}
