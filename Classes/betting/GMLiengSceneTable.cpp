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
#include "Classes/tables/GMTableSeating.h"
#include "engine/base/Log.h"

#include <algorithm>

// Connects each table command to its handler and keeps the seats in step with the server. A
// handler checks for success, reads the fields in order into a player record, and then changes
// seats and display. The handlers share seatedUsers, mUserMe, lIdOwner and mIsPlaying; while a
// deal runs, arrivals wait and most seat changes do not rearrange the table. The snapshot here and
// the rejoin message read players through readPlayers and rebuild a running deal through
// restoreRunningGame, always after the seats are filled.
void GMLiengScene::registerGMEvent()
{
    GMBaseGameScene::registerGMEvent();
    GMTableSeating::addHandlers(this, {
                                          {CMD_ENTER_NEW_TABLE, &GMLiengScene::onGMEventEnterTableNew},
                                          {CMD_TABLE_INFO, &GMLiengScene::onGMEventDataTableGuest},
                                          {CMD_LEAVE_TABLE, &GMLiengScene::onGMEventUserLeaveTable},
                                          {CMD_USER_SIT_DOWN, &GMLiengScene::onGMEventUserSitDown},
                                          {CMD_READY, &GMLiengScene::onGMEventUserReady},
                                          {CMD_START_GAME, &GMLiengScene::onGMEventSTARTGAME},
                                          {CMD_END_GAME, &GMLiengScene::onGMEventENDGAME},
                                          {CMD_RECONNECT_TABLE, &GMLiengScene::onGMEventReconnect},
                                          {CMD_TURN_CARD, &GMLiengScene::onGMEventLatBai},
                                          {CMD_BET, &GMLiengScene::onGMEventBET},
                                          {CMD_BRING_MONEY, &GMLiengScene::onGMEventSaveMoney},
                                          {CMD_KICKED_OUT, &GMLiengScene::onGMEventForceOut},
                                          {CMD_CHAT, &GMLiengScene::onGMEventChat},
                                      });
}

