// The exchange panel: which tabs "kalot_data" shows, what opening a tab asks for, the item lists
// and the reserve they set, orders and cancels with their replies, the activation prompt of an
// order answered with -3; and its card, goods and order-history pages.
#include "AccountFixture.h"

#include "Classes/account/DebugRevedoz.h"
#include "Classes/account/GMRevedozNode1.h"
#include "Classes/account/GMRevedozNode2.h"
#include "Classes/account/GMRevedozNode5.h"
#include "Classes/account/GMTabUser3Vostral.h"
#include "Classes/account/Revedoz2Item2.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMEngine.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMDialogSystem.h"
#include "Classes/ui/GMDialogWait.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostBridgeDouble.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/ListView.h"
#include "support/HeadlessCanvas.h"
#include "support/LoopbackHttpServer.h"

namespace {

using namespace accounttest;

// Joins the fields in the order RevedozValue2::read takes them apart: id, name, price to pay, face
// value, group, link. Price comes before face value, so item(21, "Mobi", 21000, 20000, 2) is a
// 20,000 card sold for 21,000.
std::string item(int id, const std::string& name, double price, double face, int group, const std::string& link = "")
{
    return fields({std::to_string(id), name, GMCommon::doubleToStr(price), GMCommon::doubleToStr(face),
                   std::to_string(group), link});
}

// Builds an item reply of two pieces: kind and reserve, then the records. SEPERATOR_DIFF_ARRAY
// must stand between them, since a reply holding only the first piece is ignored by the panel.
std::string itemList(int kind, int reserve, const std::vector<std::string>& rows)
{
    return fields({std::to_string(kind), std::to_string(reserve)}) + SEPERATOR_DIFF_ARRAY + records(rows);
}

// Parameters are not in wire order: details is passed last but travels sixth, ahead of status and
// kind. The date and the fifth field are fixed because no test here looks at them.
std::string order(const std::string& id, const std::string& text3, double amount1, int status, int kind = 1,
                  const std::string& details = "")
{
    return fields({id, "28/12 09:00", text3, GMCommon::doubleToStr(amount1), "1000000", details, std::to_string(status),
                   std::to_string(kind)});
}

// Keeps the state the tests share outside the panel in a known condition: the tab setting, the SMS
// template, the static item lists and the host class name belong to singletons or statics, so they
// would otherwise carry over from one test to the next.
struct Exchange : AccountFixture
{
    // One line per "sendSKS" call, its string arguments joined by a bar, as in "8085|KH 4242".
    std::vector<std::string> sms;
    eng::HostBridgeDouble host;

