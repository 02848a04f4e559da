/*
 * Turns calls from the game into requests to the server. A request starts as a GMJsonMessage for a
 * command code, gets its values written one after another, and leaves through send() on the shared
 * SFSConnection. The values carry no names here, so the order and type of the write calls are the
 * format, and reordering them changes the request. Some values come from the caller, others from
 * the player record in GMCommon or the device data in GMEngine, read at the moment of the call.
 * Nothing here waits for a reply or changes that shared state.
 */
#include "Classes/core/GMSendData.h"

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMEngine.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/core/SFSConnection.h"
#include "engine/network/FileDigest.h"

namespace {

// A reference to the live player record, not a snapshot: the user, table and zone sent are those
// held when the request is built.
const GM_ME_Data& me() { return GMCommon::getInstance()->mMe; }

}  // namespace

namespace {

// Builds a message with one value, written by whichever GMJsonMessage method is passed in. Arg is
// deduced from that method and Value from the argument, so the two may differ by a const or a
// reference.
template <class Value, class Arg>
GMJsonMessage single(const char* code, void (GMJsonMessage::*write)(Arg), Value value)
{
    GMJsonMessage m(code);
    (m.*write)(value);
    return m;
}

}  // namespace

// Like its three siblings below, this only builds the message; the caller still has to pass it to
// send().
GMJsonMessage GMSendData::oneText(const char* code, const std::string& text)
{
    return single(code, &GMJsonMessage::writeUTF, text);
}

GMJsonMessage GMSendData::oneInt(const char* code, int value) { return single(code, &GMJsonMessage::writeInt, value); }

GMJsonMessage GMSendData::oneDouble(const char* code, double value)
{
    return single(code, &GMJsonMessage::writeDouble, value);
}

GMJsonMessage GMSendData::oneBool(const char* code, bool value) { return single(code, &GMJsonMessage::writeBool, value); }

// The one place where this code reaches the connection, so a change to the envelope name or the
// transport belongs here.
void GMSendData::send(const GMJsonMessage& message)
{
    SFSConnection::getInstance()->sendGMMessage(message.getDataSender("base"));
}

// registerAccount() and changePassword() put their passwords through this, so those requests carry
// the hex digest and not the typed text.
std::string GMSendData::md5Hex(const std::string& text) { return eng::network::FileDigest::md5HexOfText(text); }

// {1, 5, 20} becomes "1,5,20". The comma goes in front of each entry but the first, so there is
// none at the end, and an empty list gives an empty text.
std::string GMSendData::joinLines(const std::vector<int>& lines)
{
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) text += ",";
        text += std::to_string(lines[i]);
    }
    return text;
}

// ---- connection and account ----

void GMSendData::ping()
{
    GMJsonMessage m(CMD_PING);
    m.writeInt(1);
    m.writeInt(1000);
    send(m);
}

// The token is sent exactly as given, unlike the password in registerAccount(), which is hashed
// here.
void GMSendData::loginWithToken(const std::string& account, const std::string& token)
{
    GMEngine* engine = GMEngine::getInstance();
    GMJsonMessage m(CMD_LOGIN_TOKEN);
    m.writeUTF(account);
    m.writeUTF(token);
    m.writeUTF(engine->getDeviceID());
    m.writeUTF(engine->getDeviceType());
    m.writeInt(GMCommon::getInstance()->mClientVersionCode);
    m.writeInt(8);
    // Set by GMSDKOnesignal once the plug-in reports it. The field is written even if the id has
    // not arrived, so the message keeps seven values.
    m.writeUTF(engine->getIDOneSignal());
    send(m);
}

void GMSendData::logout() { send(GMJsonMessage(CMD_LOGOUT)); }

void GMSendData::registerAccount(const std::string& name, const std::string& password)
{
    GMCommon* common = GMCommon::getInstance();
    GMEngine* engine = GMEngine::getInstance();
    GMJsonMessage m(CMD_REGISTER_ACCOUNT);
    m.writeUTF(name);
    m.writeUTF(md5Hex(password));
    m.writeUTF(common->getPartnerID());
    m.writeUTF(common->getRefCode());
    m.writeUTF(engine->getDeviceType());
    // Two fixed zeros hold the sixth and seventh places; without them the device id would move up
    // from the eighth.
    m.writeInt(0);
    m.writeInt(0);
    m.writeUTF(engine->getDeviceID());
    send(m);
}

