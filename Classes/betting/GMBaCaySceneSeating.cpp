// The Ba Cay table's seats: the order they are shown in, the table created or described, players
// sitting down, leaving and forced out, chat, a seat's stand-up and the banker passing.
#include "Classes/betting/GMBaCayScene.h"

#include "Classes/betting/GMBaCayUser.h"
#include "Classes/betting/GMCardInGameBaCay.h"
#include "Classes/core/GMAudio.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSendData.h"
#include "Classes/tables/GMTableReader.h"
#include "Classes/tables/GMTableSeating.h"
#include "engine/base/Log.h"

#include <algorithm>

namespace {

std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }

GMUserData readSitDownRecord(GMJsonMessageData& data)
{
    GMUserData user;
    user.userId = data.readDouble();
    user.name = data.readUTF();
    user.avatar = std::to_string(data.readInt());
    user.money = GMTableSeating::readMoney(data);
    // The value is dropped, but the read must stay: in a table snapshot the waiting flag comes
    // right after it.
    data.readBool();
    user.ready = false;
    return user;
}

}  // namespace

// ---- the order of play ----

void GMBaCayScene::refreshDisplayUser()
{
    // Works in two steps: first the wanted order is built in a copy, with mPlayList left as it is,
    // then the seats trade places until they match it.
    std::vector<GMBaCayUser*> order = mPlayList;
    // Turns the circle so that the own seat comes first while the neighbours keep their order: A,
    // me, B becomes me, B, A.
    if (auto me = std::find(order.begin(), order.end(), mUserMe); me != order.end())
        std::rotate(order.begin(), me, order.end());
    if (order.size() >= 3) {
        std::vector<GMBaCayUser*> out;
        // Pulls the seats that are not in the hand into a list of their own. The own seat stays
        // even when it is waiting, so it keeps the first place.
        std::erase_if(order, [&](GMBaCayUser* s) {
            if (s == mUserMe || s->getGMUserData().inDeal) return false;
            out.push_back(s);
            return true;
        });
        const bool meIn = mUserMe && mUserMe->getGMUserData().inDeal;
        size_t next = 0;
        // With few seats left in the hand, one watcher is put at the second place. For me and B in
        // the hand with C and D out, the order becomes me, C, B, D.
        if (!out.empty() && ((order.size() == 2 && meIn) || (order.size() < 3 && mUserMe))) {
            order.insert(order.begin() + std::min<size_t>(1, order.size()), out.front());
            next = 1;
        }
        // Starts after the watcher already placed, so nobody is entered twice.
        order.insert(order.end(), out.begin() + long(next), out.end());
    }
    for (size_t i = 0; i < order.size() && i < size_t(kSeats); ++i) {
        GMBaCayUser* moving = order[i];
        GMBaCayUser* there = findUserbyIndexArr(int(i));
        if (!there || there == moving) continue;
        // The moving seat's own values are saved first, because the lines below overwrite them.
        // The two seats exchange everything, so no index is lost or held twice.
        const int index = moving->getIndex();
        const eng::Vec2 position = moving->getPosition();
        const eng::Vec2 cards = moving->getDefaulPosCardHand();
        const bool visible = moving->isVisible();
        moving->setIndex(there->getIndex());
        moving->setPosition(there->getPosition());
        moving->setDefaulPosCardHand(there->getDefaulPosCardHand());
        moving->setVisible(there->isVisible());
        there->setIndex(index);
        there->setPosition(position);
        there->setDefaulPosCardHand(cards);
        there->setVisible(visible);
    }
    // Every seat stands at the place of its index.
    for (GMBaCayUser* seat : mSeats) {
        seat->setChangeIndex(false);
        seat->setPosition(seatPosition(seat->getIndex()));
        seat->setDefaulPosCardHand(getPosDealCard(seat->getIndex()));
    }
    // Between hands a movement still running could carry the own seat away from its place, so it
    // is stopped first. During a hand the seat's actions are left to finish.
    if (mUserMe && !mIsPlaying) {
        mUserMe->stopAllActions();
        mUserMe->setPosition(seatPosition(0));
    }
}

