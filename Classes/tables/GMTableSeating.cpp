/*
 * Reads the seating messages field by field and applies them to the scene, the local player's data
 * and the watchers. The readers share one cursor in GMJsonMessageData, so the order of their calls
 * is the message format, and a read added, dropped or moved shifts the fields after it. Multi-part
 * messages pass through readParts, which stops refused or short ones before a head or record is
 * read. Records are read first and settled afterwards, since settling depends on the waiting flag.
 */
#include "Classes/tables/GMTableSeating.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/tables/GMBaseGameScene.h"
#include "Classes/tables/GMBaseUser.h"
#include "Classes/tables/GMChatToast.h"
#include "engine/base/Log.h"

// Without the first test an empty seat, which holds id 0, would match a local id of 0.
bool GMTableSeating::isMe(double userId) { return userId > 0 && userId == GMCommon::getInstance()->mMe.mUserID; }

// ---- "1100" ----

bool GMTableSeating::moneyTypeFlag(GMJsonMessageData& data) { return kEnable2Money ? data.readBool() : true; }

// With one currency nothing is read, so the cursor stays on the next field. With two, 1 gives true
// and another number false.
bool GMTableSeating::moneyTypeNumber(GMJsonMessageData& data) { return kEnable2Money ? data.readInt() == 1 : true; }

GMTableSeating::NewTable GMTableSeating::readNewTable(GMBaseGameScene& scene, GMJsonMessageData& data,
                                                      MoneyTypeReader readMoneyType)
{
    NewTable table;
    scene.mMatchId = data.readDouble();
    GMCommon::getInstance()->mMe.mTableID = scene.mMatchId;
    scene.mBet = data.readDouble();
    table.money = data.readDouble();
    scene.mMaxPlayers = data.readInt();
    scene.mTableNumber = data.readInt();
    // Called last because the reader passed in consumes the next field, as a bool or an int
    // depending on the game.
    table.moneyType = readMoneyType(data);
    return table;
}

// Only the money comes from the caller; id and name are the local player's own, and fields not set
// here, such as the avatar, keep their defaults.
GMUserData GMTableSeating::selfRecord(double money)
{
    const GM_ME_Data& me = GMCommon::getInstance()->mMe;
    GMUserData self;
    self.userId = me.mUserID;
    self.name = me.mDisplayName;
    self.money = money;
    self.ready = self.host = true;
    self.waiting = false;
    return self;
}

// ---- "1105" and "3" ----

std::vector<std::string> GMTableSeating::parts(const GMJsonMessage& message)
{
    return GMCommon::splitString(message.readDataReceiver(), SEPERATOR_DIFF_ARRAY);
}

std::string GMTableSeating::firstPart(const std::vector<std::string>& parts)
{
    return parts.empty() ? std::string() : parts[0];
}

bool GMTableSeating::readParts(GMBaseGameScene& scene, const GMJsonMessage& message, size_t least,
                               std::vector<std::string>& parts, const std::function<void()>& onRefused)
{
    // Split before the success check, because a refused message carries its text in the first
    // part. The caller's list is therefore filled even when false is returned.
    parts = GMTableSeating::parts(message);
    if (!message.getSuccess()) {
        scene.showDialogServer(firstPart(parts), onRefused);
        return false;
    }
    // A short message does not run onRefused; that belongs to the refusal dialog alone.
    if (parts.size() < least) {
        scene.forceCloseAllDialog();
        return false;
    }
    return true;
}

// Here the bet comes before the match id, the reverse of readSnapshotHead, so the two heads cannot
// share a reader.
bool GMTableSeating::readRejoinHead(GMBaseGameScene& scene, GMJsonMessageData& head)
{
    const bool moneyType = moneyTypeFlag(head);
    scene.mBet = head.readDouble();
    scene.mMatchId = head.readDouble();
    scene.mTableNumber = head.readInt();
    return moneyType;
}

void GMTableSeating::readSnapshotHead(GMBaseGameScene& scene, GMJsonMessageData& head)
{
    scene.mMatchId = head.readDouble();
    scene.mBet = head.readDouble();
    scene.mIsPlaying = head.readBool();
    scene.mMaxPlayers = head.readInt();
    scene.mTableText = head.readUTF();
    scene.mTableNumber = head.readInt();
}

std::vector<std::string> GMTableSeating::recordTexts(const std::string& part)
{
    // Answered here so that an empty part yields no record, whatever the split makes of an empty
    // text.
    if (part.empty()) return {};
    return GMCommon::splitString(part, SEPERATOR_ARRAY);
}

double GMTableSeating::readMoney(GMJsonMessageData& data) { return data.readDouble(); }