void GMSendData::changeMoneyType()
{
    GMJsonMessage m(CMD_CHANGE_MONEY_TYPE);
    m.writeDouble(me().mUserID);
    // True when the current type is 0 and false for any other value. The record is not changed
    // here, so a second call before it is updated sends the same flag again.
    m.writeBool(me().mMoneyType == 0);
    send(m);
}

void GMSendData::requestCurrentMoney() { send(oneDouble(CMD_CURRENT_MONEY, me().mUserID)); }

// Describes the seat to return to entirely from the player record, so the table id, zone and room
// type there must still be those of the table that was left.
void GMSendData::reconnect()
{
    GMJsonMessage m(CMD_RECONNECT_TABLE);
    m.writeInt(4);
    m.writeUTF(me().mUserName);
    m.writeDouble(me().mUserID);
    m.writeDouble(me().mTableID);
    m.writeInt(me().mZoneID);
    // The room type and a fixed "1" share one text field: room type 2 gives "2", the separator,
    // then "1".
    m.writeUTF(std::to_string(me().mRoomType) + SEPERATOR_DIFF_ARRAY + "1");
    m.writeInt(7);
    m.writeInt(0);
    send(m);
}

// ---- lobby and every table ----

void GMSendData::enterZone(int zone, double value)
{
    GMJsonMessage m(CMD_ENTER_ZONE);
    m.writeInt(zone);
    // A constant between the zone and the caller's value; it keeps the value in third place.
    m.writeInt(1);
    m.writeDouble(value);
    send(m);
}

void GMSendData::quickPlay(int zone) { send(oneInt(CMD_QUICK_PLAY, zone)); }

void GMSendData::enterNewTable(int roomType, int tableNumber, double bet, double money)
{
    GMJsonMessage m(CMD_ENTER_NEW_TABLE);
    m.writeInt(tableNumber);
    m.writeInt(0);
    m.writeDouble(bet);
    // When the switch is off the room type is left out, not sent as 0, so a money value that
    // follows moves up from fifth place to fourth.
    if (kEnable2Money) m.writeInt(roomType);
    // Zero or a negative amount means no money field at all. A call with money 0 sends a message
    // one value shorter.
    if (money > 0) m.writeDouble(money);
    send(m);
}

void GMSendData::enterTable(double tableId) { send(oneDouble(CMD_ENTER_TABLE, tableId)); }

void GMSendData::sitDown(double tableId, double money)
{
    GMJsonMessage m(CMD_SIT_DOWN);
    m.writeDouble(tableId);
    // Same rule as in enterNewTable(): with money 500 the message has two values, with 0 only the
    // table id.
    if (money > 0) m.writeDouble(money);
    send(m);
}

void GMSendData::leaveTable(double tableId) { send(oneDouble(CMD_LEAVE_TABLE, tableId)); }

void GMSendData::startGame(double tableId) { send(oneDouble(CMD_START_GAME, tableId)); }

void GMSendData::ready(double tableId, bool ready)
{
    GMJsonMessage m(CMD_READY);
    m.writeDouble(tableId);
    m.writeBool(ready);
    send(m);
}

void GMSendData::chat(double tableId, const std::string& text)
{
    GMJsonMessage m(CMD_CHAT);
    m.writeDouble(tableId);
    m.writeUTF(text);
    // Always false from this client call; callers have no way to set it.
    m.writeBool(false);
    send(m);
}

void GMSendData::listUserFree()
{
    GMJsonMessage m(CMD_LIST_USER_FREE);
    m.writeBool(false);
    send(m);
}

void GMSendData::invite(double tableId, double userId)
{
    GMJsonMessage m(CMD_INVITE);
    m.writeDouble(tableId);
    m.writeDouble(userId);
    send(m);
}

