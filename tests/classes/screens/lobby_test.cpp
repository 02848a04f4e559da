// The lobby: reading the enter-zone reply, the order and filtering of its tiles, and what it sends
// (or refuses to send) when the player plays now, enters a table or picks a room.
#include "Classes/betting/GMBaCayScene.h"
#include "Classes/betting/GMLiengGetChip.h"
#include "Classes/betting/PopupPokerGetChip.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/screens/GMHeaderBarLayer.h"
#include "Classes/screens/GMHukVang.h"
#include "Classes/screens/GMItemTable.h"
#include "engine/ui/RecyclingListView.h"
#include "Classes/screens/GMLobbyScene.h"
#include "Classes/tables/GMBaseGameScene.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMDialogWait.h"
#include "Classes/ui/GMToast.h"
#include "classes/screens/HeaderBarFixture.h"
#include "engine/testing/TestHarness.h"
#include "engine/text/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ListView.h"
#include "support/TableHarness.h"
#include "support/TestTableScene.h"
#include "support/DialogTestSupport.h"
#include "tools/localserver/AccountStore.h"
#include "tools/localserver/LobbyReplies.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

namespace {

using namespace std::chrono_literals;

std::string E(std::initializer_list<std::string> fields)
{
    std::string out;
    for (const std::string& f : fields) out += (out.empty() ? "" : SEPERATOR_ELEMENT) + f;
    return out;
}
std::string room(std::initializer_list<std::string> items)
{
    std::string out;
    for (const std::string& i : items) out += (out.empty() ? "" : SEPERATOR_ARRAY) + i;
    return out;
}
// tableNumber, playerCount, bet, tableId, maxPlayers, info, isPlaying, players
std::string table(int number, int players, double bet, double id, int seats, bool playing = false)
{
    return E({std::to_string(number), std::to_string(players), std::to_string(static_cast<long long>(bet)),
              std::to_string(static_cast<long long>(id)), std::to_string(seats), "x", playing ? "1" : "0",
              "ann,100"});
}

TEST(LobbyReply, SeatCountsAtTheIntEdgesAreClampedAndOrderWithoutOverflow)
{
    const int least = std::numeric_limits<int>::min(), most = std::numeric_limits<int>::max();
    const std::string payload = room({E({"1", "500"}), table(1, 1, 0, 41, least), table(2, most, 0, 42, least),
                                      table(3, 2, 0, 43, most), table(4, 1, 0, 44, 4)});
    GMLobbyScene::EnterZoneReply reply = GMLobbyScene::parseEnterZone(payload);
    ASSERT_EQ(reply.rooms.size(), 1u);
    ASSERT_EQ(reply.rooms[0].tables.size(), 4u);
    for (const GMItemTableData& t : reply.rooms[0].tables) {
        EXPECT_GE(t.maxPlayers, 0);
        EXPECT_LE(t.maxPlayers, GMLobbyScene::kMostSeats);
        EXPECT_LE(t.playerCount, GMLobbyScene::kMostSeats);
    }
    // Sorting subtracts the counts: under the sanitizers an overflow would stop here.
    const std::vector<GMItemTableData> sorted = GMLobbyScene::tablesOfRooms(reply.rooms, 5, nullptr);
    EXPECT_EQ(sorted.size(), 5u) << "the four tables and the room's new-table entry";
}

TEST(LobbyReply, ParsesRoomsDropsEmptyTablesAndReadsTheZoneItem)
{
    const std::string payload = room({E({"1", "500"}), table(3, 2, 0, 41, 4), table(4, 0, 500, 42, 4),
                                      table(5, 1, 500, 0, 4), E({"37"})}) +
                                SEPERATOR_DIFF_ARRAY + room({E({"2", "100"})}) + SEPERATOR_DIFF_ARRAY +
                                room({E({"3", "1000"}), E({"7", "1"})});
    GMLobbyScene::EnterZoneReply reply = GMLobbyScene::parseEnterZone(payload);
    ASSERT_EQ(reply.rooms.size(), 3u);
    EXPECT_EQ(reply.rooms[0].roomType, 1);
    EXPECT_EQ(reply.rooms[0].bet, 500);
    ASSERT_EQ(reply.rooms[0].tables.size(), 1u) << "no players or table id 0: dropped";
    EXPECT_EQ(reply.rooms[0].tables[0].tableId, 41);
    EXPECT_EQ(reply.rooms[0].tables[0].players, "ann,100");
    EXPECT_TRUE(reply.rooms[1].tables.empty());
    // A last item of two fields is a table record (here one with table id 0, so dropped), not a zone.
    EXPECT_TRUE(reply.rooms[2].tables.empty());
    ASSERT_TRUE(reply.zone.has_value());
    EXPECT_EQ(*reply.zone, 37);

    EXPECT_TRUE(GMLobbyScene::parseEnterZone("").rooms.empty() ||
                GMLobbyScene::parseEnterZone("").rooms[0].tables.empty());
    EXPECT_FALSE(GMLobbyScene::parseEnterZone("garbage\x02\x01\x01").zone.has_value());
}

TEST(LobbyReply, RoomsBecomeSortedEntriesWithTheRoomsBetAndTheZonesFactors)
{
    GMItemRoomData cheap{2, 100, {}};
    GMItemTableData emptyish;  // 1 of 4 seats taken
    emptyish.tableNumber = 1, emptyish.playerCount = 1, emptyish.tableId = 11, emptyish.bet = 0;
    GMItemTableData fuller;  // 3 of 4
    fuller.tableNumber = 2, fuller.playerCount = 3, fuller.tableId = 12, fuller.bet = 100;
    GMItemRoomData dear{5, 300000, {}};
    GMItemTableData bigA, bigB;  // bets of 3·10^5: the seat share must still decide
    bigA.tableNumber = 3, bigA.playerCount = 1, bigA.tableId = 13, bigA.bet = 300000, bigA.maxPlayers = 9;
    bigB.tableNumber = 4, bigB.playerCount = 8, bigB.tableId = 14, bigB.bet = 300000, bigB.maxPlayers = 9;
    cheap.tables = {emptyish, fuller};
    dear.tables = {bigA, bigB};
    std::vector<double> bets;
    std::vector<GMItemTableData> entries = GMLobbyScene::tablesOfRooms({dear, cheap}, 5, &bets);
    EXPECT_EQ(bets, (std::vector<double>{300000, 100}));
    std::vector<int> order;
    for (const GMItemTableData& e : entries) order.push_back(e.tableNumber);
    EXPECT_EQ(order, (std::vector<int>{2, 1, 0, 4, 3, 0}));
    EXPECT_EQ(entries[1].bet, 100) << "bet 0 takes the room's bet";
    EXPECT_EQ(entries[1].roomType, 2);
    EXPECT_EQ(entries[1].maxPlayers, 4) << "seats 0 take the zone's table size";
    EXPECT_EQ(entries[2].playerCount, 0);
    EXPECT_EQ(entries[2].receivedBet, 100.0);
    EXPECT_EQ(entries[5].roomType, 5);
    for (const GMItemTableData& e : entries) {
        EXPECT_EQ(e.minMultiplier, 20);
        EXPECT_EQ(e.maxMultiplier, 999999);
    }
    // A zone missing from the table gives a size of 0: the order stays defined (no NaN).
    std::vector<GMItemTableData> unknown = GMLobbyScene::tablesOfRooms({cheap}, 12, nullptr);
    ASSERT_EQ(unknown.size(), 3u);
    EXPECT_TRUE(std::is_sorted(unknown.begin(), unknown.end(), GMLobbyScene::tableOrder));
}

using TestTable = testsupport::TestTableScene;

class LobbyScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The sheets the lobby draws from, so that its buttons have their own size and a tap
        // lands on them whatever sheets an earlier test of the process left loaded.
        for (const auto& [path, key] : {std::pair{kPathRes, kKeyRes}, std::pair{kPathSelectGame, kKeySelectGame},
                                        std::pair{kPathLobby, kKeyLobby}, std::pair{kPathGameData, kKeyGameData}})
            ASSERT_TRUE(testsupport::loadSheet(harness, path, key)) << path;
        ASSERT_TRUE(servers.start());
        ASSERT_TRUE(servers.connectBoth(harness));
        sent();  // whatever connecting sent
        GM_ME_Data& me = GMCommon::getInstance()->mMe;
        me.mUserID = 100001;
        me.mZoneID = 5;
        me.mMoneyType = 1;
        me.mMoney1 = 1000;
        me.mMoney2 = 0;
        // With the exchange features on, a table would also send its time-in-game request.
        GMCommon::getInstance()->setEnableChangeRevedoz(false);
        for (int zone : {5, 9, 10, 15}) GMRegistry::getInstance()->setZoneSceneFactory(zone, [] { return TestTable::create(); });
    }
    void TearDown() override
    {
        GMRegistry::getInstance()->clear();
        servers.stop();
    }
    void enterLobby(int zone)
    {
        GMCommon::getInstance()->mMe.mZoneID = zone;
        lobby = GMLobbyScene::create();
        ASSERT_TRUE(lobby);
        harness.enterScene(lobby.get());
        harness.runFrames(2);
    }
    void reply(const std::string& payload, bool success = true)
    {
        GMJsonMessage message(CMD_ENTER_ZONE);
        message.setSuccess(success);
        message.setDataReceiver(payload);
        lobby->callGMEvent(CMD_ENTER_ZONE, message);
    }
    // The requests the lobby sent since the last call, in order ("code fields").
    std::vector<std::string> sent() { return requests.lines(); }
    std::string toast()
    {
        auto* t = dynamic_cast<GMToast*>(harness.findByName(GMBaseScene::kToastName));
        return t && t->getLabel() ? t->getLabel()->getString() : "";
    }
    std::string field(std::initializer_list<std::string> f) { return E(f); }
    // Fills a panel slot with recording panels: `panelsMade` counts them, `lastPanel` is the newest.
    void countPanels(const std::string& slot)
    {
        GMRegistry::getInstance()->setPanelFactory(slot, [this]() -> eng::Node* {
            ++panelsMade;
            return lastPanel = headerbartest::TestPanel::create();
        });
    }
    int panelsMade = 0;
    // Game selection's slot, recording whether the lobby built it.
    void recordGameSelection()
    {
        GMRegistry::getInstance()->setScreenFactory(GMRegistry::Screen::GameSelection, [this] {
            selectionBuilt = true;
            return testsupport::PlainScreen::create();
        });
    }
    bool selectionBuilt = false;
    headerbartest::TestPanel* lastPanel = nullptr;

    eng::TestHarness harness;
    testsupport::LoopbackGameServers servers;
    eng::RefPtr<GMLobbyScene> lobby;
    testsupport::RequestLog requests{harness, servers.main};
};