// ---- seating messages ----

void GMBaCayScene::cbMySitDownSuccess()
{
    // mUserMe must be set before this runs, because refreshInviteMarks chooses its mark by it.
    forceCloseAllDialog();
    refreshInviteMarks();
}

void GMBaCayScene::refreshInviteMarks()
{
    // An id above zero means the seat is taken. An empty seat shows an invitation to a seated
    // player and a place to sit down to a watcher, so the marks need refreshing when mUserMe
    // changes.
    for (GMBaCayUser* seat : mSeats) {
        if (seat->getGMUserData().userId > 0) continue;
        if (mUserMe)
            seat->displayInvite();
        else
            seat->setDisplaySisdown();
    }
}

void GMBaCayScene::onGMEventEnterTableNew(const GMJsonMessage& message)
{
    if (!message.getSuccess()) {
        // The table is left from the dialog's callback, so the player can read the server's reason
        // first.
        showDialogServer(message.readDataReceiver(), [this] {
            GMSendData::getInstance()->leaveTable(mMatchId);
            goToLobby();
        });
        return;
    }
    eng::log("onGMEventEnterTableNew");
    mIsPlaying = false;
    GMJsonMessageData data(message.readDataReceiver());
    // Ba Cay always sends the money type.
    const GMTableSeating::NewTable table =
        GMTableSeating::readNewTable(*this, data, [](GMJsonMessageData& head) { return head.readBool(); });
    disPlayTable(mTableNumber, mBet, table.moneyType);
    for (GMBaCayUser* seat : mSeats) {
        seat->reset();
        seat->resetCardEndGame();
    }
    // Emptied before seatSelf is handed the list, so no one from an earlier table stays in it.
    mPlayList.clear();
    mUserMe = findUserbyIndexArr(0);
    if (!mUserMe) return;
    const GMUserData me = GMTableSeating::selfRecord(table.money);
    // Whoever opens the table starts as its banker.
    BankerId = me.userId;
    GMTableSeating::seatSelf(mUserMe, mPlayList, me);
    cbMySitDownSuccess();
    forceCloseAllDialog();
    setEnableDebugSetCards(mMatchId);
}

void GMBaCayScene::onGMEventDataTableGuest(const GMJsonMessage& message)
{
    const std::vector<std::string> parts = GMTableSeating::parts(message);
    if (!message.getSuccess()) {
        showDialogServer(GMTableSeating::firstPart(parts), [this] {
            // Leaves only when nobody is listed. If the refusal comes while a table is already
            // shown, the player stays at it.
            if (mPlayList.empty()) {
                GMSendData::getInstance()->leaveTable(mMatchId);
                goToLobby();
            }
        });
        return;
    }
    onReset();
    if (parts.size() < 3) return;
    GMJsonMessageData head(parts[0]);
    GMCommon* common = GMCommon::getInstance();
    GMTableSeating::readSnapshotHead(*this, head);
    // Copied right after the head is read. applyTableHead writes it back after disPlayTable, and
    // the record reader below uses the same copy.
    const bool playing = mIsPlaying;
    const bool moneyType = head.readBool();
    applyTableHead(moneyType, playing);

    const std::vector<GMUserData> records =
        GMTableSeating::readRecords<GMUserData>(parts[1], [&](GMJsonMessageData& r, std::vector<GMUserData>& records) {
        // A snapshot record is the sit-down record followed by the waiting flag.
        GMUserData user = readSitDownRecord(r);
        user.waiting = r.readBool();
        // Tested once the whole record has been read, so a dropped record leaves none of its
        // fields behind in the reader.
        if (!(user.userId > 0)) return;
        // The first record kept is the banker; a record dropped above does not count as the first.
        if (records.empty()) {
            user.host = user.ready = true;
            BankerId = user.userId;
        }
        // The own player is kept out of a running hand whatever the waiting flag says; the others
        // are in it unless they wait.
        user.inDeal = playing && user.userId != common->mMe.mUserID && !user.waiting;
        records.push_back(user);
    });

    fillSeats(records);
    // Needs the list fillSeats has just rebuilt, and runs for the seats in the hand only.
    if (mIsPlaying && mDealer)
        for (GMBaCayUser* seat : mPlayList)
            if (seat->getGMUserData().inDeal) mDealer->onGuestConnect(seat);
    if (!mIsPlaying && getNumberUser() > 1 && mUserMe && !mUserMe->getGMUserData().waiting) showTextWait(true);
    forceCloseAllDialog();
}

