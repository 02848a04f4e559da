// The transfer and conversion pages against the in-process local server over real TCP and HTTP:
// a transfer confirmed with the code the account server put in the SMS outbox moves money between
// two accounts, and a conversion at the server's rate changes both balances.
#include "Classes/account/DebugRevedoz.h"
#include "Classes/account/GMRevedozNode4.h"
#include "Classes/account/GMRevedozNode6.h"
#include "Classes/account/GMRevedozNode7.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMExtensionResponse.h"
#include "Classes/core/GMLoginReply.h"
#include "Classes/core/GMSupport.h"
#include "Classes/core/SFSConnection.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "engine/testing/TestHarness.h"
#include "engine/text/Label.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ListView.h"
#include "support/DialogTestSupport.h"
#include "support/LocalServerHarness.h"
#include "tools/localserver/AccountSessions.h"
#include "tools/localserver/AccountStore.h"
#include "tools/localserver/TransferReplies.h"

#include <gtest/gtest.h>

namespace {

// Runs the real pages against a server in the same process. Replies travel over sockets, so each
// step waits with runUntil() for a visible effect before the next one. Results are checked twice,
// in the server's account store and in the client's own copy, GMCommon's mMe.
class MoneyPagesLoopback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.started());
        ASSERT_TRUE(testsupport::loadDialogSheets(harness));
        ASSERT_TRUE(testsupport::loadSheet(harness, kPathChat, kKeyChat));
        // The reply store and the agent list are shared by the whole process; leftovers would
        // satisfy a wait before the server had answered.
        GMExtensionResponse::getInstance()->clear();
        GMRevedozNode4::mDataRevedozValue2.clear();
        // The shared state first: making it reads the deployment settings, keys included.
        GMCommon* common = GMCommon::getInstance();
        // These replace the keys that making GMCommon has just read, so they have to come after
        // it. Client and server must use the same ones.
        GMSupport::setKeySuffix(testsupport::LocalServerHarness::kKeySuffix);
        GMSupport::setOtpKey(testsupport::LocalServerHarness::kOtpKey);
        common->mHttpHost = "http://127.0.0.1";
        common->mHttpPort = server.server().httpPort();
        common->mExchangeReserve = DebugRevedoz::kStartReserve;
        // The server's rules reach the client through the token login.
        server.server().transfers().setRules({2, 100, 10000, 50000});
        ASSERT_TRUE(server.connectMain());
        ASSERT_GT(server.loginMain("demo01", "demo123"), 0);
        common->mMe = GM_ME_Data();
        GMLoginReply::read(server.lastMainLogin(), common->mMe);
        // Set last, since the reset above would wipe a token stored earlier.
        common->mMe.mAccessToken = server.tokenOf("demo01", "demo123");
        screen = testsupport::PlainScreen::create();
        harness.enterScene(screen);
    }
    void TearDown() override
    {
        // Disconnects before clearing, so that replies still on their way do not land in the
        // emptied store.
        SFSConnection::getInstance()->disconnectToServer();
        GMExtensionResponse::getInstance()->clear();
        GMRevedozNode4::mDataRevedozValue2.clear();
        GMCommon::getInstance()->mMe = GM_ME_Data();
        // The login filled these statics. Zeroing them makes each test depend on the rules its own
        // login brings.
        DebugRevedoz::kVATStranfer = 0;
        DebugRevedoz::kScaleStranferBOM_TO_MIN = 0;
        DebugRevedoz::kMinStranfer = 0;
    }
    template <class Page>
    Page* place(Page* page)
    {
        // The page gets its target scene before it is added and shown. The template returns the
        // page's own type, so callers can go on to use its members.
        page->setGMSceneTarget(screen);
        screen->addChild(page);
        page->setVisible(true);
        return page;
    }
    // Returns a copy, so a value taken before a transfer stays as it was for the comparison
    // afterwards. The name must exist, as the lookup's result is dereferenced at once.
    localserver::AccountStore::Account account(const char* name) { return *server.server().accounts().findByName(name); }
    // Lets the wait's dim layer fade so the next tap reaches the page.
    void settle() { harness.advance(1.0); }

    // Declared before the harness and so destroyed after it: the server outlasts the scenes that
    // talk to it.
    testsupport::LocalServerHarness server;
    eng::TestHarness harness;
    testsupport::PlainScreen* screen = nullptr;
};

