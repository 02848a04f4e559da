// The exchange panel's money pages on a plain screen: the agents list and its shortcut, the
// transfer's checks, stages and replies, the conversion, and the catalogue orders. Requests are
// read from what the loopback main server received; replies are handed to the screen.
#include "AccountFixture.h"

#include "Classes/account/DebugRevedoz.h"
#include "Classes/account/GMTabUser3Vostral.h"
#include "Classes/account/GMRevedozNode3.h"
#include "Classes/account/GMRevedozNode4.h"
#include "Classes/account/GMRevedozNode6.h"
#include "Classes/account/GMRevedozNode7.h"
#include "Classes/account/GMAccountPanelParts.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMSupport.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMCheckBoxFrame.h"
#include "Classes/ui/GMDialogSystem.h"
#include "Classes/ui/GMDialogWait.h"
#include "engine/platform/PlatformEvents.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/ListView.h"

#include <optional>

namespace {

using accounttest::cash;
using accounttest::fields;
using accounttest::records;
using accounttest::text;

// The parser reports failure as an empty optional instead of a substitute number, so callers can
// tell a typed 0 from text that is no amount. Zero and leading zeros pass here; whether 0 is an
// acceptable amount is left to the pages, which refuse it themselves.
TEST(TypedAmount, OnlyDigitStringsThatFitASigned32BitInteger)
{
    // 2147483647 is the largest signed 32-bit value and still parses; one more gives an empty
    // result instead of wrapping round. Signs, blanks, exponents, hex prefixes and decimals fail
    // as a whole: "5 " is not read as 5, nor "10000.6" as 10000.
    const std::vector<std::pair<const char*, std::optional<int>>> cases = {
        {"10000", 10000},      {"0", 0},           {"007", 7},          {"2147483647", 2147483647},
        {"2147483648", {}},    {"99999999999", {}}, {"1e5", {}},         {"10000.6", {}},
        {"0x10", {}},          {"-5", {}},         {"+5", {}},          {" 5", {}},
        {"5 ", {}},            {"", {}},
    };
    for (const auto& [typed, expected] : cases) EXPECT_EQ(GMAccountPanelParts::typedAmount(typed), expected) << typed;
}

// The limit itself, 99999999999, is still written out in full with dots. Above it the expected
// text comes from convertMoney, so this test ties the two functions together without fixing what
// the short form looks like.
TEST(BalanceText, ShortFormOnlyAboveNinetyNineBillion)
{
    EXPECT_EQ(GMAccountPanelParts::balanceText(99999999999.0), "99.999.999.999");
    EXPECT_EQ(GMAccountPanelParts::balanceText(123456789012.0), GMCommon::convertMoney(123456789012.0));
}

// Base for the page tests. The agents list, the reserve and the transfer rules are static or
// singleton state that outlives a test, so they are emptied or saved before each test and put back
// afterwards; otherwise results would depend on the order the tests run in.
struct MoneyPages : accounttest::AccountFixture
{
    void SetUp() override
    {
        AccountFixture::SetUp();
        // The connection has to be up before a page is placed, because the agents page sends its
        // request by itself once it is on the screen.
        connect();
        GMRevedozNode4::mDataRevedozValue2.clear();
        savedReserve = GMCommon::getInstance()->mExchangeReserve;
        // The positions in this vector are the contract with TearDown: 0 is kVATStranfer, 1 is
        // kMinStranfer, 2 is the conversion rate. The rate is an int that travels as a double,
        // which holds it exactly, and is cast back when restored.
        savedRules = {DebugRevedoz::kVATStranfer, DebugRevedoz::kMinStranfer,
                      static_cast<double>(DebugRevedoz::kScaleStranferBOM_TO_MIN)};
    }
    void TearDown() override
    {
        GMRevedozNode4::mDataRevedozValue2.clear();
        GMCommon::getInstance()->mExchangeReserve = savedReserve;
        DebugRevedoz::kVATStranfer = savedRules[0];
        DebugRevedoz::kMinStranfer = savedRules[1];
        DebugRevedoz::kScaleStranferBOM_TO_MIN = static_cast<int>(savedRules[2]);
        AccountFixture::TearDown();
    }
    // The target is set before addChild so that whatever the page does on entering the screen
    // already has somewhere to report to. The null check is an EXPECT because the ASSERT macros
    // need a function returning void.
    template <class Page>
    Page* place(Page* page)
    {
        EXPECT_NE(page, nullptr);
        page->setGMSceneTarget(screen);
        screen->addChild(page);
        return page;
    }
    // The wait is looked up by type under the screen, not through a page, so the answer is the
    // same whichever page opened it.
    bool waiting() const { return harness.findByType<GMDialogWait>(screen) != nullptr; }
    // Closes the wait and lets the screen's dim layer fade, so touches reach the page again.
    void closeWait()
    {
        screen->forceCloseAllDialog();
        harness.advance(1.0);
    }
    // The links handed to the platform, opened or not (tests have no browser).
    static std::vector<std::string> linksAsked()
    {
        // Entries keep the order in which they were recorded, so comparing the result with a
        // one-element vector also proves that no other link was asked for.
        std::vector<std::string> out;
        for (const auto& entry : eng::PlatformEvents::instance().entries())
            if (entry.kind == "openURL" || entry.kind == "openURLFailed") out.push_back(entry.detail);
        return out;
    }
    // Fields follow the order of the reply: id, name, shop, phone, place, link. An empty name
    // leaves the other fields filled, so such a record can be dropped for its missing name alone.
    // The link ends in the name, which lets a test tell the rows apart by it.
    static std::string agent(const std::string& id, const std::string& name)
    {
        return fields({id, name, "Cửa hàng " + name, "0912345678", "Hà Nội", "https://example.com/" + name});
    }

