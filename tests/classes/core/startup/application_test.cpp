// The application start and the trips to the background and back, on the headless harness with
// test screens in the registry's loading slot and two test mini-game windows.
#include "Classes/core/GMApplication.h"
#include "Classes/core/GMAudio.h"
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/MiniGameManager.h"
#include "Classes/core/SFSConnectionMiniGame.h"
#include "Classes/minigames/BaseMiniGame.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/platform/PlatformEvents.h"
#include "engine/scene/Director.h"
#include "engine/testing/TestHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Points at the running test's journal, so that screens and windows, which know nothing of the
// fixture, can write to it. It is null outside a test.
std::vector<std::string>* gJournal = nullptr;

void note(const std::string& what)
{
    // With no journal set the note is dropped, so a hook that fires after TearDown does no harm.
    if (gJournal) gJournal->push_back(what);
}

// Writes its name with each hook call, so the journal shows which screen was told and in what
// order. Neither override calls the base class.
class HookScreen : public GMBaseScene
{
public:
    static HookScreen* create(const std::string& name)
    {
        auto* screen = new HookScreen();
        screen->setName(name);
        // The init call is an argument, so it has finished, with the name already set, before the
        // helper receives the screen and the result.
        return eng::autoreleaseIfInitialized(screen, screen->init());
    }
    void applicationDidEnterBackground() override { note(getName() + ":background"); }
    void applicationWillEnterForeground() override { note(getName() + ":foreground"); }
};

// A bare window that is enough for MiniGameManager to track and close. The subscription hooks do
// nothing except note the unsubscribe.
class TestWindow : public BaseMiniGame
{
public:
    static TestWindow* create(const std::string& name)
    {
        auto* window = new TestWindow();
        window->setName(name);
        // The caller holds no reference of its own, so the window must be added to a parent before
        // the pool is next drained.
        window->autorelease();
        return window;
    }
    void registerGMEvent(GMBaseScene*) override {}
    void removeAllGMEvent(GMBaseScene*) override { note(getName() + ":unsubscribe"); }
    void Close() override
    {
        // Noted before the base call, so anything the base class sets off while closing comes
        // later in the journal.
        note(getName() + ":close");
        BaseMiniGame::Close();
    }
    void subscribeRequest() override {}
};

class Application : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before the rest so that no hook called during the set-up or the test is lost.
        gJournal = &journal;
        eng::audio::AudioEngine::setBackend(sound);
        GMAudio::getInstance()->setEnableAudio(true);
        eng::PlatformEvents::instance().startRecording();
    }
    void TearDown() override
    {
        // Windows and registry are shared by the whole process and are emptied here, so the next
        // test starts with no open window and an empty loading slot.
        MiniGameManager::getInstance()->ClearAllMini();
        GMRegistry::getInstance()->clear();
        eng::audio::AudioEngine::setBackend(nullptr);
        // Cleared last so that notes made during the clean-up still have a live vector. The
        // journal is the last member declared and so the first destroyed, which is why the pointer
        // must not outlast this method.
        gJournal = nullptr;
    }
    // Launches with a test screen in the loading slot and runs the frame that enters it.
    HookScreen* launch()
    {
        GMRegistry::getInstance()->setScreenFactory(GMRegistry::Screen::Loading,
                                                    [] { return static_cast<GMBaseScene*>(HookScreen::create("first")); });
        EXPECT_TRUE(app.applicationDidFinishLaunching());
        harness.runFrames(1);
        // Gives null when no scene runs or it is of another type, so callers assert the result
        // before using it.
        return dynamic_cast<HookScreen*>(harness.runningScene());
    }
    std::vector<std::string> soundOps() const
    {
        std::vector<std::string> ops;
        for (const auto& call : sound->calls()) ops.push_back(call.op);
        return ops;
    }

    eng::TestHarness harness;
    GMApplication app;
    std::shared_ptr<eng::audio::NullAudioBackend> sound = std::make_shared<eng::audio::NullAudioBackend>();
    std::vector<std::string> journal;
};

TEST_F(Application, LaunchRunsTheLoadingSlotAt60FramesOnTheDesignSize)
{
    eng::Director* director = eng::Director::getInstance();
    // A value far from the expected one, so that 1/60 below proves the launch set it and did not
    // merely find it there.
    director->setAnimationInterval(0.5);
    HookScreen* first = launch();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getName(), "first");
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_FLOAT_EQ(director->getVisibleSize().width, 1334.0f);
    EXPECT_FLOAT_EQ(director->getVisibleSize().height, 750.0f);
    // The whole list is compared: the request must have been made exactly once, with the value
    // "1".
    EXPECT_EQ(eng::PlatformEvents::instance().details("keepScreenOn"), std::vector<std::string>{"1"});
}

