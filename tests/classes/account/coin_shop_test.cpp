// The coin shop with the fake store answering from its own thread and the account server's
// receipt check on a loopback HTTP server: buttons off until the store lists its products, "93"
// only while a record is unknown, the order, the store purchase and the exact /iap call, each kind
// of reply, the receipt kept until a definite answer and sent again by the next page, the instant
// credit, and the result reaching the page that bought. No key, receipt or token reaches the log.
#include "AccountFixture.h"
#include "Classes/account/GMInAppNode.h"
#include "Classes/account/GMInAppUI.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSDKInapp.h"
#include "Classes/screens/GMAccountHttp.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/plugins/FakeStorePlugin.h"
#include "support/LoopbackHttpServer.h"

#include <deque>
#include <mutex>

namespace {

using accounttest::fields;
using accounttest::records;
using accounttest::text;
using eng::plugins::FakeStorePlugin;

// Drives a purchase from the button to the credited balance with a fake store and a local HTTP
// server in place of the real ones. A tap sends an order over the game connection, the order reply
// starts the store purchase, and the store's receipt is posted for checking. The check's reply
// sets the balances and decides whether the receipt is kept. Records and kept receipts are static
// in GMInAppNode and shared by its pages, so SetUp and TearDown clear them. Store results arrive
// from another thread, so tests settle the store before they look at its effects.
constexpr char kKey[] = "918273645";
constexpr char kId1[] = "vn.coin.tier1";
constexpr char kId2[] = "vn.coin.tier2";
constexpr char kToken[] = "tok-SECRET-77";
// The product id and token are spliced in from the constants, so the posted body and the log can
// be checked against the same values.
const std::string kReceipt = std::string(R"({"packageName":"vn.game","productId":")") + kId1 +
                             R"(","purchaseTime":1700000000123,"purchaseToken":")" + kToken + R"("})";

std::string bytesText(const GMSupport::Bytes& b) { return std::string(b.begin(), b.end()); }

