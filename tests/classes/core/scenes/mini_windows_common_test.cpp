// The floating-window list, money notifications reaching the windows before any screen, and the
// geometry and popup helpers, on the headless harness.
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMExtensionResponse.h"
#include "Classes/core/MiniGameManager.h"
#include "Classes/core/SFSConnectionMiniGame.h"
#include "Classes/minigames/BaseMiniGame.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestHarness.h"

#include <gtest/gtest.h>

namespace {

// Fake windows write here. It is non-null only between SetUp and TearDown, so a window that acts
// outside that span records nothing.
std::vector<std::string>* gJournal = nullptr;

// Records each overridden call in the journal, in call order. Only Close goes on to the base
// class, so a closed window really leaves its parent and the manager's list, while the other
// overrides leave nothing but their trace.
class FakeWindow : public BaseMiniGame
{
public:
    // The window is handed to the autorelease pool, so a caller that keeps it past the pool's next
    // drain needs another owner, such as the scene it is added to.
    static FakeWindow* create(const std::string& name)
    {
        auto* window = new FakeWindow();
        window->setName(name);
        window->autorelease();
        return window;
    }
    void registerGMEvent(GMBaseScene*) override { note("register"); }
    void removeAllGMEvent(GMBaseScene*) override { note("remove"); }
    void Close() override
    {
        // Noted before the base runs, so whatever the base Close triggers on this window is
        // journalled after it.
        note("close");
        BaseMiniGame::Close();
    }
    void subscribeRequest() override { note("subscribe"); }
    // Adds the length of the message queue at the moment of the call. That number is what lets a
    // test prove whether the queued event was posted before or after the windows were told.
    void updateMoneyFromGs(double m1, double m2) override
    {
        note("money " + GMCommon::doubleToStr(m1) + " " + GMCommon::doubleToStr(m2) + " queued " +
             std::to_string(GMExtensionResponse::getInstance()->size()));
    }

private:
    // Entries read "name:what", so one journal can hold several windows and still show who was
    // called.
    void note(const std::string& what)
    {
        if (gJournal) gJournal->push_back(getName() + ":" + what);
    }
};

class MiniWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gJournal = &journal;
        scene = eng::Scene::create();
        harness.enterScene(scene);
        // The queue is a singleton that outlives each test, so leftovers would be taken for this
        // test's messages.
        GMExtensionResponse::getInstance()->clear();
    }
    // The windows are cleared while gJournal is still set, because clearing calls their
    // removeAllGMEvent. The pointer is then reset, since the journal dies with the fixture.
    void TearDown() override
    {
        MiniGameManager::getInstance()->ClearAllMini();
        GMExtensionResponse::getInstance()->clear();
        gJournal = nullptr;
    }
    // Both steps are needed: addChild gives the window its parent and starting z-order, and the
    // manager only orders, finds or clears windows that were registered with it. The name is all
    // that sets one fake apart from another.
    FakeWindow* open(const std::string& name)
    {
        FakeWindow* window = FakeWindow::create(name);
        scene->addChild(window, 988);
        MiniGameManager::getInstance()->addEventTouchMiniGame(window);
        return window;
    }
    static MiniGameManager* manager() { return MiniGameManager::getInstance(); }

    eng::TestHarness harness;
    eng::Scene* scene = nullptr;
    std::vector<std::string> journal;
};

TEST_F(MiniWindows, TouchedWindowComesToTheFrontAndAClosedOneChangesNothing)
{
    FakeWindow* taiXiu = open(kNameMiniTaiXiu);
    FakeWindow* bauCua = open(kNameMiniBauCua);
    // The touched window takes 988, the value open() also starts with, and the other listed window
    // drops to 987.
    manager()->changeZOrderMiniGame(bauCua);
    EXPECT_EQ(bauCua->getMiniZoder(), 988);
    EXPECT_EQ(bauCua->getLocalZOrder(), 988);
    EXPECT_EQ(taiXiu->getMiniZoder(), 987);

    // Close takes the window off its parent and off the list, so this reference keeps it alive for
    // the checks below.
    eng::RefPtr<FakeWindow> keep(taiXiu);
    taiXiu->Close();
    EXPECT_EQ(taiXiu->getParent(), nullptr);
    EXPECT_EQ(manager()->getNumberMiniGameActi(), 1);
    manager()->changeZOrderMiniGame(taiXiu);  // no longer listed
    EXPECT_EQ(bauCua->getMiniZoder(), 988);
    EXPECT_EQ(taiXiu->getMiniZoder(), 987);
}

