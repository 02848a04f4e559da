// The mini-game launcher on a headless screen: the "mn_data" switches, the root button's drag and
// clamp, the menu, the openers ("OPEN_MINI_GAME", items, a window that cannot be built), the
// connection retries, the close-all paths, the Tai Xiu badges and the routing of "220"-"224".
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMExtensionResponse.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/core/GMSupport.h"
#include "Classes/core/MiniGameManager.h"
#include "Classes/core/SFSConnectionMiniGame.h"
#include "Classes/screens/GMItemMoveFrame.h"
#include "Classes/screens/GMMenuMiniLayer.h"
#include "Classes/screens/GMMiniDataMapping.h"
#include "Classes/ui/GMRadianMenu.h"
#include "Classes/ui/GMToast.h"
#include "engine/testing/TestHarness.h"
#include "engine/text/Label.h"
#include "support/LauncherTestScreen.h"
#include "support/MiniWindowDouble.h"
#include "support/TaiXiuWindowDouble.h"
#include "tools/localserver/GameServer.h"

#include <gtest/gtest.h>

namespace {

using testsupport::LauncherTestScreen;
using testsupport::MiniWindowDouble;
using testsupport::TaiXiuWindowDouble;

// Checks the launcher by handing self-made messages to a headless screen and looking at windows,
// toasts, badges, balances and the outgoing queue. Messages are put together by two small helpers,
// one for the command and its success flag and one for the separated fields, and enter through
// callGMEvent as if they had come from a server. The configured port refuses connections, so tests
// that need a login set the flag by hand. Window doubles write subscribe, close and data calls
// into a shared journal. The manager, connection, registry and queue are singletons, so the
// fixture resets them around each test.
GMJsonMessage message(const std::string& command, bool success, const std::string& fields)
{
    GMJsonMessage m(command);
    m.setSuccess(success);
    m.setDataReceiver(fields);
    return m;
}

// A separator goes in front of a part once the text already holds something, so {"20", "x"}
// becomes 20, separator, x, with nothing trailing.
std::string fields(std::initializer_list<std::string> parts)
{
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : SEPERATOR_ELEMENT) + part;
    return text;
}

// Exactly four parts are needed; three or five leave all games on. Within four, a number above
// zero switches a game on, while zero, a negative number or unreadable text switches it off:
// "1,0,-1,5" gives on, off, off, on.
TEST(MiniDataMapping, FourPartsSwitchEachGameAnythingElseLeavesAllOn)
{
    using Switches = std::array<bool, 4>;
    struct Case
    {
        const char* data;
        Switches expected;
    } cases[] = {
        {"1,1,1,1", {true, true, true, true}},
        {"1,0,-1,5", {true, false, false, true}},
        {"0,abc,2,1", {false, false, true, true}},
        {"0,0,0", {true, true, true, true}},
        {"0,0,0,0,0", {true, true, true, true}},
        {"", {true, true, true, true}},
    };
    for (const Case& c : cases) EXPECT_EQ(GMMiniDataMapping::switches(c.data), c.expected) << c.data;
}

