// Game selection: tiles from the login's game servers, choosing a game on this server, on another
// one or on none, the mini games' "mn_data" switches, and the back key's logout box.
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/core/GMSupport.h"
#include "Classes/core/SFSConnection.h"
#include "Classes/screens/GMGroup2Game.h"
#include "Classes/screens/GMLobbyScene.h"
#include "Classes/screens/GMSelectGame.h"
#include "Classes/ui/GMDialog.h"
#include "Classes/ui/GMDialogWaitLogin.h"
#include "Classes/ui/GMToast.h"
#include "engine/testing/TestHarness.h"
#include "engine/text/Label.h"
#include "engine/ui/ListView.h"
#include "support/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;

class SelectGameScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(servers.start());
        ASSERT_TRUE(servers.connectBoth(harness));
        saved = GMSelectGame::VecIDZone;
        GMSelectGame::registerInRegistry();
    }
    void TearDown() override
    {
        GMSelectGame::VecIDZone = saved;
        GMRegistry::getInstance()->clear();
        servers.stop();
    }
    void enter()
    {
        screen = GMSelectGame::create();
        ASSERT_TRUE(screen);
        harness.enterScene(screen.get());
        harness.runFrames(2);
    }
    std::string toast()
    {
        auto* t = dynamic_cast<GMToast*>(harness.findByName(GMBaseScene::kToastName));
        return t && t->getLabel() ? t->getLabel()->getString() : "";
    }
    bool sentOn(localserver::GameServer& server, const std::string& text)
    {
        return harness.runUntil([&] {
            for (const auto& p : server.received())
                if (p.command + " " + p.fields == text) return true;
            return false;
        }, 3.0);
    }
    eng::TestHarness harness;
    testsupport::LoopbackGameServers servers;
    std::vector<GMSerVerLoginHttp> saved;
    eng::RefPtr<GMSelectGame> screen;
};

TEST_F(SelectGameScreen, NoServersNoScreenThreeServersTwoTiles)
{
    GMSelectGame::VecIDZone.clear();
    EXPECT_EQ(GMSelectGame::create(), nullptr);
    GMSelectGame::VecIDZone = {{"127.0.0.1", 1, 5}, {"127.0.0.1", 1, 777}, {"127.0.0.1", 1, 9}};
    enter();
    auto& items = screen->getGamesList()->getItems();
    ASSERT_EQ(items.size(), 2u);
    // Zone 777 is not in the zone table: its place stays empty.
    EXPECT_TRUE(harness.findByName("sg_game_5", items.at(0)));
    EXPECT_EQ(harness.findAll([](eng::Node* n) { return n->getName().rfind("sg_game_", 0) == 0; }, items.at(0)).size(), 1u);
    EXPECT_TRUE(harness.findByName("sg_game_9", items.at(1)));
}

TEST_F(SelectGameScreen, AGameOnThisServerOpensItsLobbyAtOnce)
{
    GMCommon* common = GMCommon::getInstance();
    // Connected to the server the login named (as a name: "127.0.0.1" marks a game not open).
    common->mServerGameHost = "localhost";
    GMSelectGame::VecIDZone = {{"localhost", 1, 5}, {"localhost", common->mServerGamePort, 5}};
    enter();
    screen->callbackGoGame(GMSelectGame::getIndexOfZone(5));
    harness.runFrames(2);
    EXPECT_NE(dynamic_cast<GMLobbyScene*>(harness.runningScene()), nullptr);
    EXPECT_EQ(common->mMe.mZoneID, 5);
    EXPECT_TRUE(sentOn(servers.main, std::string("110701 5") + SEPERATOR_ELEMENT + "1" + SEPERATOR_ELEMENT + "0"));
}

