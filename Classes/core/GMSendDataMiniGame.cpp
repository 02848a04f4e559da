/*
 * Turns each call into one message for the mini-game server: a command code, then the fields in a
 * fixed order, then send. Requests with the same layout share a helper in the unnamed namespace,
 * and those with one field borrow the static builders of GMSendData. The helpers only return the
 * message, so a caller can append further fields before sending it. No state is kept here; the
 * user id is read from GMCommon each time a request needs it.
 */
#include "Classes/core/GMSendDataMiniGame.h"

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMEngine.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/SFSConnectionMiniGame.h"

namespace {

// Read on every call instead of being cached, so a request carries the id held at that moment. It
// must be filled in before a history, wheel spin or slot subscription is requested.
double myUserID() { return GMCommon::getInstance()->mMe.mUserID; }

// Returns the message unsent because changeRoom still has a third field to add; subcribe and
// unSubcribe send it as it is.
GMJsonMessage nameAndRoom(const char* code, const std::string& name, int room)
{
    GMJsonMessage m(code);
    m.writeUTF(name);
    m.writeInt(room);
    return m;
}

// Serves the three history requests, which differ only in their command code: user id first, then
// the flag.
GMJsonMessage myIdAndBool(const char* code, bool flag)
{
    GMJsonMessage m(code);
    m.writeDouble(myUserID());
    m.writeBool(flag);
    return m;
}

// Common part of both bet methods. Reordering these six writes would change the plain bet and the
// event bet together.
GMJsonMessage taiXiuBet(double a, bool b, int c, int d, double e, int f)
{
    GMJsonMessage m(CMD_TAIXIU_BET);
    m.writeDouble(a);
    m.writeBool(b);
    m.writeInt(c);
    m.writeInt(d);
    m.writeDouble(e);
    m.writeInt(f);
    return m;
}

}  // namespace

void GMSendDataMiniGame::send(const GMJsonMessage& message)
{
    // Every request in this class leaves through this line, and the "mini" argument is applied
    // here alone, so the builders need not know about it.
    SFSConnectionMiniGame::getInstance()->sendGMMessage(message.getDataSender("mini"));
}

void GMSendDataMiniGame::loginWithToken(const std::string& account, const std::string& token)
{
    GMEngine* engine = GMEngine::getInstance();
    GMJsonMessage m(CMD_MINI_LOGIN_TOKEN);
    m.writeUTF(account);
    m.writeUTF(token);
    m.writeUTF(engine->getDeviceType());
    m.writeUTF(engine->getDeviceID());
    send(m);
}

void GMSendDataMiniGame::subcribe(const std::string& name, int room) { send(nameAndRoom(CMD_MINI_SUBSCRIBE, name, room)); }

void GMSendDataMiniGame::unSubcribe(const std::string& name, int room)
{
    send(nameAndRoom(CMD_MINI_UNSUBSCRIBE, name, room));
}

void GMSendDataMiniGame::changeRoom(const std::string& name, int from, int to)
{
    GMJsonMessage m = nameAndRoom(CMD_MINI_CHANGE_ROOM, name, from);
    // The target room goes after the one being left: a change from 1 to 2 writes the name, 1, 2.
    m.writeInt(to);
    send(m);
}

void GMSendDataMiniGame::betTaiXuu(double a, bool b, int c, int d, double e, int f) { send(taiXiuBet(a, b, c, d, e, f)); }

void GMSendDataMiniGame::betTaiXiuEvent01(double a, bool b, int c, int d, double e, int f, const std::string& text)
{
    GMJsonMessage m = taiXiuBet(a, b, c, d, e, f);
    // The event bet keeps the command code of the plain bet and differs only by this seventh
    // field, which therefore has to come last.
    m.writeUTF(text);
    send(m);
}

void GMSendDataMiniGame::betBauCua(double a, int b, double c, const std::string& text)
{
    GMJsonMessage m(CMD_BAUCUA_BET);
    m.writeDouble(a);
    m.writeInt(b);
    m.writeDouble(c);
    m.writeUTF(text);
    send(m);
}