TEST_F(MiniWindows, LookupsCountHiddenWindowsAndSubscribeOnlyVisibleOnes)
{
    FakeWindow* taiXiu = open(kNameMiniTaiXiu);
    taiXiu->setVisible(false);
    FakeWindow* farm = open(kNameMiniNongTrai);
    // The hidden window still counts: this asks whether the window is listed, not whether it is
    // drawn.
    EXPECT_TRUE(manager()->IsVisibleTaiXiu());
    EXPECT_FALSE(manager()->IsVisibleBauCua());
    EXPECT_EQ(manager()->getTaiXiuGame(), taiXiu);
    EXPECT_EQ(manager()->getNongTraiVuiVeGame(), farm);
    EXPECT_EQ(manager()->getThanQuayKimCuongGame(), nullptr);
    manager()->subscribeReconnect();
    // Comparing the whole journal also proves that the hidden window was skipped. The expected
    // text shows that the name constants hold their own identifiers.
    EXPECT_EQ(journal, (std::vector<std::string>{"kNameMiniNongTrai:subscribe"}));
}

TEST_F(MiniWindows, MoneyUpdateReachesTheWindowsBeforeTheQueuedEvent)
{
    open(kNameMiniTaiXiu);
    // Three effects are checked in turn: the player's stored amounts, the direct call to the
    // window, and the event left in the queue for the screens.
    GMCommon::getInstance()->notificationUpdateMoney(1500, 20);
    EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney1, 1500);
    EXPECT_EQ(GMCommon::getInstance()->mMe.mMoney2, 20);
    // The window heard it while the screens' copy still waited in the queue.
    EXPECT_EQ(journal, (std::vector<std::string>{"kNameMiniTaiXiu:money 1500 20 queued 1"}));
    GMJsonMessage queued;
    ASSERT_TRUE(GMExtensionResponse::getInstance()->takeNext(queued));
    EXPECT_EQ(queued.getCMD(), EVENT_UPDATE_MY_MONEY);
    EXPECT_TRUE(queued.getSuccess());
    // The literal is split because a hex escape swallows every hex digit after it; "\x0120" would
    // not be byte 1 followed by "20".
    EXPECT_EQ(queued.readDataReceiver(), "1500\x01" "20");

    GMCommon::getInstance()->notificationUpdateAvartar();
    // The avatar event comes out next, so the money update had queued exactly one message.
    ASSERT_TRUE(GMExtensionResponse::getInstance()->takeNext(queued));
    EXPECT_EQ(queued.getCMD(), EVENT_UPDATE_MY_AVARTAR);
    EXPECT_EQ(queued.readDataReceiver(), "");
}

TEST_F(MiniWindows, ClearingWithAndWithoutRequests)
{
    open(kNameMiniTaiXiu);
    open(kNameMiniBauCua);
    open(kNameMiniPoker);
    // Set beforehand so that the false checked below can only come from the clearing.
    SFSConnectionMiniGame::getInstance()->setIsLogin(true);
    manager()->ClearAllMiniWithUnsubscribe();
    EXPECT_EQ(manager()->getNumberMiniGameActi(), 0);
    EXPECT_FALSE(SFSConnectionMiniGame::getInstance()->getIsLogin());
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "kNameMiniPoker:close"), 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);

    // The second half compares the whole journal, so entries from the first half must go.
    journal.clear();
    open(kNameMiniTaiXiu);
    open(kNameMiniBauCua);
    manager()->ClearAllMini();
    // Handlers go, but no Close runs, so no unsubscribe is sent.
    EXPECT_EQ(journal, (std::vector<std::string>{"kNameMiniTaiXiu:remove", "kNameMiniBauCua:remove"}));
    EXPECT_EQ(manager()->getNumberMiniGameActi(), 0);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(MiniWindows, StakeLimitsSubtractWhatIsHeldAtTheTable)
{
    // The player data belongs to a singleton and `me` is a reference into it, so the original is
    // copied here and put back at the end. The checks are all EXPECT, which lets a failing one
    // still reach the restore.
    GM_ME_Data saved = GMCommon::getInstance()->mMe;
    GM_ME_Data& me = GMCommon::getInstance()->mMe;
    me.mMoney1 = 1000;
    me.mMoney2 = 300;
    me.mLockedMoney = 400;
    me.mMoneyType = 1;
    // With mMoneyType 1 the locked 400 counts against mMoney1 only: 1000 - 400 = 600, while
    // mMoney2 stays at its full 300 and reports nothing blocked.
    EXPECT_EQ(BaseMiniGame::getMaxBetMiniGame(true), 600);
    EXPECT_EQ(BaseMiniGame::getMaxBetMiniGame(false), 300);
    EXPECT_EQ(BaseMiniGame::getCurrentMoneyBlock(false), 0);
    // Type 0 moves the same lock over to mMoney2.
    me.mMoneyType = 0;
    EXPECT_EQ(BaseMiniGame::getMaxBetMiniGame(false), 0);  // 300 - 400 is never negative
    EXPECT_EQ(BaseMiniGame::getCurrentMoneyBlock(false), 400);
    GMCommon::getInstance()->mMe = saved;
}

