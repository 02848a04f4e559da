// Game selection: tiles from the login's game servers, choosing a game on this server, on another
// one or on none, the mini games' "mn_data" switches, the back key's logout box, the buttons and
// panels the two server switches allow, the daily bonus, pot hours, banners, the first-entry money
// switch and the activation prompt.
#include "Classes/core/GMClippingText.h"
#include "Classes/core/GMClippingTextData.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMEngine.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/core/GMSupport.h"
#include "Classes/core/SFSConnection.h"
#include "Classes/screens/BannerImageView.h"
#include "Classes/screens/GMGroup2Game.h"
#include "Classes/screens/GMHeaderBarLayer.h"
#include "Classes/screens/GMHukVang.h"
#include "Classes/screens/GMLobbyScene.h"
#include "Classes/screens/GMMenuMiniLayer.h"
#include "Classes/screens/GMSelectGame.h"
#include "Classes/screens/GMSelectGamePanel.h"
#include "Classes/ui/GMDialog.h"
#include "Classes/ui/GMDialogDailyBonus.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMDialogSystem.h"
#include "Classes/ui/GMDialogWaitLogin.h"
#include "Classes/ui/GMToast.h"
#include "engine/platform/HostBridgeDouble.h"
#include "engine/testing/TestHarness.h"
#include "engine/text/Label.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"
#include "support/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;

// A panel in one of the screen's registry slots, counting what the screen asks of it.
class CountingPanel : public eng::Node, public GMSelectGamePanel
{
public:
    // Ownership goes to the engine's autorelease handling; the test keeps only a raw pointer,
    // which is good while the screen holds the panel as a child.
    static CountingPanel* create()
    {
        auto* p = new CountingPanel();
        return eng::autoreleaseIfInitialized(p, p->init());
    }
    void show() override { ++shows; }
    void refreshView() override { ++refreshes; }
    // Counted apart, so a test can tell that one tap both refreshed and showed the panel.
    int shows = 0, refreshes = 0;
    // Filled in by the test's factory from the badge labels the screen handed over, so a test can
    // check that a button's counter was passed along.
    size_t badgeLabels = 0;
    GMBaseScene* madeFor = nullptr;
};

// Fixture that connects the client to loopback game servers and then drives one screen at a time.
// A test fills GMSelectGame::VecIDZone before calling enter(), because the screen is built from
// that list and an empty one yields no screen. Replies are handed in through deliver(), while
// requests are looked up in what the servers received. Much of the state is static or lives in
// singletons, so TearDown puts it back for the next test.
class SelectGameScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(servers.start());
        ASSERT_TRUE(servers.connectBoth(harness));
        // Copied before any test replaces the list, so TearDown can put the same servers back.
        saved = GMSelectGame::VecIDZone;
        // Needed for each test, since TearDown clears the whole registry.
        GMSelectGame::registerInRegistry();
    }
    void TearDown() override
    {
        GMSelectGame::VecIDZone = saved;
        // Some tests install factories that capture their own local variables by reference. Those
        // locals are gone once the test body ends, so the factories must not survive into the next
        // test.
        GMRegistry::getInstance()->clear();
        GMCommon* common = GMCommon::getInstance();
        common->setEnableChangeRevedoz(false);
        common->mExchangeNeedsActivation = false;
        common->mZoneJackpot.clear();
        GMSelectGame::urlBanner1 = GMSelectGame::urlBanner2 = GMSelectGame::urlBanner3 = "";
        GMSelectGame::likBanner1 = GMSelectGame::likBanner2 = GMSelectGame::likBanner3 = "";
        // These two flags are static and outlive the screen. Left changed, they would suppress the
        // activation prompt or the money switch in a later test.
        GMSelectGame::dialogKHoatShow = false;
        GMSelectGame::sFirstEntry = true;
        servers.stop();
    }
    // Both server switches on: the exchange flag, and with it the reward feature (activated player).
    void rewardOn()
    {
        // Call this before turning activation on in a test: it resets that demand and checks that
        // the feature is really enabled. The ASSERT leaves only this helper, so a failure is
        // recorded but the calling test runs on.
        GMCommon* common = GMCommon::getInstance();
        common->setEnableChangeRevedoz(true);
        common->mExchangeNeedsActivation = false;
        common->mExchangeGamesRequired = 0;
        ASSERT_TRUE(GMSupport::getInstance()->IsEnalbeDThuong());
    }
    // Calls the screen's event handler directly, without the network, so a test can check the
    // result on the next line. With success false the fields are still filled in, which shows that
    // the screen looks at the flag and not just at the data.
    void deliver(const std::string& command, const std::string& fields, bool success = true)
    {
        GMJsonMessage m(command);
        m.setSuccess(success);
        m.setDataReceiver(fields);
        screen->callGMEvent(command, m);
    }
    size_t countOn(localserver::GameServer& server, const std::string& command)
    {
        // The log holds everything received since the server started, so tests that enter more
        // than once compare against an earlier count.
        size_t n = 0;
        for (const auto& p : server.received()) n += p.command == command;
        return n;
    }
    // Each call builds a fresh screen, so a second call in the same test stands for the next
    // visit: static state carries over, members do not. Set switches, balances and the server list
    // first, because entry already acts on them. Pointers taken from the previous screen should
    // not be used afterwards.
    void enter()
    {
        screen = GMSelectGame::create();
        ASSERT_TRUE(screen);
        harness.enterScene(screen.get());
        harness.runFrames(2);
    }
    // An empty string means that no toast was found or that it has no label, so comparing with ""
    // checks that nothing was said.
    std::string toast()
    {
        auto* t = dynamic_cast<GMToast*>(harness.findByName(GMBaseScene::kToastName));
        return t && t->getLabel() ? t->getLabel()->getString() : "";
    }
    // Waits up to 3 seconds, because a request crosses a real socket. Command and fields are
    // joined by one space, so a request without fields is matched by its command plus a trailing
    // space.
    bool sentOn(localserver::GameServer& server, const std::string& text)
    {
        return harness.runUntil([&] {
            for (const auto& p : server.received())
                if (p.command + " " + p.fields == text) return true;
            return false;
        }, 3.0);
    }
    // Members are destroyed in reverse order, so the screen reference is released while the
    // servers and the harness still exist.
    eng::TestHarness harness;
    testsupport::LoopbackGameServers servers;
    std::vector<GMSerVerLoginHttp> saved;
    eng::RefPtr<GMSelectGame> screen;
};