    int savedReserve = 0;
    std::vector<double> savedRules;
};

// Follows the static list through one life: filled by a reply, untouched by a refusal, reused by a
// second page, read by the row buttons and emptied by an empty reply. The steps build on each
// other, so their order matters.
TEST_F(MoneyPages, AgentsAreAskedForOnceAndNamelessRecordsTakeNoRow)
{
    GMRevedozNode4* page = place(GMRevedozNode4::create());
    ASSERT_TRUE(waitSent(CMD_EXCHANGE_AGENTS));
    // The middle record has no name. Row numbers count the records kept, not those received: the
    // third record becomes row 2, and the list and the page both end up with two entries.
    deliver(CMD_EXCHANGE_AGENTS, records({agent("1234567", "a"), agent("2", ""), agent("3", "b")}));
    // A reference to the static list, not a copy, so the checks after each later reply see what
    // that reply did to it.
    const auto& list = GMRevedozNode4::mDataRevedozValue2;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].row, 1);
    EXPECT_EQ(list[1].row, 2);
    EXPECT_EQ(list[1].name, "b");
    EXPECT_EQ(list[1].link, "https://example.com/b");
    EXPECT_EQ(page->getListView()->getItems().size(), 2u);
    EXPECT_NE(harness.findByText("1234567", page), nullptr) << "the id is shown without separators";

    // The last argument marks the reply as refused. Its text is empty as well, which separates
    // this case from the accepted empty reply at the end of the test: only the accepted one may
    // clear the list.
    deliver(CMD_EXCHANGE_AGENTS, "", false);
    EXPECT_EQ(list.size(), 2u) << "a refused reply changes nothing";

    // A page built later draws the rows from memory without asking again.
    GMRevedozNode4* later = place(GMRevedozNode4::create());
    EXPECT_EQ(later->getListView()->getItems().size(), 2u);
    // The one request counted is still the first page's. A page that finds the list filled on
    // entering builds its rows from it and stays silent.
    EXPECT_EQ(settleSent(CMD_EXCHANGE_AGENTS), 1u);

    // The transfer button hands over a copy of its row; without a call-back it does nothing.
    tapItem(harness.findByName(GMRevedozNode4::kTransferButtonName, later));
    // The second page lies over the first and has buttons of the same name, so it is removed
    // before the first page is tapped.
    later->removeFromParent();
    // Stays empty until the call-back runs, so a tap that never reached the button is told apart
    // from one that handed over a blank record.
    std::optional<GMRevedozNode4::DataValue4> chosen;
    page->setCallBackChuyenTien([&](GMRevedozNode4::DataValue4 record) { chosen = record; });
    tapItem(harness.findByName(GMRevedozNode4::kTransferButtonName, page));
    ASSERT_TRUE(chosen);
    // The id is kept as a double, so it is turned back into plain digits for the comparison.
    EXPECT_EQ(GMCommon::doubleToStr(chosen->accountId), "1234567");

    eng::PlatformEvents::instance().startRecording();
    tap(harness.findByName(GMRevedozNode4::kLinkButtonName, page));
    EXPECT_EQ(linksAsked(), std::vector<std::string>{"https://example.com/a"});
    eng::PlatformEvents::instance().stopRecording();

    // An accepted reply replaces the list as a whole. With no records in it, the memory and the
    // rows on the open page must both go, or the page would offer agents that no longer exist in
    // the list.
    deliver(CMD_EXCHANGE_AGENTS, "");
    EXPECT_TRUE(list.empty()) << "a reply without records empties the list";
    EXPECT_TRUE(page->getListView()->getItems().empty());
}

// The numbers leave exactly one legal amount: 60000 on the account less the reserve of 50000 is
// 10000, which is also the minimum. So 9999 and 10001 each break a different rule by a single
// unit.
struct Transfer : MoneyPages
{
    void SetUp() override
    {
        MoneyPages::SetUp();
        DebugRevedoz::kMinStranfer = 10000;
        DebugRevedoz::kVATStranfer = 2;
        GMCommon::getInstance()->mExchangeReserve = 50000;
        GMCommon::getInstance()->mMe.mMoney1 = 60000;
        page = place(GMRevedozNode6::create());
        // Showing the page is more than drawing it: hiding and showing it again resets the form,
        // so the tests start from the same step that opening the tab performs.
        page->setVisible(true);
    }
    // setText puts the text in the boxes without the return event, so the amount box does not get
    // to refuse it first. Whatever is written here reaches the Next button unfiltered, which is
    // what the form checks need.
    void fill(const std::string& user, const std::string& again, const std::string& amount,
              const std::string& message)
    {
        page->getEditUser()->setText(user);
        page->getEditUserAgain()->setText(again);
        page->getEditAmount()->setText(amount);
        page->getEditMessage()->setText(message);
    }
    // Through the form to stage 2 with the transfer id "CT7".
    void toStage2()
    {
        // 10000 is the one amount that passes both the minimum and the reserve under this
        // fixture's numbers. Changing either of them in a test means that this helper no longer
        // gets past the form.
        fill("12345", "12345", "10000", "tien an trua");
        tap(page->getBtnNext());
        ASSERT_TRUE(waitSent(CMD_TRANSFER_MONEY_OTP));
        // The first field of the reply becomes the transfer id, which the later confirmation sends
        // back. The second field has no visible effect in these tests.
        deliver(CMD_TRANSFER_MONEY_OTP, fields({"CT7", "ignored"}));
        harness.advance(1.0);
        ASSERT_TRUE(page->getStage2()->isVisible());
    }
    GMRevedozNode6* page = nullptr;
};

