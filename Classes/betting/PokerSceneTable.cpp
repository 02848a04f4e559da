// The Poker table's messages about the table and its players: the snapshot, the rejoin, a new
// table, sitting down, leaving, being removed, money brought, the settings and chat.
#include "Classes/betting/PokerScene.h"

#include "Classes/betting/AvaPokerComp.h"
#include "Classes/core/GMAudio.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSendData.h"
#include "Classes/tables/GMTableSeating.h"
#include "engine/base/Log.h"

// The base scene's handlers go in first, then the rows for this table. Each row ties a command
// code to a method of this class, so a handler for a new command needs a row here before this list
// can route to it.
void PokerScene::registerGMEvent()
{
    GMBaseGameScene::registerGMEvent();
    GMTableSeating::addHandlers(this, {
                                          {CMD_BRING_MONEY, &PokerScene::onGMEventSaveMoney},
                                          {CMD_ENTER_NEW_TABLE, &PokerScene::onGMEventEnterTableNew},
                                          {CMD_LEAVE_TABLE, &PokerScene::onGMEventUserLeaveTable},
                                          {CMD_USER_SIT_DOWN, &PokerScene::onGMEventUserSitDown},
                                          {CMD_START_GAME, &PokerScene::onGMEventStartGame},
                                          {CMD_TABLE_INFO, &PokerScene::onGMEventDataTableGuest},
                                          {CMD_END_GAME, &PokerScene::onGMEventEndGame},
                                          {CMD_BET, &PokerScene::onGMEventBet},
                                          {CMD_DEAL_CARDS_BETTING, &PokerScene::onGMEventGetPoker},
                                          {CMD_RECONNECT_TABLE, &PokerScene::onGMEventReconnect},
                                          {CMD_KICKED_OUT, &PokerScene::onGMEventForceOut},
                                          {CMD_TABLE_SETTINGS, &PokerScene::onGMEventChangeSetting},
                                          {CMD_CHAT, &PokerScene::onGMEventChat},
                                      });
}

namespace {

// Splits the payload and takes its first piece; onGMEventSaveMoney shows that piece as the reason
// for a refusal.
std::string firstPart(const GMJsonMessage& message) { return GMTableSeating::firstPart(GMTableSeating::parts(message)); }

}  // namespace

// ---- "1105" and "3" ----

std::vector<GMUserPokerData> PokerScene::readGuestPlayers(const std::string& part)
{
    // The lambda runs on a record and reads its fields in the order they were sent, so a read
    // moved or left out shifts all that follow. It also looks at mIsPlaying, which the caller must
    // have set from the table head before it calls this.
    return GMTableSeating::readRecords<GMUserPokerData>(part, [this](GMJsonMessageData& data, std::vector<GMUserPokerData>& records) {
        GMUserPokerData r;
        r.userId = data.readDouble();
        r.name = data.readUTF();
        r.avatar = data.readUTF();
        r.lMoney = GMTableSeating::readMoney(data);
        r.ready = data.readBool();
        r.bObserver = data.readBool();
        eng::log("userData.bObserver: %d", int(r.bObserver));
        // Not used in this method, but it has to be read to reach the action and the bet behind
        // it.
        r.spareInt = data.readInt();
        // An observer's record ends before these two fields, so they are read for players alone
        // and an observer keeps the defaults.
        if (!r.bObserver) {
            r.lastAction = data.readInt();
            r.bet = data.readDouble();
        }
        // Between hands, an action of -1 with no bet gives false; the same record while a hand
        // runs gives true through mIsPlaying. An observer is never in the hand, whatever the other
        // values say.
        r.inHand = !r.bObserver && (r.lastAction >= 0 || r.bet > 0 || mIsPlaying);
        // Written as a negated test so that NaN is turned away along with zero and negative ids.
        // The return leaves the lambda for this record and does not end the reading of the others.
        if (!(r.userId > 0)) return;  // a record without a player takes no seat
        records.push_back(std::move(r));
    });
}