// Gives each test a running screen with its launcher and a double behind each window name used
// here. Tests reach the launcher through touches, its openers or events sent to the screen.
class Launcher : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GMCommon* common = GMCommon::getInstance();
        common->loadTextTables();
        // Set before the screen is created below, since the launcher is made, or left out, at that
        // moment.
        common->setEnableChangeRevedoz(true);
        common->mTaiXiuOnTop = true;
        common->mTaiXiuAuto = false;
        common->mServerMiniHost = "127.0.0.1";
        // Any connect started from here is refused, so a login in these tests comes from the flag
        // or from a message handed in.
        common->mServerMiniPort = localserver::GameServer::refusedPort();
        GMExtensionResponse::getInstance()->clear();
        MiniWindowDouble::journal().clear();
        GMRegistry::getInstance()->setMiniGameFactory(kNameMiniTaiXiu, [] { return TaiXiuWindowDouble::make(); });
        for (const char* name : {kNameMiniBauCua, kNameMiniPoker, kNameMiniVongQuay, kNameMiniNongTrai, kNameMiniThanQuay})
            GMRegistry::getInstance()->setMiniGameFactory(name, [] { return MiniWindowDouble::make(); });
        screen = LauncherTestScreen::create();
        harness.enterScene(screen);
        launcher = screen->getGMMenuMiniLayer();
        ASSERT_NE(launcher, nullptr);
        // Without its sheet the button has no picture; give it its size so touches find it.
        GMItemMoveFrame* root = launcher->getRootButton();
        root->ignoreContentAdaptWithSize(false);
        root->setContentSize(eng::Size(112, 112));
    }
    void TearDown() override
    {
        MiniGameManager::getInstance()->ClearAllMini();
        SFSConnectionMiniGame::getInstance()->disconnectToServer();
        SFSConnectionMiniGame::getInstance()->ForceIPv6(false);
        GMRegistry::getInstance()->clear();
        GMSupport::getInstance()->setMiniDataValue("");
        GMCommon::getInstance()->setEnableChangeRevedoz(false);
        GMExtensionResponse::getInstance()->clear();
    }

    // Reads the expected wording from the same table the launcher uses, so a changed text does not
    // break the tests.
    static std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }
    // The button's position is relative to its parent while touches are given in world
    // coordinates, hence the conversion.
    eng::Vec2 rootCentre() const
    {
        GMItemMoveFrame* root = launcher->getRootButton();
        return root->getParent()->convertToWorldSpace(root->getPosition());
    }
    // Gives null both when no child has that name and when the child is not a mini game, so one
    // check covers both.
    BaseMiniGame* window(const char* name) const { return dynamic_cast<BaseMiniGame*>(screen->getChildByName(name)); }
    // Sets the flag without connecting, which is enough for the openers to add their window at
    // once.
    void loggedIn() { SFSConnectionMiniGame::getInstance()->setIsLogin(true); }

    eng::TestHarness harness;
    LauncherTestScreen* screen = nullptr;
    GMMenuMiniLayer* launcher = nullptr;
};

// The setting counts when a screen is created: the new one gets no launcher, while the fixture's
// screen, created with it on, keeps its own. The manager also goes on pointing to that earlier
// launcher.
TEST_F(Launcher, NoLauncherWhileTheExchangeFeaturesAreOff)
{
    GMCommon::getInstance()->setEnableChangeRevedoz(false);
    LauncherTestScreen* plain = LauncherTestScreen::create();
    EXPECT_EQ(plain->getGMMenuMiniLayer(), nullptr);
    EXPECT_FALSE(plain->getEnableMiniGame());
    EXPECT_TRUE(screen->getEnableMiniGame());
    EXPECT_EQ(MiniGameManager::getInstance()->getGMMenuMiniLayer(), launcher);
}

TEST_F(Launcher, AMoveOfTwentyPointsIsATapMoreIsADrag)
{
    const eng::Vec2 start = rootCentre();
    EXPECT_NEAR(start.x, 1220, 0.5);
    EXPECT_NEAR(start.y, 48, 0.5);

    harness.touchDown(start);
    // Thirty points is beyond the tap limit, so the button moves from x 1220 to 1250 and the menu
    // stays shut.
    harness.touchMove(start + eng::Vec2(30, 0));
    harness.touchUp(start + eng::Vec2(30, 0));
    EXPECT_FALSE(launcher->isMenuOpen());
    EXPECT_NEAR(rootCentre().x, 1250, 0.5);  // followed the finger

    const eng::Vec2 moved = rootCentre();
    harness.touchDown(moved);
    // Twenty points is the limit itself and still counts as a tap.
    harness.touchMove(moved + eng::Vec2(0, 20));
    harness.touchUp(moved + eng::Vec2(0, 20));
    EXPECT_TRUE(launcher->isMenuOpen());
    EXPECT_TRUE(launcher->getDimLayer()->isVisible());

    // Open, the button sits fixed at the menu's centre; a tap there closes it and the button
    // returns to where it stood before the menu opened.
    const eng::Vec2 atCentre = rootCentre();
    EXPECT_NEAR(atCentre.x, 667, 0.5);
    harness.touchDown(atCentre);
    // Forty points would be a drag with the menu closed; with it open the button does not follow,
    // and the release closes the menu.
    harness.touchMove(atCentre + eng::Vec2(40, 0));
    harness.touchUp(atCentre + eng::Vec2(40, 0));
    EXPECT_FALSE(launcher->isMenuOpen());
    EXPECT_FALSE(launcher->getDimLayer()->isVisible());
    EXPECT_NEAR(rootCentre().x, moved.x, 0.5);
    // The 20 points moved during the opening tap are kept, so the button returns to moved.y + 20
    // and not to where that touch began.
    EXPECT_NEAR(rootCentre().y, moved.y + 20, 0.5);
}