    void SetUp() override
    {
        AccountFixture::SetUp();
        GMSupport::getInstance()->setRevedozDataValue("");
        GMCommon::getInstance()->mSmsActivation = "";
        DebugRevedoz::clearAllData();
        GMEngine::getInstance()->setHostClassName(eng::DesktopHostSupport::kClassName);
        // The lambda writes into this fixture's sms member through the captured this, so the
        // double and the vector must live equally long; both are members here.
        host.setMethod("sendSKS", "(Ljava/lang/String;Ljava/lang/String;)V", [this](const eng::HostArgs& args) {
            std::string line;
            for (const eng::HostValue& a : args)
                if (auto* s = std::get_if<std::string>(&a)) line += (line.empty() ? "" : "|") + *s;
            sms.push_back(line);
            return eng::HostValue();
        });
    }
    void TearDown() override
    {
        // The host double dies with the fixture, so the engine is pointed away from it before the
        // base class takes the rest down.
        GMEngine::getInstance()->setHostClassName("");
        GMSupport::getInstance()->setRevedozDataValue("");
        GMCommon::getInstance()->mSmsActivation = "";
        DebugRevedoz::clearAllData();
        AccountFixture::TearDown();
    }
    DebugRevedoz* open(const std::string& kalotData = "")
    {
        // The tab setting has to be stored before create, because the panel takes its tabs from
        // it. The default empty string gives all seven tabs with none opened.
        GMSupport::getInstance()->setRevedozDataValue(kalotData);
        DebugRevedoz* panel = DebugRevedoz::create(screen);
        // A function that returns a value cannot use ASSERT, so a failed create is recorded here
        // and nullptr is handed back; callers assert on the pointer before using it.
        EXPECT_NE(panel, nullptr);
        if (panel) screen->addChild(panel, kZoderShadowExtend + 1);
        return panel;
    }
    GMDialogSystem* box(const char* name) const
    {
        // Gives nullptr both when no child has the name and when the child is of another type, so
        // tests use it to prove a dialog is absent as well as to fetch one.
        return dynamic_cast<GMDialogSystem*>(screen->getChildByName(name));
    }
    void confirm(const char* name)
    {
        GMDialogSystem* dialog = box(name);
        // A missing dialog fails the test and skips the tap, but ASSERT returns only from this
        // helper; the calling test carries on after it.
        ASSERT_NE(dialog, nullptr) << name;
        tap(dialog->getBtnConfirm());
    }
    bool waitShown() const { return !harness.findAllByType<GMDialogWait>(screen).empty(); }
};

// Runs without the fixture, as tabFlags is static and works from the string alone. Each row gives
// the string and the three results expected from it.
TEST(ExchangeTabs, KalotDataGivesTheTabsTheFirstOpenAndTheAgentsFlag)
{
    struct Row
    {
        const char* data;
        std::array<bool, 7> shown;
        // Index of the tab opened at the start, which is the lowest shown one, or -1 when none is
        // to be opened.
        int first;
        bool agents;
    };
    const std::array<bool, 7> all{true, true, true, true, true, true, true};
    // Only a string of exactly seven parts is obeyed. In the second row a part of 2 shows its tab
    // just as 1 does, and the first open tab is 3. Any other count, such as the eight parts a
    // trailing comma makes, falls back to all tabs shown, none opened and the agents flag off.
    const Row rows[] = {
        {"1,0,1,0,1,0,1", {true, false, true, false, true, false, true}, 0, false},
        {"0,0,0,1,2,0,0", {false, false, false, true, true, false, false}, 3, true},
        {"0,0,0,0,0,0,0", {false, false, false, false, false, false, false}, -1, false},
        {"", all, -1, false},
        {"1,1,1,1,1,1,1,", all, -1, false},  // eight parts
        {"1,1,1", all, -1, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.data);
        const DebugRevedoz::TabFlags flags = DebugRevedoz::tabFlags(r.data);
        EXPECT_EQ(flags.shown, r.shown);
        EXPECT_EQ(flags.first, r.first);
        EXPECT_EQ(flags.agents, r.agents);
    }
}

// Tab 0 is the lowest shown tab, so it opens by itself and sends its request without a click. The
// test then moves to tab 4 and checks that pages swap and that each opening asks for its own data
// once.
TEST_F(Exchange, TheShownTabsAndWhatOpeningThemAsksFor)
{
    connect();
    DebugRevedoz* panel = open("1,0,1,0,1,0,1");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getTabBar()->getItems().size(), 4u);
    EXPECT_TRUE(panel->getTab(0)->IsOpen());
    EXPECT_TRUE(panel->getPage(0)->isVisible());
    EXPECT_FALSE(panel->getTab(1)->isVisible());
    ASSERT_TRUE(waitSent(CMD_EXCHANGE_ITEMS));
    // The request body is the kind of list wanted; 1 is the kind the card page is filled from.
    EXPECT_EQ(sent(CMD_EXCHANGE_ITEMS), std::vector<std::string>{"1"});
    // Touches stay blocked while the item list is awaited; the reply lifts the block, as
    // ItemListsAndTheReserve checks.
    EXPECT_TRUE(panel->getBlockTouch());

    // The agents tab is hidden: the shortcut only toasts.
    panel->setVisible(false);
    panel->ShowWithTabDly();
    EXPECT_EQ(toastText(), text("func_comingsoon"));
    EXPECT_FALSE(panel->isVisible());

    EXPECT_TRUE(panel->getFirstScroll());
    panel->onClickTab(panel->getTab(4));
    EXPECT_FALSE(panel->getFirstScroll()) << "the first opening from tab 4 on scrolls the bar";
    EXPECT_TRUE(panel->getPage(4)->isVisible());
    EXPECT_FALSE(panel->getPage(0)->isVisible());
    ASSERT_TRUE(waitSent(CMD_EXCHANGE_ORDER_HISTORY));
    panel->onClickTab(panel->getTab(4));
    // settleSent gives a stray second request time to arrive before counting, which a plain look
    // at the sent list would miss.
    EXPECT_EQ(settleSent(CMD_EXCHANGE_ORDER_HISTORY), 1u) << "the open tab again sends nothing";
}