// One list item holds two places: zones 5 and 777 share the first and zone 9 starts the second,
// which makes two items for three servers.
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
    // rfind with position 0 matches only at the start of the name, so this counts the tiles in the
    // first item. One tile means that the unknown zone did not get one under another name.
    EXPECT_EQ(harness.findAll([](eng::Node* n) { return n->getName().rfind("sg_game_", 0) == 0; }, items.at(0)).size(), 1u);
    EXPECT_TRUE(harness.findByName("sg_game_9", items.at(1)));
}

TEST_F(SelectGameScreen, AGameOnThisServerOpensItsLobbyAtOnce)
{
    GMCommon* common = GMCommon::getInstance();
    // Connected to the server the login named (as a name: "127.0.0.1" marks a game not open).
    common->mServerGameHost = "localhost";
    // Zone 5 is listed twice, first on port 1 and then on the connected port. The lobby must open
    // without a move to the first entry's port.
    GMSelectGame::VecIDZone = {{"localhost", 1, 5}, {"localhost", common->mServerGamePort, 5}};
    enter();
    screen->callbackGoGame(GMSelectGame::getIndexOfZone(5));
    harness.runFrames(2);
    EXPECT_NE(dynamic_cast<GMLobbyScene*>(harness.runningScene()), nullptr);
    EXPECT_EQ(common->mMe.mZoneID, 5);
    // The room request carries the chosen zone as its first field and must arrive on the server
    // already in use.
    EXPECT_TRUE(sentOn(servers.main, std::string("110701 5") + SEPERATOR_ELEMENT + "1" + SEPERATOR_ELEMENT + "0"));
}

TEST_F(SelectGameScreen, AGameOnAnotherPortMovesTheConnectionAndWaits)
{
    localserver::GameServer second("second");
    // Port 0 lets the system pick a free port, so the list entries below ask getPort() for the
    // real one.
    ASSERT_TRUE(second.start("127.0.0.1", 0, false));
    GMCommon* common = GMCommon::getInstance();
    GMSelectGame::VecIDZone = {{"127.0.0.1", second.getPort(), 9}};
    // "127.0.0.1" means a game not open yet: only a toast, and the call-back is cleared.
    enter();
    // An empty function is enough here: it only gives the screen something to clear, so the check
    // after the tap means something.
    screen->setCallBackLoginSuccess([] {});
    screen->callbackGoGame(GMSelectGame::getIndexOfZone(9));
    EXPECT_EQ(toast(), common->getStringforKey("game_comingsoon"));
    EXPECT_FALSE(screen->getCallBackLoginSuccess());

    // Choosing the game overwrites the shared host name, so it is kept for restoring at the end.
    std::string host = common->mServerGameHost;
    // The list changes under a screen that already exists; the tap has to use the new address, not
    // one remembered when the tiles were built.
    GMSelectGame::VecIDZone = {{"localhost", second.getPort(), 9}};
    screen->callbackGoGame(GMSelectGame::getIndexOfZone(9));
    EXPECT_EQ(common->mServerGameHost, "localhost");
    EXPECT_EQ(common->mServerGamePort, second.getPort());
    // Both ends are checked: the second server has accepted a session and the client also regards
    // itself as connected.
    ASSERT_TRUE(harness.runUntil([&] { return second.sessionCount() == 1 && SFSConnection::getInstance()->isConnected(); }));
    EXPECT_EQ(harness.runningScene(), screen.get()) << "the lobby waits for the token login";
    ASSERT_TRUE(screen->getDialogWaitLogin());
    EXPECT_TRUE(screen->getDialogWaitLogin()->isVisible());
    // The token login's reply runs the call-back: lobby, zone, room request on the new server.
    std::function<void()> loggedIn = screen->getCallBackLoginSuccess();
    ASSERT_TRUE(loggedIn);
    // Run by hand in place of the token login's reply. It is a copy, so it stays valid even if the
    // screen drops its own while the lobby opens.
    loggedIn();
    harness.runFrames(2);
    EXPECT_NE(dynamic_cast<GMLobbyScene*>(harness.runningScene()), nullptr);
    EXPECT_TRUE(sentOn(second, std::string("110701 9") + SEPERATOR_ELEMENT + "1" + SEPERATOR_ELEMENT + "0"));
    // The client leaves before the server stops, as this server is a local that ends with the
    // test.
    SFSConnection::getInstance()->disconnectToServer();
    second.stop();
    common->mServerGameHost = host;
}