struct CoinShop : accounttest::AccountFixture
{
    void SetUp() override
    {
        AccountFixture::SetUp();
        connect();
        GMInAppUI::registerInRegistry();
        GMInAppNode::clearAllData();
        GMCommon* common = GMCommon::getInstance();
        // Host, port and receipt key live outside the fixture, so the old values are saved before
        // they are replaced and put back in TearDown.
        savedHost = common->mHttpHost;
        savedPort = common->mHttpPort;
        savedKey = GMSupport::getReceiptKey();
        GMSupport::setReceiptKey(kKey);
        common->mHttpHost = "http://127.0.0.1";
        common->mHttpPort = http.port();
        eng::plugins::StorePlugin::setInstance(fake);
        // Reporting an empty list replaces the products the store wrapper may still hold from an
        // earlier test, so the buttons start disabled.
        listProducts({});
    }
    void TearDown() override
    {
        // The callbacks go first and the store instance after them. The main-thread queue is then
        // emptied, so a store result still waiting there cannot run in the next test.
        GMSDKInapp::getInstance()->setCallBackSuccess(nullptr);
        fake->setListener(nullptr);
        eng::plugins::StorePlugin::setInstance(nullptr);
        eng::MainThreadQueue::instance().clear();
        GMCommon* common = GMCommon::getInstance();
        common->mHttpHost = savedHost;
        common->mHttpPort = savedPort;
        GMSupport::setReceiptKey(savedKey);
        GMInAppNode::clearAllData();
        GMRegistry::getInstance()->clear();
        AccountFixture::TearDown();
    }
    static eng::plugins::StoreProduct product(const std::string& name, const std::string& id, const std::string& price)
    {
        eng::plugins::StoreProduct p;
        p.name = name;
        p.id = id;
        p.price = price;
        return p;
    }
    // The store reports its products (on its own thread) and the wrapper takes them.
    void listProducts(std::vector<eng::plugins::StoreProduct> products)
    {
        fake->setProducts(std::move(products));
        GMSDKInapp::getInstance()->initSDKBOX();
        settleStore();
    }
    void settleStore()
    {
        // First the store's own thread finishes, then two frames let the main thread handle what
        // it queued. With frames alone, a slow store thread could still be working when the caller
        // checks.
        ASSERT_TRUE(fake->waitIdle());
        harness.runFrames(2);
    }
    void listBoth() { listProducts({product("tier1", kId1, "22.000 d"), product("tier2", kId2, "109.000 d")}); }
    void knowRecords()
    {
        // The fields are currency, amount and product id. True is shown with the mney_boom text
        // and false with mney_xu.
        GMInAppNode::mIAPdata1 = {true, 200000, kId1};
        GMInAppNode::mIAPdata2 = {false, 5000, kId2};
    }
    GMInAppUI* open()
    {
        auto* panel = dynamic_cast<GMInAppUI*>(GMRegistry::getInstance()->createPanel("GMInAppUI", screen));
        EXPECT_NE(panel, nullptr);
        // EXPECT_NE does not end the function, so a failed build returns null here and the
        // caller's ASSERT_NE stops the test.
        if (!panel) return nullptr;
        screen->addChild(panel, kZoderShadowExtend + 1);
        panel->show();
        harness.advance(0.3);
        return panel;
    }
    void buy(GMInAppNode* page, int index)
    {
        GMButtonFrameWithLabel* button = page->getBuyButton(index);
        ASSERT_NE(button, nullptr);
        // Checked before the tap, so a button that is still off fails here and not later as a
        // missing command.
        ASSERT_TRUE(button->isEnabled());
        tap(button);
    }
    // The account server's answers, one per call, in order (the last repeats).
    void answer(std::vector<std::string> jsonReplies)
    {
        // The HTTP handler reads the same queue under this mutex, possibly while a test is
        // replacing it.
        std::lock_guard<std::mutex> lock(mutex);
        replies.assign(jsonReplies.begin(), jsonReplies.end());
    }
    bool waitChecks(size_t count) { return harness.runUntil([&] { return http.requests().size() >= count; }, 15); }
    // Runs until the receipt check's reply has been handled (its wait is gone).
    bool waitHandled()
    {
        // The sign of a handled reply is a toast, whichever it is. One left from an earlier step
        // would end the wait at once, so callers that check twice remove it first.
        return harness.runUntil([&] { return screen->getChildByName(GMBaseScene::kToastName) != nullptr; }, 15);
    }
    std::string decodedBody(size_t i) const
    {
        // The body is encoded with the receipt key, so it is decoded before tests compare its
        // text. A missing request makes at() throw.
        const std::string body = http.requests().at(i).body;
        return bytesText(GMSupport::decode(kKey, GMSupport::Bytes(body.begin(), body.end())));
    }
    void expectNoSecretsLogged()
    {
        // Each captured line is searched for the key, the token, the name of the token field and
        // the purchase time. A receipt logged whole would thus be caught even if its token were
        // cut.
        for (const std::string& line : harness.lines())
            for (const char* secret : {kKey, kToken, "purchaseToken", "1700000000123"})
                EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }

    // The mutex and replies are declared before the server because its handler uses them. Members
    // are destroyed in reverse order, so the server goes first.
    std::mutex mutex;
    std::deque<std::string> replies{R"({"status":0,"cash":5000000,"cash_free":77})"};
    testsupport::LoopbackHttpServer http{[this](const testsupport::LoopbackHttpServer::Request&) {
        std::lock_guard<std::mutex> lock(mutex);
        testsupport::LoopbackHttpServer::Reply reply;
        const std::string json = replies.front();
        // The last reply stays in the queue: with A and B set, three calls get A, B and B. The
        // queue is therefore never empty when front() is read.
        if (replies.size() > 1) replies.pop_front();
        reply.body = bytesText(GMSupport::encode(kKey, json));
        return reply;
    }};
    std::shared_ptr<FakeStorePlugin> fake = std::make_shared<FakeStorePlugin>();
    std::string savedHost, savedKey;
    int savedPort = 0;
};

