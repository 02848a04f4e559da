/*
 * Steps a scheduler and a director through whole frames and checks what ran, in which order and at
 * which frame. Call-backs and scene hooks append to vectors or counters local to each test, which
 * are compared with the expected lists once the frames have run. Scene changes and functions
 * posted from a thread wait for the next frame, so those tests look at the state both before and
 * after running one. Expected frame numbers rest on 60 frames to the second.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/base/MainThreadQueue.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/testing/TestHarness.h"

using eng::Node;

namespace {

// Writes one line per life cycle step into a journal shared by several scenes, so the order of
// steps across scenes can be compared as a single list.
class JournalScene : public eng::Scene
{
public:
    static JournalScene* create(std::vector<std::string>* journal, const std::string& name)
    {
        // The journal is set before init() because the destructor writes through it, however early
        // the scene goes.
        auto* s = new JournalScene();
        s->mJournal = journal;
        s->setName(name);
        return eng::autoreleaseIfInitialized(s, s->init());
    }
    // getName() still works here, since the base part is destroyed only after this body.
    ~JournalScene() override { mJournal->push_back("free " + getName()); }
    void onEnter() override
    {
        // The base hook runs before the line is written, here and in the two hooks below, so an
        // entry marks a step the base class has completed.
        Scene::onEnter();
        mJournal->push_back("enter " + getName());
    }
    void onExit() override
    {
        Scene::onExit();
        mJournal->push_back("exit " + getName());
    }
    void cleanup() override
    {
        Scene::cleanup();
        mJournal->push_back("cleanup " + getName());
    }

private:
    // Not owned: the vector must outlive every scene that points to it.
    std::vector<std::string>* mJournal = nullptr;
};

// Draws nothing and records which scene each frame handed over. It holds no reference, so the
// pointers may outlast their scenes and serve for comparison only.
class CountingRenderer : public eng::Renderer
{
public:
    void render(eng::Scene* scene) override { rendered.push_back(scene); }
    std::vector<eng::Scene*> rendered;
};

}  // namespace

TEST(Scheduler, KeyedIntervalFiresOnTimeAndStopsWhenUnscheduled)
{
    eng::TestHarness h;
    eng::Scene* scene = eng::Scene::create();
    h.enterScene(scene);
    std::vector<uint64_t> firedAtFrame;
    scene->schedule([&](float dt) { firedAtFrame.push_back(h.framesRun()); }, 5.0f, "ping");
    h.advance(15.0);
    // 5 s is 300 frames, so 15 s gives exactly three calls, the last on the final frame.
    EXPECT_EQ(firedAtFrame, (std::vector<uint64_t>{300, 600, 900}));
    scene->unschedule("ping");
    EXPECT_FALSE(scene->isScheduled("ping"));
    h.advance(10.0);
    // Frames 901 to 1500 would have brought calls at 1200 and 1500 had the key stayed scheduled.
    EXPECT_EQ(firedAtFrame.size(), 3u);
}

TEST(Scheduler, OnceRepeatAndDelayCounts)
{
    eng::TestHarness h;
    eng::Scene* scene = eng::Scene::create();
    h.enterScene(scene);
    std::vector<uint64_t> once, repeated;
    scene->scheduleOnce([&](float) { once.push_back(h.framesRun()); }, 0.5f, "once");
    // First after a delay of 1 s, then two more at 0.25 s intervals.
    scene->schedule([&](float) { repeated.push_back(h.framesRun()); }, 0.25f, 2, 1.0f, "three");
    h.advance(5.0);
    // 0.5 s at 60 frames a second is frame 30.
    EXPECT_EQ(once, (std::vector<uint64_t>{30}));
    // The delay ends at frame 60 and each interval adds 15 frames. The repeat count of 2 excludes
    // the first call, hence three entries.
    EXPECT_EQ(repeated, (std::vector<uint64_t>{60, 75, 90}));
    // Timers that have used up their calls drop their key without an unschedule.
    EXPECT_FALSE(scene->isScheduled("once"));
    EXPECT_FALSE(scene->isScheduled("three"));
}

TEST(Scheduler, CallbacksMayUnscheduleAndRescheduleDuringTheFrame)
{
    eng::TestHarness h;
    eng::Scene* scene = eng::Scene::create();
    h.enterScene(scene);
    std::vector<std::string> journal;
    scene->schedule(
        [&](float) {
            journal.push_back("first");
            // The call-back goes on using its captures after this, so the scheduler must keep the
            // running function alive until it returns.
            scene->unschedule("first");
            // Replacing a running key and adding another from inside a call-back.
            scene->schedule([&](float) { journal.push_back("second"); }, "second");
            scene->schedule([&](float) { journal.push_back("second again"); }, "second");
        },
        "first");
    h.runFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"first"}));  // new ones start counting next frame
    h.runFrames(2);
    // The later function under the same key wins, so "second" itself never appears.
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second again", "second again"}));

    // Unscheduling everything of the target from inside its own update.
    struct Selfish : Node
    {
        int updates = 0;
        void update(float) override
        {
            ++updates;
            unscheduleAllCallbacks();
        }
    };
    auto* s = new Selfish();
    s->autorelease();
    scene->addChild(s);
    s->scheduleUpdate();
    h.runFrames(3);
    EXPECT_EQ(s->updates, 1);
}

TEST(Scheduler, UpdatesRunByPriorityAndPausedTargetsWait)
{
    eng::TestHarness h;
    eng::Scheduler* scheduler = h.director()->getScheduler();
    std::vector<int> order;
    int a = 0, b = 0, c = 0;
    // The integers serve only as distinct target addresses; their values are never read.
    scheduler->scheduleUpdate(&a, 5, false, [&](float) { order.push_back(5); });
    scheduler->scheduleUpdate(&b, -1, false, [&](float) { order.push_back(-1); });
    scheduler->scheduleUpdate(&c, 5, false, [&](float) { order.push_back(50); });
    h.runFrames(1);
    // Lower priorities run first, and equal ones in the order they were scheduled: 5 before 50.
    EXPECT_EQ(order, (std::vector<int>{-1, 5, 50}));
    order.clear();
    scheduler->pauseTarget(&b);
    h.runFrames(1);
    EXPECT_EQ(order, (std::vector<int>{5, 50}));
    EXPECT_TRUE(scheduler->isTargetPaused(&b));
    scheduler->resumeTarget(&b);
    scheduler->unscheduleUpdate(&a);
    order.clear();
    h.runFrames(1);
    EXPECT_EQ(order, (std::vector<int>{-1, 50}));
    // A new priority moves an update, also when asked from inside an update.
    scheduler->scheduleUpdate(&a, 7, false, [&](float) {
        order.push_back(7);
        scheduler->scheduleUpdate(&c, -10, false, [&](float) { order.push_back(-10); });
    });
    order.clear();
    h.runFrames(2);
    // In the first frame c has already run as 50 when a moves it to -10, and it does not run
    // twice. In the second frame c leads with its new function, so both priority and function were
    // replaced.
    EXPECT_EQ(order, (std::vector<int>{-1, 50, 7, -10, -1, 7}));
}

TEST(Scheduler, FunctionPostedFromAnotherThreadRunsAtTheNextFrame)
{
    eng::TestHarness h;
    std::thread::id ranOn;
    uint64_t ranAtFrame = 0;
    std::thread worker([&] {
        eng::Scheduler::performFunctionInMainThread([&] {
            ranOn = std::this_thread::get_id();
            ranAtFrame = h.director()->getTotalFrames();
        });
    });
    // Joining first makes sure the function is queued before the checks below.
    worker.join();
    EXPECT_EQ(ranAtFrame, 0u);
    EXPECT_EQ(eng::MainThreadQueue::instance().pending(), 1u);
    h.runFrames(1);
    // This shows that the function ran at all, since ranAtFrame started at 0 too.
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(ranAtFrame, 0u);  // drained before the frame's logic is counted
    EXPECT_EQ(eng::MainThreadQueue::instance().pending(), 0u);
}

TEST(Director, ReplaceSceneSwitchesAtTheNextFrameOldExitBeforeNewEnter)
{
    std::vector<std::string> journal;  // outlives the harness, which still runs exit hooks
    eng::TestHarness h;
    CountingRenderer renderer;
    h.director()->setRenderer(&renderer);
    auto* first = JournalScene::create(&journal, "first");
    h.director()->runWithScene(first);
    EXPECT_EQ(h.director()->getRunningScene(), nullptr);
    h.runFrames(1);
    EXPECT_EQ(h.director()->getRunningScene(), first);
    EXPECT_EQ(journal, (std::vector<std::string>{"enter first"}));

    auto* second = JournalScene::create(&journal, "second");
    h.director()->replaceScene(second);
    EXPECT_EQ(h.director()->getRunningScene(), first);  // not before the next frame
    EXPECT_EQ(journal.size(), 1u);
    h.runFrames(1);
    EXPECT_EQ(h.director()->getRunningScene(), second);
    // The old scene lives until the new one has entered: an entry may still reach it.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"enter first", "exit first", "cleanup first", "enter second", "free first"}));
    // Each frame renders the scene it has just switched to. The first scene is already freed here,
    // so its pointer is only compared.
    EXPECT_EQ(renderer.rendered, (std::vector<eng::Scene*>{first, second}));


    // A pushed scene covers the running one, which only exits; popping cleans the top up.
    journal.clear();
    auto* third = JournalScene::create(&journal, "third");
    h.director()->pushScene(third);
    h.runFrames(1);
    h.director()->popScene();
    h.runFrames(1);
    // The second scene gets no cleanup when covered, because it stays on the stack and enters
    // again after the pop.
    EXPECT_EQ(journal, (std::vector<std::string>{"exit second", "enter third", "exit third", "cleanup third",
                                                 "enter second", "free third"}));

    // Two replacements before a frame: only the last one ever enters.
    journal.clear();
    h.director()->replaceScene(JournalScene::create(&journal, "skipped"));
    h.director()->replaceScene(JournalScene::create(&journal, "last"));
    h.runFrames(1);
    // The skipped scene never entered, so it is freed without an exit or cleanup.
    EXPECT_EQ(journal, (std::vector<std::string>{"exit second", "cleanup second", "enter last", "free second",
                                                 "free skipped"}));
    // The renderer is declared after the harness and so destroyed before it; the director must not
    // keep its address.
    h.director()->setRenderer(nullptr);
}

TEST(Director, StoppedAnimationRunsNothingAndEndStopsTheLoop)
{
    eng::TestHarness h;
    eng::Scene* scene = eng::Scene::create();
    h.enterScene(scene);
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, "t");
    h.director()->stopAnimation();
    h.runFrames(5);
    EXPECT_EQ(ticks, 0);
    EXPECT_FALSE(h.director()->isAnimating());
    h.director()->startAnimation();
    h.runFrames(2);
    // Frames passed while stopped are not made up for: two frames give two ticks, not seven.
    EXPECT_EQ(ticks, 2);

    h.director()->end();
    h.runFrames(1);
    EXPECT_TRUE(h.director()->isEnded());
    EXPECT_EQ(h.director()->getRunningScene(), nullptr);
    // The frame that carries out end() no longer runs the scene's call-backs.
    EXPECT_EQ(ticks, 2);
}

TEST(Director, DesignSpaceIsStretchedExactlyOverTheFrame)
{
    eng::TestHarness h(eng::Size(667, 375));
    eng::Director* d = h.director();
    EXPECT_EQ(d->getVisibleSize(), eng::Size(1334, 750));
    EXPECT_EQ(d->getWinSize(), eng::Size(1334, 750));
    EXPECT_EQ(d->getVisibleOrigin(), eng::Vec2::ZERO);
    // The 667 x 375 frame is half the design size, so x = 100 * 2 = 200 and y = 750 - 75 * 2 =
    // 600.
    eng::Vec2 p = d->convertFramePointToDesign({100, 75});  // window y points down
    EXPECT_FLOAT_EQ(p.x, 200);
    EXPECT_FLOAT_EQ(p.y, 600);
}
