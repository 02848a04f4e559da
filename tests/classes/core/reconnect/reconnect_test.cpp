// The reconnection policy against the local game server, on the headless harness with its manual
// clock: reconnect and token login after a drop, the attempt limit, expiry, the expired screen,
// the IP-family retries and the return to game selection.
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMExtensionResponse.h"
#include "Classes/core/GMReconnectBase.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/SFSConnection.h"
#include "engine/base/Clock.h"
#include "engine/scene/Director.h"
#include "engine/testing/TestHarness.h"
#include "tools/localserver/GameServer.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;
using Asked = std::vector<std::string>;

class Screen : public GMBaseScene
{
public:
    static Screen* create()
    {
        auto* screen = new Screen();
        return eng::autoreleaseIfInitialized(screen, screen->init());
    }
    void registerGMEvent() override
    {
        GMBaseScene::registerGMEvent();
        addGMEvent(EVENT_CONNECTION_LOST, [](GMJsonMessage) { GMReconnectBase::getInstance()->reconnectToServer(); });
    }
    void showDialogWaitingReconnect() override { asked.push_back("wait"); }
    void showDialogDisconnect() override { asked.push_back("disconnect"); }
    void showDialogSocketExpire() override
    {
        asked.push_back("expire");
        GMBaseScene::showDialogSocketExpire();  // marks the login expired
    }
    Asked asked;
};

class Reconnect : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start("127.0.0.1", 0, false));
        GMExtensionResponse::getInstance()->clear();
        GMCommon* common = GMCommon::getInstance();
        savedMe = common->mMe;
        common->mMe.mUserName = "alice";
        common->mMe.mAccessToken = "tok-7";
        common->mServerGameHost = "127.0.0.1";
        common->mServerGamePort = server.getPort();
        policy()->reset();  // stamps with the harness clock
        SFSConnection::getInstance()->ForceIPv6(false);
        screen = Screen::create();
        harness.enterScene(screen);
    }
    void TearDown() override
    {
        SFSConnection::getInstance()->disconnectToServer();
        SFSConnection::getInstance()->ForceIPv6(false);
        server.stop();
        GMCommon::getInstance()->mMe = savedMe;
        GMRegistry::getInstance()->clear();
        GMExtensionResponse::getInstance()->clear();
        // Back to a clean policy for the next test.
        policy()->connectSuccess();
        policy()->reset();
    }
    static GMReconnectBase* policy() { return GMReconnectBase::getInstance(); }
    static SFSConnection* link() { return SFSConnection::getInstance(); }

    std::vector<std::string> tokenLogins() const
    {
        std::vector<std::string> out;
        for (const auto& p : server.received())
            if (p.command == CMD_LOGIN_TOKEN) out.push_back(p.fields);
        return out;
    }

    eng::TestHarness harness;
    localserver::GameServer server{"main"};
    GM_ME_Data savedMe;
    Screen* screen = nullptr;
};

TEST_F(Reconnect, ADroppedConnectionComesBackAndSendsTheTokenLogin)
{
    link()->connectToServer("127.0.0.1", server.getPort());
    ASSERT_TRUE(harness.runUntil([&] { return tokenLogins().size() == 1; }));
    ASSERT_TRUE(server.waitForSessions(1, 5s));

    server.closeSessions();  // the server drops the client
    ASSERT_TRUE(harness.runUntil([&] { return tokenLogins().size() == 2; }));
    EXPECT_TRUE(link()->isConnected());
    std::string login = tokenLogins()[1];
    EXPECT_EQ(login.substr(0, login.find('\x01', login.find('\x01') + 1)), "alice\x01tok-7");
    EXPECT_EQ(screen->asked, (Asked{"wait"}));
    EXPECT_FALSE(policy()->getReconnecting());
    EXPECT_EQ(policy()->getAttempts(), 1) << "a connection alone clears nothing";
    EXPECT_TRUE(harness.logContains("GMReconnectBase::reconnectToServer:: success"));
    GMJsonMessage accepted(CMD_LOGIN_TOKEN);
    accepted.setSuccess(true);
    harness.clock().advanceMillis(60000);
    screen->callGMEvent(CMD_LOGIN_TOKEN, accepted);
    EXPECT_EQ(policy()->getAttempts(), 0) << "cleared by the token login's reply";
    EXPECT_EQ(policy()->getTimeEnterBackground(), eng::Clock::monotonicMillis()) << "and the clock restamped";
}

TEST_F(Reconnect, AServerThatDropsEveryTokenLoginIsGivenUpOn)
{
    // Accepts, then closes the session on the token login: connects succeed, logins never do.
    server.setHandler(CMD_LOGIN_TOKEN, [](localserver::GameSession& session, const localserver::ReceivedPacket&) {
        session.close();
    });
    link()->connectToServer("127.0.0.1", server.getPort());
    ASSERT_TRUE(harness.runUntil([&] { return !screen->asked.empty() && screen->asked.back() == "disconnect"; }, 20.0))
        << tokenLogins().size() << " token logins";
    EXPECT_EQ(screen->asked, (Asked{"wait", "wait", "wait", "disconnect"}));
    harness.runUntil([] { return false; }, 0.3);
    EXPECT_EQ(tokenLogins().size(), 4u) << "the first connection and three attempts";
}