void GMSendData::declineAllInvite() { send(GMJsonMessage(CMD_DECLINE_ALL_INVITE)); }

// Each number is followed by a flag fixed to true, so this can only accept. Turning invitations
// down goes through declineAllInvite(), which has its own code.
void GMSendData::acceptInvite(double first, double second)
{
    GMJsonMessage m(CMD_ACCEPT_INVITE);
    m.writeDouble(first);
    m.writeBool(true);
    m.writeDouble(second);
    m.writeBool(true);
    send(m);
}

void GMSendData::kickUser(double first, double second)
{
    GMJsonMessage m(CMD_KICK_USER);
    m.writeDouble(first);
    m.writeDouble(second);
    send(m);
}

void GMSendData::getplayerInfo(double userId) { send(oneDouble(CMD_PLAYER_INFO, userId)); }

void GMSendData::commitTimeInGame(int value)
{
    GMJsonMessage m(CMD_COMMIT_TIME_IN_GAME);
    // The zone comes from the player record, whereas fireCard() and danhBai() take theirs from the
    // caller.
    m.writeInt(me().mZoneID);
    m.writeInt(value);
    send(m);
}

void GMSendData::confirmTimeInGame(int value, const std::string& text)
{
    GMJsonMessage m(CMD_CONFIRM_TIME_IN_GAME);
    m.writeInt(me().mZoneID);
    m.writeInt(value);
    m.writeUTF(text);
    send(m);
}

void GMSendData::getHukVangValue() { send(oneInt(CMD_ZONE_JACKPOT, me().mZoneID)); }

void GMSendData::getHukVangDetail() { send(oneInt(CMD_JACKPOT_DETAIL, me().mZoneID)); }

void GMSendData::getAllHukVangs() { send(GMJsonMessage(CMD_ALL_JACKPOTS)); }

// ---- card games ----

void GMSendData::fireCard(int zone, double tableId, int card)
{
    // Shares its command code with danhBai(), but the third value is an integer here and a text
    // there.
    GMJsonMessage m(CMD_PLAY_CARDS);
    m.writeInt(zone);
    m.writeDouble(tableId);
    m.writeInt(card);
    send(m);
}

void GMSendData::danhBai(int zone, double tableId, const std::string& cards, bool pass)
{
    GMJsonMessage m(CMD_PLAY_CARDS);
    m.writeInt(zone);
    m.writeDouble(tableId);
    // Passing is expressed by leaving the cards out, so `cards` is ignored then. An empty text
    // with `pass` false is still written and makes a three-value message, which is not the same as
    // a pass.
    if (!pass) m.writeUTF(cards);
    send(m);
}

void GMSendData::receiverCard(double tableId) { send(oneDouble(CMD_PHOM_DRAW_CARD, tableId)); }

void GMSendData::eattingCard(double tableId) { send(oneDouble(CMD_PHOM_TAKE_CARD, tableId)); }

void GMSendData::downPHOM(double tableId, int value, const std::string& cards, int value2)
{
    GMJsonMessage m(CMD_PHOM_LAY_DOWN);
    m.writeDouble(tableId);
    m.writeInt(value);
    // The card text sits between the two integers, so value2 cannot be grouped with value.
    m.writeUTF(cards);
    m.writeInt(value2);
    send(m);
}

void GMSendData::guiPHOM(double tableId, double target, int value, int value2)
{
    GMJsonMessage m(CMD_PHOM_LAY_OFF);
    m.writeDouble(tableId);
    m.writeDouble(target);
    m.writeInt(value);
    m.writeInt(value2);
    send(m);
}

void GMSendData::baoSam(double tableId, bool announce)
{
    GMJsonMessage m(CMD_SAM_ANNOUNCE);
    m.writeDouble(tableId);
    m.writeBool(announce);
    send(m);
}

// The settings calls share one command code and start with table, players and bet. They differ in
// what follows: three flags here, one in changeSettingTLMN() and none in changeSettingBINH(). The
// caller has to pick the one that fits the table's game.
void GMSendData::changeSettingPhom(double tableId, int players, double bet, bool b1, bool b2, bool b3)
{
    GMJsonMessage m(CMD_TABLE_SETTINGS);
    m.writeDouble(tableId);
    m.writeInt(players);
    m.writeDouble(bet);
    m.writeBool(b1);
    m.writeBool(b2);
    m.writeBool(b3);
    send(m);
}