// Both cases end with no tab open, for different reasons: seven zeros hide every tab, while the
// eight-part string falls back to showing them all and names no first one.
TEST_F(Exchange, NoTabsOrAllTabsClosed)
{
    DebugRevedoz* none = open("0,0,0,0,0,0,0");
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->getTabBar()->getItems().empty());
    for (int i = 0; i < DebugRevedoz::kTabs; ++i) EXPECT_FALSE(none->getPage(i)->isVisible()) << i;

    DebugRevedoz* all = open("1,1,1,1,1,1,1,");
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->getTabBar()->getItems().size(), 7u);
    for (int i = 0; i < DebugRevedoz::kTabs; ++i) EXPECT_FALSE(all->getTab(i)->IsOpen()) << i;
}

// With the default setting all tabs are shown, so the exchange switch is the only thing that can
// stop the shortcut here. The panel is hidden first, so that being visible afterwards proves the
// shortcut showed it.
TEST_F(Exchange, TheAgentsShortcutNeedsTheExchangeOpen)
{
    DebugRevedoz* panel = open();
    ASSERT_NE(panel, nullptr);
    panel->setVisible(false);
    GMCommon::getInstance()->setEnableChangeRevedoz(false);
    panel->ShowWithTabDly();
    EXPECT_EQ(toastText(), text("func_comingsoon"));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(panel->getTab(DebugRevedoz::kTabAgents)->IsOpen());

    GMCommon::getInstance()->setEnableChangeRevedoz(true);
    panel->ShowWithTabDly();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->getTab(DebugRevedoz::kTabAgents)->IsOpen());
    EXPECT_TRUE(screen->getEditBoxEnable());
}

TEST_F(Exchange, ItemListsAndTheReserve)
{
    DebugRevedoz* panel = open("1,0,0,0,0,0,0");
    ASSERT_NE(panel, nullptr);
    GMCommon* common = GMCommon::getInstance();
    // Ids 11, 21 and 12 arrive with prices 52,000, 21,000 and 10,500, so the stored order is 12,
    // 21, 11. Viettel then comes before Mobi, since its cheapest card costs 10,500 against 21,000.
    deliver(CMD_EXCHANGE_ITEMS, itemList(1, 60000, {item(11, "Viettel", 52000, 50000, 5), item(21, "Mobi", 21000, 20000, 2),
                                                    item(12, "Viettel", 10500, 10000, 5)}));
    EXPECT_FALSE(panel->getBlockTouch());
    EXPECT_EQ(common->mExchangeReserve, 60000);
    ASSERT_EQ(DebugRevedoz::mData1.size(), 3u);
    EXPECT_EQ(DebugRevedoz::mData1[0].id, 12) << "sorted by price";
    GMRevedozNode1* cards = panel->getPage1();
    ASSERT_NE(cards, nullptr);
    ASSERT_TRUE(cards->hasData());
    // Groups in the order of their cheapest card; the prices of the first group.
    const auto& groups = cards->getGroupList()->getList()->getItems();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_NE(harness.findByText("Viettel", groups.at(0)), nullptr);
    EXPECT_NE(harness.findByText("Mobi", groups.at(1)), nullptr);
    ASSERT_EQ(cards->getPriceList()->getItems().size(), 2u);
    EXPECT_NE(harness.findByText("10.500", cards->getPriceList()->getItems().at(0)), nullptr);
    EXPECT_EQ(cards->getGroupLabel()->getString(), cash("revedoz_003")) << "no group is chosen yet";

    // The kind in the first piece picks the list that is filled, so kind 3 leaves the cards in
    // mData1 alone. The reserve is one value for all kinds, and the latest full reply sets it.
    deliver(CMD_EXCHANGE_ITEMS, itemList(3, 70000, {item(31, "Điện thoại", 900000, 0, 1)}));
    EXPECT_EQ(common->mExchangeReserve, 70000);
    EXPECT_EQ(DebugRevedoz::mData3_1.size(), 1u);
    deliver(CMD_EXCHANGE_ITEMS, fields({"1", "90000"}));
    EXPECT_EQ(common->mExchangeReserve, 70000) << "a reply of one piece changes nothing";
    EXPECT_EQ(DebugRevedoz::mData1.size(), 3u);
    // Delivered as a failed reply: its text is not read as a list and the cards already held stay.
    deliver(CMD_EXCHANGE_ITEMS, "boom", false);
    EXPECT_EQ(DebugRevedoz::mData1.size(), 3u);

    // Records short of fields read as 0 and empty.
    const RevedozValue2 shortOne = RevedozValue2::read(fields({"7", "Thẻ", "5000"}));
    EXPECT_EQ(shortOne.id, 7);
    EXPECT_EQ(shortOne.prike, 5000);
    EXPECT_EQ(shortOne.prikeChange, 0);
    EXPECT_EQ(shortOne.group, 0);
    EXPECT_EQ(shortOne.link, "");

    // A new login starts again from the starting reserve.
    DebugRevedoz::clearAllData();
    EXPECT_EQ(common->mExchangeReserve, DebugRevedoz::kStartReserve);
}

