// Builds every request to the main game server: one method per request, fields written in the
// fixed order the server reads them, sent on the main connection (dropped there while it is down).
#pragma once

#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/Singleton.h"

#include <string>
#include <vector>

// Acts as the single shared sender for the main game server and lends its static builders to the
// mini-game sender, which uses them for one-field requests and slot lines and then sends over its
// own connection. Those builders return a message or a text without sending it, so they need no
// instance. The one piece of state declared here is the login flag, reached through virtual
// accessors that a subclass can replace. The request methods return nothing, so a caller learns of
// no result or failure from the call itself.
class GMSendData : public Singleton<GMSendData>
{
public:
    // Set by the token-login reply, cleared when a new login starts: logged in on the main server.
    virtual bool getGMReconnect() const { return mGMReconnect; }
    virtual void setGMReconnect(bool loggedIn) { mGMReconnect = loggedIn; }

    // Takes a finished message by const reference, so the caller may go on using it afterwards.
    // Being public, it also accepts messages put together outside this class.
    void send(const GMJsonMessage& message);

    // Lowercase hexadecimal MD5 of the text, the form passwords travel in.
    static std::string md5Hex(const std::string& text);
    // Requests of a single field (both request builders use them).
    static GMJsonMessage oneText(const char* code, const std::string& text);
    // The int, double and bool builders have separate names instead of one overloaded name, so the
    // field type is picked by the call and not by the argument: oneDouble given the int 7 still
    // receives 7.0 as a double.
    static GMJsonMessage oneInt(const char* code, int value);
    static GMJsonMessage oneDouble(const char* code, double value);
    static GMJsonMessage oneBool(const char* code, bool value);
    // Decimal line numbers joined by ",", none after the last.
    static std::string joinLines(const std::vector<int>& lines);

    // Connection and account on the game server
    void ping();
    void loginWithToken(const std::string& account, const std::string& token);
    void logout();
    void registerAccount(const std::string& name, const std::string& password);
    void changeMoneyType();
    void requestCurrentMoney();
    void reconnect();

    // Lobby and every table
    void enterZone(int zone, double value);
    void quickPlay(int zone);
    void enterNewTable(int roomType, int tableNumber, double bet, double money);
    void enterTable(double tableId);
    // Table ids, user ids and money are all doubles, so swapped arguments still compile. A double
    // holds whole numbers exactly up to 9,007,199,254,740,992 (2 to the power 53), far past the
    // range of a 32-bit int.
    void sitDown(double tableId, double money);
    void leaveTable(double tableId);
    void startGame(double tableId);
    void ready(double tableId, bool ready);
    void chat(double tableId, const std::string& text);
    void listUserFree();
    void invite(double tableId, double userId);
    void declineAllInvite();
    void acceptInvite(double first, double second);
    void kickUser(double first, double second);
    void getplayerInfo(double userId);
    // The body is empty: a call sends nothing and the argument is ignored.
    void getTables(int) {}
    void commitTimeInGame(int value);
    void confirmTimeInGame(int value, const std::string& text);
    void getHukVangValue();
    void getHukVangDetail();
    void getAllHukVangs();

    // Card games
    void fireCard(int zone, double tableId, int card);
    // Takes its cards as one text, where fireCard takes a single card as an int. The pass flag is
    // separate, so a cards argument has to be given even when it is true.
    void danhBai(int zone, double tableId, const std::string& cards, bool pass);
    void receiverCard(double tableId);
    void eattingCard(double tableId);
    void downPHOM(double tableId, int value, const std::string& cards, int value2);
    void guiPHOM(double tableId, double target, int value, int value2);
    void baoSam(double tableId, bool announce);
    // The three flags sit side by side with one type, so the compiler cannot catch a wrong order.
    // The TLMN variant takes one flag, the BINH and Poker variants none.
    void changeSettingPhom(double tableId, int players, double bet, bool b1, bool b2, bool b3);
    void changeSettingTLMN(double tableId, int players, double bet, bool flag);
    void changeSettingBINH(double tableId, int players, double bet);
    void changeSettingPoker(double tableId, int players, double bet);
    void binhSortDone(double tableId, bool withCards, const std::string& cards);
    void binhBaoBinh(double tableId, const std::string& text);