TEST_F(SelectGameScreen, AMiniGameSwitchedOffOnlyToasts)
{
    GMSelectGame::VecIDZone = {{"#minigame#", 0, 101}};
    std::string before = GMSupport::getInstance()->getMiniDataValue();
    // Only the first switch is 0, so a toast for zone 101 ties that zone to the first position.
    GMSupport::getInstance()->setMiniDataValue("0,1,1,1");
    // The mini games open through the launcher, which exists with the exchange features on.
    GMCommon::getInstance()->setEnableChangeRevedoz(true);
    enter();
    ASSERT_TRUE(screen->getGMMenuMiniLayer());
    screen->callbackGoGame(GMSelectGame::getIndexOfZone(101));
    EXPECT_EQ(toast(), GMCommon::getInstance()->getStringforKey("game_comingsoon"));
    EXPECT_EQ(harness.runningScene(), screen.get());
    GMCommon::getInstance()->setEnableChangeRevedoz(false);
    // TearDown does not restore this value, so the test does it itself.
    GMSupport::getInstance()->setMiniDataValue(before);
}

TEST_F(SelectGameScreen, BackAsksAndLogsOut)
{
    bool login = false;
    // A plain scene stands in for the login screen, and the flag records that the logout asked for
    // it.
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
    // The escaped quotes are part of the search, so the name has to appear quoted in the text.
    EXPECT_NE(box->getLbContent()->getString().find("\"bob\""), std::string::npos);
    harness.pressBack();  // a dialog is showing: nothing more
    EXPECT_EQ(harness.findAll([](eng::Node* n) { return n->getName() == "sg_logout_dialog"; }, screen.get()).size(), 1u);
    // Answers the box directly instead of tapping its button. The frames that follow leave time
    // for the disconnect and the change of scene.
    box->callBackYes();
    harness.runFrames(30);
    EXPECT_TRUE(login);
    EXPECT_FALSE(SFSConnection::getInstance()->isConnected());
}

// Joins the parts with the element separator. The first part must not be empty, because no
// separator is written while the result is still empty. Later empty parts keep their place: {"a3",
// ""} becomes "a3" followed by a separator.
std::string fields(std::initializer_list<std::string> parts)
{
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : SEPERATOR_ELEMENT) + p;
    return out;
}