void GMSendDataMiniGame::betMiniPoker(int a, int b, int c, bool flag)
{
    GMJsonMessage m(CMD_MINIPOKER_SPIN);
    m.writeInt(a);
    m.writeInt(b);
    m.writeInt(c);
    m.writeBool(flag);
    send(m);
}

void GMSendDataMiniGame::getPotMiniPoker(int room)
{
    send(GMSendData::oneInt(CMD_MINIPOKER_POT, room));
}

void GMSendDataMiniGame::taixiuRank(bool flag) { send(GMSendData::oneBool(CMD_TAIXIU_RANKING, flag)); }

void GMSendDataMiniGame::baucuaRank(bool flag) { send(GMSendData::oneBool(CMD_BAUCUA_RANKING, flag)); }

void GMSendDataMiniGame::minipokerRank(bool flag) { send(GMSendData::oneBool(CMD_MINIPOKER_RANKING, flag)); }

void GMSendDataMiniGame::taixiuPhien(double roundId)
{
    send(GMSendData::oneDouble(CMD_TAIXIU_ROUND_DETAIL, roundId));
}

void GMSendDataMiniGame::taixiuHistory(bool flag) { send(myIdAndBool(CMD_TAIXIU_HISTORY, flag)); }

void GMSendDataMiniGame::baucuaHistory(bool flag) { send(myIdAndBool(CMD_BAUCUA_HISTORY, flag)); }

void GMSendDataMiniGame::minipokerHistory(bool flag) { send(myIdAndBool(CMD_MINIPOKER_HISTORY, flag)); }

void GMSendDataMiniGame::requestTaiXiuChatHistory() { send(GMJsonMessage(CMD_TAIXIU_CHAT_HISTORY)); }

void GMSendDataMiniGame::chatTaiXiu(const std::string& text)
{
    send(GMSendData::oneText(CMD_TAIXIU_CHAT, text));
}

void GMSendDataMiniGame::requestBauCuaChatHistory() { send(GMJsonMessage(CMD_BAUCUA_CHAT_HISTORY)); }

void GMSendDataMiniGame::chatBauCua(const std::string& text)
{
    send(GMSendData::oneText(CMD_BAUCUA_CHAT, text));
}

void GMSendDataMiniGame::vqmmGetSpin(int value)
{
    send(GMSendData::oneInt(CMD_WHEEL_SPIN_COUNT, value));
}

void GMSendDataMiniGame::vqmmSpin()
{
    // The spin carries only the user id, while vqmmGetSpin sends the value its caller passes in.
    send(GMSendData::oneDouble(CMD_WHEEL_SPIN, myUserID()));
}

void GMSendDataMiniGame::vqmmHistory()
{
    send(GMSendData::oneDouble(CMD_WHEEL_HISTORY, myUserID()));
}

void GMSendDataMiniGame::slot_Subscribe(int game)
{
    GMJsonMessage m(CMD_MINISLOT_SUBSCRIBE);
    m.writeInt(game);
    m.writeDouble(myUserID());
    send(m);
}

void GMSendDataMiniGame::slot_Spin(int game, int room, const std::vector<int>& lines)
{
    GMJsonMessage m(CMD_MINISLOT_SPIN);
    m.writeInt(game);
    m.writeInt(room);
    // The whole selection fills one text field, however many lines are chosen: {1, 3, 5} is
    // written as "1,3,5".
    m.writeUTF(GMSendData::joinLines(lines));
    send(m);
}

void GMSendDataMiniGame::slot_History(int a, int b, int c)
{
    GMJsonMessage m(CMD_MINISLOT_HISTORY);
    m.writeInt(a);
    m.writeInt(b);
    m.writeInt(c);
    send(m);
}

void GMSendDataMiniGame::slot_VinhDanh(int a, bool flag, int b, int c)
{
    GMJsonMessage m(CMD_MINISLOT_HALL_OF_FAME);
    m.writeInt(a);
    // The flag is the second field here, between the first and second integers, so this layout is
    // not slot_History with a flag added at the end.
    m.writeBool(flag);
    m.writeInt(b);
    m.writeInt(c);
    send(m);
}

void GMSendDataMiniGame::slot_JAckValues(int game)
{
    send(GMSendData::oneInt(CMD_MINISLOT_JACKPOTS, game));
}