TEST_F(Transfer, TheFormIsCheckedBeforeAnythingIsSent)
{
    const std::string tooLittle = [] {
        std::string t = cash("revedoz_035");
        GMCommon::replaceString(t, "#", "10.000");
        return t;
    }();
    // The toast names the balance that would be needed, not the amount typed: reserve 50000 plus
    // 10001 gives 60.001, one more than the account holds.
    const std::string notEnough = cash("revedoz_005") + "60.001" + cash("revedoz_036");
    struct Case
    {
        const char* user;
        const char* again;
        const char* amount;
        const char* message;
        std::string toast;
    };
    // Each row breaks one rule and leaves the other boxes valid, so the toast shows which check
    // answered. The blank after the repeated receiver counts as a difference: the two boxes are
    // compared as typed, without trimming.
    const std::vector<Case> cases = {
        {"", "12345", "10000", "m", cash("k9x_RevedozNode6_1")},
        {"12345", "12345", "10000", "", cash("k9x_RevedozNode6_1")},
        {"12345", "12345 ", "10000", "m", cash("k9x_RevedozNode6_2")},
        {"12345", "12345", "9999", "m", tooLittle},
        {"12345", "12345", "10001", "m", notEnough},
        {"12345", "12345", "1e5", "m", cash("revedoz_amount_bad")},
        {"12345", "12345", "10000.6", "m", cash("revedoz_amount_bad")},
        {"12345", "12345", "2147483648", "m", cash("revedoz_amount_bad")},
    };
    for (const Case& c : cases) {
        fill(c.user, c.again, c.amount, c.message);
        tap(page->getBtnNext());
        EXPECT_EQ(toastText(), c.toast) << c.user << "|" << c.again << "|" << c.amount << "|" << c.message;
        EXPECT_TRUE(page->getStage1()->isVisible());
        EXPECT_EQ(page->getEditAmount()->getText(), c.amount) << "the form is kept";
    }
    // Counted once after the loop, so a request sent by any of the eight cases would show up here.
    EXPECT_EQ(settleSent(CMD_TRANSFER_MONEY_OTP), 0u);

    // Exactly the reserve left is allowed; control bytes never reach the request.
    fill("12345", "12345", "10000", std::string("an\x02 trua"));
    // The amount goes first in the request, then the receiver and the message. The byte 2 is
    // dropped while the blank after it stays. In the literal, that blank also ends the hex escape,
    // which would otherwise take in any hex digits that follow.
    tap(page->getBtnNext());
    ASSERT_TRUE(waitSent(CMD_TRANSFER_MONEY_OTP));
    EXPECT_EQ(sent(CMD_TRANSFER_MONEY_OTP)[0], fields({"10000", "12345", "an trua"}));
    EXPECT_TRUE(waiting());
    // The labels of the second stage are filled when the request leaves, before the reply is
    // there. The balance shown is the whole 60.000, without the reserve taken off.
    EXPECT_EQ(page->getLbAmount()->getString(), "10.000");
    EXPECT_EQ(page->getLbBalance2()->getString(), "60.000");
    EXPECT_EQ(page->getLbFee()->getString(), "2%");

    // A refusal carries the server's text as it is to be shown. It closes the wait and keeps the
    // first stage with its texts, so the player can correct the form and try again.
    deliver(CMD_TRANSFER_MONEY_OTP, "Tài khoản nhận không tồn tại", false);
    EXPECT_EQ(toastText(), "Tài khoản nhận không tồn tại");
    EXPECT_FALSE(waiting());
    EXPECT_TRUE(page->getStage1()->isVisible());
    EXPECT_EQ(page->getEditUser()->getText(), "12345");
}

TEST_F(Transfer, TheCodeConfirmsTheWaitingTransferAndTheReplySetsMoneyOne)
{
    toStage2();
    EXPECT_EQ(page->getTransferId(), "CT7");
    EXPECT_FALSE(waiting());

    // The code box is still empty, so the button answers with a toast and the transfer stays in
    // its second stage.
    tap(page->getBtnConfirm());
    EXPECT_EQ(toastText(), cash("revedoz_node6_null"));
    EXPECT_TRUE(page->getStage2()->isVisible());

    // Back keeps everything; the next Next asks again.
    tap(page->getBtnBack());
    EXPECT_TRUE(page->getStage1()->isVisible());
    EXPECT_EQ(page->getEditAmount()->getText(), "10000");
    EXPECT_EQ(page->getTransferId(), "CT7");
    // The stages are switched by hand instead of tapping Next, which would send a new request and
    // put up a wait. The id "CT7" is still held, so the confirmation below can use it.
    page->getStage1()->setVisible(false);
    page->getStage2()->setVisible(true);

    page->getEditCode()->setText("482913");
    tap(page->getBtnConfirm());
    ASSERT_TRUE(waitSent(CMD_TRANSFER_MONEY_CONFIRM));
    EXPECT_EQ(sent(CMD_TRANSFER_MONEY_CONFIRM)[0], fields({"CT7", "482913"}));
    // The form, the code and the transfer id are cleared as soon as the confirmation is sent, not
    // when it is answered. A second confirmation of the same transfer can therefore not be sent
    // from this form, and the reply must carry all it needs.
    EXPECT_TRUE(page->getStage1()->isVisible());
    for (auto* box : {page->getEditUser(), page->getEditUserAgain(), page->getEditAmount(), page->getEditMessage(),
                      page->getEditCode()})
        EXPECT_EQ(box->getText(), "");
    EXPECT_EQ(page->getTransferId(), "");
    EXPECT_TRUE(waiting());

    // The reply brings the new balance itself, followed by the text to show. The balance is taken
    // over as sent, not worked out from the amount and the fee.
    deliver(CMD_TRANSFER_MONEY_CONFIRM, fields({"48000", "Chuyển tiền thành công"}));
    EXPECT_FALSE(waiting());
    EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney1, 48000);
    EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney2, 890) << "money 2 is kept";
    EXPECT_EQ(toastText(), "Chuyển tiền thành công");

    deliver(CMD_TRANSFER_MONEY_CONFIRM, "Mã xác thực không đúng", false);
    EXPECT_EQ(toastText(), "Mã xác thực không đúng");
    EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney1, 48000);
    // Nothing was asked for here: the server pushes this command on its own, and it has the same
    // two fields as the reply to a confirmation.
    deliver(CMD_TRANSFER_MONEY, fields({"47000", "Nhận lại"}));
    EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney1, 47000) << "a pushed transfer is shown as well";
}