TEST_F(Launcher, AReleaseOutsideTheBoundsGlidesBackInside)
{
    const eng::Vec2 start = rootCentre();
    harness.touchDown(start);
    // While the finger is down the button may leave the bounds; x 1300 is corrected only after the
    // release.
    harness.touchMove(eng::Vec2(1300, 300));
    harness.touchUp(eng::Vec2(1300, 300));
    EXPECT_NEAR(rootCentre().x, 1300, 0.5);
    // The glide takes time: right after the release x is still 1300, and 0.2 seconds later it has
    // settled at 1279. The y of 300 was inside and stays.
    harness.advance(0.2);
    EXPECT_NEAR(rootCentre().x, 1279, 0.5);
    EXPECT_NEAR(rootCentre().y, 300, 0.5);

    harness.touchDown(rootCentre());
    harness.touchMove(eng::Vec2(600, 300));
    harness.touchUp(eng::Vec2(600, 300));
    // The same wait after a release inside the bounds shows that no glide starts there.
    harness.advance(0.2);
    EXPECT_NEAR(rootCentre().x, 600, 0.5);
}

// The value in the message picks the window. For 10 the exchange setting decides: on gives
// kNameMiniVongQuay, off gives kNameMiniBauCua. Values without a window, here 12 and 0, open
// nothing.
TEST_F(Launcher, OpenMiniGameNineTenAndElevenPickTheirWindows)
{
    loggedIn();
    struct Case
    {
        int value;
        bool exchange;
        const char* opened;  // null: nothing opens
    } cases[] = {
        {9, true, kNameMiniTaiXiu},   {10, true, kNameMiniVongQuay}, {10, false, kNameMiniBauCua},
        {11, true, kNameMiniPoker},   {12, true, nullptr},           {0, true, nullptr},
    };
    // Switched off in "mn_data": these openings do not look at the switches.
    GMSupport::getInstance()->setMiniDataValue("0,0,0,0");
    for (const Case& c : cases) {
        MiniGameManager::getInstance()->ClearAllMini();
        // A load is ignored while the waiting dialog shows, so one left over from the case before
        // would make this case fail for the wrong reason.
        screen->hidenDialogWaitingMiniGame();
        // Changing the setting here does not remove the launcher, which was made with the screen
        // in SetUp.
        GMCommon::getInstance()->setEnableChangeRevedoz(c.exchange);
        screen->callGMEvent(EVENT_OPEN_MINI_GAME, message(EVENT_OPEN_MINI_GAME, true, std::to_string(c.value)));
        EXPECT_EQ(MiniGameManager::getInstance()->getNumberMiniGameActi(), c.opened ? 1 : 0) << c.value;
        if (!c.opened) continue;
        BaseMiniGame* opened = window(c.opened);
        ASSERT_NE(opened, nullptr) << c.value;
        EXPECT_FALSE(opened->isVisible());  // shown by its first information message
        EXPECT_EQ(opened->getLocalZOrder(), kZoderShadowExtend - 2);
    }
    // A refused event opens nothing.
    MiniGameManager::getInstance()->ClearAllMini();
    screen->hidenDialogWaitingMiniGame();
    // The value 9 opened Tai Xiu in the first case, so it is the success flag alone that stops it
    // here.
    screen->callGMEvent(EVENT_OPEN_MINI_GAME, message(EVENT_OPEN_MINI_GAME, false, "9"));
    EXPECT_EQ(MiniGameManager::getInstance()->getNumberMiniGameActi(), 0);
}

