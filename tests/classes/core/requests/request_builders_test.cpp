// Every request builder of both servers against the local game servers: method and arguments to
// the exact message text the server receives, separators written as words.
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMEngine.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSendDataMiniGame.h"
#include "Classes/core/SFSConnection.h"
#include "Classes/core/SFSConnectionMiniGame.h"
#include "engine/platform/HostBridgeDouble.h"
#include "support/LogCapture.h"
#include "tools/localserver/GameServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

using namespace std::chrono_literals;

// " E " between fields, " MID " after the command, " DIFF " for 0x03.
std::string words(const std::string& text)
{
    // Each separator becomes a word with a blank on both sides, so an empty last field stays
    // visible as a trailing " E ". For example 1, 0x04, 1, 0x01, 1000 reads "1 MID 1 E 1000".
    std::string out;
    for (char c : text) {
        if (c == '\x01') out += " E ";
        else if (c == '\x02') out += " ARRAY ";
        else if (c == '\x03') out += " DIFF ";
        else if (c == '\x04') out += " MID ";
        else out += c;
    }
    return out;
}

// One row of a table: a call and the exact text it must put on the wire, in the form words()
// returns. The call is stored, not made, when the table is built; check() runs the rows later and
// in order.
struct Golden
{
    const char* call;  // for the failure message
    std::function<void()> send;
    const char* text;
};

// Gives each test a known player and device and two running local servers; a test calls connect()
// for the server it needs. The player data and the connections are singletons that outlive a test,
// so TearDown() restores the one and closes the others.
class RequestBuilders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The signature is the JNI one for a method without arguments that returns a String. The
        // value shows up as "dev-42" in both token logins and in registerAccount.
        host.setMethod("getDeviceID", "()Ljava/lang/String;",
                       [](const eng::HostArgs&) -> eng::HostValue { return std::string("dev-42"); });
        engine()->setHostClassName(eng::DesktopHostSupport::kClassName);
        engine()->setIDOneSignal("push-9");

        GMCommon* common = GMCommon::getInstance();
        // Copied before the fields are overwritten, so TearDown() can put the player back as it
        // was.
        savedMe = common->mMe;
        common->mMe.mUserName = "alice";
        // The ids are all different, so a builder that writes the wrong one produces a different
        // text: commitTimeInGame must show 5, the zone, and not 77, the table.
        common->mMe.mUserID = 123456;
        common->mMe.mZoneID = 5;
        common->mMe.mTableID = 77;
        common->mMe.mRoomType = 2;
        common->mMe.mMoneyType = 1;
        common->mClientVersionCode = 31;
        common->setPartnerID("p1");
        common->setRefCode("r1");
        // Port 0 lets the system choose a free port, which connect() then asks the server for; a
        // fixed port could clash with another program. If a start fails, ASSERT_ skips the test
        // body but TearDown() still runs.
        ASSERT_TRUE(mainServer.start("127.0.0.1", 0, false));
        ASSERT_TRUE(miniServer.start("127.0.0.1", 0, false));
    }
    void TearDown() override
    {
        // The clients leave first and the servers stop after that. The connection objects are
        // shared with the next test, which must find them disconnected: the test of requests made
        // without a connection depends on it.
        SFSConnection::getInstance()->disconnectToServer();
        SFSConnectionMiniGame::getInstance()->disconnectToServer();
        mainServer.stop();
        miniServer.stop();
        GMCommon::getInstance()->mMe = savedMe;
        GMCommon::getInstance()->setPartnerID("");
        GMCommon::getInstance()->setRefCode("");
        engine()->setHostClassName("");
        engine()->setIDOneSignal("");
    }
    static GMEngine* engine() { return GMEngine::getInstance(); }

    // Opens the connection and waits, at most 5 s for each side, until both the client and the
    // server know of it. ASSERT_ returns from this function only, so the calling test carries on
    // after a failure here.
    static void connect(SFSConnectionBase* connection, localserver::GameServer& server)
    {
        connection->connectToServer("127.0.0.1", server.getPort());
        auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!connection->isConnected() && std::chrono::steady_clock::now() < deadline) {
            connection->updateEvent();
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_TRUE(connection->isConnected());
        // The client can see itself connected before the server has entered the session, so the
        // server side is waited for as well.
        ASSERT_TRUE(server.waitForSessions(1, 5s));
    }

    // Runs every row, then compares what the server received, row by row.
    static void check(localserver::GameServer& server, const std::vector<Golden>& table)
    {
        // All rows go out over one connection before anything is compared. Packets are then
        // matched to rows by position, so each row must cause exactly one packet.
        for (const Golden& row : table) row.send();
        ASSERT_TRUE(server.waitForPackets(table.size(), 5s)) << server.received().size() << " packets";
        std::this_thread::sleep_for(50ms);  // a builder that sent twice would show up by now
        auto packets = server.received();
        // ASSERT_ because the loop indexes packets with the table's size; with fewer packets it
        // would read past the end.
        ASSERT_EQ(packets.size(), table.size());
        for (size_t i = 0; i < table.size(); ++i) {
            ASSERT_EQ(packets[i].texts.size(), 1u) << table[i].call;
            EXPECT_EQ(words(packets[i].texts[0]), table[i].text) << table[i].call;
        }
    }

    // A member, so each test starts with a new one, and a method removed in one test is missing
    // only there.
    eng::HostBridgeDouble host;
    GM_ME_Data savedMe;
    localserver::GameServer mainServer{"main"};
    localserver::GameServer miniServer{"mini"};
};