TEST_F(Transfer, LeavingTheTabDropsAnUnfinishedTransfer)
{
    toStage2();
    // Hiding drops the id together with the form, so a code typed after coming back cannot confirm
    // a transfer the player has left.
    page->setVisible(false);
    page->setVisible(true);
    EXPECT_TRUE(page->getStage1()->isVisible());
    EXPECT_FALSE(page->getStage2()->isVisible());
    EXPECT_EQ(page->getEditUser()->getText(), "");
    EXPECT_EQ(page->getTransferId(), "");
}

TEST_F(Transfer, ReceiversAreMarkedWhenTheyAreAgentsAndTheAmountBoxRefusesOnReturn)
{
    // The static list is filled directly, because the marks are decided by looking an id up in it.
    // No agents page and no request are needed for that.
    GMRevedozNode4::mDataRevedozValue2 = {{1, 1234567, "a", "", "", "", ""}};
    page->setUser("1234567");
    EXPECT_EQ(page->getEditUser()->getText(), "1234567");
    EXPECT_EQ(page->getEditUserAgain()->getText(), "1234567");
    EXPECT_TRUE(page->getMark1()->isVisible());
    EXPECT_TRUE(page->getMark2()->isVisible());
    // The return event refreshes the mark of the box it is called for. 12345 is not in the list,
    // so the first mark goes, while the second box still holds the agent's id and keeps its own.
    page->getEditUser()->setText("12345");
    page->editBoxReturn(page->getEditUser());
    EXPECT_FALSE(page->getMark1()->isVisible());
    EXPECT_TRUE(page->getMark2()->isVisible());

    // "0" parses as a number but is no amount to send; the other two do not parse at all. On
    // return all three empty the box, unlike the Next button, which leaves a refused text
    // standing.
    for (const char* refused : {"0", "1e5", "-3"}) {
        page->getEditAmount()->setText(refused);
        page->editBoxReturn(page->getEditAmount());
        EXPECT_EQ(page->getEditAmount()->getText(), "") << refused;
    }
    page->getEditAmount()->setText("25000");
    page->editBoxReturn(page->getEditAmount());
    EXPECT_EQ(page->getEditAmount()->getText(), "25000");

    // The agents button: shown only with the agents page, and it empties the form first.
    EXPECT_FALSE(page->getBtnListBoss()->isVisible());
    page->setDailyEnable(true);
    EXPECT_TRUE(page->getBtnListBoss()->isVisible());
    int asked = 0;
    page->setCallBackListBoss([&] { ++asked; });
    tap(page->getBtnListBoss());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(page->getEditAmount()->getText(), "");
}

TEST_F(Transfer, WithoutTheAppTheCodeButtonOpensItsDownloadPage)
{
    // Both links are set, yet only the download link may appear in the record. The app's own link
    // must not show up even as a failed opening, because linksAsked lists those too.
    GMCommon::getInstance()->mOtpAppOpenLink = "otpapp://open";
    GMCommon::getInstance()->mOtpAppDownloadLink = "https://example.com/otp-app";
    eng::PlatformEvents::instance().startRecording();
    page->onOpenOtpApp();
    EXPECT_EQ(linksAsked(), std::vector<std::string>{"https://example.com/otp-app"});
    eng::PlatformEvents::instance().stopRecording();
}

// At a rate of 100, each unit of money 1 becomes 100 of money 2. The rate and both balances are
// set before the page is created, so its first labels already show them.
struct Conversion : MoneyPages
{
    void SetUp() override
    {
        MoneyPages::SetUp();
        DebugRevedoz::kScaleStranferBOM_TO_MIN = 100;
        GMCommon::getInstance()->mMe.mMoney1 = 1000000;
        GMCommon::getInstance()->mMe.mMoney2 = 5000;
        page = place(GMRevedozNode7::create());
        page->setVisible(true);
    }
    // With the return event the page updates its result label or refuses the text. Without it the
    // text just stands in the box, as when the player taps confirm straight after typing.
    void type(const std::string& amount, bool withReturn = true)
    {
        page->getEditAmount()->setText(amount);
        if (withReturn) page->editBoxReturn(page->getEditAmount());
    }
    GMRevedozNode7* page = nullptr;
};

