// The top-up panel and the coin shop against the in-process local server: a test card of the
// fixture credited by its rate once, a gift code used once, and a purchase from the desktop test
// store whose receipt the account server credits once, for the order it names.
#include "Classes/account/DebugDidizi.h"
#include "Classes/account/GMInAppNode.h"
#include "Classes/account/GMInAppUI.h"
#include "Classes/account/GMTabUser3Vostral.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMExtensionResponse.h"
#include "Classes/core/GMSDKInapp.h"
#include "Classes/core/GMSupport.h"
#include "Classes/core/SFSConnection.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMDialogWait.h"
#include "Classes/ui/GMMenuSelect.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/plugins/DesktopStorePlugin.h"
#include "engine/testing/TestHarness.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ListView.h"
#include "support/DialogTestSupport.h"
#include "support/LocalServerHarness.h"
#include "tools/localserver/AccountStore.h"
#include "tools/localserver/DataFile.h"
#include "tools/localserver/TopUpReplies.h"

#include <gtest/gtest.h>

namespace {

using localserver::TopUpReplies;

// Runs the real client code against a local server and the same fixture data that server sells and
// credits from. Balances are read from the server's store, so a wrong figure in the client cannot
// hide a double credit.
class TopUpLoopback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(local.started());
        GMCommon* common = GMCommon::getInstance();  // first: its start-up reads the packaged keys
        // The start-up above would overwrite these keys, so they are set after it. They have to
        // match the local server's.
        GMSupport::setKeySuffix(testsupport::LocalServerHarness::kKeySuffix);
        GMSupport::setOtpKey(testsupport::LocalServerHarness::kOtpKey);
        GMSupport::setReceiptKey(testsupport::LocalServerHarness::kReceiptKey);
        ASSERT_TRUE(testsupport::loadDialogSheets(harness));
        ASSERT_TRUE(testsupport::loadSheet(harness, kPathChat, kKeyChat));
        GMExtensionResponse::getInstance()->clear();
        // Both classes keep static data that would otherwise carry over from an earlier test.
        DebugDidizi::clearAllData();
        GMInAppNode::clearAllData();
        auto fixture = TopUpReplies::parseFixture(
            localserver::readDataFile(TopUpReplies::defaultFixtureFile()).value_or(""));
        ASSERT_TRUE(fixture);
        // The local optional has the same name as the member and hides it, so this-> is needed to
        // store the value.
        this->fixture = *fixture;
        savedHost = common->mHttpHost;
        savedPort = common->mHttpPort;
        savedRates = common->mCardTopupNotes;
        savedTabs = GMSupport::getInstance()->getDidiziValue();
        GMSupport::getInstance()->setDidiziValue("1,1,1,1");
        common->mHttpHost = "http://127.0.0.1";
        common->mHttpPort = local.server().httpPort();
        // The client gets the fixture's own rates, so the rate list in the panel can be compared
        // with them.
        common->mCardTopupNotes = this->fixture.cardRates;
        ASSERT_TRUE(local.connectMain());
        const double id = local.loginMain("demo01", "demo123");
        ASSERT_GT(id, 0);
        userId = static_cast<int64_t>(id);
        common->mMe.mUserID = id;
        screen = testsupport::PlainScreen::create();
        harness.enterScene(screen);
    }
    void TearDown() override
    {
        // Disconnecting comes first, so nothing new arrives while the callbacks, queues and static
        // data below are cleared.
        SFSConnection::getInstance()->disconnectToServer();
        GMSDKInapp::getInstance()->setCallBackSuccess(nullptr);
        eng::plugins::StorePlugin::setInstance(nullptr);
        // Work posted but not yet run may refer to this test's objects, so it is dropped.
        eng::MainThreadQueue::instance().clear();
        GMExtensionResponse::getInstance()->clear();
        DebugDidizi::clearAllData();
        GMInAppNode::clearAllData();
        GMCommon* common = GMCommon::getInstance();
        common->mHttpHost = savedHost;
        common->mHttpPort = savedPort;
        common->mCardTopupNotes = savedRates;
        GMSupport::getInstance()->setDidiziValue(savedTabs);
        common->mMe = GM_ME_Data();
    }
    // The reply handled and the wait's dim layer faded out, so the next tap reaches the panel.
    bool settled()
    {
        // Gives up after 15 and then returns false, which the callers assert on. It is also true
        // at once when no wait dialog is up.
        const bool done = harness.runUntil([&] { return harness.findByType<GMDialogWait>(screen) == nullptr; }, 15);
        harness.advance(0.5);
        return done;
    }
    void tap(eng::Node* node)
    {
        ASSERT_NE(node, nullptr);
        // One frame lets nodes that were just shown or moved take their place before the tap is
        // aimed at them.
        harness.runFrames(1);
        testsupport::tapNode(harness, node);
    }
    double money1() { return local.server().accounts().findById(userId)->money1; }

    testsupport::LocalServerHarness local;
    eng::TestHarness harness;
    testsupport::PlainScreen* screen = nullptr;
    TopUpReplies::Fixture fixture;
    int64_t userId = 0;
    std::string savedHost, savedRates, savedTabs;
    int savedPort = 0;
};