TEST_F(LobbyScreen, FullTablesHideWhenTheSwitchIsOffAndTilesPairIntoColumns)
{
    enterLobby(5);
    reply(room({E({"1", "100"}), table(1, 4, 100, 11, 4), table(2, 1, 100, 12, 4), table(3, 2, 100, 13, 4)}));
    ASSERT_EQ(lobby->getTables().size(), 4u);
    lobby->setIsDisPlayFull(true);
    lobby->refreshDisplay();
    EXPECT_EQ(lobby->getTableList()->getRowCount(), 2u);
    GMJsonMessage off(kKeyDisPlayTAbleFull);
    off.setSuccess(true);
    off.setDataReceiver("0");
    lobby->callGMEvent(kKeyDisPlayTAbleFull, off);
    // Three tiles left: two columns, the last with one tile at the upper place.
    ASSERT_EQ(lobby->getTableList()->getRowCount(), 2u);
    std::vector<double> shown;
    for (const GMItemTableData& t : lobby->getShownTables()) shown.push_back(t.tableId);
    // By bet, then the smaller free share: 13 (2 of 4), 12 (1 of 4), the new-table entry; 11 is full.
    ASSERT_EQ(shown, (std::vector<double>{13, 12, 0}));
    GMItemTable* last = lobby->getTileOf(2);
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->isVisible());
    EXPECT_FLOAT_EQ(last->getPosition().y, 450 * 0.75f);
    EXPECT_EQ(last->getTableData().tableId, shown[2]);
    GMItemTable* below = lobby->getTileOf(3);
    EXPECT_TRUE(!below || !below->isVisible()) << "no tile under the last one";
    EXPECT_TRUE(sent().empty());
}

