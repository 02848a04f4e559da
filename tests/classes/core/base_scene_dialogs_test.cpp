// What the base screen shows and hides with the dialogs: the three dialogs that end a login, the
// server message box and its master views, the settings slot, and the login wait's expiry going
// through the screen's own connect-failed dialog.
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMExtensionResponse.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/SFSConnection.h"
#include "Classes/core/SFSConnectionMiniGame.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMDialog.h"
#include "Classes/ui/GMDialogExtend.h"
#include "Classes/ui/GMDialogSystem.h"
#include "Classes/ui/GMDialogWaitLogin.h"
#include "Classes/ui/GMDialogWaitReconnect.h"
#include "support/DialogTestSupport.h"
#include "engine/scene/Director.h"
#include "engine/testing/TestHarness.h"
#include "engine/text/Label.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using testsupport::PlainScreen;
using testsupport::tapNode;

// Expected texts come from the game's own string lookup, so rewording a string does not break
// these tests.
std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }

// Runs a plain screen against two local servers, one for the main connection and one for the mini
// games. A counting factory stands in the login slot, so a test can tell whether confirming a
// dialog led to the login screen.
class BaseSceneDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::loadDialogSheets(harness));
        ASSERT_TRUE(servers.start());
        GMExtensionResponse::getInstance()->clear();
        // The factory captures this fixture, so TearDown has to clear the registry before the
        // fixture is gone.
        GMRegistry::getInstance()->setScreenFactory(GMRegistry::Screen::Login, [this] {
            ++loginScreens;
            return PlainScreen::create();
        });
        screen = PlainScreen::create();
        harness.enterScene(screen);
    }
    void TearDown() override
    {
        servers.stop();
        GMRegistry::getInstance()->clear();
        GMExtensionResponse::getInstance()->clear();
    }
    // A failed assertion here only leaves this helper; the calling test is marked as failed but
    // carries on.
    void connectBoth() { ASSERT_TRUE(servers.connectBoth(harness)); }

    // Declared first, so it is built before the servers and destroyed after them.
    eng::TestHarness harness;
    testsupport::LoopbackGameServers servers;
    PlainScreen* screen = nullptr;
    int loginScreens = 0;
};

