// The Xoc Dia table scene: entering, the table messages, the players, the road and leaving.
#include "Classes/betting/xocdia/GameScene.h"

#include "Classes/betting/xocdia/GameView.h"
#include "Classes/betting/xocdia/Params.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/screens/GMSelectGame.h"
#include "Classes/tables/GMBaseUser.h"
#include "Classes/tables/GMTableSeating.h"
#include "Classes/ui/GMDialogSettingLieng.h"
#include "engine/base/Log.h"

#include <algorithm>

namespace xocdia {

namespace {

std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }

// A phase length or an elapsed time from the server, kept within an hour so the clock's sums
// stay in range.
int seconds(GMJsonMessageData& data) { return std::clamp(data.readInt(), 0, GameScene::kMaxSeconds); }

// The part of a payload, or empty text past the last one.
std::string partOf(const std::vector<std::string>& parts, size_t i) { return i < parts.size() ? parts[i] : ""; }

}  // namespace

// What "1105" and "3" tell of a table, read into one form.
struct GameScene::Snapshot
{
    // Filled by the two message readers and consumed by applySnapshot, so the differences in field
    // order end there.
    double tableId = 0;
    double minBet = 0;
    int tableNumber = 0;
    bool moneyType = true;
    double hostId = -1;
    // The player next in line to host; removePlayer hands the scene's copy to the view.
    double nextHostId = -1;
    int betTime = 0;
    int waitTime = 0;
    // Seconds of the round already gone. Betting counts as open while this is below betTime.
    int elapsed = 0;
    // Acted on for 0 and 1, the even and the odd door; any other value means that no sale is
    // restored.
    int soldDoor = -1;
    // 0 stands for the even side and 1 for the odd one; anything else restores no refusal.
    int refusedSide = -1;
    // Read from the rejoin message alone, so it stays 0 for a guest snapshot.
    double myPurchase = 0;
    // Their stakes are filled in, but roundBet is still 0 until applySnapshot adds them up.
    std::vector<User> players;
};

GameScene* GameScene::create()
{
    auto* scene = new GameScene();
    return eng::autoreleaseIfInitialized(scene, scene->init());
}

void GameScene::registerInRegistry()
{
    // Lets the registry build this scene from the zone name, without depending on the class
    // itself.
    GMRegistry::getInstance()->setZoneSceneFactory(kZone, [] { return GameScene::create(); });
}

bool GameScene::init()
{
    if (!GMBaseGameScene::init()) return false;
    // The model is shared and outlives the scene, so the players and stakes of an earlier table
    // have to be cleared here.
    GameLogic::getInstance()->init();
    return true;
}

void GameScene::onEnter()
{
    GMBaseGameScene::onEnter();
    if (mView) return;  // built once; a scene that enters again keeps its table
    initTableGame();
    mNextHostId = -1;
    mPreviousNextHostId = -1;
    mTooPoorToStay = false;
    mLeaveRegistered = false;
    mCoins = {};
    mClock = eng::Node::create();
    addChild(mClock);
    mView = GameView::create();
    // The view gets its dispatcher before it is added to the scene, so it has somebody to report
    // to once it is shown.
    mView->setGameDispatcher(this);
    addChild(mView);
    for (GMBaseUser* seat : {mView->getMySeat(), mView->getHostSeat()})
        seat->setCallBackOnInfo([this](GMBaseUser* s) { showUserInfo(s); });
    showDialogWaiting(true);
}

// Null until onEnter has built the view.
GMBaseUser* GameScene::GetmUserMe() { return mView ? mView->getMySeat() : nullptr; }

// Works from the id in Params, which is set when a table message is applied, not when the scene is
// created.
bool GameScene::isMe(double id) const { return id == Params::myUserId; }

double GameScene::myMoney() const { return GameLogic::getInstance()->getUserMoney(Params::myUserId); }

void GameScene::setMyRecordMoney(double money)
{
    // The conditional yields the member itself, so one assignment writes the balance that fits
    // this table's kind of money and leaves the other alone.
    GM_ME_Data& me = GMCommon::getInstance()->mMe;
    (mMoneyType ? me.mMoney1 : me.mMoney2) = money;
}

void GameScene::notice(const std::string& key)
{
    if (mView) mView->showSmallNotice(text(key.c_str()));
}