TEST_F(Launcher, MenuItemsFollowTheSwitchesAndAWindowThatCannotBeBuiltEndsTheWait)
{
    loggedIn();
    GMSupport::getInstance()->setMiniDataValue("1,1,0,0");  // Tai Xiu, Bau Cua on; poker, slot 1 off
    // Items are found by their tag in the menu. Tags 1 and 4 belong to the two games switched off
    // above, 3 to Bau Cua and 2 to Tai Xiu.
    auto item = [this](int tag) { return launcher->getMenu()->getChildByTag(tag); };

    launcher->cbItem(item(1));
    EXPECT_EQ(screen->toastText(), text("game_comingsoon"));
    launcher->cbItem(item(4));
    EXPECT_EQ(MiniGameManager::getInstance()->getNumberMiniGameActi(), 0);
    launcher->cbItem(item(5));  // always opens, added visible
    ASSERT_NE(window(kNameMiniThanQuay), nullptr);
    EXPECT_TRUE(window(kNameMiniThanQuay)->isVisible());

    // Clears a waiting dialog the last item may have left, as the next opener would otherwise be
    // ignored.
    screen->hidenDialogWaitingMiniGame();
    // Passing false makes a double that cannot be built, so the launcher has to end the wait and
    // show the toast itself.
    GMRegistry::getInstance()->setMiniGameFactory(kNameMiniBauCua, [] { return MiniWindowDouble::make(false); });
    launcher->cbItem(item(3));
    EXPECT_FALSE(screen->IsShowDialogWaitingMiniGame());
    EXPECT_EQ(screen->toastText(), text("gamemini_donotload"));
    // Both toasts appear in this test; if their texts were equal, the check above could pass on
    // the earlier one.
    EXPECT_NE(text("gamemini_donotload"), text("game_comingsoon"));

    // An empty slot behaves the same.
    GMRegistry::getInstance()->setMiniGameFactory(kNameMiniTaiXiu, nullptr);
    launcher->cbItem(item(2));
    EXPECT_FALSE(screen->IsShowDialogWaitingMiniGame());
    EXPECT_EQ(window(kNameMiniTaiXiu), nullptr);
}

TEST_F(Launcher, ReusingAHiddenWindowResubscribesAndASecondLoadDuringTheWaitIsIgnored)
{
    loggedIn();
    GMCommon::getInstance()->mTaiXiuOnTop = false;
    launcher->cbBauCua();
    BaseMiniGame* bauCua = window(kNameMiniBauCua);
    ASSERT_NE(bauCua, nullptr);
    EXPECT_TRUE(screen->IsShowDialogWaitingMiniGame());
    launcher->cbMiniPoker();  // the wait shows: ignored
    EXPECT_EQ(window(kNameMiniPoker), nullptr);

    screen->hidenDialogWaitingMiniGame();
    // The window exists but is still hidden, as no information message has come. The second call
    // takes up that same object: it subscribes again, shows no waiting dialog and builds nothing
    // new.
    launcher->cbBauCua();
    EXPECT_EQ(MiniWindowDouble::journal().back(), std::string(kNameMiniBauCua) + ":subscribe");
    EXPECT_FALSE(screen->IsShowDialogWaitingMiniGame());
    // Comparing pointers proves that the window was reused and not replaced by another of the same
    // name.
    EXPECT_EQ(window(kNameMiniBauCua), bauCua);
}

