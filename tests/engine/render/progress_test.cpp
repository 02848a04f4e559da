// Progress timers: which part of the picture each type, midpoint and direction shows, and the
// actions that move the percentage.
#include <gtest/gtest.h>

#include "engine/actions/ProgressFromTo.h"
#include "engine/actions/ProgressTo.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestHarness.h"
#include "support/HeadlessCanvas.h"

using testsupport::HeadlessCanvas;
using testsupport::makeTexture;
using testsupport::near;

namespace {

// Draws a white square through a progress timer on a small canvas and checks which part of it
// shows, by sampling single points for radial timers and by the bounding box of drawn pixels for
// bars. timer() adds each new timer to the shared root, so a test that draws several has to empty
// the root between them. Canvas coordinates have y pointing up, which makes larger y values the
// top half. The last test draws nothing and instead steps the harness clock to follow actions that
// change the percentage.
struct Progress : ::testing::Test
{
    // Members are destroyed in reverse order, so the node tree is released while the canvas and
    // the harness still exist.
    eng::TestHarness harness;
    HeadlessCanvas canvas{200, 100};
    eng::RefPtr<eng::Node> root = eng::Node::create();

    // A white 40 x 40 picture centred at (100, 50).
    eng::ProgressTimer* timer(eng::ProgressTimer::Type type)
    {
        // Centred at (100, 50), the square spans x from 80 to 120 and y from 30 to 70; the
        // expected boxes below are derived from this.
        auto* sprite = eng::Sprite::createWithTexture(makeTexture(40, 40, [](int, int) { return 0xFFFFFFFFu; }));
        auto* t = eng::ProgressTimer::create(sprite);
        t->setType(type);
        t->setPosition(100, 50);
        root->addChild(t);
        return t;
    }
    bool lit(int x, int y) const { return near(canvas.at(x, y), 255, 255, 255); }
};

TEST_F(Progress, RadialSweepsClockwiseFromTwelveOrCounterClockwiseWhenReversed)
{
    struct Case
    {
        float percentage;
        bool reverse;
        bool topRight, bottomRight, bottomLeft, topLeft;
    } cases[] = {
        {25, false, true, false, false, false}, {25, true, false, false, false, true},
        {50, false, true, true, false, false},  {75, true, false, true, true, true},
        {100, false, true, true, true, true},   {0, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.percentage << (c.reverse ? " reversed" : ""));
        auto* t = timer(eng::ProgressTimer::Type::RADIAL);
        t->setReverseDirection(c.reverse);
        t->setPercentage(c.percentage);
        canvas.draw(root);
        // The four points lie 10 pixels from the centre along both axes, well inside their
        // quadrants, so rounding at a sweep's edge cannot affect them.
        EXPECT_EQ(lit(110, 60), c.topRight);
        EXPECT_EQ(lit(110, 40), c.bottomRight);
        EXPECT_EQ(lit(90, 40), c.bottomLeft);
        EXPECT_EQ(lit(90, 60), c.topLeft);
        // Without this the next case would be drawn over this one's lit quadrants.
        root->removeAllChildren();
    }
    // Inside a quadrant the edge follows the angle: at 12.5 % the sweep ends at 45 degrees.
    timer(eng::ProgressTimer::Type::RADIAL)->setPercentage(12.5f);
    canvas.draw(root);
    EXPECT_TRUE(lit(104, 66)) << "about 15 degrees from twelve";
    EXPECT_FALSE(lit(116, 56)) << "about 70 degrees from twelve";
}

TEST_F(Progress, RadialAt25PercentCoversExactlyOneQuadrant)
{
    timer(eng::ProgressTimer::Type::RADIAL)->setPercentage(25);
    canvas.draw(root);
    EXPECT_EQ(canvas.inkBox(), (HeadlessCanvas::Box{100, 50, 20, 20}));
}

TEST_F(Progress, BarGrowsFromItsMidpointAlongItsChangeRate)
{
    struct Case
    {
        eng::Vec2 midpoint, rate;
        float percentage;
        // Along an axis with rate 1 the size is 40 times the percentage, and the start is the
        // square's edge plus midpoint times the rest. At 25 % with midpoint 1 that is 10 wide,
        // starting at 80 + 30 = 110. An axis with rate 0 keeps its full 40.
        int x, y, w, h;  // the drawn box
    } cases[] = {
        {{0, 0}, {1, 0}, 25, 80, 30, 10, 40},       // loading bar: from the left edge
        {{1, 0}, {1, 0}, 25, 110, 30, 10, 40},      // from the right edge
        {{0.5f, 0.5f}, {0, 1}, 50, 80, 40, 40, 20},  // vertical, from the middle both ways
        {{0, 0}, {1, 1}, 50, 80, 30, 20, 20},       // both axes
        {{0, 0}, {1, 0}, 100, 80, 30, 40, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.midpoint.x << "," << c.midpoint.y << " " << c.percentage);
        auto* t = timer(eng::ProgressTimer::Type::BAR);
        t->setMidpoint(c.midpoint);
        t->setBarChangeRate(c.rate);
        t->setPercentage(c.percentage);
        canvas.draw(root);
        EXPECT_EQ(canvas.inkBox(), (HeadlessCanvas::Box{c.x, c.y, c.w, c.h}));
        root->removeAllChildren();
    }
}

TEST_F(Progress, ActionsRunThePercentageOverTheirDuration)
{
    auto* scene = eng::Scene::create();
    auto* sprite = eng::Sprite::createWithTexture(makeTexture(4, 4, [](int, int) { return 0xFFFFFFFFu; }));
    auto* t = eng::ProgressTimer::create(sprite);
    scene->addChild(t);
    harness.enterScene(scene);

    // The seat timer: full, then down to nothing.
    t->runAction(eng::ProgressFromTo::create(2.0f, 100, 0));
    harness.advance(1.0);
    EXPECT_NEAR(t->getPercentage(), 50, 1);
    // 2.1 seconds in total, past the action's end, so the value must be exactly the target and not
    // overshoot it.
    harness.advance(1.1);
    EXPECT_FLOAT_EQ(t->getPercentage(), 0);

    t->setPercentage(40);
    t->runAction(eng::ProgressTo::create(1.0f, 60));  // from wherever it stands
    harness.advance(0.5);
    EXPECT_NEAR(t->getPercentage(), 50, 1);
    harness.advance(0.6);
    EXPECT_FLOAT_EQ(t->getPercentage(), 60);

    // Reversing 10 to 90 gives 90 to 10, so the run has to end at 10. The RefPtr holds the
    // reversed action for the rest of the test.
    auto back = eng::RefPtr<eng::ProgressFromTo>(eng::ProgressFromTo::create(1.0f, 10, 90)->reverse());
    t->runAction(back.get());
    harness.advance(1.1);
    EXPECT_FLOAT_EQ(t->getPercentage(), 10);
}

}  // namespace