void GameScene::registerGMEvent()
{
    GMBaseGameScene::registerGMEvent();
    // The table snapshot and the rejoin have handlers of their own, which meet again in
    // applySnapshot.
    GMTableSeating::addHandlers(this, {
        {CMD_ENTER_NEW_TABLE, &GameScene::onGMEventEnterTableNew},
        {CMD_TABLE_INFO, &GameScene::onGMEventDataTableGuest},
        {CMD_XOCDIA_BET, &GameScene::onGMEventUserBet},
        {CMD_XOCDIA_POT_UPDATE, &GameScene::onGMEventUpdatePot},
        {CMD_END_GAME_XOCDIA, &GameScene::onGMEventEndRound},
        {CMD_USER_SIT_DOWN, &GameScene::onGMEventUserSitDown},
        {CMD_XOCDIA_HOST, &GameScene::onGMEventRegisterHost},
        {CMD_XOCDIA_HOST_REFUSE, &GameScene::onGMEventRefuseBet},
        {CMD_XOCDIA_SELL_DOOR, &GameScene::onGMEventBanBet},
        {CMD_XOCDIA_BUY_DOOR, &GameScene::onGMEventMuaBet},
        {CMD_LEAVE_TABLE, &GameScene::onGMEventUserLeaveTable},
        {CMD_CHAT, &GameScene::onGMEventChat},
        {CMD_RECONNECT_TABLE, &GameScene::onGMEventReconnect},
        {CMD_XOCDIA_RESULT_HISTORY, &GameScene::onGMEventRequestHistory},
        {CMD_XOCDIA_TRANSACTION_HISTORY, &GameScene::onGMEventTransHistory},
        {CMD_XOCDIA_CANCEL_OR_DOUBLE, &GameScene::onGMEventCancelBet},
        {EVENT_UPDATE_MY_MONEY, &GameScene::onGMEventUpdateMyMoney},
        {CMD_XOCDIA_PLAYER_LIST, &GameScene::onGMEventListPlayer},
    });
}

// ---- the settings, the chat, the back key ----

void GameScene::onGameSetting()
{
    // The test for a positive id keeps an owner id that is not set from matching an account id
    // that is not set.
    const bool owner = mOwnerId > 0 && mOwnerId == GMCommon::getInstance()->mMe.mUserID;
    GMDialogSettingLieng* dialog = GMDialogSettingLieng::create(this, owner);
    if (!dialog) return;
    addChild(dialog, kZoderShadowExtend + 1);
    dialog->show();
}

void GameScene::onShowChatPopup() { handleOpenChatPopup(); }

// Names the base class on purpose: a plain call would come back through onShowChatPopup and never
// end.
void GameScene::handleOpenChatPopup() { GMBaseGameScene::onShowChatPopup(); }

void GameScene::handleInvite() { cbInvite(nullptr); }

void GameScene::handleUserInfo(double userId)
{
    showDialogWaiting(true);
    GMSendData::getInstance()->getplayerInfo(userId);
}

void GameScene::handleRequestListPlayer()
{
    GMSendData::getInstance()->requestXocDiaListPlayer(Params::myUserId, mMatchId);
}

void GameScene::onBackButtonKey()
{
    const bool host = Params::lHostId == Params::myUserId;
    // In round state 1 the player can go at once. Otherwise he can if he has not bet, is not the
    // host and has fewer than three quick rejoins; with three, the key registers a leave even
    // without a bet.
    if (mRoundState == 1 || (!mBetThisRound && !host && GameLogic::getInstance()->getNumOfSpamJoin() < 3)) {
        leaveTable();
        return;
    }
    // A second press takes the registration back. Nothing is sent to the server here; the flag
    // stays in the scene.
    mLeaveRegistered = !mLeaveRegistered;
    notice(mLeaveRegistered ? "register_leave_table" : "cancel_leave_table");
}

void GameScene::leaveTable()
{
    // The timers are stopped first, so none of them acts on a table that is being left.
    stopTimers();
    GMSendData::getInstance()->leaveTable(mMatchId);
    goToLobby();
}

// ---- requests ----

void GameScene::sendXocDia(const char* code, const std::function<void(GMJsonMessage&)>& fill)
{
    GMJsonMessage message(code);
    // The callback fills the message before this method returns, which is why the callers may
    // capture their arguments by reference.
    fill(message);
    GMSendData::getInstance()->send(message);
}