TEST_F(LobbyScreen, TwoThousandTablesBuildTheColumnsInViewAndScrollToTheLastInOrder)
{
    enterLobby(5);
    GMCommon::getInstance()->mMe.mMoney1 = 1e9;
    std::vector<std::string> items = {E({"1", "100"})};
    // Bets rise with the table number, so the list's order is the numbers' order.
    for (int t = 1; t <= 2000; ++t) items.push_back(table(t, 1 + t % 3, 100 + t, 5000 + t, 4));
    std::string payload;
    for (const std::string& i : items) payload += (payload.empty() ? "" : SEPERATOR_ARRAY) + i;
    reply(payload);
    harness.runFrames(1);
    eng::ui::RecyclingListView* list = lobby->getTableList();
    ASSERT_EQ(lobby->getShownTables().size(), 2001u);  // with the room's new-table entry
    EXPECT_EQ(list->getRowCount(), 1001u);
    // 1334 wide over columns of 350 at most: five columns in view, six when cut at both edges.
    EXPECT_LE(list->getCreatedRowCount(), 8u);
    // The room's new-table entry has the room's bet of 100, below every table's: it comes first.
    ASSERT_TRUE(lobby->getTileOf(0) && lobby->getTileOf(1));
    EXPECT_EQ(lobby->getTileOf(0)->getTableData().tableId, 0);
    EXPECT_EQ(lobby->getTileOf(1)->getTableData().tableNumber, 1);

    list->jumpToRight();
    harness.runFrames(1);
    EXPECT_LE(list->getCreatedRowCount(), 8u) << "the columns were reused";
    const std::vector<GMItemTableData> shown = lobby->getShownTables();
    const std::vector<size_t> columns = list->getBoundRows();
    ASSERT_FALSE(columns.empty());
    EXPECT_EQ(columns.back(), 1000u);
    EXPECT_GE(columns.size(), 4u);
    for (size_t i = 2 * columns.front(); i < shown.size(); ++i) {
        GMItemTable* tile = lobby->getTileOf(i);
        ASSERT_TRUE(tile) << i;
        EXPECT_TRUE(tile->isVisible());
        EXPECT_EQ(tile->getTableData().tableId, shown[i].tableId) << i;
    }
    // The last column holds table 2000 alone.
    EXPECT_EQ(lobby->getTileOf(2000)->getTableData().tableNumber, 2000);
    // A tap on a reused tile enters the table it shows now.
    sent();
    lobby->callBackEnterTable(lobby->getTileOf(1999));
    harness.runFrames(2);
    const std::vector<std::string> got = sent();
    EXPECT_NE(std::find(got.begin(), got.end(), "121007 " + std::to_string(5000 + shown[1999].tableNumber)), got.end());
}