TEST_F(Conversion, TheResultFollowsTheAmountAndTheRate)
{
    // With no amount in the box the label shows the rate in place of a result; a refused amount
    // brings it back to this.
    EXPECT_EQ(page->getLbResult()->getString(), text("mney_boom") + " * 100");
    type("5000");
    EXPECT_EQ(page->getLbResult()->getString(), "500.000 " + text("mney_xu"));
    type("0");
    EXPECT_EQ(page->getEditAmount()->getText(), "");
    EXPECT_EQ(page->getLbResult()->getString(), text("mney_boom") + " * 100");
    // 1234568 times 100 is 123456800. The amount is more than the 1000000 on the account and the
    // result is still shown: the balance is checked at confirm, not while typing.
    type("1234568");
    EXPECT_EQ(page->getLbResult()->getString(), GMCommon::convertMoney(123456800) + " " + text("mney_xu"));
    EXPECT_EQ(page->getLbMoney1()->getString(), "1.000.000 " + text("mney_boom"));
}

TEST_F(Conversion, ConfirmChecksTheAmountInTheBoxAndSendsIt)
{
    const std::string name1 = text("mney_boom");
    std::string noMoney = cash("change_money_err0");
    GMCommon::replaceString(noMoney, "#", name1);
    struct Case
    {
        const char* typed;
        double money1;
        std::string toast;
        const char* boxAfter;
    };
    // An empty box and an unreadable one get the same toast. With nothing on the account the typed
    // 5000 stays in the box, while an amount one unit above the balance is cleared and the toast
    // names the balance.
    const std::vector<Case> cases = {
        {"", 1000000, cash("change_money_err1"), ""},
        {"1e5", 1000000, cash("change_money_err1"), ""},
        {"5000", 0, noMoney, "5000"},
        {"1000001", 1000000, cash("change_money_err2") + " 1.000.000 " + name1, ""},
    };
    for (const Case& c : cases) {
        GMCommon::getInstance()->mMe.mMoney1 = c.money1;
        type(c.typed, false);
        tap(page->getBtnConfirm());
        EXPECT_EQ(toastText(), c.toast) << c.typed;
        EXPECT_EQ(page->getEditAmount()->getText(), c.boxAfter) << c.typed;
    }
    EXPECT_EQ(settleSent(CMD_EXCHANGE_CURRENCY), 0u);

    // What was returned before does not count: the box as it stands at confirm, at the rate of
    // then; and the whole of money 1 may go (no reserve).
    GMCommon::getInstance()->mMe.mMoney1 = 1000000;
    // This return event leaves 500.000 on the label at the rate of 100. Then both the rate and the
    // box change without an event, so the expected 50.000.000, from 1000000 times 50, can only
    // come from a fresh reading at confirm.
    type("5000");
    DebugRevedoz::kScaleStranferBOM_TO_MIN = 50;
    type("1000000", false);
    tap(page->getBtnConfirm());
    ASSERT_TRUE(waitSent(CMD_EXCHANGE_CURRENCY));
    // The request starts with the player's own id and then carries the amount. The converted value
    // is not sent, so the label is a preview and the server does the sum.
    EXPECT_EQ(sent(CMD_EXCHANGE_CURRENCY)[0], fields({"4242", "1000000"}));
    EXPECT_EQ(page->getLbResult()->getString(), "50.000.000 " + text("mney_xu"));
    EXPECT_TRUE(waiting());
}

TEST_F(Conversion, TheReplySetsBothBalancesAndIgnoresOtherPlayers)
{
    type("100000");
    tap(page->getBtnConfirm());
    ASSERT_TRUE(waitSent(CMD_EXCHANGE_CURRENCY));
    // The first field is the id of the player the reply is for. A foreign id still ends the wait,
    // but leaves the balances, the box and the toast as they were.
    deliver(CMD_EXCHANGE_CURRENCY, fields({"777", "900000", "10005000"}));
    EXPECT_FALSE(waiting());
    EXPECT_EQ(toastText(), "") << "a reply for another id shows nothing";
    EXPECT_EQ(page->getEditAmount()->getText(), "100000");
    EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney1, 1000000);

    deliver(CMD_EXCHANGE_CURRENCY, "Số dư không đủ", false);
    EXPECT_EQ(toastText(), "Số dư không đủ");
    EXPECT_EQ(page->getEditAmount()->getText(), "100000");

    // The figures follow from the set-up: 1000000 less 100000 is 900000, and 100000 times 100
    // added to 5000 is 10005000. The toast names the 10.000.000 gained, not the new balance.
    deliver(CMD_EXCHANGE_CURRENCY, fields({"4242", "900000", "10005000"}));
    std::string success = cash("change_money_success");
    GMCommon::replaceString(success, "#1", "100.000");
    GMCommon::replaceString(success, "#2", text("mney_boom"));
    GMCommon::replaceString(success, "#3", "10.000.000");
    GMCommon::replaceString(success, "#4", text("mney_xu"));
    EXPECT_EQ(toastText(), success);
    EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney1, 900000);
    EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney2, 10005000);
    EXPECT_EQ(page->getEditAmount()->getText(), "");
    EXPECT_EQ(page->getLbMoney1()->getString(), "900.000 " + text("mney_boom"));
}

