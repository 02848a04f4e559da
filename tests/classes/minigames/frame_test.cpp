// The floating-window frame on the window harness: the sheet chain, the drag with its snap-back
// into 0..1280 x 0..800, the bring-to-front, the popup shadow and the stake limits.
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/MiniGameManager.h"
#include "Classes/minigames/BaseMiniGame.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Sprite.h"
#include "support/MiniWindowHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A window that lists the sheets it is given, builds one 200 x 100 panel at the screen's centre
// and counts its loadFinish calls; as a popup it lays its shadow first.
class FrameWindow : public BaseMiniGame
{
public:
    // The window comes back autoreleased and not yet initialised. The sheets and the popup flag
    // are set first because init may already run initLoadingPlist and loadFinish, which read them.
    static FrameWindow* make(std::vector<std::string> sheets, bool popup = false)
    {
        auto* window = new FrameWindow();
        window->mSheets = std::move(sheets);
        window->mPopup = popup;
        window->autorelease();
        return window;
    }
    void registerGMEvent(GMBaseScene*) override {}
    void removeAllGMEvent(GMBaseScene*) override {}
    void subscribeRequest() override {}
    void initLoadingPlist() override { mListPlist = mSheets; }
    void loadFinish() override
    {
        // A count rather than a flag, so that a second call shows up as 2.
        ++finished;
        // False when init itself calls loadFinish, because the tests add a window to the screen
        // only after init has returned.
        hadParentAtFinish = getParent() != nullptr;
        if (mPopup) addLayoutShadow();
        panel = eng::Sprite::create();
        panel->setContentSize(eng::Size(200, 100));
        panel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        // Half of 1334 x 750. With the anchor in the middle this point is also the panel's centre,
        // which centreOf relies on.
        panel->setPosition(667, 375);
        addChild(panel);
        // The panel of a popup gets no drag listener, so only plain windows can be moved.
        if (!mPopup) addTouchMoveListerner(panel);
        MiniGameManager::getInstance()->addEventTouchMiniGame(this);
        MiniGameManager::getInstance()->changeZOrderMiniGame(this);
    }

    int finished = 0;
    bool hadParentAtFinish = false;
    eng::Sprite* panel = nullptr;

private:
    std::vector<std::string> mSheets;
    bool mPopup = false;
};

class Frame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so no test runs on a bench
        // that did not start.
        ASSERT_TRUE(bench.start());
        // A full-screen catcher below the windows: it records every touch that reaches it.
        catcher = eng::Node::create();
        catcher->setContentSize(eng::Size(1334, 750));
        bench.screen()->addChild(catcher, 0);
        auto* listener = eng::EventListenerTouchOneByOne::create();
        // The catcher claims what it receives, and a touch taken by a window above never gets
        // here. A count that stays at 0 therefore proves that a window swallowed the touch.
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this](eng::Touch*, eng::Event*) {
            ++caught;
            return true;
        };
        // Scene graph priority offers a touch to the topmost node first, so the catcher at z-order
        // 0 hears only what the windows above it let through.
        catcher->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, catcher);
    }

    // With an empty list the panel exists on return. With sheets still to load it stays null until
    // loadFinish has run, so such a test must wait before using it.
    FrameWindow* open(std::vector<std::string> sheets = {}, bool popup = false)
    {
        FrameWindow* window = FrameWindow::make(std::move(sheets), popup);
        EXPECT_TRUE(window->init(bench.screen()));
        bench.screen()->addChild(window, kZoderShadowExtend - 2);
        return window;
    }
    eng::Vec2 centreOf(FrameWindow* window) const { return window->panel->convertToWorldSpaceAR(eng::Vec2::ZERO); }
    // The panel is grabbed at its centre, so the centre lands exactly on the release point and can
    // be compared with it. The panel must exist and must not be covered by another window.
    void drag(FrameWindow* window, const eng::Vec2& to)
    {
        eng::TestHarness& h = bench.harness();
        h.touchDown(centreOf(window));
        h.touchMove(to);
        h.touchUp(to);
    }

    testsupport::MiniWindowHarness bench;
    eng::Node* catcher = nullptr;
    int caught = 0;
};

TEST_F(Frame, SheetsLoadOneAfterAnotherAndLoadFinishFollowsTheLast)
{
    // Without the unloading, sheets left from earlier work would let loadFinish run inside init
    // and the check for 0 below would fail.
    GMImageManager::getInstance()->unload_plists({kPathSelectGame, kPathLobby});
    FrameWindow* window = open({kPathSelectGame, kPathLobby});
    EXPECT_EQ(window->finished, 0);
    const std::string first = std::string("BaseMiniGame :: load res success :: ") + kPathSelectGame + " :: " + kPathSelectGame;
    const std::string second = std::string("BaseMiniGame :: load res success :: ") + kPathLobby + " :: " + kPathLobby;
    ASSERT_TRUE(bench.harness().runUntil([&] { return window->finished > 0; }));
    EXPECT_EQ(bench.harness().countLogLines(first), 1);
    EXPECT_EQ(bench.harness().countLogLines(second), 1);
    // Three more frames give a surplus loadFinish call the time to appear.
    bench.harness().runFrames(3);
    EXPECT_EQ(window->finished, 1);
    EXPECT_TRUE(GMImageManager::getInstance()->plistLoaded(kPathLobby));

    // Everything loaded (or nothing listed): loadFinish runs inside init, before any parent.
    FrameWindow* again = FrameWindow::make({kPathSelectGame, kPathLobby});
    ASSERT_TRUE(again->init(bench.screen()));
    EXPECT_EQ(again->finished, 1);
    EXPECT_FALSE(again->hadParentAtFinish);
    // loadFinish registered this window with the manager singleton, but no parent keeps the window
    // alive, so its entry is taken out by hand.
    MiniGameManager::getInstance()->removeEventTouchMiniGame(again);
}