TEST_F(LobbyScreen, ThresholdsLetAnEqualBalancePass)
{
    // Zone 5: minimum multiplier 20, so play-now needs 1000 and a new table of bet 50 needs 1000.
    struct Case { double balance; bool passes; };
    for (Case c : {Case{999, false}, Case{1000, true}}) {
        SCOPED_TRACE(c.balance);
        enterLobby(5);
        GMCommon::getInstance()->mMe.mMoney1 = c.balance;
        lobby->doQuickPlay();
        harness.runFrames(2);
        EXPECT_EQ(sent(), c.passes ? std::vector<std::string>{"1246 5"} : std::vector<std::string>{});
        if (!c.passes) { EXPECT_FALSE(toast().empty()); }
        EXPECT_EQ(harness.runningScene() != lobby.get(), c.passes);
    }
}

TEST_F(LobbyScreen, EnteringSendsTheRequestOfTheZone)
{
    struct Case { int zone; int players; std::vector<std::string> expected; };
    // table number, 0, bet, room type
    const std::string newTable = std::string(CMD_ENTER_NEW_TABLE) + " " + E({"0", "0", "50", "3"});
    const Case cases[] = {
        {10, 2, {std::string("1105 77")}},
        {5, 2, {std::string("121007 77")}},
        {9, 0, {}},
        {15, 0, {}},
        {5, 0, {}},  // filled in below: the new-table request
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        enterLobby(c.zone);
        GMCommon::getInstance()->mMe.mMoney1 = 1e9;
        reply(room({E({"3", "50"}), table(1, 2, 50, 77, 4)}));
        GMItemTable* chosen = nullptr;
        for (size_t i = 0; i < lobby->getShownTables().size(); ++i)
            if (lobby->getShownTables()[i].playerCount == c.players) chosen = lobby->getTileOf(i);
        ASSERT_TRUE(chosen);
        lobby->callBackEnterTable(chosen);
        harness.runFrames(2);
        std::vector<std::string> got = sent();
        if (c.zone == 5 && c.players == 0) {
            EXPECT_EQ(got, std::vector<std::string>{newTable});
        } else {
            EXPECT_EQ(got, c.expected);
        }
        EXPECT_NE(harness.runningScene(), lobby.get());
        EXPECT_EQ(GMBaCayScene::lmoneyTable, 50);
        EXPECT_EQ(PopupPokerGetChip::lMinMoney, 50);
        EXPECT_EQ(GMLiengGetChip::lminMoney, 50);
        if (c.zone == 9 || c.zone == 15) { EXPECT_EQ(GMCommon::getInstance()->mMe.mRoomType, 3); }
    }
}