TEST(IapUrl, ThePortPartIsLeftOutForPortZero)
{
    GMCommon* common = GMCommon::getInstance();
    // This test has no fixture to restore the shared settings, so it saves them here and puts them
    // back at its end.
    const std::string host = common->mHttpHost, key = GMSupport::getReceiptKey();
    const int port = common->mHttpPort;
    common->mHttpHost = "http://acc.example";
    GMSupport::setReceiptKey("123456789");
    common->mHttpPort = 0;
    EXPECT_EQ(GMInAppNode::receiptUrl(12), "http://acc.example/iap?key=123456789&size=12");
    common->mHttpPort = 8080;
    EXPECT_EQ(GMInAppNode::receiptUrl(12), "http://acc.example:8080/iap?key=123456789&size=12");
    common->mHttpHost = host;
    common->mHttpPort = port;
    GMSupport::setReceiptKey(key);
}

TEST_F(CoinShop, ButtonsWaitForTheStoreAndProductsAreAskedForWhileUnknown)
{
    GMInAppUI* shop = open();
    ASSERT_NE(shop, nullptr);
    GMInAppNode* page = shop->getStorePage();
    ASSERT_TRUE(waitSent(CMD_STORE_PRODUCTS));
    EXPECT_EQ(sent(CMD_STORE_PRODUCTS)[0], "1");
    EXPECT_FALSE(page->getBuyButton(1)->isEnabled());
    EXPECT_FALSE(page->getBuyButton(2)->isEnabled());
    // Before the store lists anything no record matches: an empty price and no amount.
    deliver(CMD_STORE_PRODUCTS, records({fields({kId1, "200000", "1"}), fields({kId2, "5000", "0"})}));
    // The server's list alone does not fill a record. Its product id must match one the store has
    // listed, and the store has listed none so far.
    EXPECT_EQ(GMInAppNode::mIAPdata1.key, "");
    EXPECT_TRUE(harness.findByText(" =", page));
    EXPECT_TRUE(harness.findByText(" 0 " + text("mney_xu"), page));
    // Tapped directly, because buy() requires an enabled button and would fail the test here.
    tap(page->getBuyButton(1));
    EXPECT_EQ(settleSent(CMD_STORE_PURCHASE), 0u) << "a buy before the store lists its product sends nothing";

    // With only the second product listed, button 2 comes on and button 1 stays off, so each
    // follows its own product.
    listProducts({product("tier2", kId2, "109.000 d")});
    harness.advance(0.5);
    EXPECT_FALSE(page->getBuyButton(1)->isEnabled());
    EXPECT_TRUE(page->getBuyButton(2)->isEnabled());
    listBoth();
    harness.advance(0.5);
    EXPECT_TRUE(page->getBuyButton(1)->isEnabled());
    EXPECT_TRUE(harness.findByText("22.000 d =", page));

    // The unknown id stands between the two known ones. Since kId2 still reaches mIAPdata2,
    // records are matched by id and not by position.
    deliver(CMD_STORE_PRODUCTS, records({fields({kId1, "200000", "1"}), fields({"other", "1", "1"}),
                                         fields({kId2, "5000", "0"})}));
    EXPECT_EQ(GMInAppNode::mIAPdata1.amount, 200000);
    EXPECT_FALSE(GMInAppNode::mIAPdata2.currency);
    EXPECT_TRUE(harness.findByText(" 200.000 " + text("mney_boom"), page));

    // The second page takes its texts from the shared records, so the count of list requests stays
    // at 1.
    GMInAppUI* second = GMInAppUI::create(screen);
    ASSERT_NE(second, nullptr);
    screen->addChild(second, kZoderShadowExtend + 1);
    EXPECT_TRUE(harness.findByText(" 5.000 " + text("mney_xu"), second->getStorePage()));
    EXPECT_EQ(settleSent(CMD_STORE_PRODUCTS), 1u) << "both records known: no new list";
}

