// The account panels against the in-process local server over real TCP: the mailbox reads the
// mail fixture and the server keeps which mails the account has opened.
#include "Classes/account/GMEmailUI.h"
#include "Classes/account/GMRank3UI.h"
#include "Classes/account/GMRankLayer3.h"
#include "Classes/account/GMUserInfo_HisTab.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMExtensionResponse.h"
#include "Classes/core/SFSConnection.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/TestHarness.h"
#include "engine/text/Label.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RecyclingListView.h"
#include "support/DialogTestSupport.h"
#include "support/LocalServerHarness.h"
#include "tools/localserver/AccountPanelReplies.h"
#include "tools/localserver/AccountStore.h"
#include "tools/localserver/DataFile.h"
#include "tools/localserver/LobbyReplies.h"

#include <gtest/gtest.h>

namespace {

// Runs the mailbox, leaderboard and money-history panels against a local server that is part of
// the test process. SetUp loads the sprite sheets, connects, logs in the demo account and stores
// its id for the panels before it enters the screen. Requests and replies cross a real connection,
// so the tests run frames until a panel shows the expected state instead of checking at once. The
// expected values come from the server's own store or its mail fixture, which the tests can read
// directly.
class AccountLoopback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.started());
        ASSERT_TRUE(testsupport::loadDialogSheets(harness));
        ASSERT_TRUE(testsupport::loadSheet(harness, kPathChat, kKeyChat));
        // The mail list is static and the response object is a singleton, so both outlive a test.
        // They are emptied here and again in TearDown.
        GMEmailUI::mVecData.clear();
        GMExtensionResponse::getInstance()->clear();
        ASSERT_TRUE(server.connectMain());
        me = server.loginMain("demo01", "demo123");
        // An id of zero or less means the login failed, and the tests below would have no account
        // to work with.
        ASSERT_GT(me, 0);
        GMCommon::getInstance()->mMe.mUserID = me;
        screen = testsupport::PlainScreen::create();
        harness.enterScene(screen);
    }
    void TearDown() override
    {
        SFSConnection::getInstance()->disconnectToServer();
        GMEmailUI::mVecData.clear();
        GMExtensionResponse::getInstance()->clear();
    }

    // Builds a mailbox that writes its count into the given label, shows it and lets 0.3 seconds
    // pass before the caller taps a row.
    GMEmailUI* mailbox(eng::Label* count)
    {
        eng::Vector<eng::Label*> labels;
        labels.pushBack(count);
        GMEmailUI* panel = GMEmailUI::create(screen, labels);
        screen->addChild(panel, kZoderShadowExtend + 1);
        panel->show();
        harness.advance(0.3);
        return panel;
    }

    testsupport::LocalServerHarness server;
    eng::TestHarness harness;
    testsupport::PlainScreen* screen = nullptr;
    double me = 0;
};

TEST_F(AccountLoopback, TheMailboxReadsTheFixtureAndTheServerKeepsWhatWasOpened)
{
    // An unreadable file becomes an empty string here, and the assertion below then ends the test
    // before a mail is used. At least two mails are required, so one is still unread after the
    // first has been opened.
    auto fixture = localserver::AccountPanelReplies::parseMails(
        localserver::readDataFile(localserver::AccountPanelReplies::defaultMailFile()).value_or(""));
    ASSERT_TRUE(fixture && fixture->size() >= 2);
    const std::string total = std::to_string(fixture->size());

    eng::Sprite* badge = eng::Sprite::create();
    eng::Label* count = eng::Label::create();
    badge->addChild(count);
    screen->addChild(badge);
    GMEmailUI* panel = mailbox(count);
    ASSERT_TRUE(harness.runUntil([&] { return panel->getMailCount() == fixture->size(); }));
    EXPECT_EQ(count->getString(), total);

    testsupport::tapNode(harness, panel->getTitleRow(0));
    // The content row appears some frames after the tap, so it is waited for. By then the text is
    // also in the shared list.
    ASSERT_TRUE(harness.runUntil([&] { return panel->getContentRow() != nullptr; }));
    EXPECT_EQ(GMEmailUI::mVecData[0].content, fixture->front().content);
    // The label counts unread mails: with 3 in the fixture it goes from 3 to 2 when one is opened.
    EXPECT_EQ(count->getString(), std::to_string(fixture->size() - 1));
    // The client keeps the account id as a double, while the store looks it up as a 64-bit
    // integer.
    EXPECT_EQ(server.server().accounts().readMails(static_cast<int64_t>(me)).count(fixture->front().id), 1u);

    // A new login empties the shared list: the next mailbox asks again and sees the mail read.
    GMEmailUI::mVecData.clear();
    // The first mailbox is still on the screen, so the second one gets a label and badge of its
    // own.
    eng::Label* second = eng::Label::create();
    eng::Sprite* otherBadge = eng::Sprite::create();
    otherBadge->addChild(second);
    screen->addChild(otherBadge);
    GMEmailUI* again = mailbox(second);
    ASSERT_TRUE(harness.runUntil([&] { return again->getMailCount() == fixture->size(); }));
    // The list was emptied before this mailbox was built, so the read mark can only have come from
    // the server.
    EXPECT_TRUE(GMEmailUI::mVecData[0].read);
    EXPECT_EQ(second->getString(), std::to_string(fixture->size() - 1));
}