TEST_F(SelectGameScreen, ButtonsAndPanelsFollowTheServerSwitches)
{
    GMSelectGame::VecIDZone = {{"localhost", 1, 5}};
    struct Case
    {
        bool exchange;
        std::vector<const char*> shown, absent;
    };
    // The order matters: the case with the exchange on runs last, and the checks after the loop
    // use the screen it leaves behind.
    const std::vector<Case> cases = {
        {false,
         {"sg_setting", "sg_mail", "sg_back", "sg_missions", "sg_help"},
         {"sg_gift", "sg_cashout", "sg_safebox", "sg_fanpage", "sg_hotline", "sg_banners"}},
        {true,
         {"sg_setting", "sg_mail", "sg_back", "sg_gift", "sg_cashout", "sg_safebox", "sg_fanpage", "sg_hotline",
          "sg_banners"},
         {"sg_missions", "sg_help"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exchange ? "exchange on" : "exchange off");
        if (c.exchange) rewardOn();
        else GMCommon::getInstance()->setEnableChangeRevedoz(false);
        enter();
        ASSERT_TRUE(screen->getHeaderBar());
        EXPECT_EQ(screen->getHeaderBar()->getParent(), screen.get());
        EXPECT_EQ(screen->getHeaderBar()->getLocalZOrder(), 11);
        // Shown: the node and every parent up to the screen visible.
        auto shown = [this](const char* name) {
            // A missing node gives null, skips the loop and compares unequal to the screen, so
            // "absent" covers both a button that was never made and one that is hidden by itself
            // or by a parent.
            eng::Node* n = harness.findByName(name, screen.get());
            for (; n && n != screen.get(); n = n->getParent())
                if (!n->isVisible()) return false;
            return n == screen.get();
        };
        for (const char* name : c.shown) EXPECT_TRUE(shown(name)) << name;
        for (const char* name : c.absent) EXPECT_FALSE(shown(name)) << name;
        // The news bar lies between the bottom buttons, covering none of them.
        auto onScreen = [](eng::Node* n) {
            // Both corners are converted to world space, so the scale of any parent is included in
            // the size. This works for nodes that are not rotated.
            const eng::Size& size = n->getContentSize();
            const eng::Vec2 low = n->convertToWorldSpace({0, 0}), high = n->convertToWorldSpace({size.width, size.height});
            return eng::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
        };
        ASSERT_TRUE(screen->getNewsBar() && screen->getNewsBar()->getBackground());
        const eng::Rect news = onScreen(screen->getNewsBar()->getBackground());
        for (const char* name : {"sg_back", "sg_missions", "sg_help", "sg_gift", "sg_cashout", "sg_safebox",
                                 "sg_fanpage", "sg_hotline"}) {
            // A hidden button may share its place with the news bar. With the exchange off, for
            // example, sg_gift is skipped.
            if (!shown(name)) continue;
            auto* button = harness.findByName(name, screen.get());
            // A button's own node may be larger or smaller than what is drawn, so its first child
            // is measured when it has one.
            eng::Node* picture = button->getChildren().empty() ? button : button->getChildren().at(0);
            EXPECT_FALSE(news.intersectsRect(onScreen(picture))) << name;
        }
        ASSERT_TRUE(screen->getMailBadge());
        ASSERT_TRUE(screen->getGiftBadge());
        EXPECT_FALSE(screen->getMailBadge()->isVisible());
        // Opening a mini game from the launcher closes the header bar's popups.
        ASSERT_EQ(screen->getGMMenuMiniLayer() != nullptr, c.exchange);
        // The launcher exists only in this case; reading its call-back in the other one would go
        // through a null pointer.
        if (c.exchange) {
            EXPECT_TRUE(screen->getGMMenuMiniLayer()->getCallbackOpenMini());
        }
    }
    // The header bar's quit is this screen's back key.
    ASSERT_TRUE(screen->getHeaderBar()->getCallBackQuit());
    // The first pair of brackets fetches the function and the second one runs it.
    screen->getHeaderBar()->getCallBackQuit()();
    EXPECT_TRUE(harness.findByName("sg_logout_dialog", screen.get()));
}

TEST_F(SelectGameScreen, MailAndGiftPanelsAreMadeOnEntryTheSafeBoxOnFirstUse)
{
    rewardOn();
    GMSelectGame::VecIDZone = {{"localhost", 1, 5}};
    GMCommon::getInstance()->mMe.mDisplayName = "Demo6";  // 5 bytes: the player is asked for a name
    // Looking up a name that was never made inserts a zero, so the count can be compared directly
    // even for a panel nobody asked for.
    std::map<std::string, int> made;
    std::map<std::string, CountingPanel*> panels;
    for (const char* name : {GMSelectGame::kPanelMail, GMSelectGame::kPanelGift, GMSelectGame::kPanelSafeBox,
                             GMSelectGame::kPanelDisplayName})
        GMRegistry::getInstance()->setScenePanelFactory(
            name, [&made, &panels, name](GMBaseScene* scene, const GMRegistry::BadgeLabels& badges) -> eng::Node* {
                // The maps are captured by reference and the name by value, because the name is a
                // loop variable that is gone when the screen calls the factory.
                ++made[name];
                CountingPanel* panel = panels[name] = CountingPanel::create();
                panel->madeFor = scene;
                panel->badgeLabels = badges.size();
                return panel;
            });
    enter();
    EXPECT_EQ(made[GMSelectGame::kPanelMail], 1);
    EXPECT_EQ(made[GMSelectGame::kPanelGift], 1);
    EXPECT_EQ(made[GMSelectGame::kPanelSafeBox], 0);
    for (const char* name : {GMSelectGame::kPanelMail, GMSelectGame::kPanelGift}) {
        EXPECT_FALSE(panels[name]->isVisible()) << name;
        EXPECT_EQ(panels[name]->getLocalZOrder(), kZoderShadowExtend + 1) << name;
        EXPECT_EQ(panels[name]->badgeLabels, 1u) << name << ": its button's counter";
        EXPECT_EQ(panels[name]->madeFor, screen.get()) << name;
    }
    EXPECT_EQ(panels[GMSelectGame::kPanelMail]->getPosition(), eng::Vec2(667, 360));
    // An ASSERT, since the next line uses the panel's pointer, which would be null if it had not
    // been made.
    ASSERT_EQ(made[GMSelectGame::kPanelDisplayName], 1);
    EXPECT_EQ(panels[GMSelectGame::kPanelDisplayName]->getLocalZOrder(), kZoderShadowExtend + 3);

    // Two taps, one panel: it is made on the first and reused on the second, while each tap
    // refreshes and shows it. That gives 1, 2 and 2 below.
    for (int i = 0; i < 2; ++i) testsupport::tapNode(harness, harness.findByName("sg_safebox", screen.get()));
    EXPECT_EQ(made[GMSelectGame::kPanelSafeBox], 1) << "kept after the first use";
    EXPECT_EQ(panels[GMSelectGame::kPanelSafeBox]->refreshes, 2);
    EXPECT_EQ(panels[GMSelectGame::kPanelSafeBox]->shows, 2);
    testsupport::tapNode(harness, harness.findByName("sg_mail", screen.get()));
    // The tap shows the panel made on entry; a count of 2 would mean that the button built
    // another.
    EXPECT_EQ(made[GMSelectGame::kPanelMail], 1);
    EXPECT_EQ(panels[GMSelectGame::kPanelMail]->shows, 1);

    // A slot nobody filled: the button only says so.
    GMRegistry::getInstance()->setPanelFactory(GMSelectGame::kPanelSafeBox, nullptr);
    // Emptied before the next enter(), because the gift panel is made on entry and the old one
    // would otherwise still answer the tap.
    GMRegistry::getInstance()->setPanelFactory(GMSelectGame::kPanelGift, nullptr);
    GMCommon::getInstance()->mMe.mDisplayName = "Demo66";
    enter();
    EXPECT_EQ(made[GMSelectGame::kPanelDisplayName], 1) << "a name of 6 bytes is kept";
    testsupport::tapNode(harness, harness.findByName("sg_gift", screen.get()));
    EXPECT_EQ(toast(), GMCommon::getInstance()->getStringforKey("func_comingsoon"));
}

TEST_F(SelectGameScreen, DailyBonusOfferAndClaimReply)
{
    GMSelectGame::VecIDZone = {{"localhost", 1, 5}};
    enter();
    // Day 3 of eight rewards, plus a record of day 0 that is dropped (else setDATA would ignore nine).
    std::string records;
    // Nine records with the day 0 one in the middle, so dropping it must not disturb the records
    // after it.
    const int days[] = {1, 2, 3, 0, 4, 5, 7, 15, 30};
    // One record is the day, a fixed 1000 and a thousand times the day: day 3 becomes "3", "1000",
    // "3000". The offer puts the current day in front, behind its own separator.
    for (int day : days)
        records += (records.empty() ? "" : SEPERATOR_ARRAY) + fields({std::to_string(day), "1000", std::to_string(day * 1000)});
    const std::string offer = std::string("3") + SEPERATOR_DIFF_ARRAY + records;

    deliver(CMD_DAILY_BONUS, offer);
    EXPECT_FALSE(screen->getDailyBonus()) << "the reward feature is off";
    rewardOn();
    // Without the separator there is no list of records, so the offer must not open a dialog even
    // though the feature is now on.
    deliver(CMD_DAILY_BONUS, "3");
    EXPECT_FALSE(screen->getDailyBonus()) << "a single part";
    deliver(CMD_DAILY_BONUS, offer, false);
    EXPECT_FALSE(screen->getDailyBonus()) << "refused";
    deliver(CMD_DAILY_BONUS, offer);
    GMDialogDailyBonus* dialog = screen->getDailyBonus();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->getParent(), screen.get());
    EXPECT_EQ(dialog->getLocalZOrder(), kZoderShadowExtend + 1);
    EXPECT_TRUE(dialog->getCbDidizi());
    EXPECT_NE(dialog->getRewardLabel()->getString(), "") << "eight records reached the dialog";
    // The pointer must stay the same: a second dialog would lie over the first.
    deliver(CMD_DAILY_BONUS, offer);
    EXPECT_EQ(screen->getDailyBonus(), dialog) << "a later offer shows the same dialog";

    // The claim's reply asks for the balances and says what came.
    deliver(CMD_DAILY_BONUS_CLAIM, fields({"3", "0", "5000"}), false);
    EXPECT_EQ(toast(), "");
    deliver(CMD_DAILY_BONUS_CLAIM, fields({"3", "2000", "5000"}));
    // The second field is the boom amount and the third the xu amount, matching the order of the
    // function's arguments.
    EXPECT_EQ(toast(), GMSelectGame::dailyBonusToast(2000, 5000, true));
    // Exactly one request also shows that the refused claim before it did not ask for the
    // balances.
    EXPECT_TRUE(harness.runUntil([&] { return countOn(servers.main, CMD_CURRENT_MONEY) == 1; }, 3.0));

    // Ends with a space, so the rows where nothing is named expect the bare lead, space included.
    const std::string lead = "Bạn nhận được 1 phần quà trị giá ";
    const std::string k2 = GMCommon::convertMoney(2000), k5 = GMCommon::convertMoney(5000);
    struct Row
    {
        double boom, xu;
        bool reward;
        std::string text;
    };
    // The xu part comes first in the text although boom is the first argument. With the reward
    // feature off the boom part is left out, so 2000 boom alone gives only the lead.
    const Row rows[] = {
        {0, 0, true, lead},
        {0, 5000, true, lead + k5 + " Xu"},
        {2000, 0, true, lead + k2 + " Sao"},
        {2000, 5000, true, lead + k5 + " Xu và " + k2 + " Sao"},
        {2000, 5000, false, lead + k5 + " Xu"},
        {2000, 0, false, lead},
    };
    for (const Row& r : rows) EXPECT_EQ(GMSelectGame::dailyBonusToast(r.boom, r.xu, r.reward), r.text);
}