TEST_F(Application, LaunchFailsWithAnEmptyLoadingSlot)
{
    // No factory is registered in this test, so the launch finds the slot empty and must report
    // failure instead of running without a scene.
    EXPECT_FALSE(app.applicationDidFinishLaunching());
    EXPECT_EQ(harness.runningScene(), nullptr);
    EXPECT_TRUE(harness.logContains("GMApplication: no loading screen"));
}

TEST_F(Application, BackgroundClosesBothWindowsAndStopsFramesUntilTheReturn)
{
    HookScreen* screen = launch();
    ASSERT_NE(screen, nullptr);
    MiniGameManager* minis = MiniGameManager::getInstance();
    for (const char* name : {"taixiu", "baucua"}) {
        TestWindow* window = TestWindow::create(name);
        window->setGMSceneTarget(screen);
        screen->addChild(window, 988);
        minis->addEventTouchMiniGame(window);
    }
    // Set to true so that the false expected after the trip to the background shows a real change.
    SFSConnectionMiniGame::getInstance()->setIsLogin(true);
    ASSERT_EQ(minis->getNumberMiniGameActi(), 2);

    app.applicationDidEnterBackground();
    // The order is part of the check: the first window is closed and unsubscribed before the
    // second is touched, and the screen is told last, when both are gone.
    EXPECT_EQ(journal, (std::vector<std::string>{"taixiu:close", "taixiu:unsubscribe", "baucua:close",
                                                 "baucua:unsubscribe", "first:background"}));
    EXPECT_EQ(minis->getNumberMiniGameActi(), 0);
    // No frame has run since the call, so the windows must have left the screen at once and not on
    // a later update.
    EXPECT_EQ(screen->getChildByName("taixiu"), nullptr);
    EXPECT_EQ(screen->getChildByName("baucua"), nullptr);
    EXPECT_FALSE(SFSConnectionMiniGame::getInstance()->getIsLogin());
    // The flag marks this screen as one that was told of the background; the return looks for it
    // and clears it.
    EXPECT_TRUE(screen->getApplicationWillEnterForeground());
    EXPECT_FALSE(eng::Director::getInstance()->isAnimating());
    const uint64_t frames = eng::Director::getInstance()->getTotalFrames();
    // Five frames are asked for, but the total must not move because the director is stopped.
    harness.runFrames(5);
    EXPECT_EQ(eng::Director::getInstance()->getTotalFrames(), frames) << "no frame runs in the background";

    journal.clear();
    app.applicationWillEnterForeground();
    EXPECT_EQ(journal, std::vector<std::string>{"first:foreground"});
    EXPECT_FALSE(screen->getApplicationWillEnterForeground());
    EXPECT_TRUE(eng::Director::getInstance()->isAnimating());
    // Covers the whole test from launch on: one pause and one resume, and no sound from closing
    // the windows.
    EXPECT_EQ(soundOps(), (std::vector<std::string>{"pauseAll", "resumeAll"}));
    EXPECT_EQ(minis->getNumberMiniGameActi(), 0) << "nothing comes back";

    // A second return without a trip to the background tells nobody.
    journal.clear();
    app.applicationWillEnterForeground();
    EXPECT_TRUE(journal.empty());
}

TEST_F(Application, AScreenEnteredInTheBackgroundIsNotToldOfTheReturn)
{
    ASSERT_NE(launch(), nullptr);
    app.applicationDidEnterBackground();
    // The scene change lands while the old screen carries the flag.
    eng::Director::getInstance()->startAnimation();
    // Animation is switched on just for this change, since frames do not run while it is stopped,
    // and off again afterwards so that the return starts from the background state.
    harness.enterScene(HookScreen::create("second"));
    eng::Director::getInstance()->stopAnimation();
    auto* second = dynamic_cast<HookScreen*>(harness.runningScene());
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->getName(), "second");
    // The flag belongs to a screen and not to the application, so the new screen does not inherit
    // it from the old one.
    EXPECT_FALSE(second->getApplicationWillEnterForeground());

    journal.clear();
    app.applicationWillEnterForeground();
    EXPECT_TRUE(journal.empty());
    // The director must start again even when no screen is told; otherwise the game would stay
    // frozen after such a change.
    EXPECT_TRUE(eng::Director::getInstance()->isAnimating());
}

}  // namespace