void GMSendData::changeSettingTLMN(double tableId, int players, double bet, bool flag)
{
    GMJsonMessage m(CMD_TABLE_SETTINGS);
    m.writeDouble(tableId);
    m.writeInt(players);
    m.writeDouble(bet);
    m.writeBool(flag);
    send(m);
}

void GMSendData::changeSettingBINH(double tableId, int players, double bet)
{
    GMJsonMessage m(CMD_TABLE_SETTINGS);
    m.writeDouble(tableId);
    m.writeInt(players);
    m.writeDouble(bet);
    send(m);
}

void GMSendData::changeSettingPoker(double tableId, int players, double bet)
{
    changeSettingBINH(tableId, players, bet);  // the same three fields
}

void GMSendData::binhSortDone(double tableId, bool withCards, const std::string& cards)
{
    GMJsonMessage m(CMD_FINISH_ARRANGE);
    m.writeDouble(tableId);
    // When `withCards` is false the text is dropped whatever it holds, and the message is the
    // table id alone.
    if (withCards) m.writeUTF(cards);
    send(m);
}

void GMSendData::binhBaoBinh(double tableId, const std::string& text)
{
    GMJsonMessage m(CMD_BINH_DECLARE_INSTANT_WIN);
    m.writeDouble(tableId);
    // Fixed to true, so this call can declare but not take a declaration back.
    m.writeBool(true);
    m.writeUTF(text);
    send(m);
}

// ---- betting tables ----

void GMSendData::bet(double zone, double tableId, double money)
{
    GMJsonMessage m(CMD_BET);
    // Written as a double here, although enterZone() and fireCard() write their zone as an
    // integer.
    m.writeDouble(zone);
    m.writeDouble(tableId);
    m.writeDouble(money);
    send(m);
}

void GMSendData::latBai(double tableId, int card, int position)
{
    GMJsonMessage m(CMD_TURN_CARD);
    m.writeDouble(tableId);
    m.writeInt(card);
    m.writeInt(position);
    send(m);
}

void GMSendData::requestBringMoney(double tableId, double money)
{
    GMJsonMessage m(CMD_BRING_MONEY);
    m.writeDouble(tableId);
    m.writeDouble(money);
    send(m);
}

void GMSendData::keCua(double tableId, double userId, double money)
{
    GMJsonMessage m(CMD_BACAY_BET_OTHER_SEAT);
    m.writeDouble(tableId);
    m.writeDouble(userId);
    m.writeDouble(money);
    send(m);
}

// Names two users besides the table, where keCua() names one; the money comes last in both.
void GMSendData::danhBien(double tableId, double userA, double userB, double money)
{
    GMJsonMessage m(CMD_BACAY_SIDE_BET);
    m.writeDouble(tableId);
    m.writeDouble(userA);
    m.writeDouble(userB);
    m.writeDouble(money);
    send(m);
}

void GMSendData::datGa(double tableId, double)
{
    // The second argument is ignored: the pot is always joined by the player himself.
    GMJsonMessage m(CMD_BACAY_JOIN_POT);
    m.writeDouble(tableId);
    m.writeDouble(me().mUserID);
    send(m);
}

void GMSendData::banChuong(double tableId, double value)
{
    GMJsonMessage m(CMD_BACAY_SELL_BANK);
    m.writeDouble(tableId);
    m.writeDouble(value);
    send(m);
}

void GMSendData::muaChuong(double tableId, double value, double value2)
{
    GMJsonMessage m(CMD_BACAY_BUY_BANK);
    m.writeDouble(tableId);
    m.writeDouble(value);
    m.writeDouble(value2);
    send(m);
}

void GMSendData::requestXocDiaListPlayer(double first, double second)
{
    GMJsonMessage m(CMD_XOCDIA_PLAYER_LIST);
    m.writeDouble(first);
    m.writeDouble(second);
    send(m);
}

