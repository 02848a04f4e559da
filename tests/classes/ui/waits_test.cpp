// The waits against the local main and mini-game servers on the test clock: what each time-out
// does to the connections and the screen, and which waits restart their count when shown again.
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMExtensionResponse.h"
#include "Classes/core/GMReconnectBase.h"
#include "Classes/core/SFSConnection.h"
#include "Classes/core/SFSConnectionMiniGame.h"
#include "Classes/ui/GMDialog.h"
#include "Classes/ui/GMDialogWait.h"
#include "Classes/ui/GMDialogWaitLogin.h"
#include "Classes/ui/GMDialogWaitMiniGame.h"
#include "Classes/ui/GMDialogWaitReconnect.h"
#include "Classes/ui/GMDialogWaitReconnectMiniGame.h"
#include "Classes/ui/GMToast.h"
#include "Classes/ui/GMWaitNode.h"
#include "support/DialogTestSupport.h"
#include "engine/base/RefPtr.h"
#include "engine/testing/TestHarness.h"
#include "engine/text/Label.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace {

using namespace std::chrono_literals;
using testsupport::PlainScreen;

// Runs the waiting dialogs against loopback servers while stepping a test clock, and reads the
// outcome from the connections, the screen and the reconnect policy. The fixture starts the
// servers and enters a plain screen before each test; a test that needs live connections then asks
// for them with connectBoth(). Connections, policy and event queue are singletons shared by all
// tests, so they are reset around tests and between the cases of the time-out table. Connecting
// does not follow the test clock, which is why some checks wait for a state or accept either
// outcome.
std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }

class Waits : public ::testing::Test
{
public:  // the time-out table's call-backs reach in through a reference
    void SetUp() override
    {
        // A fatal failure in set-up makes the test framework skip the test body, so no test runs
        // without its servers.
        ASSERT_TRUE(servers.start());
        GMExtensionResponse::getInstance()->clear();
        GMCommon::getInstance()->mMe.mUserName = "alice";
        GMCommon::getInstance()->mMe.mAccessToken = "tok-7";
        GMReconnectBase::getInstance()->reset();
        screen = PlainScreen::create();
        harness.enterScene(screen);
    }
    void TearDown() override
    {
        // The servers stop first, so that events queued by losing them are dropped by the clear
        // that follows.
        servers.stop();
        GMExtensionResponse::getInstance()->clear();
        GMReconnectBase::getInstance()->connectSuccess();
        GMReconnectBase::getInstance()->reset();
    }
    static SFSConnection* main() { return SFSConnection::getInstance(); }
    static SFSConnectionMiniGame* mini() { return SFSConnectionMiniGame::getInstance(); }
    void connectBoth() { ASSERT_TRUE(servers.connectBoth(harness)); }
    std::vector<GMDialog*> boxesTitled(const std::string& title)
    {
        std::vector<GMDialog*> out;
        for (GMDialog* box : harness.findAllByType<GMDialog>())
            if (box->getLbTitle() && box->getLbTitle()->getString() == title) out.push_back(box);
        return out;
    }
    std::string toastText(eng::Node* root = nullptr)
    {
        auto* toast = harness.findByType<GMToast>(root);
        // No toast reads as an empty text, so a comparison with the expected message fails instead
        // of following a null pointer.
        return toast ? toast->getLabel()->getString() : "";
    }

    // Declared before the servers, so it is built first and destroyed after them.
    eng::TestHarness harness;
    testsupport::LoopbackGameServers servers;
    PlainScreen* screen = nullptr;
};