std::vector<GMUserPokerData> PokerScene::readRejoinPlayers(const std::string& part)
{
    // A rejoin record is shorter than a guest one: it has no avatar and no spare number, and the
    // action and bet are present without condition. As in readGuestPlayers, mIsPlaying must
    // already hold the new value.
    return GMTableSeating::readRecords<GMUserPokerData>(part, [this](GMJsonMessageData& data, std::vector<GMUserPokerData>& records) {
        GMUserPokerData r;
        r.userId = data.readDouble();
        r.name = data.readUTF();
        r.lMoney = GMTableSeating::readMoney(data);
        r.ready = data.readBool();
        // This flag is read to move past it and then dropped; everyone in this list is entered as
        // a player, not as an observer.
        data.readBool();
        r.lastAction = data.readInt();
        r.bet = data.readDouble();
        r.bObserver = false;
        eng::log("userData.bObserver: %d", 0);
        eng::log("userData.lMoney: %d", int(r.lMoney));
        r.inHand = r.lastAction >= 1 || r.bet > 0 || mIsPlaying;
        if (!(r.userId > 0)) return;
        records.push_back(std::move(r));
    });
}

void PokerScene::onGMEventDataTableGuest(const GMJsonMessage& message)
{
    // The order below matters: the head sets the table values and mIsPlaying, the record reader
    // depends on that flag, addUser seats the players, and only then can a running hand be laid
    // out over them.
    eng::log("%s == ", message.readDataReceiver().c_str());
    std::vector<std::string> parts;
    // The parts are indexed below without another check, so this early return is what keeps a
    // short or refused message from being read. Three parts are asked for, of which this method
    // reads the first two.
    if (!GMTableSeating::readParts(*this, message, 3, parts, [this] { returnToLobbyIfTableEmpty(); })) return;
    GMJsonMessageData table(parts[0]);
    GMTableSeating::readSnapshotHead(*this, table);
    const bool moneyType = GMTableSeating::moneyTypeFlag(table);
    GMCommon::getInstance()->mMe.mTableID = mMatchId;
    disPlayTable(mTableNumber, mBet, moneyType);
    disPlayTable2(mTableNumber);
    changeMAxUSer(mMaxPlayers);
    eng::log("isPlaying: %d", int(mIsPlaying));
    // The head goes on with these fields while a hand is running. Otherwise the restore members
    // keep their old values, which does no harm here because processChauRia is then not called.
    if (mIsPlaying) {
        restoreDealer = table.readDouble();
        restoreSmallBlind = table.readDouble();
        restoreBigBlind = table.readDouble();
        restoreTurn = table.readDouble();
        restorePot = table.readDouble();
        restoreBoard = table.readUTF();
        // A number that is not needed here, read to get to the text after it.
        table.readDouble();
        betShowAllMoney = table.readUTF();
        eng::log("betShowAllMoney: %s", betShowAllMoney.c_str());
        // The turn clock starts from a fixed length, not from a value in the message.
        turnSeconds = kRestoredTurnSeconds;
    }
    const std::vector<GMUserPokerData> records = readGuestPlayers(parts[1]);
    addUser(records);
    // The waiting text needs two seated players and no hand in progress, so it is tested after
    // addUser has filled the seats.
    if (getNumberUser() >= 2 && !mIsPlaying) showTextWait(true, keyText("txt_notice_wait"));
    if (mIsPlaying) processChauRia(records);
    forceCloseAllDialog();
}

void PokerScene::onGMEventReconnect(const GMJsonMessage& message)
{
    std::vector<std::string> parts;
    // Unlike the guest snapshot, this one needs two parts and passes no callback for a failed
    // read.
    if (!GMTableSeating::readParts(*this, message, 2, parts)) return;
    GMJsonMessageData table(parts[0]);
    const bool moneyType = GMTableSeating::readRejoinHead(*this, table);
    mMaxPlayers = table.readInt();
    // Set before readRejoinPlayers is called, because that method uses it to decide who is in the
    // hand.
    mIsPlaying = table.readBool();
    // Here the hand's fields are read whether or not a hand is running, and in another order than
    // in the guest snapshot: no blinds are read, and my own cards stand between the pot and
    // betShowAllMoney.
    restoreDealer = table.readDouble();
    restoreTurn = table.readDouble();
    restorePot = table.readDouble();
    // Kept in a local until the hands have been laid out, since they are turned up at the very
    // end.
    const std::string myCards = table.readUTF();
    betShowAllMoney = table.readUTF();
    restoreBoard = table.readUTF();
    table.readDouble();
    turnSeconds = kRestoredTurnSeconds;
    changeMAxUSer(mMaxPlayers);
    disPlayTable(mTableNumber, mBet, moneyType);
    disPlayTable2(mTableNumber);
    GMCommon::getInstance()->mMe.mTableID = mMatchId;
    const std::vector<GMUserPokerData> records = readRejoinPlayers(parts[1]);
    addUser(records);
    if (mIsPlaying) {
        // The restore places every hand face down first; then mine turns up.
        processChauRia(records);
        openCardsOfPlayer(GMCommon::getInstance()->mMe.mUserID, myCards, false);
    }
    doEventTimeStartGame();
    forceCloseAllDialog();
}

