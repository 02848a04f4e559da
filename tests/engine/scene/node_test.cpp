/*
 * Checks scene nodes through their effects: where points land, in what order a tree draws, which
 * opacity and colour reach a child, and when nodes enter, exit and lose their actions and timers.
 * The journal tests build trees of a small recording node whose hooks append to one shared list,
 * so a single comparison covers both the calls and their order. Timing tests run through the
 * harness, which advances the clock and empties the frame's pool. A node that has no parent and
 * must outlive a frame therefore needs a reference of its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestHarness.h"

using eng::Node;
using eng::Vec2;

namespace {

// Writes its life-cycle calls and draws into a shared journal.
class Probe : public Node
{
public:
    // The probe borrows the journal and never frees it, so the list must outlive every probe,
    // including those that exit while the harness is torn down.
    static Probe* create(std::vector<std::string>* journal, const std::string& name)
    {
        auto* p = new Probe();
        p->mJournal = journal;
        p->setName(name);
        return eng::autoreleaseIfInitialized(p, true);
    }
    // The base call comes first and enters the children, so their entries precede the node's own:
    // "enter inner" before "enter panel". Writing the entry before the base call would turn that
    // order round.
    void onEnter() override
    {
        Node::onEnter();
        mJournal->push_back("enter " + getName());
    }
    void onExit() override
    {
        Node::onExit();
        mJournal->push_back("exit " + getName());
    }
    // Touches none of its arguments, which lets the tests call visit with a null renderer.
    void draw(eng::Renderer*, const eng::AffineTransform&, uint32_t) override { mJournal->push_back("draw " + getName()); }

private:
    std::vector<std::string>* mJournal = nullptr;
};

void expectNear(Vec2 actual, Vec2 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << "x";
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << "y";
}

}  // namespace

// Points go through the anchor, then scale, rotation and position. In the scaled case (40, 20)
// lies (20, 10) from the middle anchor, becomes (40, 30) after scaling by 2 and 3, and lands on
// (140, 80). With y pointing up, a clockwise quarter turn takes (10, 0) to (0, -10), hence (100,
// 40). An orbit narrows the width by the size of its cosine, 0.5 at both 60 and 120 degrees, so 40
// becomes 20 without a change of sign.
TEST(NodeTransform, PositionAnchorScaleRotationAndOrbitMapPointsToTheWorld)
{
    eng::TestHarness h;
    struct Case
    {
        const char* what;
        Vec2 anchor;
        float scaleX, scaleY, rotation, orbit;
        Vec2 local, world;
    };
    // Node at (100, 50) with content 40 x 20.
    const Case cases[] = {
        {"corner anchor", {0, 0}, 1, 1, 0, 0, {10, 5}, {110, 55}},
        {"middle anchor", {0.5f, 0.5f}, 1, 1, 0, 0, {20, 10}, {100, 50}},
        {"scaled about the anchor", {0.5f, 0.5f}, 2, 3, 0, 0, {40, 20}, {140, 80}},
        {"negative x scale mirrors", {0, 0}, -1, 1, 0, 0, {10, 0}, {90, 50}},
        {"rotation is clockwise", {0, 0}, 1, 1, 90, 0, {10, 0}, {100, 40}},
        {"orbit 60 degrees halves the width", {0, 0}, 1, 1, 0, 60, {40, 20}, {120, 70}},
        {"orbit 120 degrees is not mirrored", {0, 0}, 1, 1, 0, 120, {40, 0}, {120, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Node* n = Node::create();
        n->setContentSize({40, 20});
        n->setPosition(100, 50);
        n->setAnchorPoint(c.anchor);
        n->setScale(c.scaleX, c.scaleY);
        n->setRotation(c.rotation);
        n->setOrbitAngle(c.orbit);
        expectNear(n->convertToWorldSpace(c.local), c.world);
        // The way back needs a transform that can be inverted, so no case has a zero scale or an
        // orbit of 90 degrees, which would flatten the width to nothing.
        expectNear(n->convertToNodeSpace(c.world), c.local);
    }
}

TEST(NodeTransform, NestedSpacesBoundingBoxAndIgnoredAnchor)
{
    eng::TestHarness h;
    Node* parent = Node::create();
    parent->setPosition(200, 100);
    parent->setScale(2);
    Node* child = Node::create();
    child->setContentSize({10, 10});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(5, 5);
    parent->addChild(child);
    // The anchor lies (5, 5) inside the child and is placed at (5, 5), so the child's corner falls
    // on the parent's origin. The AR calls measure from the anchor instead: (5, 5) doubled by the
    // parent and moved by (200, 100) gives (210, 110).
    expectNear(child->convertToWorldSpace({0, 0}), {200, 100});
    expectNear(child->convertToWorldSpaceAR({0, 0}), {210, 110});
    expectNear(child->convertToNodeSpaceAR({210, 110}), {0, 0});
    // The box is in the parent's space: it counts the child's own rotation but not the parent's
    // scale, so the width is 10 and not 20.
    eng::Rect box = child->getBoundingBox();
    EXPECT_FLOAT_EQ(box.origin.x, 0);
    EXPECT_FLOAT_EQ(box.size.width, 10);
    child->setRotation(45);
    EXPECT_NEAR(child->getBoundingBox().size.width, 10 * 1.41421356f, 1e-3);

    // A layer's position places its corner whatever its anchor; switched off, the anchor counts.
    eng::Layer* layer = eng::Layer::create();
    EXPECT_FLOAT_EQ(layer->getContentSize().width, 1334);
    layer->setPosition(10, 10);
    expectNear(layer->convertToWorldSpace({0, 0}), {10, 10});
    layer->setIgnoreAnchorPointForPosition(false);
    expectNear(layer->convertToWorldSpace({0, 0}), {10 - 667, 10 - 375});
}

// Children with a negative z draw before their parent and the rest after it, which puts b ahead of
// root and the z 0 child behind it.
TEST(NodeChildren, DrawOrderIsZThenArrivalAndHiddenSubtreesAreSkipped)
{
    std::vector<std::string> journal;  // outlives the harness, which still runs exit hooks
    eng::TestHarness h;
    Probe* root = Probe::create(&journal, "root");
    root->addChild(Probe::create(&journal, "a"), 1);
    root->addChild(Probe::create(&journal, "b"), -1);
    root->addChild(Probe::create(&journal, "c"), 1);
    root->addChild(Probe::create(&journal, "d"), 0, "named");
    Probe* e = Probe::create(&journal, "e");
    root->addChild(e, 5, 77);
    e->addChild(Probe::create(&journal, "e1"));
    root->getChildByName("a")->setLocalZOrder(1);  // same z again: moves after its equals

    // The tree was never put in a running scene, so the journal holds draws alone and no enter
    // entries.
    root->visit(nullptr, eng::AffineTransform::IDENTITY, 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"draw b", "draw root", "draw named", "draw c", "draw a", "draw e",
                                                 "draw e1"}));
    EXPECT_EQ(root->getChildByTag(77), e);
    EXPECT_EQ(root->getChildByName("named")->getLocalZOrder(), 0);

    journal.clear();
    e->setVisible(false);
    root->visit(nullptr, eng::AffineTransform::IDENTITY, 0);
    // Looking at the last entry is enough: e and e1 closed the earlier list, so either one still
    // drawn would stand here.
    EXPECT_EQ(journal.back(), "draw a");

    // A node has one parent: a second addChild is refused (logged), the tree stays as it was.
    Node* other = Node::create();
    other->addChild(e);
    EXPECT_EQ(e->getParent(), root);
    EXPECT_EQ(other->getChildrenCount(), 0u);
    EXPECT_TRUE(h.logContains("child already has a parent"));
    root->addChild(root);
    EXPECT_EQ(root->getChildrenCount(), 5u);
}

TEST(NodeColour, OpacityAndColourCascadeOnlyWhereEnabled)
{
    eng::TestHarness h;
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);  // no cascade by default
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);  // the child does not cascade
    child->setCascadeOpacityEnabled(true);
    child->setOpacity(128);
    EXPECT_EQ(child->getOpacity(), 128);
    // Opacities multiply as fractions of 255: 128 * 128 / 255 is 64.25, kept as 64. The child's
    // own value stays 128, since only the displayed one takes in the parent's.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    Node* late = Node::create();
    child->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 64);

    parent->setCascadeColorEnabled(true);
    parent->setColor({255, 0, 128});
    child->setColor({128, 255, 255});
    // Each channel is multiplied in the same way: 255 * 128 / 255 = 128, 0 * 255 / 255 = 0 and 128
    // * 255 / 255 = 128.
    EXPECT_EQ(child->getDisplayedColor(), eng::Color3B(128, 0, 128));
    parent->setCascadeColorEnabled(false);
    EXPECT_EQ(child->getDisplayedColor(), eng::Color3B(128, 255, 255));
}

TEST(NodeLifeCycle, ChildrenEnterAndExitWithTheRunningTree)
{
    std::vector<std::string> journal;  // outlives the harness, which still runs exit hooks
    eng::TestHarness h;
    eng::Scene* scene = eng::Scene::create();
    h.enterScene(scene);
    Probe* panel = Probe::create(&journal, "panel");
    panel->addChild(Probe::create(&journal, "inner"));
    EXPECT_FALSE(panel->isRunning());
    scene->addChild(panel);  // a running parent: enters at once
    EXPECT_TRUE(panel->isRunning());
    EXPECT_EQ(journal, (std::vector<std::string>{"enter inner", "enter panel"}));
    journal.clear();
    panel->removeFromParent();
    EXPECT_EQ(journal, (std::vector<std::string>{"exit inner", "exit panel"}));
    EXPECT_FALSE(panel->isRunning());  // still held by this frame's pool
    EXPECT_EQ(panel->getParent(), nullptr);
}

TEST(NodeLifeCycle, CleanupCancelsActionsAndSchedulesButAMoveWithoutCleanupKeepsThem)
{
    eng::TestHarness h;
    eng::Scene* scene = eng::Scene::create();
    Node* from = Node::create();
    Node* to = Node::create();
    scene->addChild(from);
    scene->addChild(to);
    h.enterScene(scene);

    // Arms a one-shot after 1 second and a tick every half second. The callbacks hold references
    // to the counters, so these must live as long as the callbacks can run.
    auto arm = [](Node* n, int& fired, int& ticks) {
        n->runAction(eng::Sequence::create(eng::DelayTime::create(1.0f), eng::CallFunc::create([&fired] { ++fired; })));
        n->schedule([&ticks](float) { ++ticks; }, 0.5f, "tick");
    };

    // Moved to another parent without cleanup: both keep running, paused only while detached.
    int fired = 0, ticks = 0;
    Node* moving = Node::create();
    from->addChild(moving);
    arm(moving, fired, ticks);
    h.advance(0.5);
    EXPECT_EQ(ticks, 1);
    // By now the frame's pool has let go of the node and the parent's reference is the one keeping
    // it; without this retain, detaching would destroy it. The release must wait until the new
    // parent holds it.
    moving->retain();
    moving->removeFromParentAndCleanup(false);
    h.advance(2.0);  // detached: paused
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(ticks, 1);
    to->addChild(moving);
    moving->release();
    // Half a second ran before the detachment and the 2 seconds apart did not count, so this half
    // completes the 1 second delay and brings the second tick.
    h.advance(0.5);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(ticks, 2);
    EXPECT_TRUE(moving->isScheduled("tick"));

    // Removed with cleanup: nothing fires any more, even if the node is kept alive and re-added.
    int firedAfterCleanup = 0, ticksAfterCleanup = 0;
    Node* removed = Node::create();
    from->addChild(removed);
    arm(removed, firedAfterCleanup, ticksAfterCleanup);
    eng::RefPtr<Node> keep(removed);
    removed->removeFromParent();
    to->addChild(removed);
    // Longer than the delay and several tick intervals, so anything that survived the cleanup
    // would show in the counters.
    h.advance(3.0);
    EXPECT_EQ(firedAfterCleanup, 0);
    EXPECT_EQ(ticksAfterCleanup, 0);
    EXPECT_FALSE(removed->isScheduled("tick"));
    EXPECT_EQ(removed->getNumberOfRunningActions(), 0u);
}

TEST(NodeLifeCycle, DestroyingANodeThatStillHasActionsAndTimersLeavesNothingBehind)
{
    eng::TestHarness h;
    int fired = 0;
    {
        Node* n = Node::create();
        n->runAction(eng::MoveBy::create(1.0f, {10, 0}));
        n->schedule([&](float) { ++fired; }, "every frame");
    }
    h.runFrames(3);  // the pool destroys the node after the first frame; nothing may touch it
    // The move was to last a second and cannot have finished in three frames, so a count of 0
    // means its entry went with the node.
    EXPECT_EQ(h.director()->getActionManager()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(fired, 0);  // never running: paused from the start
}
