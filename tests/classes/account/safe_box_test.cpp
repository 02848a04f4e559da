// The safe box: every opening asks for the balances and shows the withdraw tab's amount page, the
// amounts the two boxes accept, the code page and its refusals, the balance replies (another
// player's ignored), and against the local server a deposit and a withdrawal confirmed with the
// code the account server sent, the code button counting down in game seconds.
#include "AccountFixture.h"
#include "Classes/account/GMDialogKetSat.h"
#include "Classes/account/GMTabUser3Vostral.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/SFSConnection.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMDialogWait.h"
#include "support/LocalServerHarness.h"
#include "tools/localserver/AccountSessions.h"
#include "tools/localserver/AccountStore.h"
#include "tools/localserver/TopUpReplies.h"

namespace {

using accounttest::cash;
using accounttest::fields;
using accounttest::text;

// Tests on this fixture choose every reply themselves: deliver() hands it to the client, and
// waitSent(), sent() and settleSent() show what the client sent. They start with 1234567 in the
// player's first balance and 5000 in the safe.
struct SafeBox : accounttest::AccountFixture
{
    void SetUp() override
    {
        AccountFixture::SetUp();
        connect();
        // open() names the panel by a string and TearDown clears the registry, so the class has to
        // be registered again for each test.
        GMDialogKetSat::registerInRegistry();
        // Written after the base set-up and connect(), so neither can overwrite it. The limits
        // tested below hang on this number: 5000 may be withdrawn, 5001 may not.
        GMCommon::getInstance()->mMe.mSafeMoney = 5000;
    }
    void TearDown() override
    {
        // The registry is shared by the whole process. It is emptied before the base tear-down,
        // the reverse of the set-up order.
        GMRegistry::getInstance()->clear();
        AccountFixture::TearDown();
    }
    // Opened the way game selection's safe-box button opens it.
    GMDialogKetSat* open()
    {
        // The cast gives null for a missing panel and for one of another class. EXPECT is used
        // because ASSERT cannot return from a function with a result, so callers must check the
        // pointer themselves.
        auto* panel = dynamic_cast<GMDialogKetSat*>(screen->keptPanel(kept, "GMDialogKetSat", kZoderShadowExtend + 1, true));
        EXPECT_NE(panel, nullptr);
        if (!panel) return nullptr;
        // Both calls run on each opening, also when the same kept panel comes back, so a second
        // opening repeats the balance request.
        panel->refreshView();
        panel->show();
        harness.advance(0.3);
        return panel;
    }
    // A missing button is a fatal failure, but ASSERT returns only from this helper. The calling
    // test carries on with its next line.
    void tapNamed(GMDialogKetSat* panel, const char* name)
    {
        eng::Node* button = harness.findByName(name, panel);
        ASSERT_NE(button, nullptr) << name;
        tap(button);
    }
    // Keeps the panel between openings, so that a later open() gets the same object back instead
    // of a new one.
    eng::RefPtr<eng::Node> kept;
};

TEST_F(SafeBox, EveryOpeningAsksForTheBalancesAndShowsTheAmountPage)
{
    GMDialogKetSat* panel = open();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(waitSent(CMD_SAFE_BOX_BALANCE));
    // The whole payload is the player's id, the same 4242 that has to lead a balance reply for the
    // client to take it.
    EXPECT_EQ(sent(CMD_SAFE_BOX_BALANCE)[0], "4242");
    EXPECT_TRUE(panel->getDepositPage()->isVisible());
    EXPECT_FALSE(panel->getWithdrawPage()->isVisible());
    // Each balance has labels at index 0 and 1. One of each is read here, with dots between the
    // thousands: 1234567 is shown as 1.234.567.
    EXPECT_EQ(panel->getMoneyLabel(0)->getString(), "1.234.567");
    EXPECT_EQ(panel->getSafeLabel(1)->getString(), "5.000");

    tap(panel->getTabs().at(1));
    EXPECT_TRUE(panel->getWithdrawPage()->isVisible());
    // Exactly the safe balance, so this checks that the upper limit is inclusive.
    panel->getWithdrawBox()->setText("5000");
    tapNamed(panel, GMDialogKetSat::kNextButton);
    ASSERT_TRUE(panel->getCodePage()->isVisible()) << "the whole safe balance may be withdrawn";
    EXPECT_EQ(panel->getWithdrawAmount(), 5000);

    // Closed while the code page is showing, so the next opening has to put the amount page back
    // by itself.
    tap(panel->getBtnClose());
    harness.advance(0.5);
    EXPECT_FALSE(panel->isVisible());
    ASSERT_EQ(open(), panel) << "kept and shown again";
    // The 2 asks for a second request. Without it, the one from the first opening would already
    // satisfy the wait.
    ASSERT_TRUE(waitSent(CMD_SAFE_BOX_BALANCE, 2));
    EXPECT_TRUE(panel->getWithdrawPage()->isVisible()) << "the tab last chosen stays chosen";
    EXPECT_TRUE(panel->getAmountPage()->isVisible());
    EXPECT_FALSE(panel->getCodePage()->isVisible());
}

TEST_F(SafeBox, TheDepositBoxTakesWholeAmountsUpToTheFirstBalance)
{
    GMDialogKetSat* panel = open();
    ASSERT_NE(panel, nullptr);
    struct Case
    {
        const char* typed;
        std::string toast;  // empty: "172" goes out
    };
    // The one accepted amount comes last, so the request count after the loop covers all the
    // refusals before it. 1234568 is one more than the first balance and gets the second error
    // text, while 1234567 equals it and passes. A lenient number parser would read 1e3 as 1000 and
    // 0x10 as 16; here only plain digits above zero count.
    const Case cases[] = {
        {"", text("k9x_update_info_err1")},
        {"1234568", cash("vostral_ketsat_error_gui2")},
        {"1e3", cash("vostral_ketsat_error_gui1")},
        {"-5", cash("vostral_ketsat_error_gui1")},
        {"12.5", cash("vostral_ketsat_error_gui1")},
        {"0x10", cash("vostral_ketsat_error_gui1")},
        {"0", cash("vostral_ketsat_error_gui1")},
        {"1234567", ""},
    };
    for (const Case& c : cases) {
        panel->getDepositBox()->setText(c.typed);
        // Takes away the previous case's toast. Otherwise an old message could satisfy this case,
        // or spoil the last one, which expects none.
        screen->removeChildByName(GMBaseScene::kToastName);
        tapNamed(panel, GMDialogKetSat::kDepositButton);
        EXPECT_EQ(toastText(), c.toast) << c.typed;
        // The box is emptied after a refusal as well as after an accepted amount, so each case
        // starts from its own text.
        EXPECT_EQ(panel->getDepositBox()->getText(), "") << c.typed;
    }
    ASSERT_TRUE(waitSent(CMD_SAFE_BOX_DEPOSIT));
    // Eight amounts were tried and exactly one request may have gone out.
    EXPECT_EQ(settleSent(CMD_SAFE_BOX_DEPOSIT), 1u);
    EXPECT_EQ(sent(CMD_SAFE_BOX_DEPOSIT)[0], "1234567");
    // The wait dialog stays up from the tap until the reply is handled; the delivery below has to
    // take it down.
    EXPECT_NE(harness.findByType<GMDialogWait>(screen), nullptr);

    // The first field becomes the first balance and the third the safe balance: 5000 + 1234567 =
    // 1239567. The client shows the figures from the reply.
    deliver(CMD_SAFE_BOX_DEPOSIT, fields({"0", "890", "1239567"}));
    EXPECT_EQ(harness.findByType<GMDialogWait>(screen), nullptr);
    EXPECT_EQ(toastText(), cash("vostral_ketsat_success_gui"));
    EXPECT_EQ(GMCommon::getInstance()->mMe.mSafeMoney, 1239567);
    EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney1, 0);
    EXPECT_EQ(panel->getMoneyLabel(1)->getString(), "0");
    EXPECT_EQ(panel->getSafeLabel(0)->getString(), "1.239.567");
}