struct Catalogue : MoneyPages
{
    void SetUp() override
    {
        MoneyPages::SetUp();
        eng::UserDefault* settings = eng::UserDefault::getInstance();
        // The settings are stored outside the page, so an earlier test could leave texts in them.
        // They are reset before the page is created because it fills its boxes from them at that
        // moment.
        settings->setBoolForKey(GMRevedozNode3::kKeyRemember, true);
        settings->setStringForKey(GMRevedozNode3::kKeyBakUser, "");
        settings->setStringForKey(GMRevedozNode3::kKeyBakNumber, "");
        GMCommon::getInstance()->mExchangeReserve = 50000;
        page = place(GMRevedozNode3::create());
    }
    // The price is what the order costs; the value is what the item's caption shows. Tests that
    // give them different numbers can tell which of the two the page used.
    static RevedozValue2 item(int id, const std::string& name, double price, double value, int group)
    {
        RevedozValue2 r;
        r.id = id;
        r.sName = name;
        r.prike = price;
        r.prikeChange = value;
        r.group = group;
        return r;
    }
    // Catalogue index (0: 3, 1: 4): chooses the group, then the item, by tapping their rows.
    void choose(int catalogue, size_t groupRow, size_t itemRow)
    {
        tap(catalogue ? page->getGroupSelector() : page->getGroupSelector());
        tapItem(page->getGroupList(catalogue)->getList()->getItem(static_cast<long>(groupRow)));
        // The group has to be chosen first: it decides which items are listed, and choosing
        // another one throws the item choice away.
        tap(page->getItemSelector());
        tapItem(page->getItemList(catalogue)->getList()->getItem(static_cast<long>(itemRow)));
    }
    // Null when no order dialog is open, which the tests use to show that a refused order did not
    // get as far as asking for confirmation.
    GMDialogSystem* dialog() const { return harness.findByType<GMDialogSystem>(screen); }
    GMRevedozNode3* page = nullptr;
};

TEST_F(Catalogue, GroupsComeInOrderOfFirstAppearance)
{
    // The group numbers run 2, 1, 2, 3 and give three rows in the order 2, 1, 3. Sorting by number
    // or by name would put another group first, and the repeated 2 must not add a row.
    page->setGMData4({item(11, "Viettel", 10500, 10000, 2), item(12, "Mobi", 21000, 20000, 1),
                      item(13, "Viettel", 52000, 50000, 2), item(14, "Vina", 105000, 100000, 3)});
    EXPECT_TRUE(page->hasData4());
    EXPECT_FALSE(page->hasData3());
    ASSERT_EQ(page->getGroupList(1)->getList()->getItems().size(), 3u);
    EXPECT_NE(harness.findByText("Viettel", page->getGroupList(1)->getList()->getItem(0)), nullptr);
    EXPECT_NE(harness.findByText("Mobi", page->getGroupList(1)->getList()->getItem(1)), nullptr);
    EXPECT_NE(harness.findByText("Vina", page->getGroupList(1)->getList()->getItem(2)), nullptr);

    // The second item of the first group is number 13, not 12, since only items of the chosen
    // group are listed. Its caption shows the value 50.000, not the price of 52000.
    choose(1, 0, 1);
    EXPECT_EQ(page->getGroupCaption(1)->getString(), "Viettel");
    EXPECT_EQ(page->getItemCaption(1)->getString(), "50.000");
    EXPECT_EQ(page->getItemCaption(1)->getOpacity(), 255);
    EXPECT_EQ(page->getItemList(1)->getList()->getItems().size(), 2u);

    // Another group sends the item back to its prompt; confirming then asks for the choice.
    tap(page->getGroupSelector());
    tapItem(page->getGroupList(1)->getList()->getItem(2));
    EXPECT_EQ(page->getItemCaption(1)->getString(), cash("revedoz_018"));
    // Opacity tells a prompt from a choice: 150 for the prompt, 255 once something is chosen.
    EXPECT_EQ(page->getItemCaption(1)->getOpacity(), 150);
    // Both texts are filled in so that the missing item is the one thing left for the confirm
    // button to object to.
    page->getEditAccount()->setText("acc");
    page->getEditNumber()->setText("0912");
    tap(page->getBtnConfirm());
    EXPECT_EQ(toastText(), cash("k9x_RevedozNode6_1"));
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(Catalogue, TheReservePlusThePriceMustStayOnTheAccount)
{
    page->setGMData4({item(21, "Thẻ", 100000, 100000, 1)});
    choose(1, 0, 0);
    page->getEditAccount()->setText("acc");
    page->getEditNumber()->setText("0912");
    // Reserve 50000 plus price 100000 makes 150000. One unit less is refused with that sum in the
    // toast, and the exact sum opens the dialog, so the limit is inclusive.
    GMCommon::getInstance()->mMe.mMoney1 = 149999;
    tap(page->getBtnConfirm());
    EXPECT_EQ(toastText(), cash("revedoz_005") + "150.000" + cash("revedoz_006"));
    EXPECT_EQ(dialog(), nullptr);
    GMCommon::getInstance()->mMe.mMoney1 = 150000;
    tap(page->getBtnConfirm());
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->getLbContent()->getString(), cash("revedoz_007") + "Thẻ 100.000" + cash("revedoz_008") +
                                                         "100.000" + cash("revedoz_009"));
    // Closing it sends nothing.
    tap(dialog()->getBtnClose());
    EXPECT_EQ(settleSent(CMD_EXCHANGE_ORDER), 0u);
}