void GameScene::sendBetRequest(double amount, int door)
{
    sendXocDia(CMD_XOCDIA_BET, [&](GMJsonMessage& m) {
        // The order of the writes is the format of the message and must not be changed, here or in
        // the requests below.
        m.writeBool(mMoneyType);
        m.writeDouble(amount);
        m.writeInt(door);
        m.writeDouble(Params::myUserId);
        m.writeDouble(mMatchId);
    });
}

void GameScene::sendRefuseBetRequest(int side)
{
    sendXocDia(CMD_XOCDIA_HOST_REFUSE, [&](GMJsonMessage& m) {
        m.writeDouble(mMatchId);
        m.writeInt(side);
    });
}

void GameScene::sendBanBetRequest(int door)
{
    sendXocDia(CMD_XOCDIA_SELL_DOOR, [&](GMJsonMessage& m) {
        m.writeDouble(mMatchId);
        m.writeInt(door);
    });
}

void GameScene::sendMuaBetRequest(double amount)
{
    // Written as a whole number like every amount; no 32-bit int on the way.
    sendXocDia(CMD_XOCDIA_BUY_DOOR, [&](GMJsonMessage& m) {
        m.writeDouble(mMatchId);
        m.writeDouble(std::trunc(amount));
    });
}

void GameScene::sendCancelBet()
{
    sendXocDia(CMD_XOCDIA_CANCEL_OR_DOUBLE, [&](GMJsonMessage& m) {
        m.writeDouble(mMatchId);
        // Cancel and double share one command; 0 asks for the cancel and 1, in sendDoubleBet, for
        // the double.
        m.writeInt(0);
    });
}

void GameScene::sendDoubleBet()
{
    sendXocDia(CMD_XOCDIA_CANCEL_OR_DOUBLE, [&](GMJsonMessage& m) {
        m.writeDouble(mMatchId);
        m.writeInt(1);
    });
}

void GameScene::sendRegisterHostRequest()
{
    sendXocDia(CMD_XOCDIA_HOST, [&](GMJsonMessage& m) {
        m.writeDouble(GMCommon::getInstance()->mMe.mUserID);
        // 1 asks to become host; sendResignHostRequest sends the same fields with 0.
        m.writeInt(1);
        m.writeDouble(mMatchId);
    });
}

void GameScene::sendResignHostRequest()
{
    sendXocDia(CMD_XOCDIA_HOST, [&](GMJsonMessage& m) {
        m.writeDouble(GMCommon::getInstance()->mMe.mUserID);
        m.writeInt(0);
        m.writeDouble(mMatchId);
    });
}

void GameScene::sendHistories()
{
    std::string road;
    // A road of 0 and 4 is sent as "0,4,-1", an empty one as "-1". The receiver drops the last
    // element unseen, so the closing mark must be there.
    for (int code : GameLogic::getInstance()->getHistories()) road += std::to_string(code) + ",";
    road += "-1";
    sendXocDia(CMD_XOCDIA_TRANSACTION_HISTORY, [&](GMJsonMessage& m) {
        m.writeDouble(mMatchId);
        m.writeUTF(road);
    });
}

void GameScene::handleCancelBet() { sendCancelBet(); }

// ---- entering ----

void GameScene::setUpTable()
{
    // Reads the minimum bet, host, table number and kind of money from the scene, so the callers
    // assign those first.
    GameLogic* model = GameLogic::getInstance();
    // A minimum that gives no chips leaves the former values standing in both the model and the
    // view; otherwise both get the same five.
    if (auto chips = GameLogic::chipValuesFor(mMinBet)) {
        model->setChipValues(std::vector<double>(chips->begin(), chips->end()));
        mView->setChipValues(std::vector<double>(chips->begin(), chips->end()));
    }
    disPlayTable(mTableNumber, mMinBet, mMoneyType);
    Params::lHostId = mHostId;
    // The two caps on stakes grow with the minimum bet, so they are worked out again for each
    // table.
    mEvenOddCap = kEvenOddCapBets * mMinBet;
    mSideCap = kSideCapBets * mMinBet;
}

void GameScene::addPlayer(const User& user)
{
    // The model and the view each keep their own list of players, so both are told here, and
    // removePlayer takes from both.
    GameLogic::getInstance()->addUser(user);
    // A passing record, made just to get the display name from the shared helper.
    GMUserData record;
    record.userId = user.userId;
    record.name = user.name;
    mView->addUser(user.userId, user.avatar, GMBaseUser::displayName(record), user.money);
}