TEST(Geometry, AnglesTimesAndScaling)
{
    eng::TestHarness harness;
    // The angle is that of the first point as seen from the second.
    EXPECT_NEAR(GMCommon::getAngle({0, 10}, {0, 0}), 0.0f, 1e-4);
    EXPECT_NEAR(GMCommon::getAngle({10, 0}, {0, 0}), 90.0f, 1e-4);  // clockwise from +y
    EXPECT_NEAR(GMCommon::getAngle({0, -10}, {0, 0}), 180.0f, 1e-4);
    // The third argument acts as the time for 10 units: 100 / 10 * 0.02 = 0.2, and the capped 320
    // gives 0.64. A distance of 1 would give 0.002, so the result is raised to the minimum of 0.1.
    EXPECT_FLOAT_EQ(GMCommon::smoothlyMoveTime({0, 0}, {100, 0}, 0.02f), 0.2f);
    EXPECT_FLOAT_EQ(GMCommon::smoothlyMoveTime({0, 0}, {1000, 0}, 0.02f), 0.64f);  // distance capped at 320
    EXPECT_FLOAT_EQ(GMCommon::smoothlyMoveTime({0, 0}, {1, 0}, 0.02f), 0.1f);
    eng::Vec2 p = GMCommon::k9xConverterPos(10, 800);
    EXPECT_FLOAT_EQ(p.y, 720.0f);

    eng::Node* node = eng::Node::create();
    node->setContentSize(eng::Size(100, 50));
    node->setPosition(eng::Vec2(200, 100));
    node->setScale(3.0f);
    // The rectangle is centred on the position, 200 - 50 = 150 and 100 - 25 = 75, and it uses the
    // unscaled size: the scale of 3 leaves the width at 100.
    eng::Rect r = GMCommon::getRect(node);
    EXPECT_FLOAT_EQ(r.origin.x, 150);
    EXPECT_FLOAT_EQ(r.origin.y, 75);
    EXPECT_FLOAT_EQ(r.size.width, 100);

    eng::Director* director = eng::Director::getInstance();
    director->setFrameSize(2000, 750);  // wider than the design: x shrinks
    node->setScale(1.0f);
    GMCommon::autoScaleNode(node);
    // About 1.779 / 2.667 = 0.667; the height cancels out, leaving 1334 / 2000.
    EXPECT_NEAR(node->getScaleX(), (1334.0 / 750.0) / (2000.0 / 750.0), 1e-5);
    EXPECT_FLOAT_EQ(node->getScaleY(), 1.0f);
    auto [sx, sy] = GMCommon::getScaleSmoothly(2.0f);
    EXPECT_NEAR(sx, 2.0 * 1334.0 / 2000.0, 1e-5);
    EXPECT_FLOAT_EQ(sy, 2.0f);

    director->setFrameSize(1000, 750);  // narrower: y shrinks
    // Reset first, so the x scale left by the wide case cannot leak into this one.
    node->setScale(1.0f);
    GMCommon::autoScaleNode(node);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.0f);
    EXPECT_NEAR(node->getScaleY(), (1000.0 / 750.0) / (1334.0 / 750.0), 1e-5);
    // The director is shared, so later tests need the design size back.
    director->setFrameSize(1334, 750);
}