// ---- "1100" ----

void PokerScene::onGMEventEnterTableNew(const GMJsonMessage& message)
{
    eng::log("PokerScene::onGMEventEnterTableNew");
    if (!message.getSuccess()) {
        showDialogServer(message.readDataReceiver(), [this] {
            // The table id is copied and a reference to this scene is held before the swap, so
            // that replacing the scene cannot destroy it while this callback is still running.
            const double table = mMatchId;
            eng::RefPtr<PokerScene> keep(this);
            eng::RefPtr<GMBaseScene> lobby(GMRegistry::getInstance()->createScreen(GMRegistry::Screen::Lobby));
            // Without a lobby to go to, the player stays where he is and no leave request is sent.
            if (!lobby) return;
            GMCommon::replaceScene(this, lobby.get());
            // The old table is left before the zone is entered again.
            GMSendData::getInstance()->leaveTable(table);
            GMSendData::getInstance()->enterZone(kZone, 0);
        });
        return;
    }
    GMJsonMessageData data(message.readDataReceiver());
    GMCommon* common = GMCommon::getInstance();
    // Fills the scene's own table members and hands back what is not kept there: the kind of money
    // and my balance.
    const GMTableSeating::NewTable table = GMTableSeating::readNewTable(*this, data);
    disPlayTable(mTableNumber, mBet, table.moneyType);
    disPlayTable2(mTableNumber);

    // The message describes the table and not its creator, so my record is built from the account
    // data. The creator starts as host and ready.
    GMUserPokerData me;
    me.userId = common->mMe.mUserID;
    me.name = common->mMe.mDisplayName;
    me.lMoney = table.money;
    me.ready = true;
    me.host = true;
    me.bObserver = false;
    lIdOwner = me.userId;
    // My place is the first of allSeats, so that list must not be empty here. mUserMe is assigned
    // before onMySitDownSuccess, as it is for a later sit-down.
    mUserMe = GMTableSeating::seatSelf(allSeats.front(), seatedUsers, me);
    onMySitDownSuccess();
    refreshDisplayUser();
    forceCloseAllDialog();
    setEnableDebugSetCards(mMatchId);
}

// ---- "1106" ----

void PokerScene::onGMEventUserSitDown(const GMJsonMessage& message)
{
    eng::log("PokerScene::onGMEventUserSitDown");
    if (message.getSuccess()) {
        GMJsonMessageData data(message.readDataReceiver());
        GMUserPokerData r;
        r.userId = data.readDouble();
        r.name = data.readUTF();
        r.avatar = data.readUTF();
        r.lMoney = GMTableSeating::readMoney(data);
        // Whoever arrives during a hand watches it; whoever arrives between hands is ready at
        // once.
        r.ready = !mIsPlaying;
        r.bObserver = mIsPlaying;
        if (!(r.userId > 0)) return;
        // A player who already has a seat gets no second one, and his record is not rebuilt from
        // this message.
        if (AvaPokerComp* seated = findUserbyID(r.userId)) {
            // Back after asking to leave: he stays, last in the order.
            GMTableSeating::seatAgain(seatedUsers, leavingUsers, seated);
            return;
        }
        GMAudio::getInstance()->userJoinTable();
        if (mIsPlaying) {
            r.inHand = r.ready = r.host = false;
            r.bObserver = true;
            eng::log("%s - joined", r.name.c_str());
        }
        // With no seat free the newcomer is queued as a watcher, so he is not lost from the
        // table's lists.
        if (AvaPokerComp* seat = firstEmptySeat()) {
            seatedUsers.push_back(seat);
            seat->onUserSitdownSuccess(r);
            seat->refreshStatus();
            // Marks him as out of the running hand, so that he is not taken for a player still in
            // it.
            seat->folded = mIsPlaying;
            const bool me = isMe(r.userId);
            // Other players' arrivals do not redraw the seats in mid-hand; my own arrival does.
            if (!mIsPlaying || me) refreshDisplayUser();
            if (me) {
                mUserMe = seat;
                onMySitDownSuccess();
                refreshDisplayUser();
            }
        } else {
            GMTableSeating::queueWatcher(mListObserver, r.seatData());
        }
    }
    // Reached after a refused message too, since it depends on the seats and not on the newcomer.
    if (getNumberUser() >= 2 && !mIsPlaying) showTextWait(true, keyText("txt_notice_wait"));
}