// Shows the server's text and, if the table was empty, goes back to the lobby once the dialog
// calls back. A scene that already has players stays where it is.
void GMLiengScene::failedEnterTable(const GMJsonMessage& message, bool sendLeave)
{
    const std::string text = GMTableSeating::firstPart(GMTableSeating::parts(message));
    // Taken when the dialog opens, so players seated while it is up do not change the outcome.
    const bool nobody = seatedUsers.empty();
    showDialogServer(text, [this, sendLeave, nobody] {
        if (!nobody) return;
        // The table id and a reference to the scene are held here because the scene is replaced
        // before the leave request goes out.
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
    const GMTableSeating::NewTable table = GMTableSeating::readNewTable(*this, data);
    disPlayTable(mTableNumber, mBet, table.moneyType);
    disPlayTable2(mTableNumber);

    resetAllUser();
    // The creator of a Lieng table is not shown ready.
    GMUserData self = GMTableSeating::selfRecord(table.money);
    self.ready = false;
    // Whoever opens the table owns it, so the id comes from my own record and not from the
    // message.
    lIdOwner = self.userId;
    // The list must be empty before seatSelf, which receives it along with the first seat, or
    // players of an earlier table would remain in it.
    seatedUsers.clear();
    mUserMe = GMTableSeating::seatSelf(allSeats.front(), seatedUsers, self);
    mUserMe->setMoneyStart(table.money);
    refreshDisplayUser();
    cbMySitDownSuccess();
    setEnableDebugSetCards(mMatchId);
}

// ---- "1105" and "3" ----

std::vector<GMUserData> GMLiengScene::readPlayers(const std::string& part, bool rejoin)
{
    // One reader serves two record layouts. Fields are taken by position, so each branch must
    // consume exactly the fields of its own layout, or the records after it are read out of step.
    return GMTableSeating::readRecords<GMUserData>(part, [rejoin](GMJsonMessageData& data, std::vector<GMUserData>& records) {
        GMUserData user;
        user.userId = data.readDouble();
        user.name = data.readUTF();
        if (!rejoin) {
            user.avatar = data.readUTF();
            user.money = GMTableSeating::readMoney(data);
        } else {
            user.gameAmount1 = GMTableSeating::readMoney(data);  // the money at the start of the game
        }
        // The value is not kept, but it has to be read to reach the next field.
        data.readBool();
        user.ready = false;
        user.waiting = data.readBool();
        if (!rejoin) user.gameInt1 = data.readInt();
        user.gameInt6 = data.readInt();   // the last action type
        user.betInDeal = data.readDouble();
        if (rejoin) {
            user.gameText6 = data.readUTF();  // the cards turned face up
            user.gameAmount2 = data.readDouble();
            // A rejoin record names only the start money, so the current money is derived: 1000 at
            // the start with 300 bet leaves 700.
            user.money = user.gameAmount1 - user.betInDeal;
        }
        // Tested after the last field, so that skipping a record still leaves the reader at the
        // start of the next one.
        if (user.isEmpty()) return;  // a record without a player takes no seat
        records.push_back(user);
    });
}

void GMLiengScene::onGMEventDataTableGuest(const GMJsonMessage& message)
{
    // Runs before the success check, so a refused entry resets the table as well.
    onReset();
    if (!message.getSuccess()) return failedEnterTable(message, false);
    const std::vector<std::string> parts = GMTableSeating::parts(message);
    // The fourth part is read just below, so a shorter message ends here with the dialogs closed.
    if (parts.size() < 4) {
        forceCloseAllDialog();
        return;
    }
    lIdOwner = GMJsonMessageData(parts[3]).readDouble();
    GMJsonMessageData table(parts[0]);
    GMTableSeating::readSnapshotHead(*this, table);
    const bool moneyType = table.readBool();
    disPlayTable(mTableNumber, mBet, moneyType);
    disPlayTable2(mTableNumber);
    GMLiengGetChip::lminMoney = mBet;

    std::vector<GMUserData> records = readPlayers(parts[1], false);
    for (size_t i = 0; i < records.size(); ++i) {
        GMUserData& u = records[i];
        if (i == 0) {
            u.host = true;
            // The first player record overrides the owner read from the fourth part, which
            // therefore counts only when there are no records.
            lIdOwner = u.userId;
        }
        u.inDeal = mIsPlaying && !isMe(u.userId) && !u.waiting;
        if (u.inDeal) u.host = false;
    }
    addUser(records);
    // The reverse of the rejoin case: the snapshot gives the money left, so the start money is
    // that plus the bet, 700 + 300 = 1000.
    for (GMBaCayUser* seat : seatedUsers) seat->setMoneyStart(seat->getGMUserData().money + seat->getGMUserData().betInDeal);
    refreshDisplayUser();
    if (mIsPlaying) {
        showTextWait(false);
        // The pot is added up from the players' bets, where the rejoin message brings it as a
        // field.
        double pot = 0;
        for (GMBaCayUser* seat : seatedUsers) pot += seat->getGMUserData().betInDeal;
        restoreRunningGame(false, pot, 0);
    }
    if (!mUserMe)
        for (GMBaCayUser* seat : allSeats) seat->setDisplaySisdown();
    if (!mIsPlaying && getNumberUser() >= 2 && mUserMe && !mUserMe->getGMUserData().waiting) showTextWait(true);
    forceCloseAllDialog();
}

// Rebuilds cards, bets and statuses in the middle of a deal. A rejoin also restores my cards, the
// face-up cards and the running turn; a watcher's snapshot stops before the turn, so its
// turnSeconds of 0 is not used.
void GMLiengScene::restoreRunningGame(bool rejoin, double pot, float turnSeconds)
{
    runUpdateMoneyCenterPot(potLabel, pot);
    // All hands are laid out before the loop, which looks them up by seat to turn cards over.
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
            // A card whose index is already 1 or more is left as it is. The limits also stop at
            // the shorter of the two lists.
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
    GMUserData user = GMTableSeating::readSitDown(data);
    user.ready = false;  // Lieng shows nobody ready as he sits down
    if (user.isEmpty()) return;
    // A player who already has a seat is handed to seatAgain and never gets a second one.
    if (GMBaCayUser* seated = findUserbyID(user.userId)) {
        GMTableSeating::seatAgain(seatedUsers, leavingUsers, seated);
        return;
    }
    GMAudio::getInstance()->userJoinTable();
    // Someone who arrives during a deal has to wait for the next; between deals he can play at
    // once.
    if (mIsPlaying) GMTableSeating::waitForNextDeal(user);
    else user.waiting = false;
    GMBaCayUser* seat = freeSeatInOrder();
    // With no free seat the player joins the watchers instead.
    if (!seat) {
        GMTableSeating::queueWatcher(mListObserver, user);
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
        // During a deal another player's arrival does not rearrange the seats. My own does,
        // because the view has to be arranged around me.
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
    const GMTableSeating::Leave leave = GMTableSeating::readLeave(data);
    const double userId = leave.userId;
    // A non-zero registration only concerns leaving later, so nobody is removed here, and other
    // players' registrations are ignored.
    if (leave.registration != 0) {
        if (!isMe(userId)) return;
        RegisterOut = true;
        GMTableSeating::showLeaveRegistration(*this, leave.registration);
        return;
    }
    // My own departure is handled as a whole by leaveForReason, so none of the seat updates below
    // run.
    if (isMe(userId)) return leaveForReason(leave.reason);
    if (playerGone(userId)) {
        // In a running deal the seats keep their places, and only the departed player's is given
        // up.
        if (!mIsPlaying) refreshDisplayUser();
        GMAudio::getInstance()->userLeaveTable();
    }
    // Follows the removal, so the new owner is marked among the players who remain.
    switchOwnerTable(leave.newHost);
    if (!mIsPlaying && getNumberUser() <= 1) showTextWait(false);
}

void GMLiengScene::onGMEventForceOut(const GMJsonMessage& message)
{
    const std::optional<GMTableSeating::Kick> other = GMTableSeating::kickOfAnother(*this, message);
    // An empty result means there is no other player to remove, so nothing below applies.
    if (!other) return;
    const GMTableSeating::Kick& kick = *other;
    if (playerGone(kick.userId) && !mIsPlaying) refreshDisplayUser();
    switchOwnerTable(kick.newHost);
    if (!mIsPlaying && getNumberUser() < 2) showTextWait(false);
    // Asked after the owner has been switched, so it is the current owner who reads the name with
    // the fixed text; everyone else reads the server's note.
    if (isMe(lIdOwner))
        showGMToast(kick.name + " " + GMCommon::getInstance()->getStringforKey("MeKickUser"));
    else
        showGMToast(kick.note);
}

// ---- "1110", "1300", "121010" ----

void GMLiengScene::onGMEventUserReady(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    // The seat search is passed in as a function, which lets the shared code find players without
    // knowing this scene.
    GMTableSeating::applyReady(data, [this](double id) { return findUserbyID(id); });
}

void GMLiengScene::onGMEventChat(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    GMTableSeating::showChat(*this, data, [this](double id) { return findUserbyID(id); });
}

void GMLiengScene::onGMEventSaveMoney(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        showDialogServer(GMTableSeating::firstPart(GMTableSeating::parts(message)), nullptr);
        return;
    }
    GMJsonMessageData data(message.readDataReceiver());
    GMBaCayUser* seat = findUserbyID(data.readDouble());
    // Both values are read before the seat is checked, and an id without a seat changes nothing.
    const double money = data.readDouble();
    if (!seat) return;
    // The effect gets the old and the new sum, so it must run before the record is overwritten.
    seat->effectUpdateMoney(seat->getGMUserData().money, money);
    seat->getGMUserData().money = money;
    // The new sum is also the base from which onGMEventBET subtracts bets; with the old one, the
    // next bet would undo the money just brought.
    seat->setMoneyStart(money);
}