TEST_F(LobbyScreen, WithoutATableSceneNothingIsSent)
{
    GMRegistry::getInstance()->clear();
    enterLobby(5);
    GMCommon::getInstance()->mMe.mMoney1 = 1e9;
    reply(room({E({"3", "50"}), table(1, 2, 50, 77, 4)}));
    for (size_t i = 0; i < lobby->getShownTables().size(); ++i) lobby->callBackEnterTable(lobby->getTileOf(i));
    lobby->doQuickPlay();
    lobby->doCreateTable();
    harness.runFrames(2);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(harness.runningScene(), lobby.get());
    EXPECT_EQ(toast(), GMCommon::getInstance()->getStringforKey("game_comingsoon"));
}

TEST_F(LobbyScreen, CreateTableEntersTheFirstNewTableTileOrNothing)
{
    enterLobby(5);
    lobby->doCreateTable();
    harness.runFrames(1);
    EXPECT_TRUE(sent().empty());
    reply(room({E({"4", "20"}), table(1, 2, 20, 77, 4)}) + SEPERATOR_DIFF_ARRAY + room({E({"6", "10"})}));
    lobby->doCreateTable();
    harness.runFrames(2);
    std::vector<std::string> got = sent();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], std::string("1100 ") + E({"0", "0", "10", "6"}));
}