void GMBaCayScene::applyTableHead(bool moneyType, bool playing)
{
    disPlayTable(mTableNumber, mBet, moneyType);
    GMCommon::getInstance()->mMe.mTableID = mMatchId;
    lmoneyTable = mBet;
    // Set last, from the value the caller read, so the state from the message stands whatever
    // disPlayTable did before.
    mIsPlaying = playing;
}

// Rebuilds mPlayList and mUserMe from scratch: record 0 goes to the seat of index 0, record 1 to
// the next, and records beyond the last seat are not seated.
void GMBaCayScene::fillSeats(const std::vector<GMUserData>& records)
{
    for (GMBaCayUser* seat : mSeats) {
        seat->reset();
        seat->resetCardEndGame();
    }
    std::vector<GMBaCayUser*> byIndex;
    // The seats are collected before refreshDisplayUser trades their indexes, so records and seats
    // match by position throughout.
    for (int i = 0; i < kSeats; ++i) byIndex.push_back(findUserbyIndexArr(i));
    GMTableReader::seatSnapshot(records, byIndex, mListObserver);
    mPlayList.clear();
    // Stays null when no record carries the own id, which is how the scene knows that the player
    // only watches.
    mUserMe = nullptr;
    const double me = GMCommon::getInstance()->mMe.mUserID;
    for (size_t i = 0; i < records.size() && i < byIndex.size(); ++i) {
        // The reset above cleared what the reader does not set.
        byIndex[i]->getGMUserData() = records[i];
        byIndex[i]->refreshStatus();
        mPlayList.push_back(byIndex[i]);
        if (records[i].userId == me) mUserMe = byIndex[i];
    }
    // Both calls depend on mUserMe and the filled seats, so they come after the loop.
    refreshInviteMarks();
    refreshDisplayUser();
}

void GMBaCayScene::onGMEventUserSitDown(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    GMUserData user = readSitDownRecord(data);
    if (kEnable2Money) data.readBool();
    if (!(user.userId > 0)) return;
    // A player who already has a seat is handled there and not given a second one.
    if (GMBaCayUser* seated = findUserbyID(user.userId)) {
        GMTableSeating::seatAgain(mPlayList, mLeaveList, seated);
        return;
    }
    Singleton<GMAudio>::getInstance()->userJoinTable();
    // Someone who arrives during a hand waits for the next one; openBetPhase and the side bets go
    // by inDeal.
    if (mIsPlaying) {
        user.inDeal = false;
        user.ready = false;
        user.waiting = true;
    } else {
        user.waiting = false;
    }
    GMBaCayUser* seat = firstEmptySeat();
    if (!seat) {
        // With every seat taken the newcomer joins the watchers, and neither mPlayList nor the
        // seats change.
        GMTableSeating::queueWatcher(mListObserver, user);
        return;
    }
    seat->onUserSitdownSuccess(user);
    seat->refreshStatus();
    mPlayList.push_back(seat);
    const bool mine = user.userId == GMCommon::getInstance()->mMe.mUserID;
    if (mine) mUserMe = seat;
    // Another player's arrival during a hand moves no seats. The own arrival does, because the own
    // seat belongs in the first place.
    if (!mIsPlaying || mine) {
        refreshDisplayUser();
    } else {
        std::string names;
        for (GMBaCayUser* s : mPlayList) names += (names.empty() ? "" : "| ") + s->getGMUserData().name;
        eng::log("user in Desk : %s", names.c_str());
    }
    if (mine) cbMySitDownSuccess();
    if (!mIsPlaying && getNumberUser() > 1 && mUserMe) showTextWait(true);
}