TEST_F(SafeBox, TheCodePageSendsTheKeptAmountAndARefusalReturnsToTheAmountPage)
{
    GMDialogKetSat* panel = open();
    ASSERT_NE(panel, nullptr);
    tap(panel->getTabs().at(1));
    // One more than the 5000 in the safe, the smallest amount that must be refused.
    panel->getWithdrawBox()->setText("5001");
    tapNamed(panel, GMDialogKetSat::kNextButton);
    EXPECT_EQ(toastText(), cash("vostral_ketsat_error_gui2"));
    EXPECT_FALSE(panel->getCodePage()->isVisible());

    panel->getWithdrawBox()->setText("1500");
    tapNamed(panel, GMDialogKetSat::kNextButton);
    ASSERT_TRUE(panel->getCodePage()->isVisible());
    tapNamed(panel, GMDialogKetSat::kBackButton);
    EXPECT_TRUE(panel->getAmountPage()->isVisible());
    panel->getWithdrawBox()->setText("1500");
    tapNamed(panel, GMDialogKetSat::kNextButton);

    // The toast for 5001 may still be on the screen, so it is removed before the empty code is
    // tried.
    screen->removeChildByName(GMBaseScene::kToastName);
    // The code box is still empty. The panel refuses this itself and stays on the code page, so
    // the player can go on typing.
    tapNamed(panel, GMDialogKetSat::kWithdrawButton);
    EXPECT_EQ(toastText(), text("k9x_update_info_err1"));
    EXPECT_TRUE(panel->getCodePage()->isVisible());
    panel->getCodeBox()->setText("246810");
    tapNamed(panel, GMDialogKetSat::kWithdrawButton);
    ASSERT_TRUE(waitSent(CMD_SAFE_BOX_WITHDRAW));
    // The amount was typed on the earlier page and travels together with the code, amount first.
    EXPECT_EQ(sent(CMD_SAFE_BOX_WITHDRAW)[0], fields({"1500", "246810"}));
    EXPECT_EQ(panel->getCodeBox()->getText(), "");
    // Both tabs belong to one panel, so this makes sure that confirming a withdrawal does not also
    // send a deposit.
    EXPECT_EQ(settleSent(CMD_SAFE_BOX_DEPOSIT), 0u);

    // The false marks the reply as a failure. Its text is then shown to the player unchanged.
    deliver(CMD_SAFE_BOX_WITHDRAW, "Mã xác thực không đúng", false);
    EXPECT_EQ(toastText(), "Mã xác thực không đúng");
    EXPECT_TRUE(panel->getAmountPage()->isVisible());
    EXPECT_FALSE(panel->getCodePage()->isVisible());
    EXPECT_EQ(GMCommon::getInstance()->mMe.mSafeMoney, 5000) << "a refusal moves nothing";
}