    // Betting tables
    void bet(double zone, double tableId, double money);
    void latBai(double tableId, int card, int position);
    void requestBringMoney(double tableId, double money);
    void keCua(double tableId, double userId, double money);
    // All four arguments are doubles and the two users are adjacent, so only their position tells
    // them apart.
    void danhBien(double tableId, double userA, double userB, double money);
    void datGa(double tableId, double userId);
    void banChuong(double tableId, double value);
    void muaChuong(double tableId, double value, double value2);
    void requestXocDiaListPlayer(double first, double second);

    // Full-screen slot machines: rooms count from 1 here and from 0 on the wire
    void slot_Subscribe(int game, int room);
    // Both rooms are given counting from 1, so rooms 1 and 3 travel as 0 and 2.
    void slot_ChangeRoom(int game, int room, int room2);
    void slot_UnSubscribe(int game, int room);
    void slot_ChatHistory(int game);
    void slot_Chat(int game, const std::string& text);
    void slot_XepHang(int a, int b, int c);
    void slot_VinhDanh(int game, int a, int b, bool flag);
    void slot_LichSuHu(int a, int b, int c);
    // The vector holds the line numbers themselves, not a count: {1, 5, 20} means three lines and
    // joins to "1,5,20". The mini-game slot_Spin sends its room unshifted, so a room value must
    // not be carried over from one class to the other.
    void slot_Spin(int game, int room, const std::vector<int>& lines);
    void slot_X2Win(int game, int room);
    void slot_requestJackValues(int game, int room);
    void slot_requestHistories(int game, int a, int b);
    // Has the same parameters as slot_Spin, so a caller can choose between the two with the same
    // arguments.
    void slot_SpinTrial(int game, int room, const std::vector<int>& lines);

    // Account panels and services
    void getEmails();
    void getEmailDetail(const std::string& mailId);
    void getHistories(int kind);
    void lichsuTien(int page);
    void changePassword(const std::string& a, const std::string& b, const std::string& c);
    void editUserInfo(const std::string& a, const std::string& b, const std::string& c);
    void changeAvartar(const std::string& avatar);
    void updateThongTinCaNhan(const std::string& a, const std::string& b, const std::string& c,
                              const std::string& d);
    void getLeaderBoard(int kind);
    void requestIAPInfo();
    void DIDIZIByIAP(bool flag, const std::string& text);
    void DIDIZIGetCards();
    void DIDIZIByCards(int kind, const std::string& a, const std::string& b, int value);
    void DIDIZIGetSKS();
    void DIDIZIByGifs(const std::string& code);
    void requestListRevedoz(int kind);
    void requestRevedoz(int a, int b, const std::string& c, const std::string& d);
    void requestCancelRevedoz(const std::string& orderId, int value);
    void requestRevedozInbox();
    void requestRevedozBoss();
    void requestChangeRocaToXu(double amount);
    // The amount is an integer of at least 64 bits, unlike the double taken by requestKetSatGui
    // and requestKetSatRut; a double passed here loses its fraction.
    void requestTransfer(const std::string& a, long long amount, const std::string& c);
    void requestTransferWithOTP(const std::string& a, long long amount, const std::string& c);
    void confirmTransferWithOTP(const std::string& a, const std::string& b);
    void kHoatUpdateNumPhoze(const std::string& phone);
    void kHoatVerifyOTP(const std::string& code);
    void requestBaoMAtDangNhapDangky(const std::string& text);
    void requestBaoMAtDangNhapHuy(const std::string& text);
    void requestKetSatGui(double amount);
    void requestKetSatRut(double amount, const std::string& text);
    void requestKetSatMoney();
    void gopy(const std::string& text);
    void getListEventLobby();
    void getListGIT();
    void doNhantienEvent(const std::string& id);
    void getListEventInGame();
    void getNhantienhangngay();
    void requestEventMissionTab();
    void requestListBanner();
    void getListSALE() {}

private:
    // Starts false, so a new instance counts as not logged in until the flag is set.
    bool mGMReconnect = false;
};