TEST_F(CoinShop, AnOrderThePurchaseAndTheReceiptCheck)
{
    listBoth();
    knowRecords();
    GMInAppUI* shop = open();
    ASSERT_NE(shop, nullptr);
    GMInAppNode* page = shop->getStorePage();
    // The outcome is set before the tap, because the store answers as soon as the order reply
    // starts the purchase.
    fake->setPurchaseOutcome(FakeStorePlugin::Outcome::Success, kReceipt);
    buy(page, 1);
    ASSERT_TRUE(waitSent(CMD_STORE_PURCHASE));
    EXPECT_EQ(sent(CMD_STORE_PURCHASE)[0], fields({"1", "0", kId1}));
    // back() on an empty call list would be undefined, so emptiness is tested first.
    EXPECT_TRUE(fake->calls().empty() || fake->calls().back() != "purchase:tier1") << "the store waits for the order";

    // The reply holds the order id and a 0, which sends the purchase on to the store. The instant
    // credit below has a 5 in that place.
    deliver(CMD_STORE_PURCHASE, fields({"ORD-1", "0"}));
    settleStore();
    EXPECT_EQ(fake->calls().back(), "purchase:tier1");
    ASSERT_TRUE(waitChecks(1));
    ASSERT_TRUE(waitHandled());
    const auto requests = http.requests();
    EXPECT_EQ(requests[0].method, "POST");
    // The order id comes from the order reply. Package, product, token and time are taken from the
    // store's receipt.
    const std::string body = "typeOs=1&typeOrder=1&userId=4242&orderId=ORD-1&packageName=vn.game&productId=" +
                             std::string(kId1) + "&purchaseToken=" + kToken + "&purchaseTime=1700000000123";
    EXPECT_EQ(decodedBody(0), body);
    // The size parameter is the length of the decoded text, not a count taken from the encoded
    // bytes that are posted.
    EXPECT_EQ(requests[0].target, "/iap?key=" + std::string(kKey) + "&size=" + std::to_string(body.size()));
    EXPECT_EQ(requests[0].headers.at("Content-Type"), "application/json; charset=utf-8");
    // The amount in the toast is the 200000 of the product record. The cash in the reply is the
    // new balance, not the sum bought.
    EXPECT_EQ(toastText(), GMCommon::getInstance()->getRevedozForKey("DIDIZI_IAP_success") + " 200.000 " +
                               text("mney_boom"));
    // The reply's values replace the balances and are not added to them: 1234567 becomes 5000000
    // and 890 becomes 77.
    EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney1, 5000000);
    EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney2, 77);
    EXPECT_TRUE(GMInAppNode::pendingReceipts().empty()) << "credited: nothing kept";
    expectNoSecretsLogged();
}