void GameScene::removePlayer(double id)
{
    GameLogic::getInstance()->removeUser(id);
    mView->removeUser(id);
    // The next host is shown again after the removal, so mNextHostId must be up to date before
    // this method is called.
    mView->prepareHost(mNextHostId);
}

void GameScene::onGMEventEnterTableNew(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        showDialogServer(message.readDataReceiver(), [] {});
        return;
    }
    GMJsonMessageData data(message.readDataReceiver());
    mMatchId = data.readDouble();
    mMinBet = data.readDouble();
    // This number and the one after it are read to get to the table number and are not kept.
    data.readDouble();
    data.readInt();
    mTableNumber = data.readInt();
    mMoneyType = data.readBool();
    mBetTime = seconds(data);
    mWaitTime = seconds(data);
    mElapsed = seconds(data);
    mBet = mMinBet;

    GM_ME_Data& me = GMCommon::getInstance()->mMe;
    // A table just created has no host yet, and setUpTable passes this on to Params.
    mHostId = -1;
    mView->setTableMinmoney(mMinBet);
    // The locked sum is the minimum bet times the factor of the current zone.
    me.mLockedMoney = mMinBet * GMSelectGame::GetkLockCurrentZone();
    mNextHostId = -1;
    setUpTable();
    me.mValue17 = mTableNumber;
    me.mTableID = mMatchId;
    // Must come before my record is added and the game is started, because isMe and the model
    // compare against this id.
    Params::myUserId = me.mUserID;
    User mine;
    mine.userId = me.mUserID;
    mine.name = me.mDisplayName;
    mine.avatar = me.mAvatar;
    mine.money = mMoneyType ? me.mMoney1 : me.mMoney2;
    addPlayer(mine);
    // Last, once the phase times, the table values and my seat are in place; true marks a new
    // table, where applySnapshot passes false.
    runGame(true);
}

namespace {

// The players of a snapshot, each: id, avatar, name, money, then his stakes on the six doors.
std::vector<User> readPlayers(const std::string& part)
{
    return GMTableSeating::readRecords<User>(part, [](GMJsonMessageData& data, std::vector<User>& players) {
        User user;
        user.userId = data.readDouble();
        user.avatar = data.readUTF();
        user.name = data.readUTF();
        user.money = GMTableSeating::readMoney(data);
        // Reads six stakes. A negative number or NaN becomes 0, so neither can get into the sums
        // made from them.
        for (double& stake : user.doorBets) stake = std::max(0.0, data.readDouble());
        players.push_back(user);
    });
}

}  // namespace

void GameScene::onGMEventDataTableGuest(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        eng::log("GameScene::onGMEventDataTableGuest: refused, table %.0f", GMCommon::getInstance()->mMe.mTableID);
        showDialogServer(message.readDataReceiver(), [this] {
            // Uses the id from the account data, since mMatchId is not filled from this message
            // when it is refused.
            GMSendData::getInstance()->leaveTable(GMCommon::getInstance()->mMe.mTableID);
            goToLobby();
        });
        return;
    }
    const std::vector<std::string> parts = GMCommon::splitString(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY);
    // A missing part is read as empty text, so a short payload does not index past the list.
    GMJsonMessageData data(partOf(parts, 0));
    Snapshot s;
    s.tableId = data.readDouble();
    s.minBet = data.readDouble();
    data.readBool();
    data.readInt();
    data.readUTF();
    s.tableNumber = data.readInt();
    s.moneyType = data.readBool();
    s.hostId = data.readDouble();
    s.nextHostId = data.readDouble();
    s.betTime = seconds(data);
    s.waitTime = seconds(data);
    s.elapsed = seconds(data);
    s.soldDoor = data.readInt();
    s.refusedSide = data.readInt();
    s.players = readPlayers(partOf(parts, 1));
    applySnapshot(s, false);
}

void GameScene::onGMEventReconnect(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        // A refused rejoin is handled like a refused snapshot, with the same dialog and the way
        // back to the lobby.
        onGMEventDataTableGuest(message);
        return;
    }
    const std::vector<std::string> parts = GMCommon::splitString(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY);
    GMJsonMessageData data(partOf(parts, 0));
    Snapshot s;
    // The head starts with the kind of money and has the bet before the table id, unlike the guest
    // snapshot, so the two readers cannot be exchanged.
    s.moneyType = data.readBool();
    s.minBet = data.readDouble();
    s.tableId = data.readDouble();
    data.readBool();
    data.readInt();
    data.readUTF();
    s.tableNumber = data.readInt();
    s.hostId = data.readDouble();
    s.nextHostId = data.readDouble();
    s.betTime = seconds(data);
    s.waitTime = seconds(data);
    s.elapsed = seconds(data);
    s.soldDoor = data.readInt();
    s.refusedSide = data.readInt();
    s.myPurchase = data.readDouble();
    s.players = readPlayers(partOf(parts, 1));
    applySnapshot(s, true);
}