TEST_F(Frame, AReleasedPanelSnapsBackIntoTheAreaInATenthOfASecond)
{
    FrameWindow* window = open();
    struct Case
    {
        // Each axis is limited on its own: (-20, 900) is out on both and comes to rest at (0,
        // 800), while (1400, 400) changes only its x. The last two cases lie inside the area and
        // must not move.
        eng::Vec2 released, rest;
    } cases[] = {
        {{1400, 400}, {1280, 400}},
        {{-20, 900}, {0, 800}},
        {{600, 300}, {600, 300}},
        {{1279, 799}, {1279, 799}},
    };
    for (const Case& c : cases) {
        drag(window, c.released);
        // On release the centre is still where the finger left it; the way back is a movement over
        // time, not a jump.
        EXPECT_NEAR(centreOf(window).x, c.released.x, 0.01) << c.released.x;
        bench.harness().runFrames(6);  // exactly 0.1 s
        EXPECT_NEAR(centreOf(window).x, c.rest.x, 0.01) << c.released.x;
        EXPECT_NEAR(centreOf(window).y, c.rest.y, 0.01) << c.released.y;
        bench.harness().runFrames(6);
        EXPECT_NEAR(centreOf(window).x, c.rest.x, 0.01) << "stays";
    }
    EXPECT_EQ(caught, 0);
}

TEST_F(Frame, OnlyAVisiblePanelTakesTheTouchAndTheTouchedWindowComesToTheFront)
{
    FrameWindow* back = open();
    FrameWindow* front = open();
    // Moved aside so that the panels do not overlap: this one now spans x 100 to 300, the other
    // 567 to 767. Otherwise the tap on the back panel would meet the front one.
    front->panel->setPosition(200, 200);
    // The window opened last holds the top place and the earlier one has moved down by one.
    EXPECT_EQ(front->getMiniZoder(), kZoderShadowExtend - 2);
    EXPECT_EQ(back->getMiniZoder(), kZoderShadowExtend - 3);

    bench.harness().tap(centreOf(back));
    EXPECT_EQ(back->getMiniZoder(), 988);
    EXPECT_EQ(front->getMiniZoder(), 987);
    EXPECT_EQ(back->getLocalZOrder(), 988);
    EXPECT_EQ(caught, 0);

    bench.harness().tap(eng::Vec2(1000, 600));  // outside both panels
    EXPECT_EQ(caught, 1);
    back->panel->setVisible(false);
    // The tap hits the centre of the hidden panel, yet it reaches the catcher and leaves the
    // window order as it was.
    bench.harness().tap(eng::Vec2(667, 375));
    EXPECT_EQ(caught, 2);
    EXPECT_EQ(front->getMiniZoder(), 987);
    // A drag that started on nothing moves no panel.
    EXPECT_NEAR(back->panel->getPosition().x, 667, 0.01);
}

TEST_F(Frame, APopupsShadowSwallowsEveryTouch)
{
    FrameWindow* popup = open({}, true);
    eng::Node* shadow = popup->getChildByName(BaseMiniGame::kNameShadow);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->getContentSize().width, 1334);
    EXPECT_EQ(shadow->getContentSize().height, 750);
    // The middle point lies on the panel and the other two near the screen's corners, where only
    // the shadow can stop them.
    for (eng::Vec2 p : {eng::Vec2(5, 5), eng::Vec2(667, 375), eng::Vec2(1300, 700)}) bench.harness().tap(p);
    EXPECT_EQ(caught, 0);
    popup->Close();
    bench.harness().tap(eng::Vec2(5, 5));
    EXPECT_EQ(caught, 1);
}

TEST(FrameMoney, StakeLimitsLeaveOutWhatTheTableHolds)
{
    GM_ME_Data& me = GMCommon::getInstance()->mMe;
    // The profile belongs to a singleton, so it is copied here and put back at the end. The checks
    // are EXPECTs, which do not return early and skip the restoring.
    const GM_ME_Data saved = me;
    me.mMoney1 = 50000;
    me.mMoney2 = 20000;
    me.mLockedMoney = 30000;
    me.mMoneyType = 1;
    // The locked 30000 comes off money 1 only: 50000 - 30000 = 20000. Money 2 keeps its full
    // 20000, so the two equal results come about differently.
    EXPECT_EQ(BaseMiniGame::getMaxBetMiniGame(true), 20000);
    EXPECT_EQ(BaseMiniGame::getMaxBetMiniGame(false), 20000);
    EXPECT_EQ(BaseMiniGame::getCurrentMoneyBlock(false), 0);
    // More is locked than owned: 50000 - 60000 would be -10000, and the limit stops at 0.
    me.mLockedMoney = 60000;
    EXPECT_EQ(BaseMiniGame::getMaxBetMiniGame(true), 0);
    me = saved;
}

}  // namespace
