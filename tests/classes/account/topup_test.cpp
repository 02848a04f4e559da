// The top-up panel: the tabs "veta_data" allows and the page that opens, the card page (types,
// amounts, the rate table, the checks before "2017502", the credit and its toast), the gift code,
// the SMS offers (rows, the confirmation before the phone sends, rows that offer no send) and the
// kept lists (asked for once at a time, replaced by a reply, shared by a second panel).
#include "AccountFixture.h"
#include "Classes/account/DebugDidizi.h"
#include "Classes/account/DidiziItemSKS.h"
#include "Classes/account/GMInAppNode.h"
#include "Classes/account/GMTabUser3Vostral.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMEngine.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMRowCap.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMDialog.h"
#include "engine/platform/HostBridgeDouble.h"
#include "engine/ui/ListView.h"

namespace {

using accounttest::cash;
using accounttest::fields;
using accounttest::records;
using accounttest::text;

// Fixture for the top-up panel on a connected account. The card and SMS lists are static members
// of the panel class and the rates, tab switches and host class name sit in singletons, so SetUp
// empties or saves them and TearDown puts them back; otherwise one test's state would show in the
// next. Calls to the phone side end up as text lines in hostCalls.
struct TopUp : accounttest::AccountFixture
{
    void SetUp() override
    {
        AccountFixture::SetUp();
        connect();
        DebugDidizi::registerInRegistry();
        // The lists outlive a panel, so one left by an earlier test would be shown at once and no
        // request would go out.
        DebugDidizi::clearAllData();
        GMInAppNode::clearAllData();
        GMCommon* common = GMCommon::getInstance();
        savedRates = common->mCardTopupNotes;
        savedTabs = GMSupport::getInstance()->getDidiziValue();
        savedHostClass = GMEngine::getInstance()->getHostClassName();
        GMEngine::getInstance()->setHostClassName(eng::DesktopHostSupport::kClassName);
        // Makes a handler that writes a host call as one line: the name, then each string or int
        // argument after a space. Arguments of another type are left out. Number "8777" and text
        // "NAP 4242 4242" become "sendSKS 8777 NAP 4242 4242". The name is copied into the
        // handler, which is still called after this lambda has returned.
        auto record = [this](const std::string& name) {
            return [this, name](const eng::HostArgs& args) -> eng::HostValue {
                std::string line = name;
                for (const eng::HostValue& a : args) {
                    if (auto* s = std::get_if<std::string>(&a)) line += " " + *s;
                    if (auto* i = std::get_if<int>(&a)) line += " " + std::to_string(*i);
                }
                hostCalls.push_back(line);
                return eng::HostValue();
            };
        };
        // The signature is part of the match: two strings and no result here, one int for
        // "logError".
        host.setMethod("sendSKS", "(Ljava/lang/String;Ljava/lang/String;)V", record("sendSKS"));
        host.setMethod("logError", "(I)V", record("logError"));
    }
    void TearDown() override
    {
        // The singletons are restored before the base fixture takes its own part down.
        GMCommon::getInstance()->mCardTopupNotes = savedRates;
        GMSupport::getInstance()->setDidiziValue(savedTabs);
        GMEngine::getInstance()->setHostClassName(savedHostClass);
        DebugDidizi::clearAllData();
        GMInAppNode::clearAllData();
        GMRegistry::getInstance()->clear();
        AccountFixture::TearDown();
    }
    // A panel made and shown the way the header bar's top-up button does it.
    DebugDidizi* open(const std::string& tabs = "1,1,1,1")
    {
        // The switches are set before the panel exists, so that both its making and its showing
        // see the wanted tabs.
        GMSupport::getInstance()->setDidiziValue(tabs);
        // The registry hands back a general panel, hence the cast. An ASSERT cannot stand in a
        // function that returns a value, so a failure is recorded and null returned, and callers
        // must check for it.
        auto* panel = dynamic_cast<DebugDidizi*>(GMRegistry::getInstance()->createPanel("DebugDidizi", screen));
        EXPECT_NE(panel, nullptr);
        if (!panel) return nullptr;
        screen->addChild(panel, kZoderShadowExtend + 1);
        panel->show();
        harness.runFrames(2);
        return panel;
    }
    // One card type as the server sends it: id, name, a third field left empty here, and the
    // amounts joined by commas. Empty amounts are allowed and stand for the panel's default ones.
    static std::string card(int id, const char* name, const char* amounts)
    {
        return fields({std::to_string(id), name, "", amounts});
    }
    // Opens a menu through its button and taps one of its rows, counted from 0. A failed ASSERT
    // leaves this helper and not the calling test, so the checks after the call still run.
    void chooseFrom(DebugDidizi* panel, const char* button, GMMenuSelect* menu, size_t row)
    {
        tap(harness.findByName(button, panel));
        ASSERT_TRUE(menu->isVisible());
        ASSERT_GT(menu->getList()->getItems().size(), row);
        tapItem(menu->getList()->getItems().at(row));
    }
    // The first label of each menu row, from the top. A row without a label gives an empty string
    // instead of being skipped, so positions in the result stay equal to row numbers.
    std::vector<std::string> menuTitles(GMMenuSelect* menu) const
    {
        std::vector<std::string> out;
        for (eng::Node* item : menu->getList()->getItems()) {
            const std::vector<eng::Label*> labels = harness.findAllByType<eng::Label>(item);
            out.push_back(labels.empty() ? "" : labels[0]->getString());
        }
        return out;
    }

