// The launcher against the local mini-game server over real TCP: it connects on demand, logs in
// with "2016008", opens a test window, carries it to the next screen with its z-order and handlers
// while a hidden one is closed, and after a refused connect and two retries closes the mini games
// with a toast.
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMExtensionResponse.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSupport.h"
#include "Classes/core/MiniGameManager.h"
#include "Classes/core/SFSConnectionMiniGame.h"
#include "Classes/screens/GMMenuMiniLayer.h"
#include "Classes/ui/GMToast.h"
#include "engine/testing/TestHarness.h"
#include "engine/text/Label.h"
#include "support/LocalServerHarness.h"
#include "support/LauncherTestScreen.h"
#include "support/MiniWindowDouble.h"
#include "support/TaiXiuWindowDouble.h"
#include "tools/localserver/GameServer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using testsupport::LocalServerHarness;
using testsupport::LauncherTestScreen;
using testsupport::MiniWindowDouble;
using testsupport::TaiXiuWindowDouble;

// Plays the launcher, the mini-game connection and the window manager against servers running
// inside the test, so replies travel through the real connection instead of being handed in. SetUp
// first logs in over the web server to obtain a token, then points the shared settings at the
// mini-game server's port; the launcher connects with these on its first opener. Window doubles
// stand behind the registry's factories and write down what happens to them. Most of this state
// sits in singletons that outlive a test, which is why SetUp fills it in and TearDown puts it
// back.
class LauncherLoopback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, yet TearDown still runs, so TearDown has
        // to cope with a setup that stopped halfway.
        ASSERT_TRUE(h.started());
        GMCommon* common = GMCommon::getInstance();
        common->loadTextTables();
        // Has to be on before a screen is created: a screen made while it is off gets no launcher.
        common->setEnableChangeRevedoz(true);
        common->mTaiXiuOnTop = false;
        common->mTaiXiuAuto = false;
        // The first use of GMCommon loads the deployment settings over the harness's keys.
        GMSupport::setKeySuffix(LocalServerHarness::kKeySuffix);
        GMSupport::setOtpKey(LocalServerHarness::kOtpKey);
        GMSupport::setReceiptKey(LocalServerHarness::kReceiptKey);
        auto reply = h.post("login", h.freshKey(), LocalServerHarness::loginBody("demo01", "demo123"));
        auto login = LocalServerHarness::parse(reply.decoded);
        // The checks run left to right and stop at the first that fails, because looking up a
        // member needs an object and reading the token needs the member to exist.
        ASSERT_TRUE(login.IsObject() && login.HasMember("token") && login["token"].IsString())
            << reply.status << " " << reply.error << " " << reply.decoded;
        common->mMe.mUserName = "demo01";
        common->mMe.mAccessToken = login["token"].GetString();
        common->mServerMiniHost = "127.0.0.1";
        // The port is asked of the running server, so this line depends on the started() check
        // above.
        common->mServerMiniPort = h.server().miniServer().getPort();
        GMExtensionResponse::getInstance()->clear();
        MiniWindowDouble::journal().clear();
        GMRegistry::getInstance()->setMiniGameFactory(kNameMiniTaiXiu, [] { return TaiXiuWindowDouble::make(); });
        GMRegistry::getInstance()->setMiniGameFactory(kNameMiniBauCua, [] { return MiniWindowDouble::make(); });
    }
    void TearDown() override
    {
        MiniGameManager::getInstance()->ClearAllMini();
        SFSConnectionMiniGame::getInstance()->disconnectToServer();
        // Retries flip the address family on the shared connection; without this the next test
        // could begin on the other family.
        SFSConnectionMiniGame::getInstance()->ForceIPv6(false);
        GMRegistry::getInstance()->clear();
        GMCommon::getInstance()->setEnableChangeRevedoz(false);
        GMCommon::getInstance()->mTaiXiuOnTop = true;
        GMExtensionResponse::getInstance()->clear();
    }

    // Members are built in this order and destroyed in reverse, so the engine harness exists
    // before the servers and outlives them.
    eng::TestHarness harness;
    LocalServerHarness h;
};