TEST_F(SelectGameScreen, PotHoursShowRunningBadgesAndRebuildTheSharedSet)
{
    rewardOn();
    // Zone 5 twice: only the first tile's badge takes the updates.
    GMSelectGame::VecIDZone = {{"localhost", 1, 5}, {"localhost", 1, 14}, {"localhost", 1, 5}, {"localhost", 1, 4}};
    enter();
    const auto& badges = screen->getBadges();
    // The map is keyed by zone, so the four tiles give three entries, while the node search below
    // finds all four badges.
    ASSERT_EQ(badges.size(), 3u);
    std::vector<GMHukVang*> all = harness.findAllByType<GMHukVang>(screen.get());
    ASSERT_EQ(all.size(), 4u);
    // Taken from the harness clock, so the periods below are relative to the time the screen sees
    // and the result does not depend on the date.
    const double now = double(harness.clock().wallMillis());
    // Milliseconds in a day: 24 * 60 * 60 * 1000.
    const double day = 86400000.0;
    GMCommon* common = GMCommon::getInstance();
    // Left over from an earlier reply. Zone 99 appears in no record, so it can only turn false if
    // the whole set is cleared, not just overwritten zone by zone.
    common->mZoneJackpot = {{5, true}, {99, true}};
    auto record = [](int zone, double start, double end, int h1, int h2) {
        return fields({std::to_string(zone), GMCommon::doubleToStr(start), GMCommon::doubleToStr(end),
                       std::to_string(h1), std::to_string(h2), "0"});
    };
    // Zone 5 runs from yesterday until two days from now with hours 0 to 24, so it is inside its
    // window at any time of day. Zone 14 ended a day ago. Zone 777 is running too, but the screen
    // does not know it.
    const std::string reply = record(5, now - day, now + 2 * day, 0, 24) + SEPERATOR_ARRAY +
                              record(14, now - 4 * day, now - day, 20, 22) + SEPERATOR_ARRAY +
                              record(777, now - day, now + day, 0, 24);

    deliver(CMD_ALL_JACKPOTS, reply, false);
    // Reading with [] inserts false for a missing zone, so a removed entry and a false one both
    // pass.
    EXPECT_FALSE(common->mZoneJackpot[5]) << "a refusal still clears the set";
    EXPECT_FALSE(common->mZoneJackpot[99]);

    deliver(CMD_ALL_JACKPOTS, reply);
    EXPECT_TRUE(common->mZoneJackpot[5]);
    EXPECT_FALSE(common->mZoneJackpot[14]);
    // Uses count() because [] would create the very entry that must not exist.
    EXPECT_EQ(common->mZoneJackpot.count(777), 0u);
    EXPECT_TRUE(badges.at(5)->isVisible()) << "a running pot hour shows at once";
    EXPECT_EQ(badges.at(5)->getState(), GMHukVang::kInWindow);
    EXPECT_FALSE(badges.at(14)->isVisible()) << "its period is over";
    EXPECT_FALSE(badges.at(4)->isVisible()) << "no record for it";
    // Adds up the visibility of all four badges, including the one that the map cannot reach.
    int shown = 0;
    for (GMHukVang* b : all) shown += b->isVisible();
    EXPECT_EQ(shown, 1) << "the second zone-5 tile keeps its badge hidden";
}