// ---- "1103" and "1116" ----

void PokerScene::onGMEventUserLeaveTable(const GMJsonMessage& message)
{
    eng::log("PokerScene::onGMEventUserLeaveTable");
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    const GMTableSeating::Leave leave = GMTableSeating::readLeave(data);  // Poker keeps its host
    const double userId = leave.userId;
    // A nonzero value means that a leave was registered or changed, not carried out. Nobody stands
    // up, and the notice is shown to the player concerned alone.
    if (leave.registration != 0) {
        if (isMe(userId)) GMTableSeating::showLeaveRegistration(*this, leave.registration);
        return;
    }
    if (isMe(userId)) return leaveForReason(leave.reason);
    if (AvaPokerComp* seat = findUserbyID(userId)) {
        // While endPending is set the seat is noted in leavingUsers, once even if the message
        // comes twice. If he sits down again, seatAgain is given the same list.
        if (endPending) {
            // The hand has ended: he keeps his seat until the reset.
            if (std::find(leavingUsers.begin(), leavingUsers.end(), seat) == leavingUsers.end()) leavingUsers.push_back(seat);
        } else {
            standUp(seat);
            if (!mIsPlaying) refreshDisplayUser();
        }
    } else {
        // An id without a seat can still be among the watchers.
        removeUserObServer(userId);
    }
    if (getNumberUser() <= 1 && !mIsPlaying) showTextWait(false);
}

void PokerScene::onGMEventForceOut(const GMJsonMessage& message)
{
    // No value means that there is nothing more to do here, so the code below deals with the
    // removal of somebody else.
    const std::optional<GMTableSeating::Kick> kick = GMTableSeating::kickOfAnother(*this, message);
    if (!kick) return;
    const double userId = kick->userId;
    // Looks for the id among the seats and the watchers together; the lambda tells it how a seat
    // of this table is emptied. The redraw and the sound follow when it reports that somebody
    // went.
    if (GMTableSeating::playerGone(allSeats, seatedUsers, leavingUsers, mListObserver, userId,
                                   [](AvaPokerComp* seat) { seat->onUserStandUp(); })) {
        if (!mIsPlaying) refreshDisplayUser();
        GMAudio::getInstance()->userLeaveTable();
    }
    if (getNumberUser() <= 1 && !mIsPlaying) showTextWait(false);
    // The table's owner reads the removed player's name with a fixed text; the others read the
    // note that came with the message.
    showGMToast(isMe(lIdOwner) ? kick->name + " " + keyText("MeKickUser") : kick->note);
}

// ---- "121010", "1242", "1300" ----

void PokerScene::onGMEventSaveMoney(const GMJsonMessage& message)
{
    eng::log("PokerScene::onGMEventSaveMoney");
    if (!message.getSuccess()) return showGMToast(firstPart(message));
    GMJsonMessageData data(message.readDataReceiver());
    AvaPokerComp* seat = findUserbyID(data.readDouble());
    const double money = data.readDouble();
    if (!seat) return;
    // The amount replaces the balance and is not added to it: 500 on a seat showing 200 leaves
    // 500.
    seat->getGMUserData().money = money;
    seat->refreshMoney();
}

void PokerScene::onGMEventChangeSetting(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return showGMToast(message.readDataReceiver());
    GMJsonMessageData data(message.readDataReceiver());
    // The new bet goes to mSettingBet; mBet is left as it is here.
    mSettingBet = data.readDouble();
    mMaxPlayers = data.readInt();
    changeMAxUSer(mMaxPlayers);
    fiveSeatMode = mMaxPlayers == 5;
    const bool meHost = mUserMe && mUserMe->getGMUserData().host;
    showGMToast(keyText(meHost ? "setting_phom_me" : "setting_phom_owner") + " " + keyText("setting_phom_changed") + " : " +
                keyText(fiveSeatMode ? "setting_poker_5" : "setting_poker_9") + ".");
}

void PokerScene::onGMEventChat(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    // The shared chat code does not know this table's seats, so it gets a lookup from player id to
    // seat.
    GMTableSeating::showChat(*this, data, [this](double id) { return findUserbyID(id); });
}