// The panel has no tab open here, yet it still handles the order reply. Result -3 brings the
// prompt instead of a toast, and the SMS goes out only when it is confirmed.
TEST_F(Exchange, AnOrderAnsweredWithActivationShowsTheSmsItSends)
{
    DebugRevedoz* panel = open("0,0,0,0,0,0,0");
    ASSERT_NE(panel, nullptr);
    struct Row
    {
        const char* template_;
        bool sends;
    };
    // The template splits at # into text and number, and _UID_ becomes the player's id: "KH
    // _UID_#8085" sends "KH 4242" to 8085. For a template that is refused, the prompt still shows
    // the server's message, but without number or text, and confirming it sends nothing.
    const Row rows[] = {
        {"KH _UID_#8085", true},
        {"KH _UID_#12", false},                 // 2 digits
        {"KH _UID_#1234567890123456", false},   // 16 digits
        {"KH\x01_UID_#8085", false},            // a control byte
        {"KH _UID_", false},                    // not two parts
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.template_);
        // The fixture's vector gathers lines over the whole test, so it is emptied for each row;
        // otherwise the first row's SMS would count against the rows that must send nothing.
        sms.clear();
        GMCommon::getInstance()->mSmsActivation = r.template_;
        deliver(CMD_EXCHANGE_ORDER, fields({"-3", "Tài khoản chưa kích hoạt"}));
        GMDialogSystem* prompt = box(DebugRevedoz::kActivationName);
        ASSERT_NE(prompt, nullptr);
        // One layer above the panel, which open() adds at kZoderShadowExtend + 1.
        EXPECT_EQ(prompt->getLocalZOrder(), kZoderShadowExtend + 2);
        const std::string shown = prompt->getLbContent()->getString();
        EXPECT_NE(shown.find("Tài khoản chưa kích hoạt"), std::string::npos);
        EXPECT_EQ(shown.find("8085") != std::string::npos, r.sends) << "the number is shown";
        EXPECT_EQ(shown.find("KH 4242") != std::string::npos, r.sends) << "the text is shown";
        EXPECT_EQ(toastText(), "") << "no toast";
        tap(prompt->getBtnConfirm());
        // The prompt must be gone before the next row, or box() could find the old one by its
        // name.
        EXPECT_EQ(box(DebugRevedoz::kActivationName), nullptr);
        EXPECT_EQ(sms, r.sends ? std::vector<std::string>{"8085|KH 4242"} : std::vector<std::string>{});
    }
}