TEST_F(SelectGameScreen, BannersAreAskedForOnceThenTakenFromTheKeptAddresses)
{
    rewardOn();
    GMSelectGame::VecIDZone = {{"localhost", 1, 5}};
    enter();
    // The trailing space stands for the empty fields: the request carries nothing but its command.
    EXPECT_TRUE(sentOn(servers.main, std::string(CMD_BANNER_LIST) + " "));
    ASSERT_EQ(screen->getBanners().size(), 3u);
    // The page marks: the lit one follows the current page.
    harness.advance(0.4);
    EXPECT_TRUE(screen->getPageMark(0)->isVisible());
    EXPECT_FALSE(screen->getPageMark(1)->isVisible());

    // Addresses that are no web links: kept and linked, never fetched.
    deliver(CMD_BANNER_LIST, fields({"a1", "http://l/1", "a2", "http://l/2", "", "http://l/3"}), false);
    EXPECT_EQ(GMSelectGame::urlBanner1, "") << "refused";
    // The six fields are three pairs of address and link. The last link is empty and has to stay
    // so, without shifting the others.
    deliver(CMD_BANNER_LIST, fields({"a1", "http://l/1", "a2", "http://l/2", "a3", ""}));
    EXPECT_EQ(GMSelectGame::urlBanner3, "a3");
    EXPECT_EQ(screen->getBanners().at(0)->getLink(), "http://l/1");
    EXPECT_EQ(screen->getBanners().at(2)->getLink(), "");

    // The next visit shows them without asking.
    const size_t asked = countOn(servers.main, CMD_BANNER_LIST);
    enter();
    // A request would need some time to reach the server, so the count is compared only after a
    // few frames.
    harness.runFrames(10);
    EXPECT_EQ(countOn(servers.main, CMD_BANNER_LIST), asked);
    EXPECT_EQ(screen->getBanners().at(1)->getLink(), "http://l/2");

    // After 8 s on a page the view scrolls to the next one; the mark follows.
    harness.advance(8.8);
    EXPECT_EQ(screen->getBannerPages()->getCurrentPageIndex(), 1);
    // The mark is brought up to date a little after the page changes, so time is advanced again
    // before looking at it, as in the check of the first page.
    harness.advance(0.4);
    EXPECT_TRUE(screen->getPageMark(1)->isVisible());
    EXPECT_FALSE(screen->getPageMark(0)->isVisible());
}