    eng::HostBridgeDouble host;
    // Host calls in the order they came. Tests compare the whole vector, so a call too many fails
    // as surely as a missing one.
    std::vector<std::string> hostCalls;
    std::string savedRates, savedTabs, savedHostClass;
};

// Visible tabs close up from the left, 250 apart, and do not keep the place of a hidden one. With
// "1,0,1,1" tabs 0, 2 and 3 stand at 281.5, 531.5 and 781.5. The first visible tab opens and asks
// for its list. A value with three switches instead of four shows all the tabs but opens no page.
TEST_F(TopUp, TheTabsTheConfigurationAllowsAndThePageThatOpens)
{
    // The half is 656.5, and all the positions built from it are exact as floats, which is why the
    // vectors can be compared with plain equality.
    const float centre = 1313.0f / 2;
    struct Case
    {
        const char* tabs;
        std::vector<int> visible;
        std::vector<float> xs;  // of the visible tabs, in order
        // No page has the number -1, so the loop over the pages then expects each of them hidden.
        int open;               // -1: no page shown
        const char* asked;      // the list request the opening sends, or null
    };
    const Case cases[] = {
        {"1,0,1,1", {0, 2, 3}, {centre - 375, centre - 125, centre + 125}, 0, CMD_CARD_TOPUP_INFO},
        {"0,1,1,1", {1, 2, 3}, {centre - 375, centre - 125, centre + 125}, 1, CMD_SMS_TOPUP_LIST},
        {"0,0,0,0", {}, {}, -1, nullptr},
        {"1,1,1", {0, 1, 2, 3}, {centre - 375, centre - 125, centre + 125, centre + 375}, -1, nullptr},
    };
    for (const Case& c : cases) {
        DebugDidizi::clearAllData();
        // The record of sent commands grows through all the cases, so a case counts only what came
        // after this point.
        const size_t cardsBefore = sent(CMD_CARD_TOPUP_INFO).size(), smsBefore = sent(CMD_SMS_TOPUP_LIST).size();
        DebugDidizi* panel = open(c.tabs);
        ASSERT_NE(panel, nullptr);
        std::vector<int> visible;
        std::vector<float> xs;
        for (GMTabUser3Vostral* tab : panel->getTabs()) {
            if (!tab->isVisible()) continue;
            visible.push_back(tab->getIndex());
            xs.push_back(tab->getPositionX());
        }
        EXPECT_EQ(visible, c.visible) << c.tabs;
        EXPECT_EQ(xs, c.xs) << c.tabs;
        for (int k = 0; k < DebugDidizi::kTabs; ++k) EXPECT_EQ(panel->getPage(k)->isVisible(), k == c.open) << c.tabs;
        // Waits for late requests before counting. Without it a case that expects no request could
        // pass simply by looking too early.
        settleSent(CMD_CARD_TOPUP_INFO);
        const size_t cards = sent(CMD_CARD_TOPUP_INFO).size() - cardsBefore;
        const size_t sms = sent(CMD_SMS_TOPUP_LIST).size() - smsBefore;
        // As a string the name is compared by its characters and not by its address. A null
        // becomes the empty string, which equals neither command, so both counts must be 0.
        const std::string asked = c.asked ? c.asked : "";
        EXPECT_EQ(cards, asked == CMD_CARD_TOPUP_INFO ? 1u : 0u) << c.tabs;
        EXPECT_EQ(sms, asked == CMD_SMS_TOPUP_LIST ? 1u : 0u) << c.tabs;
        panel->removeFromParent();
    }
}

TEST_F(TopUp, TheCardPageOffersTheTypesAmountsAndRates)
{
    GMCommon::getInstance()->mCardTopupNotes = "10000:10000;50000;100000:120000";
    DebugDidizi* panel = open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getRateList()->getItems().size(), 2u) << "an entry without ':' gives no row";
    EXPECT_TRUE(harness.findByText("120.000 Sao", panel));
    ASSERT_TRUE(waitSent(CMD_CARD_TOPUP_INFO));