// Follows the order list through three replies. Result 0 only toasts, result 1 also asks for the
// money and empties the stored orders, and a failed reply toasts its text. The emptied store is
// what makes the next opening of the tab ask again.
TEST_F(Exchange, ASuccessfulOrderRefreshesMoneyAndTheNextOrderList)
{
    connect();
    DebugRevedoz* panel = open("1,1,1,1,1,1,1");
    ASSERT_NE(panel, nullptr);
    panel->onClickTab(panel->getTab(DebugRevedoz::kTabOrders));
    ASSERT_TRUE(waitSent(CMD_EXCHANGE_ORDER_HISTORY));
    deliver(CMD_EXCHANGE_ORDER_HISTORY, records({order("A1", "Thẻ Viettel 50.000", -52000, 0)}));
    ASSERT_EQ(panel->getOrders().size(), 1u);

    deliver(CMD_EXCHANGE_ORDER, fields({"0", "Hết hàng"}));
    EXPECT_EQ(toastText(), "Hết hàng");
    EXPECT_EQ(panel->getOrders().size(), 1u) << "a result of 0 leaves the list";
    deliver(CMD_EXCHANGE_ORDER, fields({"1", "Đặt hàng thành công"}));
    EXPECT_EQ(toastText(), "Đặt hàng thành công");
    ASSERT_TRUE(waitSent(CMD_CURRENT_MONEY));
    EXPECT_TRUE(panel->getOrders().empty());
    deliver(CMD_EXCHANGE_ORDER, "Lỗi hệ thống", false);
    EXPECT_EQ(toastText(), "Lỗi hệ thống");

    // Another tab has to be opened in between, because a click on the tab that is already open
    // sends nothing.
    panel->onClickTab(panel->getTab(0));
    panel->onClickTab(panel->getTab(DebugRevedoz::kTabOrders));
    ASSERT_TRUE(waitSent(CMD_EXCHANGE_ORDER_HISTORY, 2)) << "asked again though the page shows rows";
    // Still one request after all three replies, so neither result 0 nor the failed reply asked
    // for the money.
    EXPECT_EQ(settleSent(CMD_CURRENT_MONEY), 1u);
}

// Tab 4 is the only one shown, so it opens and asks by itself. What a touch on a row does depends
// on its order: status 0 offers to cancel, A2 with its details shows them, and the rows of status
// 2 and 9 without details do nothing.
TEST_F(Exchange, OrderHistoryRowsCancelAndDetails)
{
    connect();
    DebugRevedoz* panel = open("0,0,0,0,1,0,0");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(waitSent(CMD_EXCHANGE_ORDER_HISTORY));
    // The statuses run 0, 1, 2, 3 and then 9, which lies outside the known range. The empty string
    // at the end makes an empty record, so six records give five rows.
    deliver(CMD_EXCHANGE_ORDER_HISTORY, records({order("A1", "Thẻ Viettel", -1250000, 0, 2), order("A2", "Điện thoại", -900000, 1, 2, "Mã thẻ: 1234"),
                                                 order("A3", "c", 0, 2), order("A4", "d", 0, 3), order("A5", "e", 0, 9), ""}));
    GMRevedozNode5* page = panel->getPage5();
    ASSERT_NE(page, nullptr);
    const auto& rows = page->getRows()->getItems();
    ASSERT_EQ(rows.size(), 5u) << "an empty record is skipped";
    EXPECT_NE(harness.findByText("-1.25M", rows.at(0)), nullptr);
    // Statuses: their texts, one icon for 2 and 3, nothing outside 0 to 3.
    const char* texts[] = {"revedoz_status_1", "revedoz_status_2", "revedoz_status_3", "revedoz_status_4"};
    for (int i = 0; i < 4; ++i) EXPECT_NE(harness.findByText(cash(texts[i]), rows.at(i)), nullptr) << i;
    // The icon names are compared by their characters, not their addresses; statuses 2 and 3
    // differ only in their text.
    EXPECT_STREQ(GMRevedozNode5::statusLook(2).icon, GMRevedozNode5::statusLook(3).icon);
    EXPECT_STRNE(GMRevedozNode5::statusLook(2).textKey, GMRevedozNode5::statusLook(3).textKey);
    EXPECT_EQ(rows.at(4)->getChildByName(GMRevedozNode5::kStatusIconName), nullptr);
    EXPECT_NE(rows.at(3)->getChildByName(GMRevedozNode5::kStatusIconName), nullptr);

    page->onOrderRowTouched(page->getItems()[2]);
    page->onOrderRowTouched(page->getItems()[4]);
    EXPECT_EQ(box(GMRevedozNode5::kCancelName), nullptr);
    EXPECT_EQ(box(GMRevedozNode5::kDetailsName), nullptr);

    page->onOrderRowTouched(page->getItems()[1]);
    GMDialogSystem* details = box(GMRevedozNode5::kDetailsName);
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->getLbContent()->getString(), "Mã thẻ: 1234");
    EXPECT_FALSE(details->getBtnClose()->isVisible());
    tap(details->getBtnConfirm());

    tapItem(rows.at(0));
    GMDialogSystem* prompt = box(GMRevedozNode5::kCancelName);
    ASSERT_NE(prompt, nullptr);
    // The row shortens the amount and keeps its sign, -1.25M, while the prompt names it in full
    // and without the minus.
    EXPECT_NE(prompt->getLbContent()->getString().find("1.250.000 Sao"), std::string::npos);
    tap(prompt->getBtnConfirm());
    ASSERT_TRUE(waitSent(CMD_EXCHANGE_ORDER_CANCEL));
    // The cancel request carries the order's id and its kind, the last field of the record, here
    // 2.
    EXPECT_EQ(sent(CMD_EXCHANGE_ORDER_CANCEL), std::vector<std::string>{fields({"A1", "2"})});

    // This reply has the text first and the code second, the reverse of the order reply. It makes
    // the panel ask for both the money and the list again.
    deliver(CMD_EXCHANGE_ORDER_CANCEL, fields({"Đã hủy giao dịch", "0"}));
    EXPECT_EQ(toastText(), "Đã hủy giao dịch");
    ASSERT_TRUE(waitSent(CMD_CURRENT_MONEY));
    ASSERT_TRUE(waitSent(CMD_EXCHANGE_ORDER_HISTORY, 2));

    // An empty list clears the rows: nothing gone stays cancellable.
    deliver(CMD_EXCHANGE_ORDER_HISTORY, "");
    EXPECT_TRUE(page->getRows()->getItems().empty());
    EXPECT_FALSE(page->hasData());
}