TEST_F(BaseSceneDialogs, TheThreeDialogsThatEndALogin)
{
    struct Case
    {
        const char* name;
        std::function<void(GMBaseScene*)> show;
        std::string title, content;
        bool loginWaitStays;   // only the reconnect wait is closed
        bool recordCleared;    // account name, password and token forgotten
        bool mainAfterShow;    // the main connection after the dialog appeared
        int loginScreensAfterConfirm;
        bool mainAfterConfirm, miniAfterConfirm;
    };
    // The rows differ in what they give up. A failed connection forgets the account and drops the
    // main connection at once, but stays on the screen. A disconnect keeps both connections until
    // the confirmation, then closes them and goes to login. An expired login also goes to login,
    // but leaves both connections up and the login wait open.
    const Case cases[] = {
        {"connect failed", [](GMBaseScene* s) { s->showDialogConnectServerFail(); }, "ADMIN",
         text("connect_fail_content"), false, true, false, 0, false, true},
        {"disconnected", [](GMBaseScene* s) { s->showDialogDisconnect(); }, text("disconnect_title"),
         text("disconnect_content"), false, false, true, 1, false, false},
        {"login expired", [](GMBaseScene* s) { s->showDialogSocketExpire(); }, text("disconnect_title"),
         text("expire_socket_content"), true, false, true, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen = PlainScreen::create();
        harness.enterScene(screen);
        loginScreens = 0;
        // A reference to the shared record, filled again each round because the first row empties
        // it.
        GM_ME_Data& me = GMCommon::getInstance()->mMe;
        me.mUserName = "alice";
        me.mPassword = "secret";
        me.mAccessToken = "tok-7";
        connectBoth();
        // Both waits are opened so that each row can show which of them its dialog closes.
        screen->getDialogWaitLogin()->Show();
        screen->getDialogWaitReconnect()->Show();

        c.show(screen);
        EXPECT_FALSE(screen->getDialogWaitReconnect()->isVisible());
        EXPECT_EQ(screen->getDialogWaitLogin()->isVisible(), c.loginWaitStays);
        EXPECT_EQ(me.mAccessToken.empty(), c.recordCleared);
        EXPECT_EQ(me.mUserName.empty(), c.recordCleared);
        EXPECT_EQ(me.mPassword.empty(), c.recordCleared);
        EXPECT_EQ(SFSConnection::getInstance()->isConnected(), c.mainAfterShow);

        // Searching by type catches a second box as well, so one event must not stack two dialogs.
        auto boxes = harness.findAllByType<GMDialog>(screen);
        ASSERT_EQ(boxes.size(), 1u);
        GMDialog* box = boxes.front();
        EXPECT_EQ(box->getLocalZOrder(), kZoderShadow + 1);
        EXPECT_EQ(box->getPosition(), eng::Vec2(667, 375));
        EXPECT_EQ(box->getLbTitle()->getString(), c.title);
        EXPECT_EQ(box->getLbContent()->getString(), c.content);
        EXPECT_FALSE(box->getBtnNo()->isVisible());
        EXPECT_EQ(box->getBtnYes()->getTitleText(), text("ok"));

        harness.advance(0.3);
        tapNode(harness, box->getBtnYes());
        harness.advance(0.3);
        EXPECT_EQ(loginScreens, c.loginScreensAfterConfirm);
        if (c.loginScreensAfterConfirm) {
            EXPECT_NE(harness.runningScene(), screen);
        }
        EXPECT_EQ(SFSConnection::getInstance()->isConnected(), c.mainAfterConfirm);
        EXPECT_EQ(SFSConnectionMiniGame::getInstance()->isConnected(), c.miniAfterConfirm);
        // The rows end with different connections still open; closing both lets the next round
        // connect from the same starting point.
        SFSConnection::getInstance()->disconnectToServer();
        SFSConnectionMiniGame::getInstance()->disconnectToServer();
    }
    EXPECT_TRUE(harness.logContains("GMBaseScene::showDialogConnectServerFail"));
    EXPECT_TRUE(harness.logContains("GMBaseScene::showDialogDisconnect()"));
}

// The expired flag belongs to the screen, not to the dialog: closing the box does not clear it,
// and later dialogs on that screen stay away.
TEST_F(BaseSceneDialogs, AfterTheLoginExpiredNothingMoreIsShown)
{
    screen->showDialogSocketExpire();
    EXPECT_TRUE(screen->getSocketEXPIRE());
    screen->forceCloseAllDialog();
    harness.advance(0.5);
    // Without this starting point the null checks further down could not tell a suppressed dialog
    // from one that was already open.
    ASSERT_EQ(harness.findByType<GMDialog>(), nullptr);

    screen->getDialogWaitLogin()->Show();
    screen->showDialogDisconnect();
    EXPECT_FALSE(screen->getDialogWaitLogin()->isVisible()) << "the waits still close";
    screen->showDialogSocketExpire();
    screen->showDialogServer("tin", nullptr);
    // The server message uses a dialog class of its own, so both types have to be searched.
    EXPECT_EQ(harness.findByType<GMDialog>(), nullptr);
    EXPECT_EQ(harness.findByType<GMDialogSystem>(), nullptr);
    // The missing log line shows that the disconnect call stopped before its dialog part, although
    // it had closed the wait.
    EXPECT_FALSE(harness.logContains("GMBaseScene::showDialogDisconnect()"));

    // A new screen starts with the flag clear.
    PlainScreen* next = PlainScreen::create();
    harness.enterScene(next);
    EXPECT_FALSE(next->getSocketEXPIRE());
}

TEST_F(BaseSceneDialogs, AServerMessageHidesTheMasterViewsUntilConfirmed)
{
    eng::Node* view = eng::Node::create();
    screen->addChild(view);
    // Registration is what makes the view hide and return with the server message; being a child
    // of the screen is not what this test relies on.
    screen->push_backMasterView(view);
    // An ordinary dialog is left open to show that the server message takes it off the screen.
    GMDialog* open = GMDialog::create(screen);
    screen->addChild(open, kZoderShadow + 1);
    open->show();

    int confirmed = 0;
    // The check inside the call-back fixes the order: the caller is told first, and the views come
    // back afterwards.
    screen->showDialogServer("Bảo trì lúc 12 giờ", [&] {
        ++confirmed;
        EXPECT_FALSE(view->isVisible()) << "the caller's call-back runs first";
    });
    EXPECT_EQ(open->getParent(), nullptr);
    GMDialogSystem* box = harness.findByType<GMDialogSystem>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getLocalZOrder(), kZoderShadowExtend + 2);
    EXPECT_FALSE(box->getBtnClose()->isVisible());
    EXPECT_EQ(box->getLbContent()->getString(), "Bảo trì lúc 12 giờ");
    harness.advance(0.5);
    // Half a second later the view is still hidden, so it is the confirmation that brings it back,
    // not the passing of time.
    EXPECT_FALSE(view->isVisible());
    tapNode(harness, box->getBtnConfirm());
    EXPECT_EQ(confirmed, 1);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(harness.findByType<GMDialogSystem>(), nullptr);
}

TEST_F(BaseSceneDialogs, TheSettingsButtonOpensWhateverFillsTheSettingsSlot)
{
    const size_t before = screen->getChildrenCount();
    screen->onSetting();
    EXPECT_EQ(screen->getChildrenCount(), before) << "an empty slot does nothing";

    // The panel is created with a null target on purpose of the check below: the screen has to
    // enter itself as the target when it opens the panel.
    GMRegistry::getInstance()->setPanelFactory("GMDialogSetting", [] { return GMDialogExtend::create(nullptr); });
    screen->onSetting();
    GMDialogExtend* panel = harness.findByType<GMDialogExtend>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getLocalZOrder(), kZoderShadowExtend + 1);
    EXPECT_EQ(panel->getPosition(), eng::Vec2(667, 380));
    EXPECT_EQ(panel->getGMSceneTarget(), screen);
    harness.advance(0.3);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(screen->getShadowLayerExtend()->isVisible());
}

TEST_F(BaseSceneDialogs, TheLoginWaitExpiresThroughTheScreensOwnConnectFailedDialog)
{
    class OwnFailure : public GMBaseScene
    {
    public:
        static OwnFailure* create()
        {
            auto* s = new OwnFailure();
            return eng::autoreleaseIfInitialized(s, s->init());
        }
        // Replaces the base behaviour completely, so no box is built and the counter is the sole
        // trace of the call.
        void showDialogConnectServerFail() override { ++failures; }
        int failures = 0;
    };
    OwnFailure* own = OwnFailure::create();
    harness.enterScene(own);
    own->getDialogWaitLogin()->Show();
    // The wait must have run out by 15.1 seconds and reported it exactly once.
    harness.advance(15.1);
    EXPECT_EQ(own->failures, 1);
    EXPECT_FALSE(own->getDialogWaitLogin()->isVisible());
    // A GMDialog here would mean that the expiry had used the base screen's dialog instead of the
    // override.
    EXPECT_EQ(harness.findByType<GMDialog>(), nullptr);
}

}  // namespace