    deliver(CMD_CARD_TOPUP_INFO, records({card(1, "Viettel", "10000,20000"), card(2, "Mobifone", "")}));
    ASSERT_EQ(DebugDidizi::_vecDataCards.size(), 2u);
    // The default is put into the kept record itself, so whatever reads the list later finds
    // amounts there.
    EXPECT_EQ(DebugDidizi::_vecDataCards[1].amounts, DebugDidizi::kDefaultAmounts);
    EXPECT_EQ(menuTitles(panel->getCardTypeMenu()), (std::vector<std::string>{"Viettel", "Mobifone"}));

    // Row 1 is the type that came without amounts. Had row 0 been taken, the amount menu would
    // hold 10.000 and 20.000.
    chooseFrom(panel, DebugDidizi::kCardTypeButton, panel->getCardTypeMenu(), 1);
    EXPECT_EQ(panel->getCardTypeLabel()->getString(), "Mobifone");
    EXPECT_EQ(panel->getCardTypeLabel()->getOpacity(), 255);
    EXPECT_EQ(menuTitles(panel->getAmountMenu()),
              (std::vector<std::string>{"50.000", "100.000", "200.000", "500.000"}));
    EXPECT_EQ(panel->getAmountMenu()->getDataCurrent().id, -1) << "a new type resets the amount";
    chooseFrom(panel, DebugDidizi::kAmountButton, panel->getAmountMenu(), 1);
    EXPECT_EQ(panel->getAmountLabel()->getString(), "100.000");
    // The menu entry's id is the plain number behind the grouped label "100.000", and it is what
    // goes into the request.
    EXPECT_EQ(panel->getAmountMenu()->getDataCurrent().id, 100000);
}