// Walks one purchase through its checks in order: group chosen, face value chosen, balance,
// confirmation, then the request. Each early click on buy must stop at the first check that fails.
TEST_F(Exchange, BuyingACard)
{
    connect();
    DebugRevedoz* panel = open("1,0,0,0,0,0,0");
    ASSERT_NE(panel, nullptr);
    deliver(CMD_EXCHANGE_ITEMS, itemList(1, 60000, {item(11, "Viettel", 52000, 50000, 5), item(21, "Mobi", 21000, 20000, 2)}));
    GMRevedozNode1* cards = panel->getPage1();
    ASSERT_NE(cards, nullptr);
    GM_ME_Data& me = GMCommon::getInstance()->mMe;

    cards->onClickItem();
    EXPECT_EQ(toastText(), cash("k9x_RevedozNode6_1")) << "nothing chosen";

    // Choose the group, then the face value, through the drop-downs.
    tap(cards->getGroupBox());
    ASSERT_TRUE(cards->getGroupList()->isVisible());
    tapItem(cards->getGroupList()->getList()->getItems().at(0));  // the cheaper group first
    EXPECT_EQ(cards->getGroupLabel()->getString(), "Mobi");
    cards->onClickItem();
    EXPECT_EQ(toastText(), cash("k9x_RevedozNode6_1")) << "no face value yet";
    tap(cards->getItemBox());
    tapItem(cards->getItemList()->getList()->getItems().at(0));
    EXPECT_EQ(cards->getItemLabel()->getString(), "20.000");
    // The box shows the face value, 20.000, while the selected price is what the player pays,
    // 21,000.
    EXPECT_EQ(cards->getSelectedPrice(), 21000);
    EXPECT_EQ(cards->getPriceLabel()->getString(), "21.000");

    // The player must keep the reserve after paying: 60,000 + 21,000 = 81,000. With 80,999 the
    // order is refused and no dialog opens; with exactly 81,000 it goes ahead.
    me.mMoney1 = 60000 + 21000 - 1;
    cards->onClickItem();
    EXPECT_EQ(toastText(), cash("revedoz_005") + "81.000" + cash("revedoz_006"));
    EXPECT_EQ(box(GMRevedozNode1::kConfirmName), nullptr);

    me.mMoney1 = 60000 + 21000;
    cards->onClickItem();
    GMDialogSystem* confirmation = box(GMRevedozNode1::kConfirmName);
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(confirmation->getLbContent()->getString(), cash("revedoz_007") + "1 x Mobi 20.000" + cash("revedoz_008") +
                                                              "21.000" + cash("revedoz_009"));
    tap(confirmation->getBtnConfirm());
    EXPECT_TRUE(waitShown());
    ASSERT_TRUE(waitSent(CMD_EXCHANGE_ORDER));
    // Kind 1 and the item's id 21, followed by two fields that stay empty for a card.
    EXPECT_EQ(sent(CMD_EXCHANGE_ORDER), std::vector<std::string>{fields({"1", "21", "", ""})});

    // The panel's handling of the reply closes the wait.
    deliver(CMD_EXCHANGE_ORDER, fields({"1", "Đặt hàng thành công"}));
    ASSERT_TRUE(harness.runUntil([&] { return !waitShown(); }));
    harness.advance(1);  // game time for the dim layer to fade out and give the touches back

    // Choosing another group resets the face value.
    tap(cards->getGroupBox());
    tapItem(cards->getGroupList()->getList()->getItems().at(1));

    // Without this reset a price from the old group could be bought under the new group's name.
    EXPECT_EQ(cards->getSelectedPrice(), 0);
    EXPECT_EQ(cards->getItemLabel()->getString(), cash("revedoz_001"));

    // The full figure with dots is used up to 99,999,999,999; from 100,000,000,000 on the
    // shortened form takes over.
    EXPECT_EQ(GMRevedozNode1::balanceText(100000000000.0), GMCommon::convertMoney(100000000000.0));
    EXPECT_EQ(GMRevedozNode1::balanceText(99999999999.0), "99.999.999.999");
    panel->changeDisplayMoney(1234, 5);
    EXPECT_EQ(cards->getBalanceLabel()->getString(), "1.234");
}