TEST(Popups, ShowEndsAtFullSizeAndHideEndsHidden)
{
    eng::TestHarness harness;
    eng::Scene* scene = eng::Scene::create();
    harness.enterScene(scene);
    eng::Node* popup = eng::Node::create();
    popup->setVisible(false);
    scene->addChild(popup);
    GMCommon::createActionShowPopup(popup, 0.2f);
    // The start state is set inside the call itself, before any time has passed: visible, half
    // size, fully transparent.
    EXPECT_TRUE(popup->isVisible());
    EXPECT_FLOAT_EQ(popup->getScaleX(), 0.5f);
    EXPECT_EQ(popup->getOpacity(), 0);
    harness.advance(0.1);
    EXPECT_GT(popup->getScaleX(), 1.0f);  // overshoots to 1.2 on the way
    // 0.3 s have now passed in total, more than the 0.2 s asked for, so the overshoot has settled.
    harness.advance(0.2);
    EXPECT_FLOAT_EQ(popup->getScaleX(), 1.0f);
    EXPECT_EQ(popup->getOpacity(), 255);

    GMCommon::createActionHiddenPopup(popup, 0.15f);
    harness.advance(0.3);
    EXPECT_FALSE(popup->isVisible());
    // Hiding ends in the same half-size, transparent state from which showing starts.
    EXPECT_FLOAT_EQ(popup->getScaleX(), 0.5f);
    EXPECT_EQ(popup->getOpacity(), 0);
}

}  // namespace

namespace {

// Minimal game screen whose only setting is whether it carries mini games, which decides if the
// manager moves the windows to it or closes them.
class CarrierScreen : public GMBaseScene
{
public:
    static CarrierScreen* create(bool miniGames)
    {
        auto* s = new CarrierScreen();
        s = eng::autoreleaseIfInitialized(s, s->init());
        if (s) s->setEnableMiniGame(miniGames);
        return s;
    }
};

class SceneChange : public MiniWindows
{
protected:
    // The base SetUp is not called, as it would enter a plain scene. Pointing `scene` at the lobby
    // makes the inherited open() add its windows there.
    void SetUp() override
    {
        gJournal = &journal;
        lobby = CarrierScreen::create(true);
        harness.enterScene(lobby);
        scene = lobby;
    }
    void TearDown() override
    {
        // A test may turn this singleton flag off, and the Tai Xiu test below expects to find it
        // on.
        GMCommon::getInstance()->mTaiXiuOnTop = true;
        MiniWindows::TearDown();
    }
    CarrierScreen* lobby = nullptr;
};

TEST_F(SceneChange, VisibleWindowsMoveWithTheirZOrderAndHiddenOnesClose)
{
    FakeWindow* taiXiu = open(kNameMiniTaiXiu);
    FakeWindow* poker = open(kNameMiniPoker);
    FakeWindow* hidden = open(kNameMiniBauCua);
    hidden->setVisible(false);
    manager()->changeZOrderMiniGame(poker);
    // Opening and reordering are setup; the counts below must cover the scene change alone.
    journal.clear();

    CarrierScreen* table = CarrierScreen::create(true);
    GMCommon::replaceScene(lobby, table);
    EXPECT_EQ(taiXiu->getParent(), table);
    EXPECT_EQ(poker->getParent(), table);
    EXPECT_EQ(poker->getLocalZOrder(), 988);
    EXPECT_EQ(taiXiu->getLocalZOrder(), 987);
    EXPECT_EQ(taiXiu->getGMSceneTarget(), table);
    EXPECT_EQ(manager()->getNumberMiniGameActi(), 2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "kNameMiniBauCua:close"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "kNameMiniTaiXiu:register"), 1);
    EXPECT_TRUE(lobby->getShadowLayerExtend()->isVisible());  // the old screen dims while it goes
    // The windows move within the replaceScene call, but the director makes the new screen current
    // only once a frame runs.
    harness.runFrames(1);
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), table);

    GMCommon::replaceScene(table, nullptr);  // nothing happens without a next screen
    EXPECT_EQ(taiXiu->getParent(), table);
}

TEST_F(SceneChange, AScreenWithoutMiniGamesClosesThemButKeepsTaiXiuOnTop)
{
    FakeWindow* taiXiu = open(kNameMiniTaiXiu);
    open(kNameMiniPoker);
    CarrierScreen* login = CarrierScreen::create(false);
    // Goes straight to the manager, so only the windows are handled and the director keeps running
    // the lobby.
    manager()->replaceScene(lobby, login);
    // Tai Xiu's Close ran (it only hides its panel while kept on top), and it travelled on.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "kNameMiniTaiXiu:close"), 1);
    EXPECT_EQ(manager()->getNumberMiniGameActi(), 1);
    EXPECT_EQ(manager()->getTaiXiuGame(), taiXiu);
    EXPECT_EQ(taiXiu->getParent(), login);

    GMCommon::getInstance()->mTaiXiuOnTop = false;
    // `scene` still points at the lobby, so this window is not a child of `login`. It is closed
    // all the same, because the manager works from its own list.
    open(kNameMiniBauCua);
    manager()->replaceScene(login, CarrierScreen::create(false));
    EXPECT_EQ(manager()->getNumberMiniGameActi(), 0);
}

}  // namespace