TEST_F(AccountLoopback, TheLeaderboardsRankTheAccounts)
{
    ASSERT_TRUE(testsupport::loadSheet(harness, kPathLobby, kKeyLobby));
    GMRank3UI* panel = GMRank3UI::create(screen);
    ASSERT_NE(panel, nullptr);
    screen->addChild(panel, kZoderShadowExtend + 1);
    panel->show();
    ASSERT_TRUE(harness.runUntil([&] { return panel->getBoard(0)->isSetedRankData(); }));
    // The richest account is read straight from the store, without the network, and must match row
    // 0 of the first board.
    const auto richest = server.server().accounts().top(localserver::AccountStore::Ranking::Money1, 1);
    ASSERT_EQ(richest.size(), 1u);
    const GMRankLayer3* board = panel->getBoard(0);
    auto* name = dynamic_cast<eng::Label*>(board->getRowWidget(0)->getChildByName(GMRankLayer3::kName));
    ASSERT_NE(name, nullptr);
    // The expected name goes through the same shortening to 20 as the board's, so a long account
    // name does not fail the comparison.
    EXPECT_EQ(name->getString(), GMCommon::cutString(localserver::LobbyReplies::shownName(richest[0]), 20));
    EXPECT_LE(board->getRowCount(), size_t(localserver::AccountPanelReplies::kBoardRows));
}

TEST_F(AccountLoopback, TheMoneyHistoryListsTheAccountsCreditsAndDebits)
{
    auto& store = server.server().accounts();
    const auto id = static_cast<int64_t>(me);
    // The first change touches one money kind only, the second touches both. That makes two rows
    // for kind 0 and one for kind 1, as a change of 0 adds no row.
    ASSERT_TRUE(store.addMoney(id, 1500, 0, "Thưởng"));
    ASSERT_TRUE(store.addMoney(id, -200, 70));
    std::array<GMUserInfo_HisTab*, GMUserInfo_HisTab::kKinds> lists{};
    for (auto& list : lists) {
        list = GMUserInfo_HisTab::create();
        screen->addChild(list);
    }
    // One handler serves the replies for both kinds. fillFromReply gets the whole array and picks
    // the list from the message, so the third list must stay empty.
    screen->addGMEvent(CMD_MONEY_HISTORY, [&](const GMJsonMessage& m) { GMUserInfo_HisTab::fillFromReply(m, lists); });
    GMSendData::getInstance()->lichsuTien(0);
    GMSendData::getInstance()->lichsuTien(1);
    ASSERT_TRUE(harness.runUntil([&] {
        return lists[0]->getList()->getRowCount() == 2 && lists[1]->getList()->getRowCount() == 1;
    }, 10));
    auto change = [&](int kind, int row) {
        auto* label = dynamic_cast<eng::Label*>(lists[kind]->getList()->getRowWidget(size_t(row))->getChildByName("his_change"));
        return label ? label->getString() : "";
    };
    EXPECT_EQ(change(0, 0), "-200") << "newest first";
    // 1500 is shown shortened as +1.5K, while 200 and 70 are written out. The sign is shown for
    // credits too.
    EXPECT_EQ(change(0, 1), "+1.5K");
    EXPECT_EQ(change(1, 0), "+70");
    EXPECT_EQ(lists[2]->getList()->getRowCount(), 0u);
}

}  // namespace