void GameScene::applySnapshot(const Snapshot& s, bool rejoin)
{
    GameLogic* model = GameLogic::getInstance();
    GM_ME_Data& me = GMCommon::getInstance()->mMe;
    mMatchId = s.tableId;
    mMinBet = s.minBet;
    mBet = s.minBet;
    mTableNumber = s.tableNumber;
    mMoneyType = s.moneyType;
    mView->setTableMinmoney(mMinBet);
    me.mLockedMoney = mMinBet * GMSelectGame::GetkLockCurrentZone();
    mHostId = s.hostId;
    mNextHostId = s.nextHostId;
    mBetTime = s.betTime;
    mWaitTime = s.waitTime;
    mElapsed = s.elapsed;
    me.mValue17 = mTableNumber;
    me.mTableID = mMatchId;
    Params::myUserId = me.mUserID;
    // Has to follow the assignments above, from which it takes the chips, the host and the caps.
    setUpTable();

    // With a betting time of 20, an elapsed time of 12 is open and 20 is closed.
    const bool open = mElapsed < mBetTime;
    DoorAmounts totals{};
    DoorAmounts mine{};
    // Copied on purpose, because the stakes and the balance are changed before the player is
    // added.
    for (User user : s.players) {
        if (!(user.userId > 0)) continue;
        if (open) {
            for (int d = 0; d < kDoors; ++d) {
                totals[d] += user.doorBets[d];
                user.roundBet += user.doorBets[d];
            }
            // The balance arrives with this round's stakes still in it: 1000 with stakes of 100
            // and 50 becomes 850, matching what the model expects.
            user.money = std::max(0.0, user.money - user.roundBet);
            if (isMe(user.userId)) mine = user.doorBets;
        } else {
            // Once betting is over the stakes are dropped and the balance is taken as sent.
            user.doorBets = {};
        }
        addPlayer(user);
        for (int d = 0; d < kDoors; ++d) mView->setChipsIn(user.userId, user.doorBets[d], d);
    }
    if (open) {
        // Adding players does not raise the door totals, so the sums made above are stored in one
        // step.
        model->updateBetMoneys(totals);
        // My own share is passed to the view on a rejoin; a guest snapshot shows 0 there.
        for (int d = 0; d < kDoors; ++d) mView->updateBetMoney(d, rejoin ? mine[d] : 0, totals[d]);
    }
    // This scene may still have timers running from before the rejoin; they must end before
    // runGame starts the round's clock again.
    if (rejoin) stopTimers();
    runGame(false);
    // Refusals and sales are replayed while betting is open and not after it, when no stakes were
    // loaded.
    if (!open) return;
    if (s.refusedSide == 0 || s.refusedSide == 1) {
        const std::array<int, 3> doors = s.refusedSide == 0 ? std::array<int, 3>{0, 2, 3} : std::array<int, 3>{1, 4, 5};
        // The stakes on the refused doors are collected before refuseSide is called, while the
        // model still holds them.
        std::map<double, std::array<double, 3>> stakes;
        for (double id : model->getAllUserIds())
            for (int i = 0; i < 3; ++i) stakes[id][i] = model->getUserBetMoney(id, doors[i]);
        refuseSide(doors, stakes, !rejoin, !rejoin);
    }
    if (s.soldDoor == 0 || s.soldDoor == 1) {
        putUpForSale(model->getBetMoney(s.soldDoor), s.soldDoor, !rejoin);
        // muaBet takes the purchase off my balance and keeps it for the settlement, so the model
        // has to be told as well as the view.
        if (rejoin && s.myPurchase > 0) {
            model->muaBet(Params::myUserId, s.myPurchase);
            mView->setMyMuaMoney(s.soldDoor, s.myPurchase);
        }
    }
}

// ---- players ----