// The count goes 1, 2 on two failures, stays 2 on a bare connection and drops to 0 on the token
// login. Two more failures are tolerated again, and the third closes the windows, shows the toast
// and puts the count back to 0.
TEST_F(Launcher, ThreeFailedConnectsCloseTheMiniGamesAndASuccessResetsTheCount)
{
    loggedIn();
    launcher->cbBauCua();
    ASSERT_EQ(MiniGameManager::getInstance()->getNumberMiniGameActi(), 1);
    // The login was needed to get a window open at once; it is taken back so that the failures
    // meet a launcher that is not logged in.
    SFSConnectionMiniGame::getInstance()->setIsLogin(false);
    const GMJsonMessage failed = message(EVENT_CONNECT_SUCCESS, false, "");
    const GMJsonMessage connected = message(EVENT_CONNECT_SUCCESS, true, "");
    // The literal is split because a hex escape takes in all hex digits that follow, so "\x01200"
    // in one piece would not be the separator and then 200. From here on this name also hides the
    // fixture's loggedIn().
    const GMJsonMessage loggedIn = message(CMD_MINI_LOGIN_TOKEN, true, "100\x01" "200");

    screen->callGMEvent(EVENT_CONNECT_SUCCESS, failed);
    screen->callGMEvent(EVENT_CONNECT_SUCCESS, failed);
    EXPECT_EQ(launcher->getRetryCount(), 2);
    // A connection alone is not a success; a token login that went through ends the run.
    screen->callGMEvent(EVENT_CONNECT_SUCCESS, connected);
    EXPECT_EQ(launcher->getRetryCount(), 2);
    screen->callGMEvent(CMD_MINI_LOGIN_TOKEN, loggedIn);
    EXPECT_EQ(launcher->getRetryCount(), 0);
    SFSConnectionMiniGame::getInstance()->setIsLogin(false);
    screen->callGMEvent(EVENT_CONNECT_SUCCESS, failed);
    screen->callGMEvent(EVENT_CONNECT_SUCCESS, failed);
    EXPECT_EQ(MiniGameManager::getInstance()->getNumberMiniGameActi(), 1);
    // No toast while retries remain: the player hears of the trouble only when the launcher gives
    // up.
    EXPECT_EQ(screen->toastText(), "");

    // Put up on purpose, so that the check below can show that giving up also takes the dialog
    // away.
    screen->showDialogWaitingMiniGame();
    screen->callGMEvent(EVENT_CONNECT_SUCCESS, failed);
    EXPECT_EQ(launcher->getRetryCount(), 0);
    EXPECT_EQ(screen->toastText(), text("gamemini_donotload"));
    EXPECT_FALSE(screen->IsShowDialogWaitingMiniGame());
    EXPECT_EQ(MiniGameManager::getInstance()->getNumberMiniGameActi(), 0);
    EXPECT_EQ(window(kNameMiniBauCua), nullptr);
    EXPECT_TRUE(harness.logContains("SFSConnectionMiniGame::reconnectToServerIpv4Ipv6::2"));
}

// SetUp leaves mTaiXiuOnTop on, the setting under which Tai Xiu could stay behind hidden. Closing
// all must go through its forced close, while Bau Cua gets the ordinary one; the journal tells the
// two apart.
TEST_F(Launcher, CloseAllEndsTaiXiuForRealEvenWhileKeptOnTop)
{
    loggedIn();
    launcher->cbTaiXiu();
    // Without this the wait for Tai Xiu would make the launcher ignore the next opener, and the
    // count of two would fail.
    screen->hidenDialogWaitingMiniGame();
    launcher->cbBauCua();
    ASSERT_EQ(MiniGameManager::getInstance()->getNumberMiniGameActi(), 2);
    // A running time makes the badge visible first, so that its absence afterwards proves the
    // reset.
    launcher->setTaiXiuTime(12);

    MiniGameManager::getInstance()->ClearAllMiniWithUnsubscribe();
    EXPECT_EQ(window(kNameMiniTaiXiu), nullptr);  // not left hidden and subscribed
    EXPECT_EQ(window(kNameMiniBauCua), nullptr);
    const auto& journal = MiniWindowDouble::journal();
    EXPECT_NE(std::find(journal.begin(), journal.end(), std::string(kNameMiniTaiXiu) + ":forceClose"), journal.end());
    EXPECT_NE(std::find(journal.begin(), journal.end(), std::string(kNameMiniBauCua) + ":close"), journal.end());
    // Closing all also ends the login, so a later opener has to log in again.
    EXPECT_FALSE(SFSConnectionMiniGame::getInstance()->getIsLogin());
    EXPECT_FALSE(launcher->getRootBadge()->getChildren().at(0)->isVisible());  // timer reset
}