TEST_F(CoinShop, EachKindOfCheckReplyAndWhetherTheReceiptIsKept)
{
    listBoth();
    knowRecords();
    GMInAppUI* shop = open();
    ASSERT_NE(shop, nullptr);
    GMInAppNode* page = shop->getStorePage();
    struct Case
    {
        const char* reply;
        std::string toast;
        bool kept;
        double money1, money2;
    };
    // A status, whether 0 or 3, is a definite answer and drops the receipt. A reply without one,
    // or one that cannot be read, keeps it. The last row has no cash_free, so the second balance
    // stays 890. That row must remain last, because balances are not reset between rows and the
    // others expect 1234567.
    const Case cases[] = {
        {R"({"status":3,"message":"Giao dịch lỗi"})", "Giao dịch lỗi", false, 1234567, 890},
        {R"({"message":"Chưa rõ"})", "Chưa rõ", true, 1234567, 890},
        {"not json", text("tlmn_has_error"), true, 1234567, 890},
        {"[0]", text("tlmn_has_error"), true, 1234567, 890},
        {R"({"status":0,"cash":900})", "", false, 900, 890},
    };
    // The server's request list grows through the whole loop, so the expected count rises by one
    // per row.
    size_t calls = 0;
    for (const Case& c : cases) {
        // Also drops a receipt kept by the row before, which would otherwise make the next count 2
        // instead of 1. The product records are cleared with it and have to be set again.
        GMInAppNode::clearAllData();
        knowRecords();
        answer({c.reply});
        screen->removeChildByName(GMBaseScene::kToastName);
        page->requestServerIAPGet("vn.game", kId1, "1700000000123", kToken);
        ASSERT_TRUE(waitChecks(++calls)) << c.reply;
        ASSERT_TRUE(waitHandled()) << c.reply;
        // An empty text leaves the wording unchecked. That a toast appeared has already been
        // established by waitHandled.
        if (!c.toast.empty()) {
            EXPECT_EQ(toastText(), c.toast) << c.reply;
        }
        EXPECT_EQ(GMInAppNode::pendingReceipts().size(), c.kept ? 1u : 0u) << c.reply;
        EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney1, c.money1) << c.reply;
        EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney2, c.money2) << c.reply;
    }
}

TEST_F(CoinShop, AReceiptWhoseCheckWasLostGoesAgainFromTheNextPageOnce)
{
    listBoth();
    knowRecords();
    // Nothing listens on this port, so the check fails without a reply and it stays unknown
    // whether the receipt was accepted.
    GMCommon::getInstance()->mHttpPort = testsupport::closedLoopbackPort();
    GMInAppUI* shop = open();
    ASSERT_NE(shop, nullptr);
    fake->setPurchaseOutcome(FakeStorePlugin::Outcome::Success, kReceipt);
    buy(shop->getStorePage(), 1);
    deliver(CMD_STORE_PURCHASE, fields({"ORD-9", "0"}));
    settleStore();
    ASSERT_TRUE(waitHandled());
    EXPECT_EQ(toastText(), text("tlmn_has_error"));
    ASSERT_EQ(GMInAppNode::pendingReceipts().size(), 1u) << "paid for: kept";
    EXPECT_EQ(GMInAppNode::pendingReceipts()[0].orderId, "ORD-9");

    GMCommon::getInstance()->mHttpPort = http.port();
    // The error toast of the failed check would make the next waitHandled return before the new
    // check is done.
    screen->removeChildByName(GMBaseScene::kToastName);
    // Building a page is enough to send the kept receipt again, so show() is not called.
    GMInAppUI* later = GMInAppUI::create(screen);
    ASSERT_NE(later, nullptr);
    screen->addChild(later, kZoderShadowExtend + 1);
    GMInAppUI* another = GMInAppUI::create(screen);  // built while that check is on its way
    ASSERT_NE(another, nullptr);
    screen->addChild(another, kZoderShadowExtend + 1);
    // The failed attempt never reached this server, so the first request it records is the
    // repeated check.
    ASSERT_TRUE(waitChecks(1));
    ASSERT_TRUE(waitHandled());
    // The trailing ampersand makes the id match in full. The original order number must survive
    // the wait, since no new order is made.
    EXPECT_NE(decodedBody(0).find("orderId=ORD-9&"), std::string::npos);
    EXPECT_TRUE(GMInAppNode::pendingReceipts().empty());
    EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney1, 5000000);
    GMInAppUI* third = GMInAppUI::create(screen);
    ASSERT_NE(third, nullptr);
    screen->addChild(third, kZoderShadowExtend + 1);
    // The condition is never true, so this simply runs half a second in which a surplus check from
    // the third page could arrive.
    harness.runUntil([] { return false; }, 0.5);
    EXPECT_EQ(http.requests().size(), 1u) << "sent once";
    expectNoSecretsLogged();
}