TEST_F(RequestBuilders, MainServerGoldenTable)
{
    connect(SFSConnection::getInstance(), mainServer);
    GMSendData* s = GMSendData::getInstance();
    // Optional values are treated in two ways. sitDown with 0 or -5 and danhBai with its last
    // argument true leave the field out, separator included, while slot_Spin without lines still
    // writes an empty field. The password arguments leave as MD5 hex digits, not as typed: "abc"
    // becomes 900150983cd24fb0d6963f7d28e17f72. Where a call has no argument for the player's id,
    // it comes from GMCommon; datGa(88, 999) even sends 123456 in place of its 999.
    const std::vector<Golden> table = {
        // connection and account
        {"ping", [s] { s->ping(); }, "1 MID 1 E 1000"},
        {"loginWithToken", [s] { s->loginWithToken("alice", "tok"); },
         "1000 MID alice E tok E dev-42 E 1 E 31 E 8 E push-9"},
        {"logout", [s] { s->logout(); }, "1505"},
        {"registerAccount", [s] { s->registerAccount("bob", "password"); },
         "1115 MID bob E 5f4dcc3b5aa765d61d8327deb882cf99 E p1 E r1 E 1 E 0 E 0 E dev-42"},
        {"changeMoneyType (flag set)", [s] { s->changeMoneyType(); }, "2016001 MID 123456 E 0"},
        {"changeMoneyType (flag clear)",
         [s] {
             // Has to happen inside the lambda, because the row is sent only after the whole table
             // is built. The text carries the opposite of the current value: 1 in the row above
             // sends 0, and 0 here sends 1.
             GMCommon::getInstance()->mMe.mMoneyType = 0;
             s->changeMoneyType();
             // Back to the value from SetUp(), since the rows below run against the same player
             // data.
             GMCommon::getInstance()->mMe.mMoneyType = 1;
         },
         "2016001 MID 123456 E 1"},
        {"requestCurrentMoney", [s] { s->requestCurrentMoney(); }, "121002 MID 123456"},
        {"reconnect", [s] { s->reconnect(); }, "3 MID 4 E alice E 123456 E 77 E 5 E 2 DIFF 1 E 7 E 0"},
        // lobby and tables
        {"enterZone", [s] { s->enterZone(9, 0); }, "110701 MID 9 E 1 E 0"},
        {"quickPlay", [s] { s->quickPlay(37); }, "1246 MID 37"},
        {"enterNewTable no money", [s] { s->enterNewTable(3, 12, 5000, 0); }, "1100 MID 12 E 0 E 5000 E 3"},
        {"enterNewTable money", [s] { s->enterNewTable(3, 12, 5000, 250000); },
         "1100 MID 12 E 0 E 5000 E 3 E 250000"},
        {"enterTable", [s] { s->enterTable(88); }, "121007 MID 88"},
        {"sitDown no money", [s] { s->sitDown(88, 0); }, "1105 MID 88"},
        {"sitDown negative money", [s] { s->sitDown(88, -5); }, "1105 MID 88"},
        {"sitDown money", [s] { s->sitDown(88, 1e6); }, "1105 MID 88 E 1000000"},
        {"leaveTable", [s] { s->leaveTable(88); }, "1103 MID 88"},
        {"startGame", [s] { s->startGame(88); }, "1108 MID 88"},
        {"ready", [s] { s->ready(88, true); }, "1110 MID 88 E 1"},
        {"chat", [s] { s->chat(88, "xin ch\xc3\xa0o"); }, "1300 MID 88 E xin ch\xc3\xa0o E 0"},
        {"listUserFree", [s] { s->listUserFree(); }, "1212 MID 0"},
        {"invite", [s] { s->invite(88, 4242); }, "1101 MID 88 E 4242"},
        {"declineAllInvite", [s] { s->declineAllInvite(); }, "75"},
        {"acceptInvite", [s] { s->acceptInvite(88, 9); }, "1102 MID 88 E 1 E 9 E 1"},
        {"kickUser", [s] { s->kickUser(88, 4242); }, "1117 MID 88 E 4242"},
        {"getplayerInfo", [s] { s->getplayerInfo(4242); }, "121001 MID 4242"},
        {"commitTimeInGame", [s] { s->commitTimeInGame(30); }, "106 MID 5 E 30"},
        {"confirmTimeInGame", [s] { s->confirmTimeInGame(30, "ev1"); }, "107 MID 5 E 30 E ev1"},
        {"getHukVangValue", [s] { s->getHukVangValue(); }, "111 MID 5"},
        {"getHukVangDetail", [s] { s->getHukVangDetail(); }, "113 MID 5"},
        {"getAllHukVangs", [s] { s->getAllHukVangs(); }, "110"},
        // card games
        {"fireCard", [s] { s->fireCard(4, 88, 17); }, "1104 MID 4 E 88 E 17"},
        {"danhBai play", [s] { s->danhBai(5, 88, "1#2#3", false); }, "1104 MID 5 E 88 E 1#2#3"},
        {"danhBai pass", [s] { s->danhBai(37, 88, "1#2#3", true); }, "1104 MID 37 E 88"},
        {"receiverCard", [s] { s->receiverCard(88); }, "1125 MID 88"},
        {"eattingCard", [s] { s->eattingCard(88); }, "1126 MID 88"},
        {"downPHOM", [s] { s->downPHOM(88, 1, "4,5,6", 2); }, "1127 MID 88 E 1 E 4,5,6 E 2"},
        {"guiPHOM", [s] { s->guiPHOM(88, 4242, 7, 1); }, "1128 MID 88 E 4242 E 7 E 1"},
        {"baoSam", [s] { s->baoSam(88, false); }, "1131 MID 88 E 0"},
        {"changeSettingPhom", [s] { s->changeSettingPhom(88, 4, 1000, true, false, true); },
         "1242 MID 88 E 4 E 1000 E 1 E 0 E 1"},
        {"changeSettingTLMN", [s] { s->changeSettingTLMN(88, 2, 500, true); }, "1242 MID 88 E 2 E 500 E 1"},
        {"changeSettingBINH", [s] { s->changeSettingBINH(88, 4, 500); }, "1242 MID 88 E 4 E 500"},
        {"changeSettingPoker", [s] { s->changeSettingPoker(88, 9, 2000); }, "1242 MID 88 E 9 E 2000"},
        {"binhSortDone with cards", [s] { s->binhSortDone(88, true, "1,2,3"); }, "1245 MID 88 E 1,2,3"},
        {"binhSortDone without", [s] { s->binhSortDone(88, false, "1,2,3"); }, "1245 MID 88"},
        {"binhBaoBinh", [s] { s->binhBaoBinh(88, "sanh"); }, "121005 MID 88 E 1 E sanh"},
        // betting tables: "%.0f" rounds and keeps the sign
        {"bet", [s] { s->bet(11, 88.4, 1500.5); }, "2000 MID 11 E 88 E 1500"},
        {"bet rounds up", [s] { s->bet(11, 88.6, 2500.7); }, "2000 MID 11 E 89 E 2501"},
        {"latBai", [s] { s->latBai(88, 40, 2); }, "1245 MID 88 E 40 E 2"},
        {"requestBringMoney negative", [s] { s->requestBringMoney(88, -1); }, "121010 MID 88 E -1"},
        {"keCua", [s] { s->keCua(88, 4242, 300); }, "50000 MID 88 E 4242 E 300"},
        {"danhBien", [s] { s->danhBien(88, 1, 2, 300); }, "50001 MID 88 E 1 E 2 E 300"},
        {"datGa writes my id", [s] { s->datGa(88, 999); }, "50002 MID 88 E 123456"},
        {"banChuong", [s] { s->banChuong(88, 3); }, "50003 MID 88 E 3"},
        {"muaChuong", [s] { s->muaChuong(88, 3, 4); }, "50004 MID 88 E 3 E 4"},
        {"requestXocDiaListPlayer", [s] { s->requestXocDiaListPlayer(88, 1); }, "3910 MID 88 E 1"},
        // full-screen slots: room - 1
        {"slot_Subscribe", [s] { s->slot_Subscribe(3, 1); }, "1001 MID 3 E 0"},
        {"slot_ChangeRoom", [s] { s->slot_ChangeRoom(3, 1, 3); }, "1002 MID 3 E 0 E 2"},
        {"slot_UnSubscribe", [s] { s->slot_UnSubscribe(3, 2); }, "1003 MID 3 E 1"},
        {"slot_ChatHistory", [s] { s->slot_ChatHistory(3); }, "1004 MID 3"},
        {"slot_Chat", [s] { s->slot_Chat(3, "hi"); }, "1005 MID 3 E hi"},
        {"slot_XepHang", [s] { s->slot_XepHang(1, 2, 3); }, "1006 MID 1 E 2 E 3"},
        {"slot_VinhDanh", [s] { s->slot_VinhDanh(3, 0, 20, true); }, "1007 MID 3 E 1 E 0 E 20"},
        {"slot_LichSuHu", [s] { s->slot_LichSuHu(1, 2, 3); }, "1008 MID 1 E 2 E 3"},
        {"slot_Spin", [s] { s->slot_Spin(3, 1, {1, 5, 9}); }, "2001 MID 3 E 0 E 1,5,9"},
        {"slot_Spin no lines", [s] { s->slot_Spin(3, 1, {}); }, "2001 MID 3 E 0 E "},
        {"slot_X2Win", [s] { s->slot_X2Win(3, 2); }, "2002 MID 3 E 1"},
        {"slot_requestJackValues", [s] { s->slot_requestJackValues(3, 3); }, "2003 MID 3 E 2"},
        {"slot_requestHistories", [s] { s->slot_requestHistories(3, 1, 20); }, "2004 MID 3 E 1 E 20"},
        {"slot_SpinTrial", [s] { s->slot_SpinTrial(3, 1, {7}); }, "2005 MID 3 E 0 E 7"},
        // account panels and services
        {"getEmails", [s] { s->getEmails(); }, "400002"},
        {"getEmailDetail", [s] { s->getEmailDetail("m7"); }, "400003 MID m7"},
        {"getHistories 1", [s] { s->getHistories(1); }, "2016002 MID 123456 E 1 E 5"},
        {"getHistories 2", [s] { s->getHistories(2); }, "2016002 MID 123456 E 0 E 5"},
        {"lichsuTien", [s] { s->lichsuTien(3); }, "97 MID 1 E 123456 E 3"},
        {"changePassword", [s] { s->changePassword("", "abc", "message digest"); },
         "10901 MID d41d8cd98f00b204e9800998ecf8427e E 900150983cd24fb0d6963f7d28e17f72 E "
         "f96b697d7cb7938d525a2f31aaf161d0"},
        {"editUserInfo", [s] { s->editUserInfo("a", "b", "c"); }, "121004 MID a E b E c"},
        {"changeAvartar", [s] { s->changeAvartar("7"); }, "2016012 MID 7"},
        {"updateThongTinCaNhan", [s] { s->updateThongTinCaNhan("a", "b", "c", "d"); }, "96 MID a E b E c E d"},
        {"getLeaderBoard", [s] { s->getLeaderBoard(2); }, "120 MID 2"},
        {"requestIAPInfo", [s] { s->requestIAPInfo(); }, "93 MID 1"},
        {"DIDIZIByIAP", [s] { s->DIDIZIByIAP(true, "receipt"); }, "400010 MID receipt E 1"},
        {"DIDIZIGetCards", [s] { s->DIDIZIGetCards(); }, "2017501"},
        {"DIDIZIByCards", [s] { s->DIDIZIByCards(1, "serial", "code", 50000); },
         "2017502 MID 123456 E 1 E serial E code E 50000"},
        {"DIDIZIGetSKS", [s] { s->DIDIZIGetSKS(); }, "2017503"},
        {"DIDIZIByGifs", [s] { s->DIDIZIByGifs("GIFT1"); }, "2017504 MID 123456 E GIFT1"},
        {"requestListRevedoz", [s] { s->requestListRevedoz(1); }, "400004 MID 1"},
        {"requestRevedoz", [s] { s->requestRevedoz(1, 2, "c", "d"); }, "400005 MID 1 E 2 E c E d"},
        {"requestCancelRevedoz", [s] { s->requestCancelRevedoz("o9", 1); }, "400006 MID o9 E 1"},
        {"requestRevedozInbox", [s] { s->requestRevedozInbox(); }, "400007"},
        {"requestRevedozBoss", [s] { s->requestRevedozBoss(); }, "130"},
        {"requestChangeRocaToXu", [s] { s->requestChangeRocaToXu(1e4); }, "2016009 MID 123456 E 10000"},
        {"requestTransfer", [s] { s->requestTransfer("bob", 9000000000LL, "note"); },
         "140 MID 9000000000 E bob E note"},
        {"requestTransferWithOTP", [s] { s->requestTransferWithOTP("bob", 5, "note"); }, "141 MID 5 E bob E note"},
        {"confirmTransferWithOTP", [s] { s->confirmTransferWithOTP("t1", "123456"); }, "142 MID t1 E 123456"},
        {"kHoatUpdateNumPhoze", [s] { s->kHoatUpdateNumPhoze("0901"); }, "150 MID 0901"},
        {"kHoatVerifyOTP", [s] { s->kHoatVerifyOTP("4321"); }, "151 MID 4321"},
        {"requestBaoMAtDangNhapDangky", [s] { s->requestBaoMAtDangNhapDangky("1"); }, "170 MID 1"},
        {"requestBaoMAtDangNhapHuy", [s] { s->requestBaoMAtDangNhapHuy("2"); }, "171 MID 2"},
        {"requestKetSatGui", [s] { s->requestKetSatGui(500); }, "172 MID 500"},
        {"requestKetSatRut", [s] { s->requestKetSatRut(500, "otp"); }, "173 MID 500 E otp"},
        {"requestKetSatMoney", [s] { s->requestKetSatMoney(); }, "121003 MID 123456"},
        {"gopy", [s] { s->gopy("hay"); }, "161 MID hay"},
        {"getListEventLobby", [s] { s->getListEventLobby(); }, "102"},
        {"getListGIT", [s] { s->getListGIT(); }, "103"},
        {"doNhantienEvent", [s] { s->doNhantienEvent("e1"); }, "104 MID e1"},
        {"getListEventInGame", [s] { s->getListEventInGame(); }, "105 MID 5"},
        {"getNhantienhangngay", [s] { s->getNhantienhangngay(); }, "101"},
        {"requestEventMissionTab", [s] { s->requestEventMissionTab(); }, "114"},
        {"requestListBanner", [s] { s->requestListBanner(); }, "160"},
        // the empty builders send nothing: the next row must be the next packet
        {"getTables, getListSALE, then ping",
         [s] {
             // If this call or the next one sent something, the total would exceed the number of
             // rows and check() would stop there. The ping supplies the one packet that each row
             // must have.
             s->getTables(1);
             s->getListSALE();
             s->ping();
         },
         "1 MID 1 E 1000"},
    };
    check(mainServer, table);
}