// Five inputs are refused on the phone, then a good card goes out, is first refused by the server
// and then credited. Missing parts and wrong characters give different toasts: an empty box or no
// choice the first, a '-' or a space the second.
TEST_F(TopUp, ACardIsCheckedSentAndCredited)
{
    DebugDidizi* panel = open();
    ASSERT_NE(panel, nullptr);
    deliver(CMD_CARD_TOPUP_INFO, records({card(3, "Vinaphone", "20000,100000")}));
    struct Case
    {
        const char* code;
        const char* serial;
        bool chosen;  // type and amount chosen before the tap
        std::string toast;
    };
    const Case cases[] = {
        {"123456789012", "98765432101", false, text("k9x_update_info_err1")},
        {"", "98765432101", true, text("k9x_update_info_err1")},
        {"123456789012", "", true, text("k9x_update_info_err1")},
        {"1234-5678", "98765432101", true, text("didizi_tab1_error")},
        {"123456789012", "9876 5432", true, text("didizi_tab1_error")},
    };
    for (const Case& c : cases) {
        // The choice made for the second case stays in the menus for the later ones. The first
        // case must therefore be the one without a choice.
        if (c.chosen && panel->getAmountMenu()->getDataCurrent().id < 0) {
            // The type goes first because choosing a type resets the amount. Row 1 of
            // "20000,100000" is 100000, the last field of the request checked below.
            chooseFrom(panel, DebugDidizi::kCardTypeButton, panel->getCardTypeMenu(), 0);
            chooseFrom(panel, DebugDidizi::kAmountButton, panel->getAmountMenu(), 1);
        }
        panel->getCodeBox()->setText(c.code);
        panel->getSerialBox()->setText(c.serial);
        // Several cases expect the same words, so a toast left from the case before would let a
        // silent one pass.
        screen->removeChildByName(GMBaseScene::kToastName);
        tap(harness.findByName(DebugDidizi::kCardButton, panel));
        EXPECT_EQ(toastText(), c.toast) << c.code << " / " << c.serial;
    }
    // None of the five refused inputs may reach the server. This also makes the entry at index 0
    // below the good card's.
    EXPECT_EQ(settleSent(CMD_CARD_TOPUP), 0u);

    panel->getCodeBox()->setText("123456789012");
    panel->getSerialBox()->setText("98765432101");
    tap(harness.findByName(DebugDidizi::kCardButton, panel));
    ASSERT_TRUE(waitSent(CMD_CARD_TOPUP));
    // The order is user id, card type id, code, serial, amount. The type goes as the id 3 from the
    // list and not as its row or name.
    EXPECT_EQ(sent(CMD_CARD_TOPUP)[0], fields({"4242", "3", "123456789012", "98765432101", "100000"}));

    // On a refusal the payload is the message itself and is shown unchanged.
    deliver(CMD_CARD_TOPUP, "Thẻ đã được sử dụng", false);
    EXPECT_EQ(toastText(), "Thẻ đã được sử dụng");
    EXPECT_EQ(panel->getCodeBox()->getText(), "123456789012") << "a refusal keeps the boxes";

    // The credit carries the amount and then the two balances after it. The balances replace the
    // old values and are not added to them, so mMoney1 is exactly 1334567. The amount, grouped as
    // "100.000", takes the place of '#' in the toast.
    deliver(CMD_CARD_TOPUP, fields({"100000", "1334567", "890"}));
    std::string done = cash("didizi_tab1_success");
    GMCommon::replaceString(done, "#", "100.000");
    EXPECT_EQ(toastText(), done);
    EXPECT_EQ(panel->getCodeBox()->getText(), "");
    EXPECT_EQ(panel->getSerialBox()->getText(), "");
    EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney1, 1334567);
    // The host hears of the credit once, with the plain amount. The refusal before it must have
    // made no call, or the vector would be longer.
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"logError 100000"}));
    // Neither the code nor the serial may turn up in the lines the harness has gathered, although
    // both were typed and sent.
    for (const std::string& line : harness.lines()) {
        EXPECT_EQ(line.find("123456789012"), std::string::npos) << line;
        EXPECT_EQ(line.find("98765432101"), std::string::npos) << line;
    }
}