void GameScene::onGMEventUserSitDown(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        mView->showSmallNotice(message.readDataReceiver());
        return;
    }
    GMJsonMessageData data(message.readDataReceiver());
    User user;
    user.userId = data.readDouble();
    user.name = data.readUTF();
    user.avatar = data.readUTF();
    user.money = GMTableSeating::readMoney(data);
    if (!(user.userId > 0)) return;
    // If he left earlier in the round and has come back, the waiting removal is cancelled;
    // otherwise removePending would take him away again.
    std::erase(mPendingRemovals, user.userId);
    addPlayer(user);
}

void GameScene::onGMEventUserLeaveTable(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        mView->showSmallNotice(message.readDataReceiver());
        return;
    }
    GMJsonMessageData data(message.readDataReceiver());
    const double id = data.readDouble();
    const double nextHost = data.readDouble();
    data.readInt();
    const int reason = data.readInt();
    if (isMe(id)) {
        // For my own leave the timers stop before the scene is left, and the lists need no update.
        stopTimers();
        leaveForReason(reason);
        return;
    }
    // Stored before removePlayer can run, since that method passes it on to the view.
    mNextHostId = nextHost;
    GameLogic* model = GameLogic::getInstance();
    if (!model->hasUser(id)) return;
    const bool staked = model->getUserData(id).roundBet > 0;
    // Outside round state 1 a player with a stake, and the host, stay at the table until
    // removePending runs, so the round can still be settled with them. The id is listed once even
    // if the message is repeated.
    if ((staked || id == mHostId) && mRoundState != 1) {
        if (std::find(mPendingRemovals.begin(), mPendingRemovals.end(), id) == mPendingRemovals.end())
            mPendingRemovals.push_back(id);
        return;
    }
    removePlayer(id);
}

void GameScene::removePending()
{
    // Ids that are mine or are already gone from the model are passed over; the list is emptied in
    // either case.
    for (double id : mPendingRemovals)
        if (!isMe(id) && GameLogic::getInstance()->hasUser(id)) removePlayer(id);
    mPendingRemovals.clear();
}

void GameScene::onGMEventChat(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        mView->showSmallNotice(message.readDataReceiver());
        return;
    }
    GMJsonMessageData data(message.readDataReceiver());
    const std::string line = data.readUTF();
    // A text between the line and the speaker's id, read to get past it.
    data.readUTF();
    mView->showChatMessage(data.readDouble(), line);
}

void GameScene::onGMEventUpdateMyMoney(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    const double first = data.readDouble();
    const double second = data.readDouble();
    // The message has both balances; the one of this table's kind is set outright in the model and
    // the view.
    const double money = mMoneyType ? first : second;
    GameLogic::getInstance()->setUserMoneyUpdated(Params::myUserId, money);
    mView->updateUserMoney(Params::myUserId, money);
}

void GameScene::onGMEventListPlayer(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    // Read and kept to the log only: nothing on the table shows this list.
    int count = 0;
    for (const std::string& record : GMCommon::splitString(message.readDataReceiver(), SEPERATOR_ARRAY)) {
        GMJsonMessageData data(record);
        data.readUTF();
        data.readDouble();
        ++count;
    }
    eng::log("GameScene::onGMEventListPlayer: %d records", count);
}

void GameScene::onGMEventUpdatePot(const GMJsonMessage& message)
{
    // A success needs no action here, since nothing is read from it.
    if (!message.getSuccess()) mView->showSmallNotice(message.readDataReceiver());
}

// ---- the road ----

void GameScene::onGMEventRequestHistory(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        mView->showSmallNotice(message.readDataReceiver());
        return;
    }
    // The request is answered with the road this client holds.
    sendHistories();
}

void GameScene::onGMEventTransHistory(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        mView->showSmallNotice(message.readDataReceiver());
        return;
    }
    std::vector<std::string> elements = GMCommon::splitString(message.readDataReceiver(), ",");
    elements.pop_back();  // the closing "-1" (split always gives at least one element)
    std::vector<int> codes;
    for (const std::string& element : elements) {
        const int code = GMCommon::strToInt(element);
        // Negative numbers are left out here; other numbers that are no result code are dropped by
        // addHistory.
        if (code >= 0) codes.push_back(code);
    }
    GameLogic* model = GameLogic::getInstance();
    model->addHistory(codes);  // keeps only result codes, at most a panel's worth
    // The view is given the road as the model now holds it, trimmed and perhaps with our own code
    // added, not the list received.
    mView->updateHistories(model->getHistories());
}

}  // namespace xocdia