// The same method name can stand for another text here than on the main server. loginWithToken
// uses command 2016008 and has the device id last instead of third, and slot_Spin with room 1
// sends that 1 unchanged where the main builder sends 0.
TEST_F(RequestBuilders, MiniServerGoldenTable)
{
    connect(SFSConnectionMiniGame::getInstance(), miniServer);
    GMSendDataMiniGame* s = GMSendDataMiniGame::getInstance();
    // betTaiXuu and betTaiXiuEvent01 share command 2130; the second adds its text as a seventh
    // field. taixiuHistory and vqmmSpin take no id and write the player's own, 123456. betBauCua
    // sends a whole amount, so 1000.4 goes out as 1000.
    const std::vector<Golden> table = {
        {"loginWithToken", [s] { s->loginWithToken("alice", "tok"); }, "2016008 MID alice E tok E 1 E dev-42"},
        {"subcribe", [s] { s->subcribe("TAI_XUU", 1); }, "2200 MID TAI_XUU E 1"},
        {"unSubcribe", [s] { s->unSubcribe("BAU_CUA", 2); }, "2220 MID BAU_CUA E 2"},
        {"changeRoom", [s] { s->changeRoom("MINI_POKER", 1, 3); }, "2210 MID MINI_POKER E 1 E 3"},
        {"betTaiXuu", [s] { s->betTaiXuu(55, true, 1, 2, 123456, 3); }, "2130 MID 55 E 1 E 1 E 2 E 123456 E 3"},
        {"betTaiXiuEvent01", [s] { s->betTaiXiuEvent01(55, false, 1, 2, 123456, 3, "ev"); },
         "2130 MID 55 E 0 E 1 E 2 E 123456 E 3 E ev"},
        {"betBauCua", [s] { s->betBauCua(9, 4, 1000.4, "x"); }, "2330 MID 9 E 4 E 1000 E x"},
        {"betMiniPoker", [s] { s->betMiniPoker(1, 2, 3, true); }, "2400 MID 1 E 2 E 3 E 1"},
        {"getPotMiniPoker", [s] { s->getPotMiniPoker(2); }, "2410 MID 2"},
        {"taixiuRank", [s] { s->taixiuRank(true); }, "2201 MID 1"},
        {"baucuaRank", [s] { s->baucuaRank(false); }, "2301 MID 0"},
        {"minipokerRank", [s] { s->minipokerRank(true); }, "2401 MID 1"},
        {"taixiuPhien", [s] { s->taixiuPhien(700123); }, "2203 MID 700123"},
        {"taixiuHistory", [s] { s->taixiuHistory(true); }, "2202 MID 123456 E 1"},
        {"baucuaHistory", [s] { s->baucuaHistory(false); }, "2302 MID 123456 E 0"},
        {"minipokerHistory", [s] { s->minipokerHistory(true); }, "2402 MID 123456 E 1"},
        {"requestTaiXiuChatHistory", [s] { s->requestTaiXiuChatHistory(); }, "2198"},
        {"chatTaiXiu", [s] { s->chatTaiXiu("tai"); }, "2199 MID tai"},
        {"requestBauCuaChatHistory", [s] { s->requestBauCuaChatHistory(); }, "2230"},
        {"chatBauCua", [s] { s->chatBauCua("cua"); }, "2231 MID cua"},
        {"vqmmGetSpin", [s] { s->vqmmGetSpin(1); }, "2601 MID 1"},
        {"vqmmSpin", [s] { s->vqmmSpin(); }, "2602 MID 123456"},
        {"vqmmHistory", [s] { s->vqmmHistory(); }, "2603 MID 123456"},
        {"slot_Subscribe", [s] { s->slot_Subscribe(2); }, "220 MID 2 E 123456"},
        {"slot_Spin keeps the room", [s] { s->slot_Spin(2, 1, {1, 2}); }, "221 MID 2 E 1 E 1,2"},
        {"slot_Spin no lines", [s] { s->slot_Spin(2, 1, {}); }, "221 MID 2 E 1 E "},
        {"slot_History", [s] { s->slot_History(1, 2, 3); }, "222 MID 1 E 2 E 3"},
        {"slot_VinhDanh", [s] { s->slot_VinhDanh(1, true, 2, 3); }, "223 MID 1 E 1 E 2 E 3"},
        {"slot_JAckValues", [s] { s->slot_JAckValues(2); }, "224 MID 2"},
        {"logout sends nothing, then ping-like chat",
         [s] {
             // Unlike the main server's logout, which sends 1505, this one puts nothing on the
             // wire. The chat after it supplies the row's one packet.
             s->logout();
             s->chatTaiXiu("after");
         },
         "2199 MID after"},
    };
    check(miniServer, table);
}

