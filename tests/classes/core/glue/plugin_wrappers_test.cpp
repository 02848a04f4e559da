// The Facebook, store and push wrappers against the scriptable plug-in fakes, whose listener
// events come from the fakes' own threads.
#include "Classes/core/GMEngine.h"
#include "Classes/core/GMSDKFacebook.h"
#include "Classes/core/GMSDKInapp.h"
#include "Classes/core/GMSDKOnesignal.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/plugins/FakeFacebookPlugin.h"
#include "engine/plugins/FakePushPlugin.h"
#include "engine/plugins/FakeStorePlugin.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

using eng::plugins::FakeFacebookPlugin;
using eng::plugins::FakePushPlugin;
using eng::plugins::FakeStorePlugin;
using eng::plugins::StoreProduct;
using Calls = std::vector<std::string>;

// Runs the exchange between the wrapper (main thread) and the fake (its thread) until both rest.
void settle(eng::plugins::ScriptedPlugin& fake)
{
    // Each side can give the other new work, so one pass is not enough. The bound turns an endless
    // exchange into a failure instead of a hang.
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(fake.waitIdle());
        // The order matters: drain runs the waiting main-thread tasks, and those may call the fake
        // again. Rest is reached only if nothing ran, the fake is still idle and its events queued
        // nothing in the meantime; otherwise another round follows.
        if (eng::MainThreadQueue::instance().drain() == 0 && fake.waitIdle() &&
            eng::MainThreadQueue::instance().pending() == 0)
            return;
    }
    FAIL() << "the wrapper and the plug-in never came to rest";
}

struct LoginResult
{
    // Counts deliveries, so a result that comes twice or not at all is told apart from one with
    // empty texts.
    int count = 0;
    std::string email, id, name;
    std::thread::id thread;
};

class FacebookWrapper : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Installed before the wrapper is used, so that its calls go to this fake.
        eng::plugins::FacebookPlugin::setInstance(fake);
        fb()->setCallBackLogin([this](const std::string& e, const std::string& i, const std::string& n) {
            ++result.count;
            result.email = e;
            result.id = i;
            result.name = n;
            // Records the thread the callback runs on, because the fake raises its events on a
            // thread of its own.
            result.thread = std::this_thread::get_id();
        });
        fake->setListener(fb());
    }
    void TearDown() override
    {
        // The wrapper is a singleton while the callback captures this fixture. Events are cut off
        // first, then the callback goes, and clearing the queue drops tasks that would otherwise
        // run in the next test.
        fake->setListener(nullptr);
        fb()->setCallBackLogin(nullptr);
        eng::plugins::FacebookPlugin::setInstance(nullptr);
        eng::MainThreadQueue::instance().clear();
    }
    static GMSDKFacebook* fb() { return GMSDKFacebook::getInstance(); }

    // Shared, because the plug-in slot also receives this pointer while the test keeps using the
    // fake.
    std::shared_ptr<FakeFacebookPlugin> fake = std::make_shared<FakeFacebookPlugin>();
    LoginResult result;
};

TEST_F(FacebookWrapper, FullLoginDeliversEmailIdNameOnTheMainThreadAndLogsOut)
{
    fake->setLoginOutcome(true);
    fake->setGrantedPermissions({"public_profile", "email"});
    fake->setApiReply("me", R"({"id":"1001","name":"Lan","email":"lan@example.vn"})");
    fb()->login();
    settle(*fake);

    // The calls must come in this order: log in with both permissions, fetch the profile, then log
    // out once an e-mail was received.
    EXPECT_EQ(fake->calls(), (Calls{"login:public_profile,email", "api:me GET fields=id,name,email tag=me", "logout"}));
    ASSERT_EQ(result.count, 1);
    EXPECT_EQ(result.email, "lan@example.vn");
    EXPECT_EQ(result.id, "1001");
    EXPECT_EQ(result.name, "Lan");
    EXPECT_EQ(result.thread, std::this_thread::get_id());
    // Both thread checks are needed: the result arrives on the test's thread, and the fake really
    // delivered from another one, so a hand-over took place.
    EXPECT_NE(result.thread, fake->deliveryThreadId());
    EXPECT_FALSE(fb()->isLoginRequested());  // cleared once the result was delivered
}

TEST_F(FacebookWrapper, ProfileWithoutEmailUsesTheIdAndStaysLoggedIn)
{
    // With a session and both permissions present, login() goes straight to the profile request,
    // so no login call is expected.
    fake->setLoggedIn(true);
    fake->setGrantedPermissions({"email", "public_profile"});
    fake->setApiReply("me", R"({"id":"77","name":"Minh"})");
    fb()->login();
    settle(*fake);

    EXPECT_EQ(fake->calls(), (Calls{"api:me GET fields=id,name,email tag=me"}));
    ASSERT_EQ(result.count, 1);
    // The id "77" stands in for the missing e-mail, so the receiver still gets a non-empty first
    // text.
    EXPECT_EQ(result.email, "77");
    EXPECT_EQ(result.id, "77");
    EXPECT_EQ(result.name, "Minh");
    EXPECT_TRUE(fb()->isLogin());
}