TEST_F(SelectGameScreen, FirstEntryMoneySwitch)
{
    rewardOn();
    GMSelectGame::VecIDZone = {{"localhost", 1, 5}};
    struct Case
    {
        int moneyType;  // set: the boom balance is in play
        double boom, xu;
        bool switches;
    };
    // The rows sit around the limits: 150 boom is enough and 50 is not, 100 xu is enough and 99 is
    // not. A switch needs the balance in play to be short or xu, and the other one to be enough.
    const Case cases[] = {
        {0, 150, 0, true},    // xu in play, boom enough
        {0, 50, 50, false},   // nothing worth switching to
        {1, 50, 100, true},   // boom in play but short, xu enough
        {1, 50, 99, false},
        {1, 150, 500, false},  // boom in play and enough
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.moneyType << " " << c.boom << " " << c.xu);
        // An earlier row that switched has cleared the flag, and it would keep this row from
        // switching.
        GMSelectGame::sFirstEntry = true;
        GM_ME_Data& me = GMCommon::getInstance()->mMe;
        me.mMoneyType = c.moneyType;
        me.mMoney1 = c.boom;
        me.mMoney2 = c.xu;
        const size_t before = countOn(servers.main, CMD_CHANGE_MONEY_TYPE);
        enter();
        // The flag is used up only by an actual switch. When nothing is worth switching to it
        // stays set, and a later entry looks again.
        EXPECT_EQ(!GMSelectGame::sFirstEntry, c.switches);
        if (c.switches) {
            EXPECT_TRUE(
                harness.runUntil([&] { return countOn(servers.main, CMD_CHANGE_MONEY_TYPE) == before + 1; }, 3.0));
        }
        // Made once: the next entry does not switch again.
        enter();
        harness.runFrames(5);
        // In the rows without a switch the flag is still set here, so the second entry weighs the
        // balances again and must come to the same answer.
        EXPECT_EQ(countOn(servers.main, CMD_CHANGE_MONEY_TYPE), before + (c.switches ? 1 : 0));
    }
}

