/*
 * Plays a four-seat table from server messages: each handler reads its payload in order and
 * updates the seats, the observers or the owner. The seats are built in init(), the handlers are
 * added in registerGMEvent(), and a created table or a snapshot fills the seats before sit-down,
 * leave, ready and chat messages change them. Players are matched by user id through
 * GMTableReader::seatById. A refused creation, or the local player's own leave, ends in the lobby.
 */
#include "support/TestTableScene.h"

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/tables/GMChatToast.h"
#include "Classes/tables/GMTableReader.h"
#include "Classes/tables/GMTableSeating.h"

#include <algorithm>

namespace testsupport {

namespace {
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

// Looked up by user id on each call, so the answer follows the player from seat to seat.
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

// The creator is the first player at a new table and so becomes its owner. A refusal shows the
// server's text, with the way to the lobby as the box's callback.
void TestTableScene::onCreated(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        showDialogServer(message.readDataReceiver(), [this] { goToLobby(); });
        return;
    }
    // Each read moves on through the payload, so the order of these calls is the message format:
    // swapping or dropping one shifts the values after it.
    GMJsonMessageData data(message.readDataReceiver());
    mMatchId = data.readDouble();
    mBet = data.readDouble();
    const double money = GMTableSeating::readMoney(data);
    // Keeps the count between 0 and kMostSeats whatever the server sends; -1 becomes 0.
    mMaxPlayers = std::clamp(data.readInt(), 0, GMTableSeating::kMostSeats);
    mTableNumber = data.readInt();
    const bool moneyType = data.readBool();
    disPlayTable(mTableNumber, mBet, moneyType);
    const GMUserData self = GMTableSeating::selfRecord(money);
    mOwnerId = self.userId;
    seatPlayers({self});
    forceCloseAllDialog();
}

// The Tien Len form: table fields, the players (the first is the host), an int.
void TestTableScene::onSnapshot(const GMJsonMessage& message)
{
    std::vector<std::string> parts;
    // Returning here on false keeps parts[0] and parts[1] from being indexed when they were not
    // read.
    if (!GMTableSeating::readParts(*this, message, 3, parts, [this] { goToLobby(); })) return;
    GMJsonMessageData table(parts[0]);
    GMTableSeating::readSnapshotHead(*this, table);
    const bool moneyType = table.readBool();
    disPlayTable(mTableNumber, mBet, moneyType);
    seatPlayers(GMTableSeating::readRecords<GMUserData>(parts[1], [this](GMJsonMessageData& data, std::vector<GMUserData>& records) {
        GMUserData user = GMTableSeating::readPlayer(data);
        // A waiting player's record has no card count; reading one anyway would take the next
        // value in the data. A count of 60 is cut to 52.
        if (!user.waiting) user.cardCount = std::clamp(data.readInt(), 0, 52);
        // The list is still empty only for the first record, which marks the host; the host counts
        // as ready whatever the record says.
        if (records.empty()) {
            user.host = user.ready = true;
            mOwnerId = user.userId;
        }
        records.push_back(user);
    }));
    forceCloseAllDialog();
}

// The player takes the first empty seat in index order: with 0 and 2 taken, seat 1. With no seat
// empty, the player joins the observers. A user already seated is ignored, so a repeated message
// doesn't fill a second seat.
void TestTableScene::onSitDown(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    const GMUserData user = GMTableSeating::readSitDown(data);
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
    const GMTableSeating::Leave leave = GMTableSeating::readLeave(data);
    const double userId = leave.userId;
    const double newHost = leave.newHost;
    const bool mine = userId == GMCommon::getInstance()->mMe.mUserID;
    // A non-zero registration removes nobody: the message is shown if it concerns the local
    // player, and the seats stay as they are.
    if (leave.registration != 0) {
        if (mine) GMTableSeating::showLeaveRegistration(*this, leave.registration);
        return;
    }
    if (mine) {
        goToLobby();
        return;
    }
    // Someone without a seat can only be an observer here, so the id is taken off that list
    // instead.
    if (GMBaseUser* gone = GMTableReader::seatById(mSeats, userId))
        gone->onUserStandUp();
    else
        removeUserObServer(userId);
    // Zero or less means that the host has not changed, and the present owner is kept.
    if (newHost > 0) mOwnerId = newHost;
}

// An id that matches no seat, such as an observer's, changes nothing.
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
    // The second text is read and thrown away to reach the sender's id behind it.
    data.readUTF();
    // The bubble starts at the sender's seat, so a line from someone without one is not shown.
    if (GMBaseUser* s = GMTableReader::seatById(mSeats, data.readDouble()))
        if (GMChatToast* bubble = GMChatToast::create()) bubble->show(this, s->convertToWorldSpaceAR(eng::Vec2()), line);
}

void TestTableScene::onSettings(const GMJsonMessage& message)
{
    if (!message.getSuccess()) showGMToast(message.readDataReceiver());
}

}  // namespace testsupport