// With the third switch alone set, its page opens without a tap. A code may hold '_' and '.', as
// in "QUA_TET.01", but not '-'.
TEST_F(TopUp, AGiftCodeIsCheckedSentAndCredited)
{
    DebugDidizi* panel = open("0,0,1,0");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->getPage(2)->isVisible());
    for (const auto& [typed, toast] : {std::pair{"", text("k9x_update_info_err1")},
                                       std::pair{"QUA-TET", text("didizi_tab1_error")}}) {
        panel->getGiftBox()->setText(typed);
        tap(harness.findByName(DebugDidizi::kGiftButton, panel));
        EXPECT_EQ(toastText(), toast) << typed;
    }
    panel->getGiftBox()->setText("QUA_TET.01");
    tap(harness.findByName(DebugDidizi::kGiftButton, panel));
    ASSERT_TRUE(waitSent(CMD_GIFT_CODE));
    // The wait above proves that a request came, and this one that no second followed. The two
    // refused inputs are in the count too, so they sent nothing.
    EXPECT_EQ(settleSent(CMD_GIFT_CODE), 1u);
    EXPECT_EQ(sent(CMD_GIFT_CODE)[0], fields({"4242", "QUA_TET.01"}));
    // Same layout as a card credit: amount, first balance, second balance.
    deliver(CMD_GIFT_CODE, fields({"20000", "1254567", "1390"}));
    EXPECT_EQ(panel->getGiftBox()->getText(), "");
    EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney2, 1390);
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"logError 20000"}));

    // A credit that leaves the balances out keeps both as they were.
    panel->getGiftBox()->setText("QUA_TET.02");
    tap(harness.findByName(DebugDidizi::kGiftButton, panel));
    ASSERT_TRUE(waitSent(CMD_GIFT_CODE));
    // With a single field there is nothing to read the balances from. Taking the missing ones as 0
    // would empty the account on screen until the next update.
    deliver(CMD_GIFT_CODE, fields({"5000"}));
    EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney1, 1254567);
    EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney2, 1390);
}

// An offer is a message template, a price and a value. The template is cut at '#' into text and
// number, and each "_UID_" in the text becomes the user id, so "NAP _UID_ _UID_#8777" gives "NAP
// 4242 4242" for 8777. The second offer has a number with '-' in it and the third no '#', and
// neither may be sent.
TEST_F(TopUp, SmsOffersAreConfirmedBeforeThePhoneSendsThem)
{
    DebugDidizi* panel = open("0,1,0,0");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(waitSent(CMD_SMS_TOPUP_LIST));
    const std::string offers = records({fields({"NAP _UID_ _UID_#8777", "10000", "8000"}),
                                        fields({"NAP _UID_#87-77", "15000", "10000"}),
                                        fields({"NAP _UID_", "20000", "15000"})});
    deliver(CMD_SMS_TOPUP_LIST, offers);
    // The same reply again: adding to the list instead of replacing it would give 6 offers.
    deliver(CMD_SMS_TOPUP_LIST, offers);
    ASSERT_EQ(DebugDidizi::_vecDataSKSs.size(), 3u) << "a reply replaces the list";
    ASSERT_EQ(panel->getSmsList()->getItems().size(), 3u);
    // The cast gives null for a row of another type, so the three rows are checked before any is
    // used.
    auto row = [&](size_t i) { return dynamic_cast<DidiziItemSKS*>(panel->getSmsList()->getItems().at(i)); };
    ASSERT_TRUE(row(0) && row(1) && row(2));
    EXPECT_EQ(row(0)->getPriceLabel()->getString(), "SMS 10K =");
    EXPECT_EQ(row(0)->getValueLabel()->getString(), "8K Sao");
    EXPECT_EQ(row(0)->getTextLabel()->getString(), "NAP 4242 4242");
    EXPECT_EQ(row(0)->getNumberLabel()->getString(), "8777");
    EXPECT_TRUE(row(0)->getSendButton()->isVisible());
    EXPECT_FALSE(row(1)->getSendButton()->isVisible()) << "not a phone number";
    EXPECT_EQ(row(2)->getTextLabel()->getString(), "") << "no '#': no text and no number";
    EXPECT_FALSE(row(2)->getSendButton()->isVisible());

    tapItem(row(0)->getSendButton());
    // The box is a child of the screen and not of the panel, so it is looked for there by name.
    auto* box = dynamic_cast<GMDialog*>(screen->getChildByName(DidiziItemSKS::kConfirmName));
    ASSERT_NE(box, nullptr) << "the send button only asks";
    EXPECT_TRUE(hostCalls.empty());
    const std::string shown = box->getLbContent()->getString();
    // The user must see text, number and price before agreeing to a message that costs money.
    for (const char* part : {"NAP 4242 4242", "8777", "10K"}) EXPECT_NE(shown.find(part), std::string::npos) << shown;
    tap(box->getBtnYes());
    // The host gets the number first and the text second, and just once.
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"sendSKS 8777 NAP 4242 4242"}));
}