TEST_F(Catalogue, CatalogueFourSendsAndRemembersItsTexts)
{
    GMCommon::getInstance()->mMe.mMoney1 = 10000000;
    page->setGMData4({item(31, "Thẻ", 100000, 100000, 1)});
    choose(1, 0, 0);
    // The control byte is dropped from the request and from the stored text alike, so a page
    // filled from the settings does not bring it back.
    page->getEditAccount()->setText("tai\x01khoan");
    page->getEditNumber()->setText("0912345678");
    tap(page->getBtnConfirm());
    ASSERT_NE(dialog(), nullptr);
    tap(dialog()->getBtnConfirm());
    ASSERT_TRUE(waitSent(CMD_EXCHANGE_ORDER));
    // Catalogue and item id come first, then the number, then the account: the reverse of the
    // order in which the two boxes are filled here.
    EXPECT_EQ(sent(CMD_EXCHANGE_ORDER)[0], fields({"4", "31", "0912345678", "taikhoan"}));
    EXPECT_TRUE(waiting());
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    EXPECT_EQ(settings->getStringForKey(GMRevedozNode3::kKeyBakUser), "taikhoan");
    EXPECT_EQ(settings->getStringForKey(GMRevedozNode3::kKeyBakNumber), "0912345678");

    // A page built later starts from them; with remember off, an order stores empty texts.
    GMRevedozNode3* later = place(GMRevedozNode3::create());
    EXPECT_EQ(later->getEditAccount()->getText(), "taikhoan");
    later->removeFromParent();
    closeWait();
    tap(page->getRemember());
    // The default passed is true, so reading false proves that the tap wrote the key instead of
    // leaving it absent.
    EXPECT_FALSE(settings->getBoolForKey(GMRevedozNode3::kKeyRemember, true));
    tap(page->getBtnConfirm());
    ASSERT_NE(dialog(), nullptr);
    tap(dialog()->getBtnConfirm());
    // The count covers the whole test. The first order is still in it, so waiting for one would
    // succeed before the second had been sent.
    ASSERT_TRUE(waitSent(CMD_EXCHANGE_ORDER, 2));
    EXPECT_EQ(settings->getStringForKey(GMRevedozNode3::kKeyBakUser), "");
    EXPECT_EQ(settings->getStringForKey(GMRevedozNode3::kKeyBakNumber), "");
    EXPECT_EQ(page->getEditNumber()->getText(), "0912345678") << "the open page keeps what was typed";
    GMRevedozNode3* third = place(GMRevedozNode3::create());
    EXPECT_EQ(third->getEditAccount()->getText(), "");
}

TEST_F(Catalogue, CatalogueThreeNeedsNoTextsAndTouchesNoSettings)
{
    GMCommon::getInstance()->mMe.mMoney1 = 10000000;
    // The page was created in the set-up, so this text does not appear in its box. It is there to
    // show that an order from catalogue 3 leaves the stored value alone.
    eng::UserDefault::getInstance()->setStringForKey(GMRevedozNode3::kKeyBakUser, "kept");
    page->setGMData3({item(41, "Quà", 200000, 1, 5)});
    // Typed before the switch to catalogue 3, so that the test can show two things: the hidden
    // text is not sent with the order, and it is still there after switching back.
    page->getEditAccount()->setText("typed");
    tap(page->getSwitch3());
    EXPECT_TRUE(page->isCatalogue3());
    EXPECT_TRUE(page->getSwitch3()->isSelected());
    EXPECT_FALSE(page->getSwitch4()->isSelected());
    // Both catalogues share one pair of selectors, which move to another place on switching. The
    // captions and lists exist per catalogue, with index 0 for catalogue 3, and are shown or
    // hidden instead.
    EXPECT_FLOAT_EQ(page->getGroupSelector()->getPositionX(), GMRevedozNode3::kSelectorX3);
    EXPECT_FLOAT_EQ(page->getItemSelector()->getPositionX(), GMRevedozNode3::kSelectorX3);
    EXPECT_FALSE(page->getEditAccount()->getParent()->isVisible());
    EXPECT_FALSE(page->getEditNumber()->getParent()->isVisible());
    EXPECT_TRUE(page->getGroupCaption(0)->isVisible());
    EXPECT_FALSE(page->getGroupCaption(1)->isVisible());

    choose(0, 0, 0);
    tap(page->getBtnConfirm());
    ASSERT_NE(dialog(), nullptr);
    tap(dialog()->getBtnConfirm());
    ASSERT_TRUE(waitSent(CMD_EXCHANGE_ORDER));
    // The last two fields stay in the request as empty texts, so it has the same four fields as an
    // order from catalogue 4.
    EXPECT_EQ(sent(CMD_EXCHANGE_ORDER)[0], fields({"3", "41", "", ""}));
    EXPECT_EQ(eng::UserDefault::getInstance()->getStringForKey(GMRevedozNode3::kKeyBakUser), "kept");
    closeWait();

    // Back to catalogue 4: the boxes return with their texts.
    tap(page->getSwitch4());
    EXPECT_FALSE(page->isCatalogue3());
    EXPECT_FLOAT_EQ(page->getGroupSelector()->getPositionX(), GMRevedozNode3::kSelectorX4);
    EXPECT_TRUE(page->getEditAccount()->getParent()->isVisible());
    EXPECT_EQ(page->getEditAccount()->getText(), "typed");
}

// The pages inside the exchange panel: its tab set-up wires the shortcuts between agents and
// transfer and feeds the catalogue.
struct MoneyPanel : MoneyPages
{
    void SetUp() override
    {
        MoneyPages::SetUp();
        // The panel's caches are static and would answer in place of the server. They are cleared
        // before the test so that requests are really sent, and again afterwards so that no later
        // test finds this one's lists.
        DebugRevedoz::clearAllData();
    }
    void TearDown() override
    {
        GMSupport::getInstance()->setRevedozDataValue("");
        DebugRevedoz::clearAllData();
        MoneyPages::TearDown();
    }
    DebugRevedoz* open(const std::string& kalotData)
    {
        // The flags are set before the panel is created, since its tab set-up reads them to decide
        // which tabs exist. The second of harness time after Show lets the panel settle before a
        // test taps it.
        GMSupport::getInstance()->setRevedozDataValue(kalotData);
        DebugRevedoz* panel = DebugRevedoz::create(screen);
        EXPECT_NE(panel, nullptr);
        if (!panel) return nullptr;
        screen->addChild(panel, kZoderShadowExtend + 1);
        panel->Show();
        harness.advance(1.0);
        return panel;
    }
};