// Adds a local web server for the tile pictures, so that downloads, their sharing and their
// storage can be counted without leaving the machine.
struct Goods : Exchange
{
    // Declared before the server on purpose: members are built in this order and destroyed in
    // reverse, so the bytes exist for as long as a request may be answered. At 320 x 130 the
    // picture is twice as wide as the space for it.
    std::string png = testsupport::solidPngBytes(320, 130, 0x3366ccff);
    testsupport::LoopbackHttpServer pictures{[this](const testsupport::LoopbackHttpServer::Request& request) {
        testsupport::LoopbackHttpServer::Reply reply;
        // The bad body is still sent as image/png, so only decoding it can show that it is no
        // picture.
        reply.body = request.target.find("broken") != std::string::npos ? "not a picture" : png;
        reply.contentType = "image/png";
        return reply;
    }};
    std::string url(const std::string& path) const { return pictures.baseUrl() + path; }
    static std::vector<Revedoz2Item2*> tilesOf(eng::Node* column)
    {
        std::vector<Revedoz2Item2*> tiles;
        for (eng::Node* child : column->getChildren())
            if (auto* tile = dynamic_cast<Revedoz2Item2*>(child)) tiles.push_back(tile);
        return tiles;
    }
    // A tile may have a picture node with nothing loaded in it, so the width is checked as well as
    // the pointer.
    static bool hasPicture(Revedoz2Item2* tile)
    {
        return tile->getPicture() && tile->getPicture()->getContentSize().width > 0;
    }
};