// A runaway reply builds no more rows than any list of the game: the first GMRowCap::kRows, in
// order.
TEST_F(TopUp, CardTypesAndSmsOffersStopAtTheRowCap)
{
    DebugDidizi* panel = open("1,1,0,0");
    ASSERT_NE(panel, nullptr);
    std::vector<std::string> cards, offers;
    // Ids and prices count up from 0, so the last kept record tells which part of the reply
    // survived: kRows - 1 means the front was kept and the last 50 were dropped.
    for (size_t i = 0; i < GMRowCap::kRows + 50; ++i) {
        cards.push_back(card(int(i), "Viettel", ""));
        offers.push_back(fields({"NAP _UID_#8777", std::to_string(i), "8000"}));
    }
    deliver(CMD_CARD_TOPUP_INFO, records(cards));
    deliver(CMD_SMS_TOPUP_LIST, records(offers));
    ASSERT_EQ(DebugDidizi::_vecDataCards.size(), GMRowCap::kRows);
    EXPECT_EQ(DebugDidizi::_vecDataCards.back().id, int(GMRowCap::kRows) - 1);
    ASSERT_EQ(DebugDidizi::_vecDataSKSs.size(), GMRowCap::kRows);
    EXPECT_EQ(DebugDidizi::_vecDataSKSs.back().price, double(GMRowCap::kRows - 1));
    EXPECT_EQ(panel->getSmsList()->getItems().size(), GMRowCap::kRows);
}

// A request on its way holds back another for the same list, and the reply or refusal releases it.
// The lists belong to the class, so a second panel fills itself from them without asking.
TEST_F(TopUp, ListsAreAskedForOnceAtATimeAndSharedByEveryPanel)
{
    DebugDidizi* panel = open();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(waitSent(CMD_CARD_TOPUP_INFO));
    // The card tab and the SMS tab opened again while their lists are on their way.
    tap(panel->getTabs().at(1));
    tap(panel->getTabs().at(0));
    // By now the card page has been opened twice and the SMS page twice, with no reply yet, and
    // each list must still have been asked for once.
    tap(panel->getTabs().at(1));
    ASSERT_TRUE(waitSent(CMD_SMS_TOPUP_LIST));
    EXPECT_EQ(settleSent(CMD_CARD_TOPUP_INFO), 1u);
    EXPECT_EQ(sent(CMD_SMS_TOPUP_LIST).size(), 1u);

    // A refusal leaves the list empty and frees the next request.
    deliver(CMD_CARD_TOPUP_INFO, "", false);
    // The SMS page is open at this point, so this tap is a real change of page and asks again. The
    // 2 below counts all card requests of the test.
    tap(panel->getTabs().at(0));
    ASSERT_TRUE(waitSent(CMD_CARD_TOPUP_INFO, 2));
    deliver(CMD_CARD_TOPUP_INFO, records({card(1, "Viettel", "")}));
    deliver(CMD_SMS_TOPUP_LIST, records({fields({"NAP _UID_#8777", "10000", "8000"})}));

    DebugDidizi* second = open();
    ASSERT_NE(second, nullptr);
    tap(second->getTabs().at(1));
    EXPECT_EQ(second->getSmsList()->getItems().size(), 1u);
    EXPECT_EQ(menuTitles(second->getCardTypeMenu()), (std::vector<std::string>{"Viettel"}));
    // The totals are the same as before the second panel, so both of its pages were filled from
    // the kept lists.
    EXPECT_EQ(settleSent(CMD_CARD_TOPUP_INFO), 2u);
    EXPECT_EQ(sent(CMD_SMS_TOPUP_LIST).size(), 1u);
}

}  // namespace