TEST_F(LauncherLoopback, LogsInOpensCarriesAndGivesUpAfterTwoRetries)
{
    MiniGameManager* manager = MiniGameManager::getInstance();
    LauncherTestScreen* first = LauncherTestScreen::create();
    harness.enterScene(first);
    GMMenuMiniLayer* launcher = first->getGMMenuMiniLayer();
    ASSERT_NE(launcher, nullptr);

    launcher->cbTaiXiu();
    // The opener only starts the connect. The window is added after the token login has been
    // answered, so frames have to run until the child appears.
    ASSERT_TRUE(harness.runUntil([&] { return first->getChildByName(kNameMiniTaiXiu) != nullptr; }));
    auto sent = h.server().miniServer().received();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0].command, CMD_MINI_LOGIN_TOKEN);
    // The user name leads the login's fields; "demo01" is six characters long, and what follows it
    // is left unchecked.
    EXPECT_EQ(sent[0].fields.substr(0, 6), "demo01");
    EXPECT_TRUE(SFSConnectionMiniGame::getInstance()->getIsLogin());
    EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney1, 5000000.0);  // the login reply's balances
    EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney2, 200000.0);

    // Its first information message shows it; Bau Cua opens at once (logged in) and stays hidden.
    auto* taiXiu = dynamic_cast<BaseMiniGame*>(first->getChildByName(kNameMiniTaiXiu));
    // Handed straight to the screen rather than sent by the server. It makes the window visible
    // and also ends the waiting dialog.
    first->callGMEvent(MiniWindowDouble::kInfoCommand, GMJsonMessage(MiniWindowDouble::kInfoCommand));
    EXPECT_TRUE(taiXiu->isVisible());
    EXPECT_FALSE(first->IsShowDialogWaitingMiniGame());
    launcher->cbBauCua();
    auto* bauCua = dynamic_cast<BaseMiniGame*>(first->getChildByName(kNameMiniBauCua));
    ASSERT_NE(bauCua, nullptr);
    EXPECT_FALSE(bauCua->isVisible());
    manager->changeZOrderMiniGame(taiXiu);
    ASSERT_EQ(manager->getNumberMiniGameActi(), 2);

    LauncherTestScreen* second = LauncherTestScreen::create();
    // From here on the test uses second and taiXiu; first is not touched again after the swap.
    GMCommon::replaceScene(first, second);
    harness.runFrames(2);
    ASSERT_EQ(harness.runningScene(), second);
    EXPECT_EQ(taiXiu->getParent(), second);
    EXPECT_EQ(taiXiu->getLocalZOrder(), kZoderShadowExtend - 2);
    // Parent, scene target and event handler are checked separately, since moving the node to a
    // new parent would not by itself prove that messages reach it there.
    EXPECT_EQ(taiXiu->getGMSceneTarget(), second);
    EXPECT_TRUE(second->hasGMEvent(MiniWindowDouble::kInfoCommand));
    EXPECT_EQ(manager->getNumberMiniGameActi(), 1);  // the hidden Bau Cua was closed
    // Searched by name, because bauCua points to a window that has been closed by now.
    EXPECT_EQ(second->getChildByName(kNameMiniBauCua), nullptr);
    EXPECT_EQ(manager->getGMMenuMiniLayer(), second->getGMMenuMiniLayer());

    // The server goes away: a refused connect, two retries with the address family flipped, then
    // the toast and every window closed.
    SFSConnectionMiniGame::getInstance()->disconnectToServer();
    GMCommon::getInstance()->mServerMiniPort = localserver::GameServer::refusedPort();
    second->getGMMenuMiniLayer()->cbBauCua();
    const std::string expected = GMCommon::getInstance()->getStringforKey("gamemini_donotload");
    ASSERT_TRUE(harness.runUntil([&] { return second->toastText() == expected; }));
    // The number in the log starts at 0, so one connect and two retries end at 2, and a line with
    // 3 would be one retry too many.
    for (const char* line : {"reconnectToServerIpv4Ipv6::0", "reconnectToServerIpv4Ipv6::1",
                             "reconnectToServerIpv4Ipv6::2"})
        EXPECT_TRUE(harness.logContains(line)) << line;
    EXPECT_FALSE(harness.logContains("reconnectToServerIpv4Ipv6::3"));
    EXPECT_EQ(manager->getNumberMiniGameActi(), 0);
    EXPECT_EQ(second->getChildByName(kNameMiniTaiXiu), nullptr);
    EXPECT_FALSE(second->IsShowDialogWaitingMiniGame());
}

}  // namespace

namespace {

// Here connecting succeeds and the login fails. If a bare connection reset the retry count, the
// launcher would reconnect without end.
TEST_F(LauncherLoopback, AServerThatDropsEveryTokenLoginIsGivenUpOn)
{
    LauncherTestScreen* screen = LauncherTestScreen::create();
    harness.enterScene(screen);
    screen->getGMMenuMiniLayer()->cbTaiXiu();
    ASSERT_TRUE(harness.runUntil([&] { return screen->getChildByName(kNameMiniTaiXiu) != nullptr; }));
    localserver::GameServer& mini = h.server().miniServer();
    // Counts over all packets received so far, adding one for each token login, so callers compare
    // two readings.
    auto logins = [&] {
        size_t n = 0;
        for (const auto& p : mini.received()) n += p.command == CMD_MINI_LOGIN_TOKEN;
        return n;
    };
    // Taken while the server still answers normally; it holds the login that opened Tai Xiu, which
    // must not count as a retry.
    const size_t before = logins();

    // From now on the server accepts connections and closes them on the token login.
    mini.setHandler(CMD_MINI_LOGIN_TOKEN, [](localserver::GameSession& session, const localserver::ReceivedPacket&) {
        session.close();
    });
    // Sessions are cut after the handler is replaced, so that the first reconnect already meets
    // the server that hangs up.
    mini.closeSessions();
    const std::string expected = GMCommon::getInstance()->getStringforKey("gamemini_donotload");
    ASSERT_TRUE(harness.runUntil([&] { return screen->toastText() == expected; })) << logins() - before;
    EXPECT_EQ(logins() - before, size_t(GMMenuMiniLayer::kMaxRetry)) << "one token login per retry";
    EXPECT_EQ(MiniGameManager::getInstance()->getNumberMiniGameActi(), 0);
    // The condition never holds, so this just lets 0.3 seconds pass, time in which a stray retry
    // would show up.
    harness.runUntil([] { return false; }, 0.3);
    EXPECT_EQ(logins() - before, size_t(GMMenuMiniLayer::kMaxRetry)) << "and no more after giving up";
}

}  // namespace