TEST_F(SelectGameScreen, ActivationPromptOncePerLoginAndItsSms)
{
    rewardOn();
    GMCommon* common = GMCommon::getInstance();
    // Set after rewardOn(), which turns this demand off; the prompt needs the feature on and a
    // player who is not activated.
    common->mExchangeNeedsActivation = true;
    common->mMe.mActivated = 0;
    GMSelectGame::VecIDZone = {{"localhost", 1, 5}};
    enter();
    auto* prompt = dynamic_cast<GMDialogSystem*>(harness.findByName("sg_khoat_dialog", screen.get()));
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->getLocalZOrder(), kZoderShadowExtend + 2);
    // The flag is static, so it outlives this screen and holds back the prompt on the next entry.
    EXPECT_TRUE(GMSelectGame::dialogKHoatShow);
    enter();
    EXPECT_FALSE(harness.findByName("sg_khoat_dialog", screen.get())) << "not again until the next login";

    // The SMS its confirmation sends is GMActivationSms's (its forms are tested with it).
}

// The warning shows the activation SMS it sends and sends only one that passes the check.
TEST_F(SelectGameScreen, ActivationPromptShowsAndSendsOnlyASendableSms)
{
    std::vector<std::string> sent;
    eng::HostBridgeDouble host;
    GMEngine::getInstance()->setHostClassName(eng::DesktopHostSupport::kClassName);
    // The signature names two string arguments and no result. Each call is recorded as one line,
    // with the strings joined by "|".
    host.setMethod("sendSKS", "(Ljava/lang/String;Ljava/lang/String;)V", [&](const eng::HostArgs& args) {
        std::string line;
        // get_if gives null for a value of another type, so only strings enter the line.
        for (const eng::HostValue& a : args)
            if (auto* text = std::get_if<std::string>(&a)) line += (line.empty() ? "" : "|") + *text;
        sent.push_back(line);
        return eng::HostValue();
    });
    rewardOn();
    GMCommon* common = GMCommon::getInstance();
    common->mExchangeNeedsActivation = true;
    common->mMe.mActivated = 0;
    common->mMe.mUserID = 77;
    GMSelectGame::VecIDZone = {{"localhost", 1, 5}};
    // Text and number are separated by "#", and _UID_ is replaced by the user ID 77. The refused
    // ones have a number of two digits, a number of sixteen digits, and a control character in the
    // text. The hex escape ends at "H" because that is not a hex digit.
    const std::pair<const char*, bool> templates[] = {
        {"KH _UID_#8085", true}, {"KH _UID_#12", false}, {"KH _UID_#1234567890123456", false}, {"K\x01H#8085", false}};
    for (const auto& [value, sends] : templates) {
        SCOPED_TRACE(value);
        sent.clear();
        common->mSmsActivation = value;
        // Each entry that prompts sets this flag, so without the reset only the first template
        // would be tried.
        GMSelectGame::dialogKHoatShow = false;
        enter();
        auto* prompt = dynamic_cast<GMDialogSystem*>(harness.findByName("sg_khoat_dialog", screen.get()));
        ASSERT_TRUE(prompt);
        const std::string shown = prompt->getLbContent()->getString();
        // A sendable SMS must show both its text and its number; for the others the two must not
        // both appear.
        EXPECT_EQ(shown.find("KH 77") != std::string::npos && shown.find("8085") != std::string::npos, sends);
        testsupport::tapNode(harness, prompt->getBtnConfirm());
        // The confirm button is tapped in every case, so an empty list means the SMS was held back
        // at the tap. The number comes first: "8085|KH 77".
        EXPECT_EQ(sent, sends ? std::vector<std::string>{"8085|KH 77"} : std::vector<std::string>{});
    }
    // TearDown does not touch this template, so it is cleared here.
    common->mSmsActivation.clear();
    GMEngine::getInstance()->setHostClassName("");
}

TEST_F(SelectGameScreen, ServerNewsReplacesTheStandingNewsWithTheRewardFeature)
{
    // The news list is static and shared by all tests, so it is copied here and put back at the
    // end.
    const std::vector<GMClippingTextData> kept = GMClippingText::mVecData;
    GMClippingText::mVecData.clear();
    GMSelectGame::VecIDZone = {{"localhost", 1, 5}};
    // Reads the screen at the time of the call, so it also works after the second enter(). The "|"
    // keeps the texts of neighbouring labels from forming a match together.
    auto shownText = [this] {
        std::string all;
        for (eng::Label* l : harness.findAllByType<eng::Label>(screen->getNewsBar()->getContainer())) all += l->getString() + "|";
        return all;
    };
    const std::string news = fields({"Tin mới", "b", "c", "d"});
    enter();
    EXPECT_NE(shownText().find(GMCommon::getInstance()->getStringforKey("sys_messnew1")), std::string::npos);
    rewardOn();
    enter();
    // The refused reply comes first: once the news had been accepted, its absence could no longer
    // be checked.
    deliver(CMD_NEWS_TICKER, news, false);
    EXPECT_EQ(shownText().find("Tin mới"), std::string::npos) << "refused";
    deliver(CMD_NEWS_TICKER, news);
    EXPECT_NE(shownText().find("Tin mới"), std::string::npos);
    GMClippingText::mVecData = kept;
}

}  // namespace