// Each wait just before and just after its time-out, with both connections up at the start.
TEST_F(Waits, EachTimeOutAndWhatItDoesToTheConnections)
{
    struct Case
    {
        const char* wait;
        // Shows the wait and returns the node to watch. The table's functions capture nothing and
        // get the fixture as an argument.
        std::function<eng::Node*(Waits&)> show;
        double timeOut;
        // Whether each connection is still up 0.1 s after the time-out.
        bool mainAfter, miniAfter;
        std::function<void(Waits&, eng::Node*)> after;
    };
    // The two mini-game waits drop only the mini-game connection, the login wait drops only the
    // main one, and the reconnect wait drops both. The request wait leaves the mini-game
    // connection alone and replaces the main one.
    const Case cases[] = {
        {"request wait", [](Waits& t) -> eng::Node* { return t.screen->showDialogWaiting(true); }, 25.0,
         /*main*/ true, /*mini*/ true,
         [](Waits& t, eng::Node*) {
             EXPECT_EQ(t.harness.findByType<GMDialogWait>(), nullptr);
             // Dropped and asked again behind the reconnect wait: the policy counts one attempt
             // until the loopback connect lands, which then resets the count.
             EXPECT_TRUE(GMReconnectBase::getInstance()->getAttempts() == 1 || t.main()->isConnected());
             EXPECT_TRUE(t.screen->getDialogWaitReconnect()->isVisible());
             EXPECT_TRUE(t.screen->getOpenDialogs().empty());
         }},
        {"mini-game load wait",
         [](Waits& t) -> eng::Node* {
             t.screen->showDialogWaitingMiniGame();
             return t.screen->getChildByName("dialog_wait_mini");
         },
         20.0, true, false,
         [](Waits& t, eng::Node*) {
             EXPECT_FALSE(t.screen->IsShowDialogWaitingMiniGame());
             EXPECT_EQ(t.toastText(t.screen->getChildByName("gm_toast")), text("gamemini_donotload"));
         }},
        {"reconnect wait",
         [](Waits& t) -> eng::Node* {
             t.screen->showDialogWaitingReconnect();
             return t.screen->getDialogWaitReconnect();
         },
         12.0, false, false,
         [](Waits& t, eng::Node* wait) {
             EXPECT_FALSE(wait->isVisible());
             EXPECT_EQ(t.boxesTitled(text("disconnect_title")).size(), 1u);
         }},
        {"login wait",
         [](Waits& t) -> eng::Node* {
             t.screen->getDialogWaitLogin()->Show();
             return t.screen->getDialogWaitLogin();
         },
         15.0, false, true,
         [](Waits& t, eng::Node* wait) {
             EXPECT_FALSE(wait->isVisible());
             EXPECT_EQ(t.boxesTitled("ADMIN").size(), 1u);
             // The token was filled before the case began, so finding it empty shows that the
             // time-out threw it away.
             EXPECT_TRUE(GMCommon::getInstance()->mMe.mAccessToken.empty());
         }},
        {"mini-game reconnect wait",
         [](Waits& t) -> eng::Node* {
             auto* wait = GMDialogWaitReconnectMiniGame::create();
             t.screen->addChild(wait, kZoderShadowExtend + 3);
             wait->Show();
             // Its first frame connects anew; the clock is held until that attempt has landed,
             // so a slow loopback connect does not read as a lost connection.
             t.harness.runFrames(1);
             EXPECT_TRUE(t.harness.runUntil([] { return SFSConnectionMiniGame::getInstance()->isConnected(); }));
             return wait;
         },
         12.0, true, false,
         [](Waits& t, eng::Node* wait) {
             EXPECT_FALSE(wait->isVisible());
             EXPECT_EQ(t.toastText(), text("gamemini_donotload"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wait);
        // A new screen for each case keeps boxes and toasts of the case before out of the searches
        // below.
        screen = PlainScreen::create();
        harness.enterScene(screen);
        GMReconnectBase::getInstance()->connectSuccess();
        // The attempt made by the request wait may still be counted, and the policy is the same
        // object for every case.
        GMReconnectBase::getInstance()->reset();
        // The login wait's time-out empties the token, so it is filled again for each case.
        GMCommon::getInstance()->mMe.mAccessToken = "tok-7";
        connectBoth();
        eng::Node* wait = c.show(*this);
        ASSERT_NE(wait, nullptr);
        // Together with the 0.2 s step below this brackets the time-out: a wait of 25 s is read at
        // 24.9 s and at 25.1 s.
        harness.advance(c.timeOut - 0.1);
        EXPECT_TRUE(wait->isVisible() && wait->getParent()) << "still waiting just before the time-out";
        EXPECT_TRUE(main()->isConnected());
        EXPECT_TRUE(mini()->isConnected());
        // The request wait is taken off the screen by its time-out, so a reference is held to keep
        // the pointer valid for the checks that follow.
        eng::RefPtr<eng::Node> keep(wait);
        harness.advance(0.2);
        // The request wait's reconnection is an attempt that may or may not have landed yet.
        if (std::string(c.wait) != "request wait") {
            EXPECT_EQ(main()->isConnected(), c.mainAfter);
        }
        EXPECT_EQ(mini()->isConnected(), c.miniAfter);
        c.after(*this, wait);
        harness.advance(0.5);
        // Both connections go down here so that connectBoth() starts the next case from the same
        // state.
        main()->disconnectToServer();
        mini()->disconnectToServer();
        // A loss this case left queued would reach the next case's screen, whose base handler
        // reconnects.
        harness.advance(0.1);
        GMExtensionResponse::getInstance()->clear();
    }
}

TEST_F(Waits, ARequestWaitWithoutTimeOutStaysAndOneAnsweredInTimeLeavesQuietly)
{
    connectBoth();
    GMDialogWait* endless = screen->showDialogWaiting(false);
    // More than twice the 25 s after which a request wait with a time-out would have ended.
    harness.advance(60);
    EXPECT_EQ(endless->getParent(), screen);
    EXPECT_TRUE(screen->getShadowLayer()->isVisible());

    // The reply came: the caller closes the dialogs; nothing reconnects later.
    screen->forceCloseAllDialog();
    // Closing the dialogs takes the wait off the screen, and its parent is read after that, so a
    // reference is held.
    eng::RefPtr<GMDialogWait> answered(screen->showDialogWaiting(true));
    harness.advance(1);
    screen->forceCloseAllDialog();
    EXPECT_EQ(answered->getParent(), nullptr);
    // At 31 s after the show the 25 s time-out is well past. Had the count outlived the wait, the
    // main connection would have been dropped and an attempt counted.
    harness.advance(30);
    EXPECT_TRUE(main()->isConnected());
    EXPECT_EQ(GMReconnectBase::getInstance()->getAttempts(), 0);
    EXPECT_FALSE(screen->getShadowLayer()->isVisible());

    // A message box opening over a wait removes the wait.
    GMDialogWait* wait = screen->showDialogWaiting(true);
    GMDialog* box = GMDialog::create(screen);
    screen->addChild(box, kZoderShadow + 1);
    box->show();
    // No frame runs between show() and this check, so opening the box must itself take the wait
    // away.
    EXPECT_EQ(wait->getParent(), nullptr);
}

TEST_F(Waits, ReconnectWaitRestartsItsCountWhenShownAgainButTheLoginWaitKeepsItsDeadline)
{
    GMDialogWaitReconnect* reconnect = screen->getDialogWaitReconnect();
    EXPECT_EQ(reconnect->getLocalZOrder(), kZoderShadow + 10);
    reconnect->Show();
    harness.advance(8);
    reconnect->Show();
    harness.advance(8);
    EXPECT_TRUE(reconnect->isVisible()) << "16 s after the first show, 8 s after the second";
    // The second show at 8 s started a new count of 12 s, which ends at 20 s; this reads at 20.2
    // s.
    harness.advance(4.2);
    EXPECT_FALSE(reconnect->isVisible());

    GMDialogWaitLogin* login = screen->getDialogWaitLogin();
    EXPECT_EQ(login->getLocalZOrder(), kZoderShadow + 1);
    int expired = 0;
    login->setCallbackExpire([&] { ++expired; });
    login->Show();
    harness.advance(10);
    login->Show();
    // The login wait counts 15 s from its first show, so it ends at 15 s although it was shown
    // again at 10 s; this reads at 15.2 s.
    harness.advance(5.2);
    EXPECT_FALSE(login->isVisible());
    EXPECT_EQ(expired, 1);
    // A count begun by the second show would have ended at 25 s, and by now 30.2 s have passed.
    harness.advance(15);
    EXPECT_EQ(expired, 1) << "the second show's count went with the close";

    // Without a call-back the time-out must still hide the wait.
    login->setCallbackExpire(nullptr);
    login->Show();
    harness.advance(15.2);
    EXPECT_FALSE(login->isVisible());
}

TEST_F(Waits, TheMiniGameLoadWaitBlocksTouchesOnlyWhileItsConnectionIsDown)
{
    screen->showDialogWaitingMiniGame();
    // Held so the replaced wait's address stays its own (a freed one can come back for the new).
    eng::RefPtr<GMDialogWaitMiniGame> down =
        dynamic_cast<GMDialogWaitMiniGame*>(screen->getChildByName("dialog_wait_mini"));
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->getLocalZOrder(), kZoderShadowExtend + 3);
    EXPECT_TRUE(down->isVisible());
    // Nothing is connected yet, so the wait has a backdrop as large as the visible screen to catch
    // touches.
    ASSERT_NE(down->getBackdrop(), nullptr);
    EXPECT_EQ(down->getBackdrop()->getContentSize(), screen->getVisibleSize());

    connectBoth();
    screen->showDialogWaitingMiniGame();  // replaces the first
    auto* up = dynamic_cast<GMDialogWaitMiniGame*>(screen->getChildByName("dialog_wait_mini"));
    ASSERT_NE(up, nullptr);
    EXPECT_NE(up, down.get());
    EXPECT_EQ(down->getParent(), nullptr) << "the first wait was taken off the screen";
    // With the connection up there is no backdrop, so touches outside the wait reach the screen.
    EXPECT_EQ(up->getBackdrop(), nullptr);
    screen->hidenDialogWaitingMiniGame();
    EXPECT_FALSE(screen->IsShowDialogWaitingMiniGame());
}

TEST_F(Waits, EveryMiniGameReconnectShowStartsAnAttempt)
{
    auto* wait = GMDialogWaitReconnectMiniGame::create();
    screen->addChild(wait);
    // Attempts are counted by their log line, because the state of the connection would not tell
    // one attempt from two.
    const char kAttempt[] = "SFSConnectionMiniGame: connectToServer";
    wait->Show();
    harness.runFrames(1);  // the attempt is the first step of the wait's sequence
    EXPECT_EQ(harness.countLogLines(kAttempt), 1);
    // Waits for the server to see the session, so that the first attempt has landed before the
    // wait is closed.
    ASSERT_TRUE(servers.mini.waitForSessions(1, 5s));
    wait->Close();
    EXPECT_FALSE(wait->isVisible());
    // Longer than the 12 s time-out, so a count that survived Close() would have shown its toast
    // by now.
    harness.advance(13);
    EXPECT_EQ(harness.findByType<GMToast>(), nullptr) << "a closed wait has no time-out";
    wait->Show();
    harness.runFrames(1);
    // The log still holds the first attempt, so two lines mean that this show added exactly one.
    EXPECT_EQ(harness.countLogLines(kAttempt), 2);

    GMWaitNode* spinner = GMWaitNode::create();
    screen->addChild(spinner);
    EXPECT_FALSE(spinner->isVisible());
    spinner->startWait();
    harness.advance(0.5);
    EXPECT_TRUE(spinner->isVisible());
    // A quarter turn in 0.5 s, which is half a turn a second.
    EXPECT_NEAR(spinner->getSpinner()->getRotation(), 90.0f, 2.0f);
    spinner->stopWait();
    // Stopping must end the rotation itself and not merely hide the spinner.
    EXPECT_EQ(spinner->getSpinner()->getNumberOfRunningActions(), 0u);
}

}  // namespace