TEST_F(LobbyScreen, TabsSeedOnceAndSendTheChosenRoom)
{
    enterLobby(5);
    reply(room({E({"1", "500"})}) + SEPERATOR_DIFF_ARRAY + room({E({"1", "100"})}));
    EXPECT_EQ(lobby->getBets(true), (std::vector<double>{0, 100, 500}));
    EXPECT_EQ(lobby->getSelectedBet(true), 0);
    ASSERT_TRUE(lobby->getTabStrip(true));
    EXPECT_EQ(lobby->getTabStrip(true)->getItems().size(), 5u) << "two spacers around three tabs";
    reply(room({E({"1", "2000"})}));
    EXPECT_EQ(lobby->getBets(true), (std::vector<double>{0, 100, 500})) << "later replies keep the tabs";

    lobby->cbBtnKeyReal(0);  // already selected
    lobby->cbArrowLeft();    // on the first tab
    EXPECT_TRUE(sent().empty());
    lobby->cbBtnKeyReal(2);
    lobby->cbArrowRight();  // on the last tab
    lobby->cbArrowLeft();
    EXPECT_EQ(sent(), (std::vector<std::string>{"110701 " + field({"5", "1", "500"}), "110701 " + field({"5", "1", "100"})}));
    EXPECT_EQ(lobby->getSelectedBet(true), 100);
}

TEST_F(LobbyScreen, ARefusedReplyClosesTheWaitAndSaysWhy)
{
    enterLobby(5);
    lobby->doRefreshRoom();
    ASSERT_TRUE(lobby->IsDisPlayingDialog() || !lobby->getOpenDialogs().empty() ||
                harness.findByType<GMDialogWait>() != nullptr);
    reply("Phòng đã đóng", false);
    harness.runFrames(1);
    EXPECT_EQ(toast(), "Phòng đã đóng");
    EXPECT_TRUE(lobby->getOpenDialogs().empty());
    GMDialogWait* wait = harness.findByType<GMDialogWait>();
    EXPECT_TRUE(!wait || !wait->isVisible());
}

TEST_F(LobbyScreen, BackGoesToGameSelection)
{
    recordGameSelection();
    enterLobby(5);
    harness.pressBack();
    harness.runFrames(2);
    EXPECT_TRUE(selectionBuilt);
    EXPECT_NE(harness.runningScene(), lobby.get());
}

TEST_F(LobbyScreen, TheBottomBarIsTheLobbyVariantAndQuitsLikeTheBackKey)
{
    recordGameSelection();
    enterLobby(5);
    GMHeaderBarLayer* bar = lobby->getHeaderBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->getParent(), lobby.get());
    EXPECT_EQ(bar->getLocalZOrder(), 10);
    ASSERT_TRUE(bar->getBar());
    EXPECT_EQ(bar->getBar()->getPosition(), eng::Vec2(667, 42)) << "the lobby variant sits at the bottom";
    // The bar follows the money on the lobby (the lobby itself has no handler for it).
    EXPECT_TRUE(lobby->hasGMEvent(EVENT_UPDATE_MY_MONEY));
    ASSERT_TRUE(bar->getCallBackQuit());

    // While a dialog shows, quitting is the back key's no-op; then it opens game selection.
    lobby->showDialogWaiting(false);
    bar->getCallBackQuit()();
    harness.runFrames(2);
    EXPECT_FALSE(selectionBuilt);
    lobby->forceCloseAllDialog();
    harness.advance(1.0);  // the dim layer fades out
    bar->getCallBackQuit()();
    harness.runFrames(2);
    EXPECT_TRUE(selectionBuilt);
    EXPECT_NE(harness.runningScene(), lobby.get());
}

class LobbyWithReward : public LobbyScreen
{
protected:
    void SetUp() override
    {
        LobbyScreen::SetUp();
        rewardFeature(true);
    }
    void TearDown() override
    {
        rewardFeature(false);
        GMCommon::getInstance()->mZoneJackpot.clear();
        LobbyScreen::TearDown();
    }
    static void rewardFeature(bool on)
    {
        GMCommon* common = GMCommon::getInstance();
        common->setEnableChangeRevedoz(on);
        common->mExchangeNeedsActivation = false;
        common->mExchangeGamesRequired = 0;
    }
    void moneyTypeAnswer(bool success, const std::string& payload)
    {
        GMJsonMessage m(CMD_CHANGE_MONEY_TYPE);
        m.setSuccess(success);
        m.setDataReceiver(payload);
        lobby->callGMEvent(CMD_CHANGE_MONEY_TYPE, m);
        harness.runFrames(3);  // the header event travels the queue
    }
    // Touch state of the Real and the Free button.
    std::pair<bool, bool> touches() const
    {
        return {lobby->getCurrencyButton(true)->isTouchEnabled(), lobby->getCurrencyButton(false)->isTouchEnabled()};
    }
};