TEST_F(MoneyPagesLoopback, ATransferConfirmedWithTheOutboxCodeMovesMoneyToTheAgent)
{
    EXPECT_EQ(DebugRevedoz::kVATStranfer, 2);
    EXPECT_EQ(DebugRevedoz::kScaleStranferBOM_TO_MIN, 100);
    EXPECT_EQ(DebugRevedoz::kMinStranfer, 10000);
    const double senderBefore = account("demo01").money1;
    const auto agent = account("secure01");

    // The agents come from the server, with web links; the first is the seed account secure01.
    GMRevedozNode4* agents = place(GMRevedozNode4::create());
    ASSERT_TRUE(harness.runUntil([&] { return !GMRevedozNode4::mDataRevedozValue2.empty(); }));
    EXPECT_EQ(agents->getListView()->getItems().size(), localserver::TransferReplies::agentNames().size());
    const GMRevedozNode4::DataValue4 first = GMRevedozNode4::mDataRevedozValue2.front();
    EXPECT_EQ(first.accountId, static_cast<double>(agent.userId));
    // rfind with position 0 looks at the start alone, so this is a test for the prefix.
    EXPECT_EQ(first.link.rfind("https://", 0), 0u);
    // The agents page stays on the screen but hidden, so that taps reach the transfer page.
    agents->setVisible(false);

    GMRevedozNode6* page = place(GMRevedozNode6::create());
    // The receiver is named by the account id the server sent, written as text.
    page->setUser(GMCommon::doubleToStr(first.accountId));
    EXPECT_TRUE(page->getMark1()->isVisible());
    // Above the minimum of 10000, so the page goes on to its second stage.
    page->getEditAmount()->setText("20000");
    page->getEditMessage()->setText("tra tien");
    testsupport::tapNode(harness, page->getBtnNext());
    ASSERT_TRUE(harness.runUntil([&] { return page->getStage2()->isVisible(); }));
    EXPECT_EQ(page->getLbFee()->getString(), "2%");
    settle();

    testsupport::tapNode(harness, page->getBtnCode());
    // Two waits for two sides: the code is in the outbox once the server has handled the request,
    // while the button is disabled once the client has reacted.
    ASSERT_TRUE(harness.runUntil([&] { return !server.server().sessions().outbox().empty(); }));
    ASSERT_TRUE(harness.runUntil([&] { return !page->getBtnCode()->isEnabled(); }));
    // Read before settle(), because another second of game time could change the number in the
    // title.
    EXPECT_NE(page->getBtnCode()->getTitleLabel()->getString().find("(59)"), std::string::npos);
    settle();

    // The newest entry in the outbox is the code this request produced.
    page->getEditCode()->setText(server.server().sessions().outbox().back().code);
    testsupport::tapNode(harness, page->getBtnConfirm());
    // The client's balance is updated by the server's answer, so once it has changed the store can
    // be read too.
    ASSERT_TRUE(harness.runUntil([&] { return GMCommon::getInstance()->mMe.mMoney1 != senderBefore; }));
    // The fee is 2 percent of 20000, which is 400: the sender loses 20400 and the agent receives
    // the full 20000.
    EXPECT_EQ(account("demo01").money1, senderBefore - 20000 - 400) << "the fee is the sender's";
    EXPECT_EQ(account("secure01").money1, agent.money1 + 20000);
    EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney1, account("demo01").money1);
}

TEST_F(MoneyPagesLoopback, AConversionAtTheServersRateChangesBothBalances)
{
    const auto before = account("demo01");
    GMRevedozNode7* page = place(GMRevedozNode7::create());
    // At the rate of 100, 5000 becomes 5000 * 100 = 500000 of the second money. The transfer
    // minimum of 10000 does not apply here, and no fee is taken.
    page->getEditAmount()->setText("5000");
    testsupport::tapNode(harness, page->getBtnConfirm());
    ASSERT_TRUE(harness.runUntil([&] { return GMCommon::getInstance()->mMe.mMoney1 != before.money1; }));
    const auto after = account("demo01");
    EXPECT_EQ(after.money1, before.money1 - 5000);
    EXPECT_EQ(after.money2, before.money2 + 500000);
    // The wait above watched the first balance; this checks that the same answer brought the
    // second one to the client.
    EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney2, after.money2);
}

}  // namespace