TEST_F(Reconnect, TheFourthAttemptWithoutASuccessShowsTheDisconnectedDialog)
{
    // Wait-dialog time-outs one after another: each call drops the attempt before it completes.
    for (int i = 0; i < 4; ++i) policy()->reconnectToServer();
    EXPECT_EQ(screen->asked, (Asked{"wait", "wait", "wait", "disconnect"}));
    EXPECT_EQ(harness.countLogLines("GMReconnectBase::reconnectToServer:: request"), 3);
    EXPECT_FALSE(link()->isConnected());

    // A success in between clears the count: the next loss reconnects again.
    policy()->connectSuccess();
    policy()->reset();
    screen->asked.clear();
    policy()->reconnectToServer();
    EXPECT_EQ(screen->asked, (Asked{"wait"}));
}

TEST_F(Reconnect, EightMinutesAfterTheLastStampTheLoginHasExpired)
{
    harness.clock().advanceMillis(479000);  // 7 min 59 s: still in time
    policy()->reconnectToServer();
    EXPECT_EQ(screen->asked, (Asked{"wait"}));

    harness.clock().advanceMillis(481000);  // 8 min 1 s after that attempt's stamp
    int64_t stamp = policy()->getTimeEnterBackground();
    policy()->reconnectToServer();
    EXPECT_EQ(screen->asked, (Asked{"wait", "expire"}));
    EXPECT_EQ(policy()->getTimeEnterBackground(), stamp);  // the stamp is left as it was
    EXPECT_TRUE(screen->getSocketEXPIRE());

    // A ping restamps the clock, but this screen stays expired and never reconnects.
    policy()->setTimeEnterBackground(eng::Clock::monotonicMillis());
    policy()->reconnectToServer();
    EXPECT_EQ(screen->asked, (Asked{"wait", "expire"}));
    harness.runFrames(3);
    EXPECT_EQ(server.sessionCount(), 0u);
}

TEST_F(Reconnect, AnExpiredScreenDropsTheConnectionAndShowsNothing)
{
    link()->connectToServer("127.0.0.1", server.getPort());
    ASSERT_TRUE(harness.runUntil([&] { return tokenLogins().size() == 1; }));
    screen->setSocketEXPIRE(true);
    server.closeSessions();
    ASSERT_TRUE(harness.runUntil([&] { return !link()->isConnected() && GMExtensionResponse::getInstance()->size() == 0; }));
    harness.runFrames(5);
    EXPECT_TRUE(screen->asked.empty());
    EXPECT_EQ(tokenLogins().size(), 1u);
    EXPECT_FALSE(link()->isConnected());
}

TEST_F(Reconnect, AFailedConnectFlipsTheFamilyAndRetriesUntilTheThirdFailure)
{
    GMCommon::getInstance()->mServerGamePort = localserver::GameServer::refusedPort();
    policy()->reconnectToServer();
    ASSERT_TRUE(harness.runUntil([&] { return screen->asked.size() == 2; }));
    EXPECT_EQ(screen->asked, (Asked{"wait", "disconnect"}));
    EXPECT_TRUE(harness.logContains("GMReconnectBase::reconnectToServerIpv4Ipv6::0"));
    EXPECT_TRUE(harness.logContains("GMReconnectBase::reconnectToServerIpv4Ipv6::1"));
    EXPECT_TRUE(harness.logContains("GMReconnectBase::reconnectToServerIpv4Ipv6::2"));
    EXPECT_EQ(harness.countLogLines("connectToServer host 127.0.0.1"), 3);  // the attempt and two retries
    EXPECT_TRUE(link()->ForceIPv6());  // flipped three times from off
    EXPECT_EQ(policy()->getFamilyRetries(), 0);
}

TEST_F(Reconnect, ASuccessfulConnectionResetsTheFamilyRetries)
{
    // One failed attempt retried over the other family, and that retry connects.
    policy()->reconnectToServerIpv4Ipv6();
    EXPECT_EQ(policy()->getFamilyRetries(), 1);
    ASSERT_TRUE(harness.runUntil([&] { return tokenLogins().size() == 1; }));
    EXPECT_EQ(policy()->getFamilyRetries(), 0);

    // Much later the connection fails again: the full three failures are needed for the dialog.
    link()->disconnectToServer();
    link()->ForceIPv6(false);
    harness.clearLog();
    GMCommon::getInstance()->mServerGamePort = localserver::GameServer::refusedPort();
    policy()->reconnectToServer();
    ASSERT_TRUE(harness.runUntil([&] { return screen->asked.size() == 2; }));
    EXPECT_EQ(harness.countLogLines("connectToServer host 127.0.0.1"), 3);
}

TEST_F(Reconnect, TheLoginAfterAReconnectReturnsToGameSelection)
{
    Screen* selection = nullptr;
    GMRegistry::getInstance()->setScreenFactory(GMRegistry::Screen::GameSelection, [&selection] {
        selection = Screen::create();
        return selection;
    });
    policy()->reconnectToServer();
    auto loginSuccess = screen->getCallBackLoginSuccess();
    ASSERT_TRUE(loginSuccess);
    loginSuccess();  // the token-login reply named no table
    harness.runFrames(2);
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), selection);
}

}  // namespace
