#include "support/TestTableScene.h"

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/tables/GMChatToast.h"
#include "Classes/tables/GMTableReader.h"

namespace testsupport {

namespace {
// The fields a seat record starts with in the snapshot and the sit-down message.
GMUserData readPlayer(GMJsonMessageData& data)
{
    GMUserData user;
    user.userId = data.readDouble();
    user.name = data.readUTF();
    user.avatar = data.readUTF();
    user.money = data.readDouble();
    user.ready = data.readBool();
    return user;
}

const eng::Vec2 kSeatPositions[TestTableScene::kSeats] = {
    {191.02f, 327.59f}, {1088.19f, 327.59f}, {1045.28f, 552.78f}, {240.69f, 552.78f}};
}

TestTableScene* TestTableScene::create()
{
    auto* table = new TestTableScene();
    return eng::autoreleaseIfInitialized(table, table->init());
}

bool TestTableScene::init()
{
    if (!GMBaseGameScene::init()) return false;
    // Made with the scene, so a test can seat players before entering it.
    for (int i = 0; i < kSeats; ++i) {
        GMBaseUser* seat = GMBaseUser::create();
        seat->setIndex(i);
        seat->setPosition(kSeatPositions[i]);
        bindSeat(seat);
        addChild(seat);
        mSeats.push_back(seat);
    }
    return true;
}

void TestTableScene::onEnter()
{
    setEnableReadyButton(true);
    GMBaseGameScene::onEnter();
    initTableGame();
    addGMEventUpdateDisPlayMoney();
}

void TestTableScene::registerGMEvent()
{
    GMBaseGameScene::registerGMEvent();
    addGMEvent(CMD_LIST_USER_FREE, [this](const GMJsonMessage&) { ++derivedListUserFreeCalls; });
    addGMEvent(CMD_ENTER_NEW_TABLE, [this](const GMJsonMessage& m) { onCreated(m); });
    addGMEvent(CMD_TABLE_INFO, [this](const GMJsonMessage& m) { onSnapshot(m); });
    addGMEvent(CMD_USER_SIT_DOWN, [this](const GMJsonMessage& m) { onSitDown(m); });
    addGMEvent(CMD_LEAVE_TABLE, [this](const GMJsonMessage& m) { onLeave(m); });
    addGMEvent(CMD_READY, [this](const GMJsonMessage& m) { onReady(m); });
    addGMEvent(CMD_CHAT, [this](const GMJsonMessage& m) { onChat(m); });
    addGMEvent(CMD_TABLE_SETTINGS, [this](const GMJsonMessage& m) { onSettings(m); });
}

GMBaseUser* TestTableScene::GetmUserMe()
{
    return GMTableReader::seatById(mSeats, GMCommon::getInstance()->mMe.mUserID);
}

GMBaseUser* TestTableScene::seat(int index) const
{
    for (GMBaseUser* s : mSeats)
        if (s->getIndex() == index) return s;
    return nullptr;
}

void TestTableScene::seatPlayers(const std::vector<GMUserData>& records)
{
    GMTableReader::seatSnapshot(records, mSeats, mListObserver);
}

void TestTableScene::onCreated(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        showDialogServer(message.readDataReceiver(), [this] { goToLobby(); });
        return;
    }
    GMJsonMessageData data(message.readDataReceiver());
    mMatchId = data.readDouble();
    mBet = data.readDouble();
    const double money = data.readDouble();
    mMaxPlayers = data.readInt();
    mTableNumber = data.readInt();
    const bool moneyType = data.readBool();
    disPlayTable(mTableNumber, mBet, moneyType);
    const GM_ME_Data& me = GMCommon::getInstance()->mMe;
    GMUserData self;
    self.userId = me.mUserID;
    self.name = me.mDisplayName;
    self.money = money;
    self.ready = self.host = true;
    self.waiting = false;
    mOwnerId = me.mUserID;
    seatPlayers({self});
    forceCloseAllDialog();
}

// The Tien Len form: table fields, the players (the first is the host), an int.
void TestTableScene::onSnapshot(const GMJsonMessage& message)
{
    const std::vector<std::string> parts = GMCommon::splitString(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY);
    if (!message.getSuccess()) {
        showDialogServer(parts.empty() ? "" : parts[0], [this] { goToLobby(); });
        return;
    }
    if (parts.size() < 3) {
        forceCloseAllDialog();
        return;
    }
    GMJsonMessageData table(parts[0]);
    mMatchId = table.readDouble();
    mBet = table.readDouble();
    mIsPlaying = table.readBool();
    mMaxPlayers = table.readInt();
    mTableText = table.readUTF();
    mTableNumber = table.readInt();
    const bool moneyType = table.readBool();
    disPlayTable(mTableNumber, mBet, moneyType);
    std::vector<GMUserData> records;
    if (!parts[1].empty()) {
        for (const std::string& text : GMCommon::splitString(parts[1], SEPERATOR_ARRAY)) {
            GMJsonMessageData data(text);
            GMUserData user = readPlayer(data);
            user.waiting = data.readBool();
            user.gameInt1 = data.readInt();
            if (!user.waiting) user.cardCount = data.readInt();
            if (records.empty()) {
                user.host = user.ready = true;
                mOwnerId = user.userId;
            }
            records.push_back(user);
        }
    }
    seatPlayers(records);
    forceCloseAllDialog();
}

void TestTableScene::onSitDown(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    const GMUserData user = readPlayer(data);
    if (user.isEmpty() || GMTableReader::seatById(mSeats, user.userId)) return;
    for (GMBaseUser* s : mSeats) {
        if (!s->getGMUserData().isEmpty()) continue;
        s->onUserSitdownSuccess(user);
        s->refreshStatus();
        return;
    }
    mListObserver.push_back(user);
}

void TestTableScene::onLeave(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    const double userId = data.readDouble();
    const double newHost = data.readDouble();
    const int registration = data.readInt();
    const bool mine = userId == GMCommon::getInstance()->mMe.mUserID;
    if (registration != 0) {
        if (!mine) return;
        forceCloseAllDialog();
        mLeaveState = registration == 1 ? 1 : -1;
        showGMToast(GMCommon::getInstance()->getStringforKey(registration == 1 ? "register_leave_table"
                                                                                : "cancel_leave_table"));
        return;
    }
    if (mine) {
        goToLobby();
        return;
    }
    if (GMBaseUser* gone = GMTableReader::seatById(mSeats, userId))
        gone->onUserStandUp();
    else
        removeUserObServer(userId);
    if (newHost > 0) mOwnerId = newHost;
}

void TestTableScene::onReady(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    const double userId = data.readDouble();
    const bool ready = data.readBool();
    if (GMBaseUser* s = GMTableReader::seatById(mSeats, userId)) {
        s->getGMUserData().ready = ready;
        s->refreshStatus();
    }
}

void TestTableScene::onChat(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    const std::string line = data.readUTF();
    data.readUTF();
    if (GMBaseUser* s = GMTableReader::seatById(mSeats, data.readDouble()))
        if (GMChatToast* bubble = GMChatToast::create()) bubble->show(this, s->convertToWorldSpaceAR(eng::Vec2()), line);
}

void TestTableScene::onSettings(const GMJsonMessage& message)
{
    if (!message.getSuccess()) showGMToast(message.readDataReceiver());
}

}  // namespace testsupport
