/*
 * Runs node actions through simulated frames of 1/60 s and checks when they fire, where they end,
 * what they show half way and how they are stopped. The action tests build a fresh Stage, start
 * actions on its nodes, move time forward through the harness and then read the nodes back.
 * Finished actions are expected to leave their node, which is why the number of running actions is
 * checked so often. The easing curves are plain functions and are tested directly, without a
 * scene.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestHarness.h"

using namespace eng;

namespace {

// A running scene with one node to act on.
struct Stage
{
    // Members are initialised in the order they are declared, so the harness is up before the
    // scene and the node are created.
    TestHarness h;
    Scene* scene = Scene::create();
    Node* node = Node::create();
    Stage()
    {
        scene->addChild(node);
        h.enterScene(scene);
    }
};

// Counts the calls an action gets, to see `stop` arrive exactly once.
class CountingAction : public ActionInterval
{
public:
    static CountingAction* create(float d, int* stops)
    {
        auto* a = new CountingAction();
        a->mStops = stops;
        return autoreleaseIfInitialized(a, a->initWithDuration(d));
    }
    // The copy shares the counter of its source, so stops of either add to the same number.
    CountingAction* clone() const override { return create(mDuration, mStops); }
    CountingAction* reverse() const override { return clone(); }
    void stop() override
    {
        // Counts on top of the base class's own stop work, which still has to run.
        ++*mStops;
        ActionInterval::stop();
    }

private:
    // Borrowed from the test that reads it; the action never frees it.
    int* mStops = nullptr;
};

}  // namespace

TEST(Actions, DelayThenCallFiresOnFrameSixty)
{
    Stage s;
    uint64_t firedAt = 0;
    s.node->runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([&] { firedAt = s.h.framesRun(); }),
                                       nullptr));
    // 59 frames make about 0.983 s, just short of the delay. The 60th completes it, and the call
    // has no length of its own, so it runs in that same frame and the sequence is gone by its end.
    s.h.runFrames(59);
    EXPECT_EQ(firedAt, 0u);
    s.h.runFrames(1);
    EXPECT_EQ(firedAt, 60u);
    EXPECT_EQ(s.node->getNumberOfRunningActions(), 0u);
}

TEST(Actions, ATimeOutStartedDuringAFrameCountsFromTheNextOne)
{
    Stage s;
    uint64_t firedAt = 0;
    s.node->scheduleOnce(
        [&](float) {
            s.node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { firedAt = s.h.framesRun(); })));
        },
        0.0f, "start");
    s.h.runFrames(40);
    // The zero delay fires in frame 1 and the new sequence gets its first step in frame 2. If it
    // were also stepped in the frame that started it, the result would be 30.
    EXPECT_EQ(firedAt, 31u);  // started in frame 1, then 30 frames of 1/60 s
}

TEST(Actions, IntervalActionsReachTheirEndStates)
{
    struct Case
    {
        const char* what;
        // A function rather than a ready action, so that each action is created after the Stage of
        // its row exists.
        std::function<FiniteTimeAction*()> make;
        std::function<void(Node*)> check;
    };
    // Expected values follow from the start state set in the loop: position (100, 100), scale 0.5,
    // rotation 10, opacity 100. MoveBy (-10, 5) gives (90, 105) and ScaleBy 3 gives 1.5. RotateTo
    // 350 turns back by 20 degrees and stops at -10, while RotateBy 720 adds up to 730 without
    // wrapping. The first point of a Bezier is its end, and a Spawn lasts as long as its longest
    // part.
    const Case cases[] = {
        {"MoveTo", [] { return MoveTo::create(1, {300, 40}); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(300, 40)); }},
        {"MoveBy", [] { return MoveBy::create(1, {-10, 5}); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(90, 105)); }},
        {"JumpBy lands", [] { return JumpBy::create(1, {50, 0}, 80, 3); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(150, 100)); }},
        {"BezierTo", [] { return BezierTo::create(1, {{10, 20}, {0, 400}, {500, 400}}); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(10, 20)); }},
        {"BezierBy", [] { return BezierBy::create(1, {{10, 20}, {0, 400}, {500, 400}}); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(110, 120)); }},
        {"ScaleTo x/y", [] { return ScaleTo::create(1, -1, 2); },
         [](Node* n) { EXPECT_EQ(n->getScaleX(), -1); EXPECT_EQ(n->getScaleY(), 2); }},
        {"ScaleBy", [] { return ScaleBy::create(1, 3); }, [](Node* n) { EXPECT_FLOAT_EQ(n->getScaleX(), 1.5f); }},
        {"RotateTo the short way", [] { return RotateTo::create(1, 350); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), -10); }},
        {"RotateBy", [] { return RotateBy::create(1, 720); }, [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), 730); }},
        {"FadeOut", [] { return FadeOut::create(1); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"FadeTo", [] { return FadeTo::create(1, 200); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 200); }},
        {"TintTo", [] { return TintTo::create(1, 192, 192, 192); },
         [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(192, 192, 192)); }},
        {"OrbitCamera to edge-on", [] { return OrbitCamera::create(1, 1, 0, 0, 90, 0, 0); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getOrbitAngle(), 90); }},
        {"Blink restores visibility", [] { return Blink::create(1, 3); }, [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
        {"Hide then Place", [] { return Sequence::create(Hide::create(), Place::create({7, 8})); },
         [](Node* n) { EXPECT_FALSE(n->isVisible()); EXPECT_EQ(n->getPosition(), Vec2(7, 8)); }},
        {"Spawn of both", [] { return Spawn::create(MoveBy::create(0.5f, {1, 1}), FadeTo::create(1, 10)); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(101, 101)); EXPECT_EQ(n->getOpacity(), 10); }},
        {"eased move still ends in place", [] { return EaseBounceOut::create(MoveTo::create(1, {0, 0})); },
         [](Node* n) { EXPECT_NEAR(n->getPositionX(), 0, 1e-3); EXPECT_NEAR(n->getPositionY(), 0, 1e-3); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Stage s;
        // The start values differ from a node's defaults, so an action that ignored them would end
        // somewhere else than expected.
        s.node->setPosition(100, 100);
        s.node->setScale(0.5f);
        s.node->setRotation(10);
        s.node->setOpacity(100);
        s.node->runAction(c.make());
        // One second is the length of the longest actions in the table, so the end state must be
        // reached exactly then, with no spare frames.
        s.h.advance(1.0);
        c.check(s.node);
        EXPECT_EQ(s.node->getNumberOfRunningActions(), 0u);
    }
}

TEST(Actions, ProgressInBetweenFollowsTheCurve)
{
    Stage s;
    Node* linear = Node::create();
    Node* eased = Node::create();
    Node* jumper = Node::create();
    s.scene->addChild(linear);
    s.scene->addChild(eased);
    s.scene->addChild(jumper);
    linear->runAction(MoveBy::create(1, {100, 0}));
    eased->runAction(EaseIn::create(MoveBy::create(1, {100, 0}), 2));
    jumper->runAction(JumpBy::create(1, {0, 0}, 40, 1));
    s.node->runAction(EaseBackIn::create(MoveBy::create(1, {100, 0})));
    s.h.advance(0.5);
    // Half way the plain move is at 50. EaseIn with rate 2 squares the progress, 0.5 to 0.25, and
    // gives 25. The back curve is about -0.088 there, so that node stands near -8.8.
    EXPECT_NEAR(linear->getPositionX(), 50, 0.01);
    EXPECT_NEAR(eased->getPositionX(), 25, 0.01);
    EXPECT_NEAR(jumper->getPositionY(), 40, 0.01);   // the top of the hop
    EXPECT_LT(s.node->getPositionX(), 0.0f);         // backs off first
    // Two moves at once stack instead of fighting over the position.
    linear->runAction(MoveBy::create(0.5f, {0, 30}));
    // The first move still has half its time left when the second starts. Each adds its own share
    // to the position, so x reaches 100 and y reaches 30 together.
    s.h.advance(0.5);
    EXPECT_NEAR(linear->getPositionX(), 100, 0.01);
    EXPECT_NEAR(linear->getPositionY(), 30, 0.01);
}

TEST(Actions, RepeatRepeatForeverAndReverse)
{
    Stage s;
    int calls = 0;
    // Three rounds of 0.25 s are over after 0.75 s, so the long wait below also shows that no
    // fourth call comes.
    s.node->runAction(Repeat::create(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++calls; })), 3));
    Node* looper = Node::create();
    s.scene->addChild(looper);
    // One swing takes a second and ends where it began. After 2.25 s two are complete and the
    // third is halfway through its first move, at 5.
    auto* swing = Sequence::create(MoveBy::create(0.5f, {10, 0}), MoveBy::create(0.5f, {-10, 0}));
    looper->runAction(RepeatForever::create(swing));
    Node* back = Node::create();
    s.scene->addChild(back);
    // Reversing turns round both the order and each step: first the scale is halved from 1 to 0.5,
    // then the node moves by (-10, -20).
    back->runAction(Sequence::create(MoveBy::create(0.5f, {10, 20}), ScaleBy::create(0.5f, 2))->reverse());

    s.h.advance(2.25);
    EXPECT_EQ(calls, 3);
    EXPECT_NEAR(looper->getPositionX(), 5, 0.01);  // a quarter into the third swing
    EXPECT_EQ(looper->getNumberOfRunningActions(), 1u);
    EXPECT_FLOAT_EQ(back->getScaleX(), 0.5f);
    EXPECT_NEAR(back->getPositionX(), -10, 0.01);
    // A move to a fixed point does not know where it will start, so it has no reverse and callers
    // must expect null.
    EXPECT_EQ(MoveTo::create(1, {0, 0})->reverse(), nullptr);
}

TEST(Actions, StoppingFromInsideOwnCallbackIsSafeAndStopsArriveOnce)
{
    Stage s;
    int stops = 0, after = 0;
    s.node->runAction(CountingAction::create(10, &stops));
    // The call stops the very sequence that is running it. The next step has no delay and would
    // follow in the same frame if the sequence did not notice that it had been stopped.
    s.node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { s.node->stopAllActions(); }),
                                       CallFunc::create([&] { ++after; })));
    s.h.advance(1.0);
    EXPECT_EQ(after, 0);
    // Stopped by stopAllActions long before its 10 seconds were up, and not again in the frames
    // that followed.
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(s.node->getNumberOfRunningActions(), 0u);

    // A finished action is stopped by the manager, once.
    s.node->runAction(CountingAction::create(0.1f, &stops));
    s.h.advance(1.0);
    EXPECT_EQ(stops, 2);

    // A node that removes itself with cleanup: later steps of its sequence never run.
    RefPtr<Node> victim(Node::create());
    // The RefPtr keeps the node alive after it leaves the scene, so its parent can still be read
    // below.
    s.scene->addChild(victim);
    victim->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(), CallFunc::create([&] { ++after; })));
    victim->runAction(CountingAction::create(5, &stops));
    s.h.advance(1.0);
    EXPECT_EQ(victim->getParent(), nullptr);
    EXPECT_EQ(after, 0);
    // The third stop belongs to the 5 second action: removal with cleanup ends the node's other
    // actions too, not just the sequence that removed it.
    EXPECT_EQ(stops, 3);
}

TEST(Actions, TagsFindAndStopActions)
{
    Stage s;
    int stops = 0;
    Action* tagged = CountingAction::create(10, &stops);
    tagged->setTag(7);
    s.node->runAction(tagged);
    s.node->runAction(MoveBy::create(10, {1, 0}));
    EXPECT_EQ(s.node->getActionByTag(7), tagged);
    EXPECT_EQ(s.node->getActionByTag(8), nullptr);
    EXPECT_EQ(s.node->getNumberOfRunningActions(), 2u);
    // Only the tagged action is stopped, through its own stop(), and the untagged move goes on
    // running.
    s.node->stopActionByTag(7);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(s.node->getActionByTag(7), nullptr);
    EXPECT_EQ(s.node->getNumberOfRunningActions(), 1u);
}

TEST(Easing, CurvesStartAtZeroEndAtOneAndKeepTheirShape)
{
    struct Case
    {
        const char* name;
        float (*curve)(float);
        float atHalf;
    };
    // The in and out forms mirror each other, so their values at one half add up to 1, as 0.765625
    // and 0.234375 do for the bounce. The exponential value is 1 minus 2 to the power -5.
    const Case cases[] = {
        {"bounceOut", easing::bounceOut, 0.765625f}, {"bounceIn", easing::bounceIn, 0.234375f},
        {"backIn", easing::backIn, -0.0876975f},     {"backOut", easing::backOut, 1.0876975f},
        {"sineIn", easing::sineIn, 0.2928932f},      {"sineOut", easing::sineOut, 0.7071068f},
        {"sineInOut", easing::sineInOut, 0.5f},      {"exponentialOut", easing::exponentialOut, 0.96875f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.curve(0), 0, 1e-3);
        EXPECT_NEAR(c.curve(1), 1, 1e-6);
        EXPECT_NEAR(c.curve(0.5f), c.atHalf, 1e-5);
    }
    // These take a rate as well and do not fit the table. For rateInOut 0.25 is doubled to 0.5,
    // squared to 0.25 and halved to 0.125; rateOut takes the square root of 0.25.
    EXPECT_NEAR(easing::rateInOut(0.25f, 2), 0.125f, 1e-6);
    EXPECT_NEAR(easing::rateOut(0.25f, 2), 0.5f, 1e-6);
}
