/*
 * Drives the event dispatcher through the test harness and compares what listeners write into a
 * journal with the expected order of calls. Touch tests build small node trees, attach listeners
 * to nodes or fixed priorities, then inject touches. The touch phases depend on each other: what a
 * listener returns from the began phase decides whether it hears of the later ones. The last two
 * tests cover the back key and named events with user data.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestHarness.h"

using namespace eng;

namespace {

// A scene whose touch listeners write "<name> <phase>" into a journal.
struct TouchStage
{
    // Members are initialised in declaration order, so the harness is up before the scene is
    // created and the director is asked for its dispatcher.
    TestHarness h;
    Scene* scene = Scene::create();
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    std::vector<std::string> journal;

    TouchStage() { h.enterScene(scene); }

    // The value of claim is what the began callback returns. With a null node the listener comes
    // back unregistered, so that the caller can add it with a fixed priority. The callbacks keep
    // this, so the stage must stay alive and in place while touches are delivered.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claim, bool swallow)
    {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            journal.push_back(name + " began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { journal.push_back(name + " moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { journal.push_back(name + " ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { journal.push_back(name + " cancelled"); };
        if (node)
            dispatcher->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    // Siblings with a higher z are drawn later and so get touches earlier.
    Node* addNode(int z, Node* parent = nullptr)
    {
        Node* n = Node::create();
        (parent ? parent : scene)->addChild(n, z);
        return n;
    }
};

}  // namespace

TEST(TouchDispatch, FrontMostListenerFirstAndClaimedTouchesStayWithTheClaimant)
{
    TouchStage s;
    Node* back = s.addNode(0);
    Node* front = s.addNode(5);
    Node* frontChild = s.addNode(-1, front);  // drawn before its parent, after `back`
    s.listen(back, "back", true, false);
    // Refuses the touch, so it appears in the began phase and in nothing after it.
    s.listen(frontChild, "frontChild", false, false);
    s.listen(front, "front", true, false);

    s.h.touchDown({10, 10});
    EXPECT_EQ(s.journal, (std::vector<std::string>{"front began", "frontChild began", "back began"}));
    s.journal.clear();
    s.h.touchMove({12, 10});
    s.h.touchUp({12, 10});
    // Only the two that claimed see the rest, front-most first.
    EXPECT_EQ(s.journal, (std::vector<std::string>{"front moved", "back moved", "front ended", "back ended"}));
}

TEST(TouchDispatch, SwallowedTouchReachesNobodyElse)
{
    TouchStage s;
    Node* back = s.addNode(0);
    Node* front = s.addNode(1);
    s.listen(back, "back", true, false);
    auto* refusing = s.listen(front, "front", false, true);
    // A tap is a down and an up without a move, hence no moved entries in the journal.
    s.h.tap({1, 1});
    // Swallowing only counts for a claimed touch.
    EXPECT_EQ(s.journal, (std::vector<std::string>{"front began", "back began", "back ended"}));

    s.dispatcher->removeEventListener(refusing);
    // Same node and same swallowing, but now the touch is claimed, so back does not even see it
    // begin.
    s.listen(front, "front", true, true);
    s.journal.clear();
    s.h.tap({1, 1});
    EXPECT_EQ(s.journal, (std::vector<std::string>{"front began", "front ended"}));
}

TEST(TouchDispatch, FixedPrioritiesBracketTheSceneGraph)
{
    TouchStage s;
    Node* node = s.addNode(0);
    // Negative priorities run before the scene graph and positive ones after it, lower numbers
    // first: -20, -5, the graph, then 10. Nobody claims or swallows, so the touch passes through
    // all four. They are added out of order to show that the insertion order does not decide.
    s.dispatcher->addEventListenerWithFixedPriority(s.listen(nullptr, "after", false, false), 10);
    s.listen(node, "graph", false, false);
    s.dispatcher->addEventListenerWithFixedPriority(s.listen(nullptr, "first", false, false), -20);
    s.dispatcher->addEventListenerWithFixedPriority(s.listen(nullptr, "second", false, false), -5);
    s.h.touchDown({0, 0});
    EXPECT_EQ(s.journal, (std::vector<std::string>{"first began", "second began", "graph began", "after began"}));
}

TEST(TouchDispatch, ListenersFollowTheirNodeOutAndBackIn)
{
    TouchStage s;
    Node* holder = s.addNode(0);
    Node* widget = s.addNode(0, holder);
    s.listen(widget, "widget", true, false);
    // Holds the widget while it has no parent, so that it can be added back after each removal.
    RefPtr<Node> keep(widget);

    widget->removeFromParentAndCleanup(false);  // paused, not gone
    s.h.tap({0, 0});
    EXPECT_TRUE(s.journal.empty());
    s.scene->addChild(widget);
    s.h.tap({0, 0});
    EXPECT_EQ(s.journal, (std::vector<std::string>{"widget began", "widget ended"}));

    s.journal.clear();
    widget->removeFromParent();  // cleanup drops the listener for good
    s.scene->addChild(widget);
    s.h.tap({0, 0});
    EXPECT_TRUE(s.journal.empty());
}

TEST(TouchDispatch, ListenersMayBeAddedAndRemovedWhileATouchIsDelivered)
{
    TouchStage s;
    Node* front = s.addNode(2);
    Node* middle = s.addNode(1);
    Node* back = s.addNode(0);
    // The callback below reads this by reference when the touch arrives, so it has to be assigned
    // before touchDown even though the lambda is written first.
    EventListenerTouchOneByOne* victim = nullptr;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        s.journal.push_back("front began");
        s.dispatcher->removeEventListener(victim);
        s.listen(s.addNode(3), "newcomer", true, false);  // only for later touches
        front->removeFromParent();                       // even its own node goes away
        return true;
    };
    s.dispatcher->addEventListenerWithSceneGraphPriority(l, front);
    victim = s.listen(middle, "middle", true, false);
    s.listen(back, "back", true, false);
    s.h.touchDown({0, 0});
    // middle was registered when the touch began but is removed before its turn, so it is skipped.
    // The newcomer stands in front of everything, yet it joined during the delivery and is left
    // out.
    EXPECT_EQ(s.journal, (std::vector<std::string>{"front began", "back began"}));
    s.journal.clear();
    s.h.touchUp({0, 0});
    // The newcomer never claimed this touch, so it gets no end for it either.
    EXPECT_EQ(s.journal, (std::vector<std::string>{"back ended"}));
    s.journal.clear();
    s.h.tap({0, 0});
    EXPECT_EQ(s.journal, (std::vector<std::string>{"newcomer began", "back began", "newcomer ended", "back ended"}));
}

TEST(TouchDispatch, TouchKeepsStartPreviousAndDelta)
{
    TouchStage s;
    std::vector<Vec2> seen;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    l->onTouchMoved = [&](Touch* t, Event*) {
        // Each move overwrites the record, so the check sees only the last one. From (110, 90) to
        // (130, 95) the delta is (20, 5), while the start stays at (100, 100). Had the move with
        // id 4 been delivered, it would have replaced these values.
        seen = {t->getStartLocation(), t->getPreviousLocation(), t->getLocation(), t->getDelta()};
    };
    s.dispatcher->addEventListenerWithSceneGraphPriority(l, s.scene);
    s.h.touchDown({100, 100}, 3);
    s.h.touchMove({110, 90}, 3);
    s.h.touchMove({130, 95}, 3);
    s.h.touchMove({0, 0}, 4);  // an id that never began is ignored
    EXPECT_EQ(seen, (std::vector<Vec2>{{100, 100}, {110, 90}, {130, 95}, {20, 5}}));
}

TEST(KeyboardDispatch, BackKeyReachesTheListener)
{
    TestHarness h;
    Scene* scene = Scene::create();
    h.enterScene(scene);
    std::vector<std::string> journal;
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [&](EventKeyboard::KeyCode code, Event*) { journal.push_back("down " + std::to_string(int(code))); };
    keys->onKeyReleased = [&](EventKeyboard::KeyCode code, Event* e) {
        journal.push_back("up " + std::to_string(int(code)));
        // For a listener attached to a node, that node is the current target during the callback.
        EXPECT_EQ(e->getCurrentTarget(), scene);
    };
    h.director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
    h.pressBack();
    // One back press yields both a down and an up. Escape and back share a key code, so a listener
    // cannot tell them apart.
    EXPECT_EQ(journal, (std::vector<std::string>{"down 6", "up 6"}));
    EXPECT_EQ(EventKeyboard::KeyCode::KEY_ESCAPE, EventKeyboard::KeyCode::KEY_BACK);
}

TEST(CustomDispatch, NamedEventsCarryDataAndCanBeRemovedByName)
{
    TestHarness h;
    EventDispatcher* d = h.director()->getEventDispatcher();
    std::vector<std::string> journal;
    // The user data is an untyped pointer, so sender and listener must agree on the type, and the
    // string must live until the dispatch returns.
    d->addCustomEventListener("money", [&](EventCustom* e) { journal.push_back(*static_cast<std::string*>(e->getUserData())); });
    d->addCustomEventListener("money", [&](EventCustom* e) {
        journal.push_back("second");
        e->stopPropagation();
    });
    // Listeners of one name run in the order they were added here; the second stops the event, so
    // this one is not reached.
    d->addCustomEventListener("money", [&](EventCustom*) { journal.push_back("never"); });
    d->addCustomEventListener("other", [&](EventCustom*) { journal.push_back("other"); });
    std::string amount = "1000";
    d->dispatchCustomEvent("money", &amount);
    EXPECT_EQ(journal, (std::vector<std::string>{"1000", "second"}));
    d->removeCustomEventListeners("money");
    journal.clear();
    d->dispatchCustomEvent("money", &amount);
    // Sent without user data, which works because this listener does not read any. It still
    // answers, since the removal touched only the other name.
    d->dispatchCustomEvent("other");
    EXPECT_EQ(journal, (std::vector<std::string>{"other"}));
}