TEST_F(SafeBox, OnlyThePlayersOwnBalanceReplyIsTaken)
{
    GMDialogKetSat* panel = open();
    ASSERT_NE(panel, nullptr);
    // The leading id is one off from the player's 4242, so none of the three amounts may be taken
    // over.
    deliver(CMD_SAFE_BOX_BALANCE, fields({"4243", "1", "2", "3"}));
    EXPECT_EQ(GMCommon::getInstance()->mMe.mSafeMoney, 5000);
    EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney1, 1234567);
    // A failed reply must leave the labels as they were, not blank or zero them.
    deliver(CMD_SAFE_BOX_BALANCE, "", false);
    EXPECT_EQ(panel->getSafeLabel(0)->getString(), "5.000");

    // After the id come the first balance, the second balance and the safe, in that order. Three
    // different values would expose a swapped pair.
    deliver(CMD_SAFE_BOX_BALANCE, fields({"4242", "700000", "12", "80000"}));
    EXPECT_EQ(GMCommon::getInstance()->mMe.mSafeMoney, 80000);
    EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney2, 12);
    EXPECT_EQ(panel->getMoneyLabel(0)->getString(), "700.000");
    EXPECT_EQ(panel->getSafeLabel(1)->getString(), "80.000");
}

// The whole way against the local server: the balances it keeps, a deposit, a code sent to the
// account's phone and a withdrawal confirmed with it.
class SafeBoxLoopback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(local.started());
        ASSERT_TRUE(testsupport::loadDialogSheets(harness));
        ASSERT_TRUE(testsupport::loadSheet(harness, kPathChat, kKeyChat));
        GMExtensionResponse::getInstance()->clear();
        // Made first: its start-up reads the packaged deployment keys.
        GMCommon* common = GMCommon::getInstance();
        // Set only after GMCommon exists, because its start-up would replace them. The client has
        // to use the local server's keys for the two to understand each other.
        GMSupport::setKeySuffix(testsupport::LocalServerHarness::kKeySuffix);
        GMSupport::setOtpKey(testsupport::LocalServerHarness::kOtpKey);
        // GMCommon outlives the test, so the address is remembered here and put back in TearDown.
        savedHost = common->mHttpHost;
        savedPort = common->mHttpPort;
        common->mHttpHost = "http://127.0.0.1";
        common->mHttpPort = local.server().httpPort();
        ASSERT_TRUE(local.connectMain());
        // The id comes back as a double and is positive on success. The store is searched with the
        // integer form kept in userId.
        const double id = local.loginMain("demo01", "demo123");
        ASSERT_GT(id, 0);
        userId = static_cast<int64_t>(id);
        GM_ME_Data& me = common->mMe;
        me.mUserID = id;
        me.mAccessToken = local.tokenOf("demo01", "demo123");
        screen = testsupport::PlainScreen::create();
        harness.enterScene(screen);
    }
    void TearDown() override
    {
        // The connection goes first, so that no further reply can arrive after the queued ones are
        // cleared.
        SFSConnection::getInstance()->disconnectToServer();
        GMExtensionResponse::getInstance()->clear();
        GMCommon* common = GMCommon::getInstance();
        common->mHttpHost = savedHost;
        common->mHttpPort = savedPort;
        common->mMe = GM_ME_Data();
    }
    bool noWait() { return harness.findByType<GMDialogWait>(screen) == nullptr; }

    testsupport::LocalServerHarness local;
    eng::TestHarness harness;
    testsupport::PlainScreen* screen = nullptr;
    int64_t userId = 0;
    std::string savedHost;
    int savedPort = 0;
};