TEST_F(MoneyPanel, AnAgentsTransferButtonOpensTheTransferTabWithTheAgentFilledIn)
{
    DebugRevedoz* panel = open("1,1,1,1,1,1,1");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(waitSent(CMD_EXCHANGE_AGENTS)) << "the agents page asks when the panel enters the screen";
    // The two agents have different ids, so the transfer form shows whether the tapped row's
    // record was handed over. The first row is the one tapped, which gives 1234567.
    deliver(CMD_EXCHANGE_AGENTS, records({agent("1234567", "a"), agent("7654321", "b")}));
    closeWait();
    panel->onClickTab(panel->getTab(DebugRevedoz::kTabAgents));
    tapItem(harness.findByName(GMRevedozNode4::kTransferButtonName, panel->getPage4()));
    EXPECT_TRUE(panel->getTab(DebugRevedoz::kTabTransfer)->IsOpen());
    EXPECT_FALSE(panel->getTab(DebugRevedoz::kTabAgents)->IsOpen());
    GMRevedozNode6* transfer = panel->getPage6();
    ASSERT_TRUE(transfer->isVisible());
    EXPECT_FALSE(panel->getPage4()->isVisible());
    EXPECT_EQ(transfer->getEditUser()->getText(), "1234567");
    EXPECT_EQ(transfer->getEditUserAgain()->getText(), "1234567");
    // The marks appear without a return event, because the shortcut fills the boxes through the
    // page and the id is in the agents list just received.
    EXPECT_TRUE(transfer->getMark1()->isVisible());
    EXPECT_TRUE(transfer->getMark2()->isVisible());

    // And back: the transfer page's agents button, shown with the agents tab.
    ASSERT_TRUE(transfer->getBtnListBoss()->isVisible());
    harness.advance(0.5);
    tap(transfer->getBtnListBoss());
    EXPECT_TRUE(panel->getTab(DebugRevedoz::kTabAgents)->IsOpen());
    EXPECT_TRUE(panel->getPage4()->isVisible());
    EXPECT_EQ(transfer->getEditUser()->getText(), "") << "the form is left empty";
    // Going back to the agents tab draws on the list in memory, so the request from the panel's
    // opening remains the only one.
    EXPECT_EQ(settleSent(CMD_EXCHANGE_AGENTS), 1u);
}

TEST_F(MoneyPanel, WithTheAgentsTabHiddenTheTransferPageHasNoAgentsButton)
{
    DebugRevedoz* panel = open("1,0,1,0,1,0,1");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->getPage6()->getBtnListBoss()->isVisible());
    // The second panel is opened with no flags at all. The shortcut then stays hidden, so it needs
    // an agents flag that was actually read, not just the absence of a refusal.
    DebugRevedoz* unread = open("");
    ASSERT_NE(unread, nullptr);
    EXPECT_FALSE(unread->getPage6()->getBtnListBoss()->isVisible()) << "without seven flags there is no agents flag";
}

TEST_F(MoneyPanel, TheCatalogueTabAsksForBothListsOnceAndTheRepliesFeedIt)
{
    DebugRevedoz* panel = open("0,0,1,0,0,0,1");
    ASSERT_NE(panel, nullptr);
    // The test clicks no tab before this: with the first two flags off, the panel opens on the
    // catalogue by itself, and that opening sends the requests.
    EXPECT_TRUE(panel->getTab(DebugRevedoz::kTabCatalogue)->IsOpen());
    ASSERT_TRUE(waitSent(CMD_EXCHANGE_ITEMS, 2));
    EXPECT_EQ(sent(CMD_EXCHANGE_ITEMS), (std::vector<std::string>{"3", "4"}));
    EXPECT_FALSE(panel->getBlockTouch()) << "the catalogue's lists set no busy mark";

    auto row = [](int id, const std::string& name, int group) {
        return fields({std::to_string(id), name, "10500", "10000", std::to_string(group), ""});
    };
    // The reply has a head with the catalogue number and the reserve, then a separator of its own,
    // then the records. Catalogue 4 is answered first although 3 was asked for first, so the
    // number in the head must decide which list is filled.
    deliver(CMD_EXCHANGE_ITEMS, fields({"4", "60000"}) + SEPERATOR_DIFF_ARRAY +
                                    records({row(1, "B", 2), row(2, "A", 1), row(3, "B", 2), row(4, "C", 3)}));
    GMRevedozNode3* page = panel->getPage3();
    ASSERT_TRUE(page->hasData4());
    EXPECT_EQ(page->getGroupList(1)->getList()->getItems().size(), 3u);
    EXPECT_EQ(GMCommon::getInstance()->mExchangeReserve, 60000);
    deliver(CMD_EXCHANGE_ITEMS, fields({"3", "70000"}) + SEPERATOR_DIFF_ARRAY + records({row(9, "Q", 1)}));
    EXPECT_TRUE(page->hasData3());
    // Each reply carries the reserve and the latest one counts, whichever catalogue it belongs to:
    // 60000 gives way to 70000.
    EXPECT_EQ(GMCommon::getInstance()->mExchangeReserve, 70000);

    // Leaving the tab and returning opens it a second time. The count of 2 is that of the first
    // opening, one request for each catalogue.
    panel->onClickTab(panel->getTab(DebugRevedoz::kTabConversion));
    panel->onClickTab(panel->getTab(DebugRevedoz::kTabCatalogue));
    EXPECT_EQ(settleSent(CMD_EXCHANGE_ITEMS), 2u) << "the caches answer the second opening";
}

}  // namespace