// Every builder that carries what the player typed about themselves: the send log shows the command
// and nothing of the fields.
TEST_F(RequestBuilders, TypedPersonalDataNeverReachesTheSendLog)
{
    // Both connections have to be up, because a builder drops its request while disconnected and a
    // log without the marker would then prove nothing.
    connect(SFSConnection::getInstance(), mainServer);
    connect(SFSConnectionMiniGame::getInstance(), miniServer);
    GMSendData* s = GMSendData::getInstance();
    GMSendDataMiniGame* mini = GMSendDataMiniGame::getInstance();
    // The same marker goes into every text argument, so one search finds it whichever field it
    // came from.
    const std::string p = "PRIVATE";
    struct Row
    {
        const char* code;
        std::function<void()> send;
    };
    // The lambdas hold s and p by reference, which works because they run before this function
    // returns. A plain array lets std::size() supply the number of packets to wait for, so a new
    // row needs no other change.
    const Row mainRows[] = {
        {"1000", [&] { s->loginWithToken(p, p); }},
        {"1115", [&] { s->registerAccount(p, p); }},
        {"10901", [&] { s->changePassword(p, p, p); }},
        {"96", [&] { s->updateThongTinCaNhan(p, p, p, p); }},
        {"2017502", [&] { s->DIDIZIByCards(1, p, p, 10000); }},
        {"2017504", [&] { s->DIDIZIByGifs(p); }},
        {"400005", [&] { s->requestRevedoz(4, 7, p, p); }},  // the catalogue order's phone and account
        {"140", [&] { s->requestTransfer(p, 5, p); }},
        {"141", [&] { s->requestTransferWithOTP(p, 5, p); }},
        {"142", [&] { s->confirmTransferWithOTP(p, p); }},
        {"150", [&] { s->kHoatUpdateNumPhoze(p); }},
        {"151", [&] { s->kHoatVerifyOTP(p); }},
        {"170", [&] { s->requestBaoMAtDangNhapDangky(p); }},
        {"171", [&] { s->requestBaoMAtDangNhapHuy(p); }},
        {"173", [&] { s->requestKetSatRut(5, p); }},
    };
    LogCapture log;
    for (const Row& row : mainRows) row.send();
    mini->loginWithToken(p, p);
    ASSERT_TRUE(mainServer.waitForPackets(std::size(mainRows), 5s));
    ASSERT_TRUE(miniServer.waitForPackets(1, 5s));
    // The command has to be there: without this check, a log that stayed empty would pass the
    // search for the marker.
    for (const Row& row : mainRows) EXPECT_TRUE(log.contains(std::string(":: ") + row.code)) << row.code << "\n" << log.dump();
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find(p), std::string::npos) << line;
}