TEST_F(LobbyWithReward, ARefusedSwitchGivesTheOtherSideItsButtonBack)
{
    GMCommon::getInstance()->mZoneJackpot[5] = true;
    enterLobby(5);
    ASSERT_TRUE(lobby->getCurrencyButton(true) && lobby->getCurrencyButton(false));
    EXPECT_EQ(touches(), std::make_pair(false, true)) << "Real side: only the Free button switches";

    testsupport::tapNode(harness, lobby->getCurrencyButton(false));
    EXPECT_EQ(sent(), std::vector<std::string>{"2016001 " + E({"100001", "0"})});
    EXPECT_EQ(touches(), std::make_pair(false, false)) << "pressed: off until answered";

    moneyTypeAnswer(false, "Bạn đang ở trong bàn");
    EXPECT_EQ(toast(), "Bạn đang ở trong bàn");
    EXPECT_EQ(touches(), std::make_pair(false, true));
    EXPECT_EQ(GMCommon::getInstance()->mMe.mMoneyType, 1);
    testsupport::tapNode(harness, lobby->getCurrencyButton(false));
    EXPECT_EQ(sent(), std::vector<std::string>{"2016001 " + E({"100001", "0"})}) << "it can be pressed again";

    // Accepted: the Free side is in play, its rooms are asked for, the badge goes.
    moneyTypeAnswer(true, E({"100001", "0"}));
    EXPECT_EQ(GMCommon::getInstance()->mMe.mMoneyType, 0);
    EXPECT_EQ(touches(), std::make_pair(true, false));
    EXPECT_EQ(sent(), std::vector<std::string>{"110701 " + E({"5", "1", "0"})});
    EXPECT_FALSE(lobby->getHukVang()->isVisible());
    reply(room({E({"1", "100"})}));  // the rooms' answer closes their wait
    harness.advance(1.0);

    // Refused on the Free side: the Real button comes back.
    testsupport::tapNode(harness, lobby->getCurrencyButton(true));
    EXPECT_EQ(touches(), std::make_pair(false, false));
    moneyTypeAnswer(false, "Không đổi được");
    EXPECT_EQ(touches(), std::make_pair(true, false));

    // Back on the Real side of a zone with pot hours: the badge shows and its detail is asked for.
    sent();
    moneyTypeAnswer(true, E({"100001", "1"}));
    EXPECT_EQ(touches(), std::make_pair(false, true));
    EXPECT_TRUE(lobby->getHukVang()->isVisible());
    EXPECT_EQ(sent(), (std::vector<std::string>{"113 5", "110701 " + E({"5", "1", "0"})}));
}