TEST_F(SafeBoxLoopback, DepositThenWithdrawWithTheSentCode)
{
    localserver::AccountStore& store = local.server().accounts();
    // Read from the store instead of being fixed, so every later check is relative to whatever the
    // account starts with.
    const double money1 = store.findById(userId)->money1;
    ASSERT_GE(money1, 1000);
    GMDialogKetSat* panel = GMDialogKetSat::create(screen);
    ASSERT_NE(panel, nullptr);
    screen->addChild(panel, kZoderShadowExtend + 1);
    // Zeroing the client's copy means the wait below can end only once the server's balance has
    // really arrived.
    GMCommon::getInstance()->mMe.mMoney1 = 0;
    panel->refreshView();
    panel->show();
    ASSERT_TRUE(harness.runUntil([&] { return GMCommon::getInstance()->mMe.mMoney1 == money1; }));
    EXPECT_EQ(panel->getSafeLabel(0)->getString(), "0");

    panel->getDepositBox()->setText("1000");
    testsupport::tapNode(harness, harness.findByName(GMDialogKetSat::kDepositButton, panel));
    // Waits for the new balance and for the dialog to go, since a tap made while the dialog is up
    // would not reach the panel.
    ASSERT_TRUE(harness.runUntil([&] { return GMCommon::getInstance()->mMe.mSafeMoney == 1000 && noWait(); }));
    harness.advance(0.5);  // the wait's dim layer fades out
    // The store is checked as well as the client: 1000 has left the first balance and the same
    // 1000 is in the safe.
    EXPECT_EQ(store.safeBox(userId), 1000);
    EXPECT_EQ(store.findById(userId)->money1, money1 - 1000);
    EXPECT_EQ(panel->getSafeLabel(1)->getString(), "1.000");
    // Indexing an empty list is undefined, so the test stops here if no move was recorded.
    ASSERT_FALSE(store.moneyMoves(userId, 2, 5).empty());
    EXPECT_EQ(store.moneyMoves(userId, 2, 5)[0].change, 1000);

    testsupport::tapNode(harness, panel->getTabs().at(1));
    ASSERT_TRUE(panel->getWithdrawPage()->isVisible());
    panel->getWithdrawBox()->setText("1000");
    testsupport::tapNode(harness, harness.findByName(GMDialogKetSat::kNextButton, panel));
    ASSERT_TRUE(panel->getCodePage()->isVisible());

    // A wrong code is refused by the server and moves nothing.
    panel->getCodeBox()->setText("000000");
    testsupport::tapNode(harness, harness.findByName(GMDialogKetSat::kWithdrawButton, panel));
    ASSERT_TRUE(harness.runUntil([&] { return harness.findByText(localserver::TopUpReplies::kWrongCode, screen); }));
    harness.advance(0.5);
    EXPECT_TRUE(panel->getAmountPage()->isVisible());
    EXPECT_EQ(store.safeBox(userId), 1000);

    // The refusal led back to the amount page, so the amount is entered again before a code can be
    // requested.
    panel->getWithdrawBox()->setText("1000");
    testsupport::tapNode(harness, harness.findByName(GMDialogKetSat::kNextButton, panel));
    GMButtonFrameWithLabel* codeButton = panel->getCodeButton();
    testsupport::tapNode(harness, codeButton);
    // The outbox holds the codes the server has sent, which lets the test read one without a
    // phone.
    ASSERT_TRUE(harness.runUntil([&] { return !local.server().sessions().outbox().empty() && noWait(); }));
    harness.advance(0.5);
    const auto outbox = local.server().sessions().outbox();
    EXPECT_EQ(outbox.back().purpose, "security");
    // Times count from the handled reply: (59) at 0.5 s, (58) at 1.05 s, still disabled at 58.55 s
    // and enabled again at 59.55 s. The half-second offsets keep the checks away from the moments
    // when the number changes.
    EXPECT_EQ(codeButton->getTitleLabel()->getString(), "(59)");
    EXPECT_FALSE(codeButton->isEnabled());
    harness.advance(0.55);
    EXPECT_EQ(codeButton->getTitleLabel()->getString(), "(58)");
    harness.advance(57.5);
    EXPECT_FALSE(codeButton->isEnabled());
    harness.advance(1.0);
    EXPECT_EQ(codeButton->getTitleLabel()->getString(), GMCommon::getInstance()->getStringforKey("k9x_gop_y_ok"));
    EXPECT_TRUE(codeButton->isEnabled());

    panel->getCodeBox()->setText(outbox.back().code);
    testsupport::tapNode(harness, harness.findByName(GMDialogKetSat::kWithdrawButton, panel));
    ASSERT_TRUE(harness.runUntil([&] { return GMCommon::getInstance()->mMe.mSafeMoney == 0 && noWait(); }));
    EXPECT_EQ(store.safeBox(userId), 0);
    // The full starting amount is back: the 1000 taken out equals the 1000 put in, with nothing
    // lost on the way.
    EXPECT_EQ(store.findById(userId)->money1, money1);
    EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney1, money1);
    EXPECT_TRUE(panel->getAmountPage()->isVisible());
    // The code confirms a money transfer, so it must not appear in any line the harness collected.
    for (const std::string& line : harness.lines()) EXPECT_EQ(line.find(outbox.back().code), std::string::npos) << line;
}

}  // namespace