TEST_F(SelectGameScreen, AGameOnAnotherPortMovesTheConnectionAndWaits)
{
    localserver::GameServer second("second");
    ASSERT_TRUE(second.start("127.0.0.1", 0, false));
    GMCommon* common = GMCommon::getInstance();
    GMSelectGame::VecIDZone = {{"127.0.0.1", second.getPort(), 9}};
    // "127.0.0.1" means a game not open yet: only a toast, and the call-back is cleared.
    enter();
    screen->setCallBackLoginSuccess([] {});
    screen->callbackGoGame(GMSelectGame::getIndexOfZone(9));
    EXPECT_EQ(toast(), common->getStringforKey("game_comingsoon"));
    EXPECT_FALSE(screen->getCallBackLoginSuccess());

    std::string host = common->mServerGameHost;
    GMSelectGame::VecIDZone = {{"localhost", second.getPort(), 9}};
    screen->callbackGoGame(GMSelectGame::getIndexOfZone(9));
    EXPECT_EQ(common->mServerGameHost, "localhost");
    EXPECT_EQ(common->mServerGamePort, second.getPort());
    ASSERT_TRUE(harness.runUntil([&] { return second.sessionCount() == 1 && SFSConnection::getInstance()->isConnected(); }));
    EXPECT_EQ(harness.runningScene(), screen.get()) << "the lobby waits for the token login";
    ASSERT_TRUE(screen->getDialogWaitLogin());
    EXPECT_TRUE(screen->getDialogWaitLogin()->isVisible());
    // The token login's reply runs the call-back: lobby, zone, room request on the new server.
    std::function<void()> loggedIn = screen->getCallBackLoginSuccess();
    ASSERT_TRUE(loggedIn);
    loggedIn();
    harness.runFrames(2);
    EXPECT_NE(dynamic_cast<GMLobbyScene*>(harness.runningScene()), nullptr);
    EXPECT_TRUE(sentOn(second, std::string("110701 9") + SEPERATOR_ELEMENT + "1" + SEPERATOR_ELEMENT + "0"));
    SFSConnection::getInstance()->disconnectToServer();
    second.stop();
    common->mServerGameHost = host;
}

TEST_F(SelectGameScreen, AMiniGameSwitchedOffOnlyToasts)
{
    GMSelectGame::VecIDZone = {{"#minigame#", 0, 101}};
    std::string before = GMSupport::getInstance()->getMiniDataValue();
    GMSupport::getInstance()->setMiniDataValue("0,1,1,1");
    // The mini games open through the launcher, which exists with the exchange features on.
    GMCommon::getInstance()->setEnableChangeRevedoz(true);
    enter();
    ASSERT_TRUE(screen->getGMMenuMiniLayer());
    screen->callbackGoGame(GMSelectGame::getIndexOfZone(101));
    EXPECT_EQ(toast(), GMCommon::getInstance()->getStringforKey("game_comingsoon"));
    EXPECT_EQ(harness.runningScene(), screen.get());
    GMCommon::getInstance()->setEnableChangeRevedoz(false);
    GMSupport::getInstance()->setMiniDataValue(before);
}

TEST_F(SelectGameScreen, BackAsksAndLogsOut)
{
    bool login = false;
    GMRegistry::getInstance()->setScreenFactory(GMRegistry::Screen::Login, [&login] {
        login = true;
        return testsupport::PlainScreen::create();
    });
    GMSelectGame::VecIDZone = {{"localhost", 1, 5}};
    GMCommon::getInstance()->mMe.mDisplayName = "bob";
    enter();
    harness.pressBack();
    harness.runFrames(2);
    auto* box = dynamic_cast<GMDialog*>(harness.findByName("sg_logout_dialog"));
    ASSERT_TRUE(box);
    EXPECT_NE(box->getLbContent()->getString().find("\"bob\""), std::string::npos);
    harness.pressBack();  // a dialog is showing: nothing more
    EXPECT_EQ(harness.findAll([](eng::Node* n) { return n->getName() == "sg_logout_dialog"; }, screen.get()).size(), 1u);
    box->callBackYes();
    harness.runFrames(30);
    EXPECT_TRUE(login);
    EXPECT_FALSE(SFSConnection::getInstance()->isConnected());
}

}  // namespace