TEST_F(FacebookWrapper, ProfileOfDeepNestingIsAFailedLogin)
{
    fake->setLoggedIn(true);
    fake->setGrantedPermissions({"email", "public_profile"});
    fake->setApiReply("me", std::string(300000, '['));  // overflowed a recursive parser
    fb()->login();
    settle(*fake);
    // The failure is reported once with an empty id; a caller waiting for the result is not left
    // without an answer.
    ASSERT_EQ(result.count, 1);
    EXPECT_EQ(result.id, "");
}

TEST_F(FacebookWrapper, OnlyPublicProfileGrantedAsksOnceMoreThenFetchesWithWhatWasGranted)
{
    fake->setLoggedIn(true);
    fake->setGrantedPermissions({"public_profile"});
    fake->setPermissionOutcome(true, {"public_profile"});  // the player declines the e-mail again
    fake->setApiReply("me", R"({"id":"5","name":"Hoa"})");
    fb()->login();
    settle(*fake);

    // The answer to the permission request again lacks the e-mail. A second request here would go
    // round in circles, so the profile is fetched with what there is.
    EXPECT_EQ(fake->calls(),
              (Calls{"requestReadPermissions:public_profile,email", "api:me GET fields=id,name,email tag=me"}));
    ASSERT_EQ(result.count, 1);
    EXPECT_EQ(result.id, "5");

    // A new login may ask once more again.
    fb()->login();
    settle(*fake);
    // Two calls per login give four in total, and index 2 is the permission request of the second
    // login. The mark for having asked must therefore be reset between logins.
    EXPECT_EQ(fake->calls().size(), 4u);
    EXPECT_EQ(fake->calls()[2], "requestReadPermissions:public_profile,email");
    EXPECT_EQ(result.count, 2);
}

TEST_F(FacebookWrapper, FailedLoginOrUnusableProfileGivesThreeEmptyTexts)
{
    fake->setLoginOutcome(false, "cancelled");
    fb()->login();
    settle(*fake);
    ASSERT_EQ(result.count, 1);
    // Joining the three texts is a short way to check that all of them are empty.
    EXPECT_EQ(result.email + result.id + result.name, "");
    EXPECT_FALSE(fb()->isLoginRequested());

    // A late login event of that attempt finds no request and delivers nothing more.
    fake->emit([](eng::plugins::FacebookListener& l) { l.onLogin(false, "late"); });
    settle(*fake);
    EXPECT_EQ(result.count, 1);

    fake->setLoggedIn(true);
    fake->setGrantedPermissions({"public_profile", "email"});
    // Here the login itself works and only the profile text is unusable, yet the outcome has to
    // look the same as a failed login.
    fake->setApiReply("me", "not json");
    fb()->login();
    settle(*fake);
    ASSERT_EQ(result.count, 2);
    EXPECT_EQ(result.email + result.id + result.name, "");
}

TEST_F(FacebookWrapper, RefusedPermissionsAndOtherTagsDoNothing)
{
    fake->setLoggedIn(true);
    fake->setGrantedPermissions({});
    fake->setPermissionOutcome(false, {});
    fb()->login();
    settle(*fake);
    // No profile request follows the refusal.
    EXPECT_EQ(fake->calls(), (Calls{"requestReadPermissions:public_profile,email"}));
    fake->emit([](eng::plugins::FacebookListener& l) { l.onAPI("friends", R"({"id":"1","name":"x"})"); });
    settle(*fake);
    // Unlike a failed login, which reports empty texts, a refused permission request makes no
    // callback at all.
    EXPECT_EQ(result.count, 0);
}

class StoreWrapper : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Has to precede the first use of store(): the wrapper calls setDebug while it is
        // constructed, and that call should reach this fake.
        eng::plugins::StorePlugin::setInstance(fake);
        fake->setListener(store());
        store()->setCallBackSuccess([this](const std::string& receipt) {
            receipts.push_back(receipt);
            threads.push_back(std::this_thread::get_id());
        });
    }
    void TearDown() override
    {
        fake->setListener(nullptr);
        store()->setCallBackSuccess(nullptr);
        fake->setProducts({});
        eng::plugins::StorePlugin::setInstance(nullptr);
        eng::MainThreadQueue::instance().clear();
    }
    static GMSDKInapp* store() { return GMSDKInapp::getInstance(); }
    // The calls after construction (the first test to reach the wrapper also sees "setDebug:1").
    Calls callsAfterConstruction() const
    {
        // Works on a copy and strips only a leading "setDebug:1", so the expected calls are the
        // same whichever store test runs first.
        Calls calls = fake->calls();
        if (!calls.empty() && calls.front() == "setDebug:1") calls.erase(calls.begin());
        return calls;
    }
    static StoreProduct product(const std::string& name, const std::string& id, const std::string& price)
    {
        StoreProduct p;
        p.name = name;
        p.id = id;
        p.price = price;
        p.title = name + " title";
        return p;
    }

    std::shared_ptr<FakeStorePlugin> fake = std::make_shared<FakeStorePlugin>();
    std::vector<std::string> receipts;
    std::vector<std::thread::id> threads;
};