// Tells the caller whether the player was found and removed. The seat is emptied with the call
// that leaves its cards, so a running hand keeps them on the table.
bool GMBaCayScene::playerGone(double userId)
{
    return GMTableSeating::playerGone(mSeats, mPlayList, mLeaveList, mListObserver, userId,
                                      [](GMBaCayUser* seat) { seat->onUserStandUpNotResetCards_3cay(); });
}

// Call it after the leaver has been removed, because it counts who is left. During a hand the text
// is not touched.
void GMBaCayScene::hideCountdownWhenAlone()
{
    if (!mIsPlaying && getNumberUser() <= 1) showTextWait(false);
}

void GMBaCayScene::onGMEventUserLeaveTable(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    const GMTableSeating::Leave leave = GMTableSeating::readLeave(data);
    const double userId = leave.userId;
    const double hostId = leave.newHost;
    const bool mine = userId == GMCommon::getInstance()->mMe.mUserID;
    // A registration means the player has asked to leave but is still seated, so no seat is
    // cleared. Only the own one is noted and shown.
    if (leave.registration != 0) {
        if (!mine) return;
        RegisterOut = true;
        // Ba Cay keeps its own leave state (RegisterOut), not the base's.
        GMTableSeating::showLeaveRegistration(*this, leave.registration, false);
        return;
    }
    // When the own player holds no seat, this is skipped and the message is handled like anyone
    // else's leaving.
    if (mine && findUserbyID(userId)) {
        leaveForReason(leave.reason);
        return;
    }
    if (playerGone(userId)) {
        // During a hand the seats keep their places, so the remaining players do not shift.
        if (!mIsPlaying) refreshDisplayUser();
        Singleton<GMAudio>::getInstance()->userLeaveTable();
    }
    // Runs even if the leaver was not found, since the message may still name another banker.
    switchOwnerTable(hostId);
    hideCountdownWhenAlone();
}

void GMBaCayScene::onGMEventForceOut(const GMJsonMessage& message)
{
    // An empty result means there is nothing left to do here; otherwise the kick concerns another
    // player.
    const std::optional<GMTableSeating::Kick> other = GMTableSeating::kickOfAnother(*this, message);
    if (!other) return;
    const GMTableSeating::Kick& kick = *other;
    playerGone(kick.userId);
    switchOwnerTable(kick.newHost);
    hideCountdownWhenAlone();
    // Compared after switchOwnerTable, so the banker as it now stands sees who was removed, and
    // the others see the server's note.
    if (mUserMe && GMCommon::getInstance()->mMe.mUserID == BankerId)
        showGMToast(kick.name + " " + text("MeKickUser"));
    else
        showGMToast(kick.note);
}

void GMBaCayScene::onGMEventChat(const GMJsonMessage& message)
{
    if (!message.getSuccess()) return;
    GMJsonMessageData data(message.readDataReceiver());
    GMTableSeating::showChat(*this, data, [this](double id) { return findUserbyID(id); });
}

void GMBaCayScene::cbUserStandup(GMBaseUser* seat)
{
    // The cast also fails for a null seat, so nothing below has to deal with one.
    if (!dynamic_cast<GMBaCayUser*>(seat)) return;
    if (GMTableSeating::onStoodUp(*this, mUserMe, seat, BankerId, [this] { return getNumberUser(); }) ==
        GMTableSeating::StoodUp::MeAlone)
        hideAllButtons();
}

void GMBaCayScene::switchOwnerTable(double id)
{
    // Ba Cay's banker mark changes alone: the seats keep their place in the hand.
    const auto mark = [](GMBaCayUser* seat, bool host) {
        seat->getGMUserData().host = host;
        seat->refreshStatus();
    };
    // The third argument is true between hands or while a reset is pending. On a false result the
    // rest is skipped.
    if (!GMTableSeating::passHost(BankerId, id, !mIsPlaying || mResetPending, [this](double i) { return findUserbyID(i); }, mark))
        return;
    // The banker places no bet, so buttons left from playing against the former banker are hidden.
    if (id == GMCommon::getInstance()->mMe.mUserID) hideAllButtons();
}