// Both badges are driven together. In each, child 0 is the countdown with its label and child 1 is
// the result; 7 seconds read "00:07" and 0 hides the countdown.
TEST_F(Launcher, TaiXiuBadgesCountDownAndBlinkTheResult)
{
    launcher->setTaiXiuTime(7);
    for (eng::Node* badge : {launcher->getRootBadge(), launcher->getItemBadge()}) {
        eng::Node* background = badge->getChildren().at(0);
        EXPECT_TRUE(background->isVisible());
        EXPECT_EQ(dynamic_cast<eng::Label*>(background->getChildren().at(0))->getString(), "00:07");
    }
    launcher->setTaiXiuTime(0);
    EXPECT_FALSE(launcher->getRootBadge()->getChildren().at(0)->isVisible());
    EXPECT_FALSE(launcher->getItemBadge()->getChildren().at(0)->isVisible());

    launcher->setTaiXiuTime(9);
    // The result takes the countdown's place although 9 seconds were still set.
    launcher->showTaiXiuResult(true, 3.0f);
    eng::Node* result = launcher->getRootBadge()->getChildren().at(1);
    EXPECT_FALSE(launcher->getRootBadge()->getChildren().at(0)->isVisible());
    EXPECT_TRUE(result->isVisible());
    harness.advance(2.9);
    EXPECT_TRUE(result->isVisible());  // 15 blinks of 0.2 s
    // Together 3.1 seconds have passed, just over the 3.0 asked for, so the result is gone from
    // both badges.
    harness.advance(0.2);
    EXPECT_FALSE(result->isVisible());
    EXPECT_FALSE(launcher->getItemBadge()->getChildren().at(1)->isVisible());
}

// The first field of a slot message is the game id. The launcher looks for the open window of that
// game and hands it the rest, so "20" is missing from the journal text that follows the command.
TEST_F(Launcher, SlotMessagesGoToTheOpenSlotOfTheirGameId)
{
    loggedIn();
    launcher->cbNongTraiVuiVe();  // game 20; game 21 stays closed
    auto& journal = MiniWindowDouble::journal();
    journal.clear();
    const std::string slot20 = std::string(kNameMiniNongTrai) + ":";
    // A refused subscribe is dropped, but a refused spin still reaches the slot, marked as
    // refused. Ids of a closed or unknown game end nowhere.
    struct Case
    {
        const char* command;
        bool success;
        std::string fields;
        std::string expected;  // empty: ignored
    } cases[] = {
        {CMD_MINISLOT_SUBSCRIBE, true, fields({"20", "1,2,3", "500"}), slot20 + "220 1,2,3 500"},
        {CMD_MINISLOT_SUBSCRIBE, false, fields({"20", "1,2,3", "500"}), ""},
        {CMD_MINISLOT_SUBSCRIBE, true, fields({"21", "1,2,3", "500"}), ""},  // its window is closed
        {CMD_MINISLOT_SUBSCRIBE, true, fields({"7", "1,2,3", "500"}), ""},
        {CMD_MINISLOT_SPIN, false, fields({"20", "x"}), slot20 + "221 refused"},
        {CMD_MINISLOT_SPIN, true, fields({"20", "x"}), slot20 + "221 ok"},
        {CMD_MINISLOT_JACKPOTS, true, fields({"20", "4,5,6"}), slot20 + "224 4,5,6"},
        {CMD_MINISLOT_JACKPOTS, true, "", ""},  // short message reads as empty fields
    };
    for (const Case& c : cases) {
        // Emptied for each case, so an empty journal afterwards means that this very message was
        // ignored.
        journal.clear();
        screen->callGMEvent(c.command, message(c.command, c.success, c.fields));
        EXPECT_EQ(journal.empty() ? "" : journal.back(), c.expected) << c.command << " " << c.fields;
    }

    // History and honours go back into the queue for the slot's popups, when well formed.
    struct Repost
    {
        const char* command;
        std::string fields;
        const char* expected;  // null: dropped
    } reposts[] = {
        {CMD_MINISLOT_HISTORY, fields({"20", "1"}) + SEPERATOR_DIFF_ARRAY + "row", "NongTraiLichsudanhPopup"},
        {CMD_MINISLOT_HALL_OF_FAME, fields({"20", "1"}) + SEPERATOR_DIFF_ARRAY + "row", "NongTraiVinhDanhPopup"},
        {CMD_MINISLOT_HISTORY, fields({"20", "1", "2"}) + SEPERATOR_DIFF_ARRAY + "row", nullptr},
        {CMD_MINISLOT_HISTORY, fields({"20", "1"}), nullptr},
        {CMD_MINISLOT_HISTORY, fields({"21", "1"}) + SEPERATOR_DIFF_ARRAY + "row", nullptr},
    };
    for (const Repost& r : reposts) {
        // Whatever waits in the queue from earlier would be taken first and mistaken for this
        // case's result.
        GMExtensionResponse::getInstance()->clear();
        screen->callGMEvent(r.command, message(r.command, true, r.fields));
        GMJsonMessage queued;
        const bool any = GMExtensionResponse::getInstance()->takeNext(queued);
        EXPECT_EQ(any, r.expected != nullptr) << r.command;
        // The second condition keeps a null expectation from being compared with a string when a
        // message was queued against expectation.
        if (any && r.expected) {
            EXPECT_EQ(queued.getCMD(), r.expected);
            EXPECT_EQ(queued.readDataReceiver(), r.fields);
        }
    }
}