TEST_F(CoinShop, AnInstantCreditAsksForTheBalancesAndBuysNothingFromTheStore)
{
    listBoth();
    knowRecords();
    GMInAppUI* shop = open();
    ASSERT_NE(shop, nullptr);
    buy(shop->getStorePage(), 2);
    ASSERT_TRUE(waitSent(CMD_STORE_PURCHASE));
    EXPECT_EQ(sent(CMD_STORE_PURCHASE)[0], fields({"1", "0", kId2}));
    // Balance requests may have been sent earlier, so the number so far is taken and one more is
    // waited for.
    const size_t before = sent(CMD_CURRENT_MONEY).size();
    // With 5 in the second field the first is the credited amount, not an order id, and no store
    // purchase may follow.
    deliver(CMD_STORE_PURCHASE, fields({"5000", "5"}));
    ASSERT_TRUE(waitSent(CMD_CURRENT_MONEY, before + 1));
    EXPECT_EQ(sent(CMD_CURRENT_MONEY).back(), "4242");
    settleStore();
    for (const std::string& call : fake->calls()) EXPECT_EQ(call.find("purchase"), std::string::npos) << call;
    EXPECT_EQ(toastText(),
              GMCommon::getInstance()->getRevedozForKey("DIDIZI_IAP_success") + " 5.000 " + text("mney_xu"));
    EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney1, 1234567) << "the balances come from the server's reply";

    // A refused order shows the server's own text.
    deliver(CMD_STORE_PURCHASE, "Gói không tồn tại", false);
    EXPECT_EQ(toastText(), "Gói không tồn tại");
}

TEST_F(CoinShop, TheResultReachesThePageThatBought)
{
    listBoth();
    knowRecords();
    // Both pages are alive on the same screen and listen for the same command and store, so the
    // reply has to be told apart by which page bought.
    GMInAppUI* first = open();
    ASSERT_NE(first, nullptr);
    GMInAppUI* second = GMInAppUI::create(screen);
    ASSERT_NE(second, nullptr);
    screen->addChild(second, kZoderShadowExtend + 1);
    second->show();
    harness.advance(0.3);
    fake->setPurchaseOutcome(FakeStorePlugin::Outcome::Success, kReceipt);
    buy(second->getStorePage(), 1);
    ASSERT_TRUE(waitSent(CMD_STORE_PURCHASE));
    deliver(CMD_STORE_PURCHASE, fields({"ORD-2", "0"}));
    settleStore();
    ASSERT_TRUE(waitChecks(1));
    ASSERT_TRUE(waitHandled());
    // Only the buying page may take the order id. The first page's stays empty, so a receipt
    // cannot be posted under the wrong order.
    EXPECT_EQ(second->getStorePage()->getOrderId(), "ORD-2");
    EXPECT_EQ(first->getStorePage()->getOrderId(), "");
    EXPECT_NE(decodedBody(0).find("orderId=ORD-2&"), std::string::npos);

    // A cancelled purchase closes the wait and shows nothing.
    second->forceCloseWithCallBack();
    first->show();
    harness.advance(0.5);
    fake->setPurchaseOutcome(FakeStorePlugin::Outcome::Cancel);
    screen->removeChildByName(GMBaseScene::kToastName);
    buy(first->getStorePage(), 1);
    // This is the second order of the test, so the wait asks for two. Waiting for one would
    // succeed at once on the earlier order.
    ASSERT_TRUE(waitSent(CMD_STORE_PURCHASE, 2));
    deliver(CMD_STORE_PURCHASE, fields({"ORD-3", "0"}));
    settleStore();
    harness.runFrames(2);
    EXPECT_EQ(toastText(), "");
    // Still the one check from the first purchase: a cancelled purchase has no receipt to post.
    EXPECT_EQ(http.requests().size(), 1u);
}

}  // namespace