TEST_F(TopUpLoopback, ATestCardAndAGiftCodeAreCreditedOnce)
{
    ASSERT_FALSE(fixture.testCards.empty());
    ASSERT_FALSE(fixture.giftCodes.empty());
    const TopUpReplies::TestCard card = fixture.testCards.front();
    // The expected credit is worked out from the card's face and the fixture's rates, so changing
    // the fixture does not break the test.
    const auto credit = TopUpReplies::creditFor(fixture.cardRates, card.amount);
    ASSERT_TRUE(credit);
    DebugDidizi* panel = DebugDidizi::create(screen);
    ASSERT_NE(panel, nullptr);
    screen->addChild(panel, kZoderShadowExtend + 1);
    panel->show();
    // The card types come from the server, so the menus can be used only once all of them have
    // arrived.
    ASSERT_TRUE(harness.runUntil([&] { return DebugDidizi::_vecDataCards.size() == fixture.cardTypes.size(); }));
    EXPECT_EQ(panel->getRateList()->getItems().size(), DebugDidizi::cardRates(fixture.cardRates).size());

    // The card's type and face chosen the way the player chooses them.
    size_t typeRow = 0;
    while (typeRow < fixture.cardTypes.size() && fixture.cardTypes[typeRow].id != card.type) ++typeRow;
    // The search ends at the size when no type matches; stopping here keeps the row numbers below
    // valid.
    ASSERT_LT(typeRow, fixture.cardTypes.size());
    tap(harness.findByName(DebugDidizi::kCardTypeButton, panel));
    tap(panel->getCardTypeMenu()->getList()->getItems().at(typeRow));
    // A type lists its faces as one comma-separated string, and the menu rows follow that order.
    const std::vector<std::string> faces = GMCommon::splitString(DebugDidizi::_vecDataCards[typeRow].amounts, ",");
    size_t faceRow = 0;
    while (faceRow < faces.size() && GMCommon::strToInt(faces[faceRow]) != card.amount) ++faceRow;
    ASSERT_LT(faceRow, faces.size());
    tap(harness.findByName(DebugDidizi::kAmountButton, panel));
    tap(panel->getAmountMenu()->getList()->getItems().at(faceRow));

    const double before = money1();
    // The second round sends the same card again. Both fields are filled each time, so the refusal
    // comes from the server and not from an empty box.
    for (int attempt = 0; attempt < 2; ++attempt) {
        panel->getCodeBox()->setText(card.code);
        panel->getSerialBox()->setText(card.serial);
        tap(harness.findByName(DebugDidizi::kCardButton, panel));
        // Lets the tap raise the wait dialog first. Otherwise settled() could find none and return
        // before the reply.
        harness.runFrames(2);
        ASSERT_TRUE(settled());
    }
    EXPECT_EQ(money1(), before + *credit) << "the second use of the card is refused";
    EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney1, before + *credit);
    EXPECT_TRUE(harness.findByText(TopUpReplies::kBadCard, screen));

    const TopUpReplies::GiftCode gift = fixture.giftCodes.front();
    tap(panel->getTabs().at(2));
    for (int attempt = 0; attempt < 2; ++attempt) {
        panel->getGiftBox()->setText(gift.code);
        tap(harness.findByName(DebugDidizi::kGiftButton, panel));
        harness.runFrames(2);
        ASSERT_TRUE(settled());
    }
    // Card and gift each count once: with a credit of 100 and a gift of 50, four attempts would
    // add 150.
    EXPECT_EQ(money1(), before + *credit + gift.money1);
    EXPECT_TRUE(harness.findByText(TopUpReplies::kBadGiftCode, screen));
}