// ---- full-screen slot machines ----

namespace {

// The game and the room as the server counts it (from 0).
GMJsonMessage slotMessage(const char* code, int game, int room)
{
    GMJsonMessage m(code);
    m.writeInt(game);
    // Callers count rooms from 1: room 1 goes out as 0 and room 3 as 2. Callers of slotMessage()
    // must therefore not subtract 1 themselves.
    m.writeInt(room - 1);
    return m;
}

// Writes its numbers unchanged. A room passed through here is not shifted to count from 0 as it is
// in slotMessage().
GMJsonMessage threeInts(const char* code, int a, int b, int c)
{
    GMJsonMessage m(code);
    m.writeInt(a);
    m.writeInt(b);
    m.writeInt(c);
    return m;
}

}  // namespace

void GMSendData::slot_Subscribe(int game, int room) { send(slotMessage(CMD_SLOT_SUBSCRIBE, game, room)); }

void GMSendData::slot_ChangeRoom(int game, int room, int room2)
{
    GMJsonMessage m = slotMessage(CMD_SLOT_CHANGE_ROOM, game, room);
    // The second room needs the same shift by hand, as slotMessage() handles only the first:
    // changing from room 1 to room 3 sends 0 and 2.
    m.writeInt(room2 - 1);
    send(m);
}

void GMSendData::slot_UnSubscribe(int game, int room) { send(slotMessage(CMD_SLOT_UNSUBSCRIBE, game, room)); }

void GMSendData::slot_ChatHistory(int game) { send(oneInt(CMD_SLOT_CHAT_HISTORY, game)); }

void GMSendData::slot_Chat(int game, const std::string& text)
{
    GMJsonMessage m(CMD_SLOT_CHAT);
    m.writeInt(game);
    m.writeUTF(text);
    send(m);
}

void GMSendData::slot_XepHang(int a, int b, int c) { send(threeInts(CMD_SLOT_RANKING, a, b, c)); }

void GMSendData::slot_VinhDanh(int game, int a, int b, bool flag)
{
    GMJsonMessage m(CMD_SLOT_HALL_OF_FAME);
    m.writeInt(game);
    // The flag is the last parameter but the second value sent, so the order of the parameters is
    // no guide to the order of the message.
    m.writeBool(flag);
    m.writeInt(a);
    m.writeInt(b);
    send(m);
}

void GMSendData::slot_LichSuHu(int a, int b, int c) { send(threeInts(CMD_SLOT_JACKPOT_HISTORY, a, b, c)); }

void GMSendData::slot_Spin(int game, int room, const std::vector<int>& lines)
{
    GMJsonMessage m = slotMessage(CMD_SLOT_SPIN, game, room);
    // The lines travel as one text. Lines {1, 2, 3} in room 2 send the game, 1 and "1,2,3"; an
    // empty selection still sends an empty text.
    m.writeUTF(joinLines(lines));
    send(m);
}

void GMSendData::slot_X2Win(int game, int room) { send(slotMessage(CMD_SLOT_DOUBLE_UP, game, room)); }

void GMSendData::slot_requestJackValues(int game, int room) { send(slotMessage(CMD_SLOT_JACKPOTS, game, room)); }

void GMSendData::slot_requestHistories(int game, int a, int b) { send(threeInts(CMD_SLOT_HISTORY, game, a, b)); }

void GMSendData::slot_SpinTrial(int game, int room, const std::vector<int>& lines)
{
    // The same three values as slot_Spin(), so the command code alone marks the spin as a trial. A
    // change to one message's layout probably concerns the other.
    GMJsonMessage m = slotMessage(CMD_SLOT_TRIAL_SPIN, game, room);
    m.writeUTF(joinLines(lines));
    send(m);
}

// ---- account panels and services ----

void GMSendData::getEmails() { send(GMJsonMessage(CMD_MAIL_LIST)); }

void GMSendData::getEmailDetail(const std::string& mailId) { send(oneText(CMD_MAIL_READ, mailId)); }