// With the window closed the launcher itself takes the fourth field, 950, as mMoney2 and leaves
// mMoney1 alone. With the window open it queues a notification instead, even for a refused prize,
// and the balance stays as it was.
TEST_F(Launcher, TaiXiuPrizeUpdatesTheBalanceWhileItsWindowIsClosed)
{
    GMCommon* common = GMCommon::getInstance();
    common->mMe.mMoney1 = 100;
    common->mMe.mMoney2 = 200;
    screen->callGMEvent(CMD_TAIXIU_PRIZE, message(CMD_TAIXIU_PRIZE, true, fields({"1", "0", "5", "950"})));
    EXPECT_EQ(common->mMe.mMoney1, 100);
    EXPECT_EQ(common->mMe.mMoney2, 950);
    // A prize without a usable balance keeps the one held.
    screen->callGMEvent(CMD_TAIXIU_PRIZE, message(CMD_TAIXIU_PRIZE, true, fields({"1", "0", "5"})));
    EXPECT_EQ(common->mMe.mMoney2, 950);

    loggedIn();
    launcher->cbTaiXiu();
    // Cleared after opening, so that the next message taken can only stem from the prize.
    GMExtensionResponse::getInstance()->clear();
    screen->callGMEvent(CMD_TAIXIU_PRIZE, message(CMD_TAIXIU_PRIZE, false, "x"));
    GMJsonMessage queued;
    ASSERT_TRUE(GMExtensionResponse::getInstance()->takeNext(queued));
    EXPECT_EQ(queued.getCMD(), EVENT_MONEY_TAI_XIU_NOTIFICATION);
    EXPECT_EQ(common->mMe.mMoney2, 950);
}

TEST_F(Launcher, TheLoginReplysBalancesKeepWhatTheyLeaveOutAndReadNegativeAsZero)
{
    GMCommon* common = GMCommon::getInstance();
    // A balance that is absent or not a number keeps the one held, and a negative one becomes 0:
    // "300" alone gives 300 and 200, while "nan" with "-5" gives 100 and 0.
    struct Case
    {
        std::string fields;
        double money1, money2;
    } cases[] = {
        {fields({"300", "400"}), 300, 400},
        {"", 100, 200},
        {fields({"300"}), 300, 200},
        {fields({"nan", "-5"}), 100, 0},
        {fields({"", "inf"}), 100, 200},
    };
    for (const Case& c : cases) {
        // Both balances start from 100 and 200 in each case, so a kept value can be told from one
        // left by the case before.
        common->mMe.mMoney1 = 100;
        common->mMe.mMoney2 = 200;
        screen->callGMEvent(CMD_MINI_LOGIN_TOKEN, message(CMD_MINI_LOGIN_TOKEN, true, c.fields));
        EXPECT_EQ(common->mMe.mMoney1, c.money1) << c.fields;
        EXPECT_EQ(common->mMe.mMoney2, c.money2) << c.fields;
    }
}

}  // namespace