TEST_F(LobbyWithReward, PotDetailFillsTheBadgeAndItsTouchOpensThePotHelpOnce)
{
    countPanels("GMHukVangHelp");
    enterLobby(5);
    GMHukVang* badge = lobby->getHukVang();
    ASSERT_TRUE(badge);
    EXPECT_FALSE(badge->isVisible());

    GMJsonMessage refused(CMD_JACKPOT_DETAIL);
    refused.setDataReceiver(E({"5", "1000", "2000", "19", "21"}));
    lobby->callGMEvent(CMD_JACKPOT_DETAIL, refused);
    EXPECT_EQ(badge->mStartTime, 0) << "a refused detail is ignored";
    const double now = double(GMCommon::getTimeSecs1970()) * 1000;
    GMJsonMessage detail(CMD_JACKPOT_DETAIL);
    detail.setSuccess(true);
    detail.setDataReceiver(E({"5", GMCommon::doubleToStr(now - 3600000), GMCommon::doubleToStr(now + 86400000 * 5.0),
                              "0", "23"}));
    lobby->callGMEvent(CMD_JACKPOT_DETAIL, detail);
    EXPECT_EQ(badge->mFirstHour, 0);
    EXPECT_EQ(badge->mLastHour, 23);
    EXPECT_TRUE(badge->isVisible()) << "counting, so shown";

    testsupport::tapNode(harness, badge);
    testsupport::tapNode(harness, badge);
    EXPECT_EQ(panelsMade, 1);
    headerbartest::TestPanel* help = lastPanel;
    ASSERT_TRUE(help);
    EXPECT_EQ(help->shows, 2);
    EXPECT_EQ(help->getParent(), lobby.get());
    EXPECT_EQ(help->getLocalZOrder(), kZoderShadowExtend + 1);

    badge->setVisible(false);
    testsupport::tapNode(harness, badge);
    EXPECT_EQ(help->shows, 2) << "a hidden badge lets the touch pass";
}

TEST_F(LobbyScreen, HelpAndLeaderBoardsComeFromTheirSlotsOnFirstUse)
{
    countPanels("GMHelpUI2");
    enterLobby(5);
    for (int i = 0; i < 2; ++i) testsupport::tapNode(harness, harness.findByName("lobby_help"));
    EXPECT_EQ(panelsMade, 1);
    headerbartest::TestPanel* help = lastPanel;
    ASSERT_TRUE(help);
    EXPECT_EQ(help->shows, 2);
    EXPECT_EQ(help->getLocalZOrder(), kZoderShadowExtend + 1);

    // No leader boards built yet: the player is told, nothing is added.
    const size_t children = lobby->getChildrenCount();
    testsupport::tapNode(harness, harness.findByName("lobby_rank"));
    EXPECT_EQ(toast(), GMCommon::getInstance()->getStringforKey("func_comingsoon"));
    EXPECT_LE(lobby->getChildrenCount(), children + 1) << "at most the toast";
}

// The scenario rooms the local server sends fill the lobby: one tile per listed table plus one
// new-table tile per room, the room tabs seeded from the first answer, a tab asking for its room.
TEST_F(LobbyScreen, TheLocalServersRoomsFillTheTilesAndTabs)
{
    localserver::AccountStore store;  // the room list reads no account
    localserver::LobbyReplies::install(servers.main, store);
    auto scenario = localserver::LobbyReplies::readScenario(localserver::LobbyReplies::defaultScenarioFile());
    ASSERT_TRUE(scenario);
    const localserver::LobbyReplies::Zone& zone = scenario->at(5);
    size_t tiles = 0;
    std::vector<double> bets = {0};
    for (const auto& r : zone.rooms) {
        tiles += r.tables.size() + 1;
        bets.push_back(r.bet);
    }
    std::sort(bets.begin(), bets.end());

    enterLobby(5);
    GMSendData::getInstance()->enterZone(5, 0);
    ASSERT_TRUE(harness.runUntil([&] { return !lobby->getTables().empty(); }, 3.0));
    EXPECT_EQ(lobby->getTables().size(), tiles);
    EXPECT_EQ(lobby->getBets(true), bets);
    for (const GMItemTableData& t : lobby->getTables())
        if (t.tableId == zone.rooms[0].tables[0].id) {
            EXPECT_EQ(t.bet, zone.rooms[0].bet) << "listed with bet 0";
        }

    lobby->cbBtnKeyReal(2);
    const size_t second = zone.rooms[1].tables.size() + 1;
    ASSERT_TRUE(harness.runUntil([&] { return lobby->getTables().size() == second; }, 3.0));
    for (const GMItemTableData& t : lobby->getTables()) EXPECT_EQ(t.bet, bets[2]);
    EXPECT_EQ(lobby->getBets(true), bets) << "the tabs stay";
}

}  // namespace