TEST_F(Goods, ColumnsOfTwoAndTheirPictures)
{
    DebugRevedoz* panel = open("0,1,0,0,0,0,0");
    ASSERT_NE(panel, nullptr);
    // Two records make a column, in the order received and not by price: (1, -4), (3, 4), (5).
    // Record -4 keeps its place in the first column but gets no tile.
    deliver(CMD_EXCHANGE_ITEMS, itemList(2, 50000, {item(1, "Tivi", 5000000, 0, 0, url("/tv.png")), item(-4, "x", 1, 0, 0),
                                                    item(3, "Xe", 90000000, 0, 0, url("/tv.png")), item(4, "Áo", 200000, 0, 0, url("/broken.png")),
                                                    item(5, "Mũ", 100000, 0, 0, "file:///x?http")}));
    GMRevedozNode2* goods = panel->getPage2();
    ASSERT_NE(goods, nullptr);
    const auto& columns = goods->getGoodsList()->getItems();
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(tilesOf(columns.at(0)).size(), 1u) << "a negative id leaves an empty slot";
    ASSERT_EQ(tilesOf(columns.at(2)).size(), 1u) << "the fifth record alone on top";
    EXPECT_EQ(tilesOf(columns.at(2))[0]->getPositionY(), 120);
    Revedoz2Item2* tv = tilesOf(columns.at(0))[0];
    EXPECT_EQ(tv->getPriceLabel()->getString(), "5M Sao");

    // Both tiles point at /tv.png and are waited for together, as one download has to serve them
    // both.
    ASSERT_TRUE(harness.runUntil([&] { return hasPicture(tv) && hasPicture(tilesOf(columns.at(1))[0]); }));
    EXPECT_FLOAT_EQ(tv->getPicture()->getScaleX(), 0.5f) << "squeezed to 160 x 130";
    EXPECT_FLOAT_EQ(tv->getPicture()->getScaleY(), 1.0f);
    // The second request is the one for /broken.png. The frames after it let the reply be handled,
    // so that the missing picture below is a result and not just an early look.
    ASSERT_TRUE(harness.runUntil([&] { return pictures.requests().size() >= 2; }));
    harness.runFrames(10);
    Revedoz2Item2* broken = tilesOf(columns.at(1))[1];
    EXPECT_FALSE(hasPicture(broken)) << "an undecodable body is no picture";
    EXPECT_FALSE(eng::FileUtils::getInstance()->isFileExist(Revedoz2Item2::getPathFileOfLik(url("/broken.png"))));
    // The link contains "http", but only at its end, so searching for the word anywhere would
    // wrongly accept it.
    EXPECT_FALSE(hasPicture(tilesOf(columns.at(2))[0])) << "not a web link: never fetched";

    // Fed again: each record once, the stored picture read from the cache.
    goods->setGMData(DebugRevedoz::mData2);
    EXPECT_EQ(goods->getGoodsList()->getItems().size(), 3u);
    // Checked before any frame runs, so the picture can only come from the stored file and not
    // from a new download.
    EXPECT_TRUE(hasPicture(tilesOf(goods->getGoodsList()->getItems().at(0))[0])) << "at once, from the file";
    harness.runFrames(10);
    size_t tvFetches = 0;
    for (const auto& request : pictures.requests()) {
        EXPECT_EQ(request.target.find("file"), std::string::npos);
        if (request.target == "/tv.png") ++tvFetches;
    }
    EXPECT_EQ(tvFetches, 1u) << "two tiles of one picture share its download, later ones read the file";
    // The stored name depends on the whole link; if it used only "a.jpg", the two pictures would
    // overwrite each other.
    EXPECT_NE(Revedoz2Item2::getPathFileOfLik(url("/a.jpg")), Revedoz2Item2::getPathFileOfLik(url("/b/a.jpg")));
}

// The order of the steps differs from the card page: the dialog comes first and the balance is
// checked on confirming. The need is 50,000 + 100,000 = 150,000, so 149,999 is refused after the
// dialog and 150,000 sends the order.
TEST_F(Goods, TheBalanceIsLookedAtAfterTheConfirmation)
{
    connect();
    DebugRevedoz* panel = open("0,1,0,0,0,0,0");
    ASSERT_NE(panel, nullptr);
    deliver(CMD_EXCHANGE_ITEMS, itemList(2, 50000, {item(7, "Tivi", 100000, 0, 0)}));
    GMRevedozNode2* goods = panel->getPage2();
    ASSERT_NE(goods, nullptr);
    Revedoz2Item2* tile = tilesOf(goods->getGoodsList()->getItems().at(0))[0];
    GM_ME_Data& me = GMCommon::getInstance()->mMe;

    me.mMoney1 = 149999;
    tapItem(tile);
    GMDialogSystem* confirmation = box(GMRevedozNode2::kConfirmName);
    ASSERT_NE(confirmation, nullptr) << "asked before the balance is looked at";
    EXPECT_EQ(confirmation->getLbContent()->getString(),
              cash("revedoz_007") + "Tivi" + cash("revedoz_008") + "100.000" + cash("revedoz_009"));
    tap(confirmation->getBtnConfirm());
    EXPECT_EQ(toastText(), cash("revedoz_005") + "150.000" + cash("revedoz_006"));
    EXPECT_EQ(settleSent(CMD_EXCHANGE_ORDER), 0u);

    me.mMoney1 = 150000;
    tapItem(tile);
    confirm(GMRevedozNode2::kConfirmName);
    ASSERT_TRUE(waitSent(CMD_EXCHANGE_ORDER));
    EXPECT_EQ(sent(CMD_EXCHANGE_ORDER), std::vector<std::string>{fields({"2", "7", "", ""})});
}

}  // namespace
