/*
 * Checks how plug-in answers travel to the game for login, store and push. The fakes answer from a
 * thread of their own, so tests call waitIdle() before they read what a receiver noted. The
 * desktop versions answer through MainThreadQueue, so nothing arrives until the queue is drained.
 * Receivers turn each callback into a short string, which lets a test compare a whole sequence at
 * once. The queue is shared by the process, and tests that depend on it clear it first.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/MainThreadQueue.h"
#include "engine/scene/Scheduler.h"
#include "engine/plugins/DesktopFacebookPlugin.h"
#include "engine/plugins/DesktopPushPlugin.h"
#include "engine/plugins/DesktopStorePlugin.h"
#include "engine/plugins/FakeFacebookPlugin.h"
#include "engine/plugins/FakePushPlugin.h"
#include "engine/plugins/FakeStorePlugin.h"

using namespace eng::plugins;

namespace {

// Listeners that behave like the game's wrappers: they note where they were called and hand the
// result to the main thread.
struct FacebookReceiver : FacebookListener
{
    // Guards events and threads, which are filled from the plug-in's thread. The tests read them
    // without the lock, after waitIdle() or on the thread that drains the queue.
    std::mutex mutex;
    std::vector<std::string> events;        // written by the plug-in's thread
    std::vector<std::string> onMainThread;  // written on the main thread only
    std::vector<std::thread::id> threads;

    // Notes the event at once, then posts a copy of the text for the main thread after the lock is
    // released. The posted function keeps a pointer to this receiver, so the receiver must still
    // exist when the queue is drained.
    void note(const std::string& e)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            events.push_back(e);
            threads.push_back(std::this_thread::get_id());
        }
        eng::Scheduler::performFunctionInMainThread([this, e] { onMainThread.push_back(e); });
    }
    void onLogin(bool ok, const std::string& m) override { note(std::string("login:") + (ok ? "1" : "0") + m); }
    void onPermission(bool ok, const std::string&) override { note(std::string("permission:") + (ok ? "1" : "0")); }
    void onAPI(const std::string& tag, const std::string& json) override { note("api:" + tag + ":" + json); }
};

struct StoreReceiver : StoreListener
{
    // There is no lock here, so a test that pairs this receiver with a fake has to wait for it to
    // go idle before reading.
    std::vector<std::string> events;  // desktop answers arrive on the main thread
    void onInitialized(bool ok) override { events.push_back(std::string("init:") + (ok ? "1" : "0")); }
    void onProductRequestSuccess(const std::vector<StoreProduct>& p) override
    {
        std::string e = "products:";
        // Products are joined as "name=price;", so an empty list leaves just "products:".
        for (const auto& x : p) e += x.name + "=" + x.price + ";";
        events.push_back(e);
    }
    void onSuccess(const StoreProduct& p) override { events.push_back("success:" + p.name + ":" + p.receipt); }
    void onFailure(const StoreProduct& p, const std::string& m) override { events.push_back("failure:" + p.name + ":" + m); }
    void onCanceled(const StoreProduct& p) override { events.push_back("cancel:" + p.name); }
};

struct PushReceiver : PushListener
{
    std::vector<std::string> events;
    void onIdsAvailable(const std::string& user, const std::string& token) override { events.push_back(user + "|" + token); }
};

TEST(PluginFakes, ForeignThreadEventsReachTheMainThreadOnlyThroughTheQueue)
{
    auto& queue = eng::MainThreadQueue::instance();
    // Work left over from an earlier test would otherwise run in drain() and upset the count of 2.
    queue.clear();
    // The receiver is declared before the plug-in that holds its address, so it is destroyed after
    // it.
    FacebookReceiver receiver;
    FakeFacebookPlugin fb;
    fb.setListener(&receiver);
    fb.setLoginOutcome(true, "ok");
    fb.setApiReply("me", R"({"id":"42","name":"An"})");

    fb.login({"public_profile", "email"});
    fb.api("me", "GET", {{"fields", "id,name,email"}}, "me");
    ASSERT_TRUE(fb.waitIdle());

    ASSERT_EQ(receiver.events.size(), 2u);
    // Both answers must come from the fake's single delivery thread and not from the thread that
    // made the calls.
    for (auto id : receiver.threads) {
        EXPECT_NE(id, std::this_thread::get_id());
        EXPECT_EQ(id, fb.deliveryThreadId());
    }
    EXPECT_TRUE(receiver.onMainThread.empty());  // nothing ran here yet
    // One posted function for the login and one for the API answer; they run here, in the order in
    // which they were posted.
    EXPECT_EQ(queue.drain(), 2u);
    EXPECT_EQ(receiver.onMainThread, (std::vector<std::string>{"login:1ok", R"(api:me:{"id":"42","name":"An"})"}));
    EXPECT_TRUE(fb.isLoggedIn());
    EXPECT_EQ(fb.calls(), (std::vector<std::string>{"login:public_profile,email", "api:me GET fields=id,name,email tag=me"}));
}

TEST(PluginFakes, PermissionRequestChangesTheGrantedListBeforeItsEvent)
{
    FakeFacebookPlugin fb;
    std::vector<std::string> seenInEvent;
    struct Listener : FacebookListener
    {
        // A local struct cannot capture the test's variables, so it gets them through pointers,
        // which must be set before the request is made.
        FakeFacebookPlugin* fb;
        std::vector<std::string>* seen;
        // Real wrappers read the granted list from inside the event, on the plug-in's thread.
        void onPermission(bool, const std::string&) override { *seen = fb->getPermissionList(); }
    } listener;
    listener.fb = &fb;
    listener.seen = &seenInEvent;
    fb.setListener(&listener);
    // The list starts with one entry and the request grants two. If the event came before the
    // update, the listener would see just "public_profile".
    fb.setGrantedPermissions({"public_profile"});
    fb.setPermissionOutcome(true, {"public_profile", "email"});
    fb.requestReadPermissions({"public_profile", "email"});
    ASSERT_TRUE(fb.waitIdle());
    EXPECT_EQ(seenInEvent, (std::vector<std::string>{"public_profile", "email"}));
}

TEST(PluginFakes, StorePurchaseOutcomesAndPushIds)
{
    StoreReceiver store;
    FakeStorePlugin fake;
    fake.setListener(&store);
    StoreProduct tier1;
    tier1.name = "tier1";
    tier1.price = "22.000 đ";
    // The products are set before init(), because init() reports them right after its own result.
    fake.setProducts({tier1});
    fake.init();
    struct Case { FakeStorePlugin::Outcome outcome; const char* expected; };
    // The cancelled purchase uses tier2, which is not among the products set above, and its name
    // must still reach the listener.
    const Case cases[] = {
        {FakeStorePlugin::Outcome::Success, "success:tier1:RECEIPT"},
        {FakeStorePlugin::Outcome::Failure, "failure:tier1:declined"},
        {FakeStorePlugin::Outcome::Cancel, "cancel:tier2"},
    };
    for (const auto& c : cases) {
        fake.setPurchaseOutcome(c.outcome, "RECEIPT", "declined");
        fake.purchase(c.outcome == FakeStorePlugin::Outcome::Cancel ? "tier2" : "tier1");
        // Waiting in each round keeps the next outcome from affecting a purchase still under way,
        // and it fixes the order of the events.
        ASSERT_TRUE(fake.waitIdle());
    }
    EXPECT_EQ(store.events, (std::vector<std::string>{"init:1", "products:tier1=22.000 đ;", "success:tier1:RECEIPT",
                                                      "failure:tier1:declined", "cancel:tier2"}));

    PushReceiver push;
    FakePushPlugin pushFake;
    pushFake.setListener(&push);
    pushFake.setIds("user-7", "token-7");
    pushFake.idsAvailable();
    ASSERT_TRUE(pushFake.waitIdle());
    EXPECT_EQ(push.events, std::vector<std::string>{"user-7|token-7"});
}

TEST(DesktopPlugins, AnswerNotAvailableLaterOnTheMainThread)
{
    auto& queue = eng::MainThreadQueue::instance();
    queue.clear();
    FacebookReceiver fbReceiver;
    DesktopFacebookPlugin fb;
    fb.setListener(&fbReceiver);
    fb.login({"public_profile", "email"});
    StoreReceiver storeReceiver;
    DesktopStorePlugin store;
    store.setListener(&storeReceiver);
    store.init();
    store.purchase("tier1");
    PushReceiver pushReceiver;
    DesktopPushPlugin push;
    push.setListener(&pushReceiver);
    push.idsAvailable();

    // Answering inside the call would surprise a game that has not finished its own setup, so
    // nothing may have arrived before the drain.
    EXPECT_TRUE(fbReceiver.events.empty());  // never inside the call
    EXPECT_TRUE(storeReceiver.events.empty());
    queue.drain();
    queue.drain();  // the Facebook receiver posts its own follow-up
    EXPECT_EQ(fbReceiver.onMainThread, std::vector<std::string>{std::string("login:0") + DesktopFacebookPlugin::kUnavailable});
    EXPECT_FALSE(fb.isLoggedIn());
    // The store starts successfully but offers an empty product list, and the purchase then fails
    // with the fixed text instead of staying unanswered.
    EXPECT_EQ(storeReceiver.events, (std::vector<std::string>{"init:1", "products:",
                                                              std::string("failure:tier1:") + DesktopStorePlugin::kUnavailable}));
    // The desktop push plug-in supplies a fixed user id and an empty token, so nothing follows the
    // bar.
    EXPECT_EQ(pushReceiver.events, std::vector<std::string>{std::string(DesktopPushPlugin::kUserId) + "|"});
}

}  // namespace