// Both readPlayer and readSitDown start with these five fields, so a change here moves the cursor
// for both.
GMUserData GMTableSeating::readSeatHead(GMJsonMessageData& data)
{
    GMUserData user;
    user.userId = data.readDouble();
    user.name = data.readUTF();
    user.avatar = data.readUTF();
    user.money = readMoney(data);
    user.ready = data.readBool();
    return user;
}

GMUserData GMTableSeating::readPlayer(GMJsonMessageData& data)
{
    GMUserData user = readSeatHead(data);
    user.waiting = data.readBool();
    user.gameInt1 = data.readInt();
    return user;
}

// Needs user.waiting already read. While a deal runs, another player who is not waiting is in it;
// the local player's own record is not, unless this is a rejoin.
void GMTableSeating::settleRecord(GMUserData& user, bool first, bool rejoin, bool playing)
{
    if (first) {
        user.host = true;
        if (!rejoin) user.ready = true;
    }
    user.inDeal = playing && (rejoin || !isMe(user.userId)) && !user.waiting;
}

void GMTableSeating::logWatching(const char* who, const GMUserData& record)
{
    eng::log("%s: no seat for %s; watching", who, record.name.c_str());
}

// ---- the watchers ----

void GMTableSeating::queueWatcher(std::vector<GMUserData>& watchers, const GMUserData& record)
{
    if (record.isEmpty()) return;
    for (GMUserData& queued : watchers)
        if (queued.userId == record.userId) {
            // Replaced in place, so the player keeps his turn: seatWatchers serves the list from
            // front to back.
            queued = record;
            return;
        }
    watchers.push_back(record);
}

void GMTableSeating::dropWatcher(std::vector<GMUserData>& watchers, double userId)
{
    std::erase_if(watchers, [userId](const GMUserData& user) { return user.userId == userId; });
}

void GMTableSeating::logNoSeat(const char* who, const GMUserData& record)
{
    eng::log("%s: no free seat for watcher %s; dropped", who, record.name.c_str());
}

// ---- "1106" ----

GMUserData GMTableSeating::readSitDown(GMJsonMessageData& data)
{
    GMUserData user = readSeatHead(data);
    // Read only to step past the flag; its value is not kept in the record.
    if (kEnable2Money) data.readBool();
    return user;
}

void GMTableSeating::waitForNextDeal(GMUserData& user)
{
    user.inDeal = user.ready = user.host = false;
    user.waiting = true;
}

// ---- "1103" and "1116" ----

GMTableSeating::Leave GMTableSeating::readLeave(GMJsonMessageData& data)
{
    Leave leave;
    leave.userId = data.readDouble();
    leave.newHost = data.readDouble();
    leave.registration = data.readInt();
    leave.reason = data.readInt();
    return leave;
}

// Anything but 1 counts as cancelled, 0 included, so a caller has to sort out a player who is gone
// now (registration 0) before calling.
void GMTableSeating::showLeaveRegistration(GMBaseGameScene& scene, int registration, bool remember)
{
    scene.forceCloseAllDialog();
    if (remember) scene.mLeaveState = registration == 1 ? 1 : -1;
    scene.showGMToast(
        GMCommon::getInstance()->getStringforKey(registration == 1 ? "register_leave_table" : "cancel_leave_table"));
}

GMTableSeating::Kick GMTableSeating::readKick(GMJsonMessageData& data)
{
    Kick kick;
    kick.userId = data.readDouble();
    kick.name = data.readUTF();
    kick.note = data.readUTF();
    // This number is not used, but it must be read to reach the new host's id behind it.
    data.readInt();
    kick.newHost = data.readDouble();
    return kick;
}

// An empty result means there is nothing left for the caller to do: either the message was
// refused, or the local player was the one kicked and OwerKickedMe has already been called.
std::optional<GMTableSeating::Kick> GMTableSeating::kickOfAnother(GMBaseGameScene& scene, const GMJsonMessage& message)
{
    if (!message.getSuccess()) return std::nullopt;
    GMJsonMessageData data(message.readDataReceiver());
    Kick kick = readKick(data);
    if (isMe(kick.userId)) {
        scene.OwerKickedMe();
        return std::nullopt;
    }
    return kick;
}

// ---- a seat's stand-up ----

void GMTableSeating::backToLobby(GMBaseGameScene& scene) { scene.goToLobby(); }

// ---- "1300" ----

void GMTableSeating::showChatBy(GMBaseGameScene& scene, GMBaseUser* seat, const std::string& line)
{
    // A seat's position is in its parent's space, so the parent does the conversion, and a seat
    // without one has no place for a bubble.
    if (!seat || !seat->getParent()) return;
    if (GMChatToast* toast = GMChatToast::create())
        toast->show(&scene, seat->getParent()->convertToWorldSpace(seat->getPosition()), line);
}