TEST_F(TopUpLoopback, ATestStorePurchaseIsCreditedForItsOrderOnce)
{
    // The test store has to be in place before initSDKBOX(), which takes its products from the
    // current plugin.
    eng::plugins::StorePlugin::setInstance(std::make_shared<eng::plugins::DesktopStorePlugin>(true));
    GMSDKInapp::getInstance()->initSDKBOX();
    harness.runFrames(2);
    ASSERT_EQ(GMSDKInapp::getInstance()->mappingKey1(), eng::plugins::DesktopStorePlugin::kTestTier1Id);
    const TopUpReplies::Product* tier1 = nullptr;
    // tier1 points into the fixture's own list, which stays unchanged for the whole test.
    for (const auto& p : fixture.products)
        if (p.key == eng::plugins::DesktopStorePlugin::kTestTier1Id) tier1 = &p;
    ASSERT_NE(tier1, nullptr) << "the fixture sells the test store's first product";
    // The test follows the route where the credit waits for a receipt, so the product must not be
    // an instant one.
    ASSERT_FALSE(tier1->instant);

    GMInAppUI* shop = GMInAppUI::create(screen);
    ASSERT_NE(shop, nullptr);
    screen->addChild(shop, kZoderShadowExtend + 1);
    shop->show();
    GMInAppNode* page = shop->getStorePage();
    // The shop fills this static entry when the product data arrives; buying before that would
    // have no product behind it.
    ASSERT_TRUE(harness.runUntil([&] { return GMInAppNode::mIAPdata1.key == tier1->key; }));
    harness.advance(0.5);
    const double before = money1();
    std::string receipt;
    GMButtonFrameWithLabel* buy = page->getBuyButton(1);
    ASSERT_TRUE(buy && buy->isEnabled());
    tap(buy);
    // The server's credit is awaited first, then the client's handling of the reply, because the
    // two do not happen at the same moment.
    ASSERT_TRUE(harness.runUntil([&] { return money1() == before + tier1->amount; }));
    ASSERT_TRUE(settled());
    EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney1, before + tier1->amount);
    // An answered receipt must leave the pending list, or it would be sent again later.
    EXPECT_TRUE(GMInAppNode::pendingReceipts().empty());

    // The same receipt again: the account server has credited it already.
    page->requestServerIAPGet(eng::plugins::DesktopStorePlugin::kTestPackage, tier1->key, "1", "localstore-used");
    ASSERT_TRUE(settled());
    // Repeated on purpose: neither the first refusal nor the second may change the balance or
    // leave a receipt pending.
    page->requestServerIAPGet(eng::plugins::DesktopStorePlugin::kTestPackage, tier1->key, "1", "localstore-used");
    ASSERT_TRUE(settled());
    EXPECT_EQ(money1(), before + tier1->amount) << "a receipt without its order is refused";
    EXPECT_TRUE(GMInAppNode::pendingReceipts().empty()) << "a refusal is a definite answer";
}

}  // namespace