TEST_F(StoreWrapper, ProductsAreKeptByNameAndPurchasesReportTheReceipt)
{
    // tier2 is listed before tier1 to show that products are matched by name and not by position.
    // The third has no accessor but still counts among the three logged items.
    fake->setProducts({product("tier2", "vn.chip.2", "44.000 d"), product("tier1", "vn.chip.1", "22.000 d"),
                       product("other", "x", "1")});
    LogCapture log;
    store()->initSDKBOX();
    settle(*fake);
    EXPECT_EQ(callsAfterConstruction(), (Calls{"init", "enableUserSideVerification:1"}));
    EXPECT_EQ(store()->getValueTier1(), "22.000 d");
    EXPECT_EQ(store()->getValueTier2(), "44.000 d");
    EXPECT_EQ(store()->mappingKey1(), "vn.chip.1");
    EXPECT_EQ(store()->mappingKey2(), "vn.chip.2");
    EXPECT_EQ(log.count("IAP: ========= IAP Item ========="), 3);
    EXPECT_TRUE(log.contains("IAP: Title: tier1 title"));

    fake->setPurchaseOutcome(FakeStorePlugin::Outcome::Success, "receipt-1");
    store()->doGetProduct1();
    // Set before the first purchase has settled, and that purchase still reports its receipt: the
    // outcome is fixed when the purchase is started.
    fake->setPurchaseOutcome(FakeStorePlugin::Outcome::Cancel);
    settle(*fake);
    store()->doGetProduct2();
    settle(*fake);
    fake->setPurchaseOutcome(FakeStorePlugin::Outcome::Failure, "", "declined");
    store()->doGetProduct2();
    settle(*fake);
    // Each purchase calls back once; cancelling and failing both arrive as an empty receipt, so
    // the callback cannot tell them apart.
    EXPECT_EQ(receipts, (std::vector<std::string>{"receipt-1", "", ""}));
    for (std::thread::id t : threads) EXPECT_EQ(t, std::this_thread::get_id());
}

TEST_F(StoreWrapper, AReportWithoutTier1LeavesItEmptyAndItsPurchaseDoesNothing)
{
    fake->setProducts({product("tier2", "vn.chip.2", "44.000 d")});
    // The singleton may still hold tier1 from an earlier test. The new report must replace the
    // whole set, or the old price would survive.
    store()->initSDKBOX();
    settle(*fake);
    EXPECT_EQ(store()->getValueTier1(), "");
    EXPECT_EQ(store()->mappingKey1(), "");
    store()->doGetProduct1();
    settle(*fake);
    // Without a product id no purchase call may reach the plug-in, and the success callback is not
    // used to report it either.
    EXPECT_EQ(callsAfterConstruction(), (Calls{"init", "enableUserSideVerification:1"}));
    EXPECT_TRUE(receipts.empty());
}

TEST(PushWrapper, InitRequestsTheIdsAndKeepsTheUserIdWithoutLoggingTheToken)
{
    auto fake = std::make_shared<FakePushPlugin>();
    eng::plugins::PushPlugin::setInstance(fake);
    GMSDKOnesignal* push = GMSDKOnesignal::getInstance();
    fake->setListener(push);
    // The two ids are treated differently: the user id is kept and logged, the push token must not
    // appear in the log.
    fake->setIds("push-user-7", "secret-push-token");
    LogCapture log;
    push->initSDKBOX();
    settle(*fake);

    // initSDKBOX asks for the ids itself, so the test needs no further call to receive them.
    EXPECT_EQ(fake->calls(), (Calls{"init", "setLogLevel:0,0", "setSubscription:1", "idsAvailable",
                                    "enableInAppAlertNotification:1"}));
    EXPECT_EQ(GMEngine::getInstance()->getIDOneSignal(), "push-user-7");
    EXPECT_TRUE(log.contains("push-user-7"));
    EXPECT_FALSE(log.contains("secret-push-token"));

    // There is no fixture here to tidy up, so listener, plug-in and the user id held by the
    // GMEngine singleton are reset by hand.
    fake->setListener(nullptr);
    eng::plugins::PushPlugin::setInstance(nullptr);
    GMEngine::getInstance()->setIDOneSignal("");
}

}  // namespace