// Requests made without a connection are dropped, not kept for later, and the main builder does
// not fall back on the mini connection. The taixiuRank request at the end shows this: it has to be
// the first and only packet to arrive.
TEST_F(RequestBuilders, NothingLeavesWhileDisconnectedAndTheMiniServerGetsNoMainRequest)
{
    // Neither connection is up: both builders drop their requests.
    GMSendData::getInstance()->ping();
    GMSendDataMiniGame::getInstance()->vqmmSpin();
    // Now only the mini connection is up: a main request still goes nowhere.
    connect(SFSConnectionMiniGame::getInstance(), miniServer);
    GMSendData::getInstance()->ping();
    GMSendDataMiniGame::getInstance()->taixiuRank(true);
    ASSERT_TRUE(miniServer.waitForPackets(1, 5s));
    // A packet that should not exist cannot be waited for, so this pause gives a stray one time to
    // arrive before the count.
    std::this_thread::sleep_for(50ms);
    auto packets = miniServer.received();
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(words(packets[0].texts[0]), "2201 MID 1");
    // The ping without a connection must not open one by itself.
    EXPECT_EQ(mainServer.sessionCount(), 0u);
    EXPECT_TRUE(mainServer.received().empty());
}

TEST_F(RequestBuilders, MissingHostMethodSendsAnEmptyDeviceId)
{
    // SetUp() registered the method, and the expected empty id shows that the login looks it up
    // after this point, so removing it here is early enough.
    host.removeMethod("getDeviceID");
    connect(SFSConnectionMiniGame::getInstance(), miniServer);
    GMSendDataMiniGame::getInstance()->loginWithToken("alice", "tok");
    ASSERT_TRUE(miniServer.waitForPackets(1, 5s));
    // The field is empty but still written, with its separator, so the message keeps its four
    // fields and the others stay at their usual places.
    EXPECT_EQ(words(miniServer.received()[0].texts[0]), "2016008 MID alice E tok E 1 E ");
}

}  // namespace