void GMSendData::getHistories(int kind)
{
    GMJsonMessage m(CMD_PLAY_HISTORY);
    m.writeDouble(me().mUserID);
    // Only kind 1 gives true; every other kind gives false, so 0 and 2 produce the same request.
    m.writeBool(kind == 1);
    m.writeInt(me().mZoneID);
    send(m);
}

void GMSendData::lichsuTien(int page)
{
    GMJsonMessage m(CMD_MONEY_HISTORY);
    m.writeBool(true);
    m.writeDouble(me().mUserID);
    // The page number is sent as the caller counts it, without the shift that slot rooms get.
    m.writeInt(page);
    send(m);
}

// Each text is hashed separately and sent in parameter order. Callers pass the plain texts; one
// that is already hashed would be hashed twice.
void GMSendData::changePassword(const std::string& a, const std::string& b, const std::string& c)
{
    GMJsonMessage m(CMD_CHANGE_PASSWORD);
    m.writeUTF(md5Hex(a));
    m.writeUTF(md5Hex(b));
    m.writeUTF(md5Hex(c));
    send(m);
}

void GMSendData::editUserInfo(const std::string& a, const std::string& b, const std::string& c)
{
    GMJsonMessage m(CMD_CHANGE_DISPLAY_NAME);
    m.writeUTF(a);
    m.writeUTF(b);
    m.writeUTF(c);
    send(m);
}

void GMSendData::changeAvartar(const std::string& avatar) { send(oneText(CMD_CHANGE_AVATAR, avatar)); }

void GMSendData::updateThongTinCaNhan(const std::string& a, const std::string& b, const std::string& c,
                                      const std::string& d)
{
    GMJsonMessage m(CMD_UPDATE_PERSONAL_DATA);
    m.writeUTF(a);
    m.writeUTF(b);
    m.writeUTF(c);
    m.writeUTF(d);
    send(m);
}

void GMSendData::getLeaderBoard(int kind) { send(oneInt(CMD_LEADERBOARD, kind)); }

void GMSendData::requestIAPInfo() { send(oneInt(CMD_STORE_PRODUCTS, 1)); }

void GMSendData::DIDIZIByIAP(bool flag, const std::string& text)
{
    GMJsonMessage m(CMD_STORE_PURCHASE);
    // The text goes first although it is the second parameter.
    m.writeUTF(text);
    m.writeBool(flag);
    send(m);
}

void GMSendData::DIDIZIGetCards() { send(GMJsonMessage(CMD_CARD_TOPUP_INFO)); }

void GMSendData::DIDIZIByCards(int kind, const std::string& a, const std::string& b, int value)
{
    GMJsonMessage m(CMD_CARD_TOPUP);
    // The account to credit is taken from the player record, so the record must be filled before
    // this is called; DIDIZIByGifs() relies on it in the same way.
    m.writeDouble(me().mUserID);
    m.writeInt(kind);
    m.writeUTF(a);
    m.writeUTF(b);
    m.writeInt(value);
    send(m);
}

void GMSendData::DIDIZIGetSKS() { send(GMJsonMessage(CMD_SMS_TOPUP_LIST)); }

void GMSendData::DIDIZIByGifs(const std::string& code)
{
    GMJsonMessage m(CMD_GIFT_CODE);
    m.writeDouble(me().mUserID);
    m.writeUTF(code);
    send(m);
}

void GMSendData::requestListRevedoz(int kind) { send(oneInt(CMD_EXCHANGE_ITEMS, kind)); }

void GMSendData::requestRevedoz(int a, int b, const std::string& c, const std::string& d)
{
    GMJsonMessage m(CMD_EXCHANGE_ORDER);
    m.writeInt(a);
    m.writeInt(b);
    m.writeUTF(c);
    m.writeUTF(d);
    send(m);
}

void GMSendData::requestCancelRevedoz(const std::string& orderId, int value)
{
    GMJsonMessage m(CMD_EXCHANGE_ORDER_CANCEL);
    m.writeUTF(orderId);
    m.writeInt(value);
    send(m);
}

void GMSendData::requestRevedozInbox() { send(GMJsonMessage(CMD_EXCHANGE_ORDER_HISTORY)); }

void GMSendData::requestRevedozBoss() { send(GMJsonMessage(CMD_EXCHANGE_AGENTS)); }

void GMSendData::requestChangeRocaToXu(double amount)
{
    GMJsonMessage m(CMD_EXCHANGE_CURRENCY);
    m.writeDouble(me().mUserID);
    m.writeDouble(amount);
    send(m);
}

namespace {

// Shared by the transfers with and without a one-time code, so both keep the same layout. The
// amount is the second parameter but is written first.
GMJsonMessage transferMessage(const char* code, const std::string& a, long long amount, const std::string& c)
{
    GMJsonMessage m(code);
    // A double holds whole numbers exactly up to 2^53, that is 9,007,199,254,740,992; beyond that
    // an amount may be rounded.
    m.writeDouble(static_cast<double>(amount));
    m.writeUTF(a);
    m.writeUTF(c);
    return m;
}

}  // namespace

void GMSendData::requestTransfer(const std::string& a, long long amount, const std::string& c)
{
    send(transferMessage(CMD_TRANSFER_MONEY, a, amount, c));
}

// Differs from requestTransfer() only in its command code.
void GMSendData::requestTransferWithOTP(const std::string& a, long long amount, const std::string& c)
{
    send(transferMessage(CMD_TRANSFER_MONEY_OTP, a, amount, c));
}

// A message of its own that repeats neither amount nor receiver. Nothing here ties it to the
// earlier requestTransferWithOTP(), so its two texts are all it tells the server.
void GMSendData::confirmTransferWithOTP(const std::string& a, const std::string& b)
{
    GMJsonMessage m(CMD_TRANSFER_MONEY_CONFIRM);
    m.writeUTF(a);
    m.writeUTF(b);
    send(m);
}

void GMSendData::kHoatUpdateNumPhoze(const std::string& phone) { send(oneText(CMD_SET_PHONE, phone)); }

void GMSendData::kHoatVerifyOTP(const std::string& code) { send(oneText(CMD_VERIFY_PHONE_OTP, code)); }

void GMSendData::requestBaoMAtDangNhapDangky(const std::string& text) { send(oneText(CMD_LOGIN_SECURITY_ON, text)); }

void GMSendData::requestBaoMAtDangNhapHuy(const std::string& text) { send(oneText(CMD_LOGIN_SECURITY_OFF, text)); }

// A deposit needs the amount alone, while a withdrawal also carries a text after it.
void GMSendData::requestKetSatGui(double amount) { send(oneDouble(CMD_SAFE_BOX_DEPOSIT, amount)); }

void GMSendData::requestKetSatRut(double amount, const std::string& text)
{
    GMJsonMessage m(CMD_SAFE_BOX_WITHDRAW);
    m.writeDouble(amount);
    m.writeUTF(text);
    send(m);
}

// Names the user explicitly, which the deposit and the withdrawal do not.
void GMSendData::requestKetSatMoney() { send(oneDouble(CMD_SAFE_BOX_BALANCE, me().mUserID)); }

void GMSendData::gopy(const std::string& text) { send(oneText(CMD_FEEDBACK, text)); }

void GMSendData::getListEventLobby() { send(GMJsonMessage(CMD_EVENT_LIST)); }

void GMSendData::getListGIT() { send(GMJsonMessage(CMD_GIFT_LIST)); }

void GMSendData::doNhantienEvent(const std::string& id) { send(oneText(CMD_EVENT_REWARD, id)); }

// Asks for the zone the player record holds at this moment, so call it after the zone is set;
// getListEventLobby() sends no zone.
void GMSendData::getListEventInGame() { send(oneInt(CMD_IN_GAME_EVENT_LIST, me().mZoneID)); }

// Sends the bare command code with no values, so it names neither the user nor the day.
void GMSendData::getNhantienhangngay() { send(GMJsonMessage(CMD_DAILY_BONUS_CLAIM)); }

void GMSendData::requestEventMissionTab() { send(GMJsonMessage(CMD_MISSION_TAB_STATE)); }

void GMSendData::requestListBanner() { send(GMJsonMessage(CMD_BANNER_LIST)); }
