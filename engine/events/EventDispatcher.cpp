/*
 * Keeps the registered listeners and calls them for touches, keys and custom events. Input arrives
 * through the handle functions, which look up or create the touch for an id and pass it to
 * dispatchTouch(), or build a key event for dispatchEvent(). Both ask ordered() for a referenced
 * copy of the matching listeners, so callbacks may add or remove listeners during the walk. A
 * listener with a node sits both in mListeners, which holds the reference, and in the node's own
 * list, and the two have to change together.
 */
#include "engine/events/EventDispatcher.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace eng {
namespace {

// Numbers the nodes of the tree in the order they are drawn.
void numberInDrawOrder(Node* node, std::unordered_map<const Node*, int>& order, int& next)
{
    // Sorted first, so that the loops below can split the children at z 0. Those with negative z
    // draw behind the node and get lower numbers: with children at z -1 and 0, the first gets 0,
    // the node 1 and the second 2.
    node->sortAllChildren();
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) numberInDrawOrder(children[i], order, next);
    order[node] = next++;
    for (; i < children.size(); ++i) numberInDrawOrder(children[i], order, next);
}

// Asked just before a callback rather than when the snapshot is taken, because an earlier callback
// may have removed, disabled or paused this listener.
bool usable(const EventListener* l)
{
    return l->isRegistered() && l->isEnabled() && !l->isPaused() && l->checkAvailable();
}

}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher()
{
    // Unregistering takes the raw pointers out of the lists of nodes that outlive the dispatcher.
    for (auto& l : mListeners)
        if (l.get()) unregister(l.get());
}

void EventDispatcher::addListener(EventListener* listener, Node* node, int fixedPriority)
{
    if (!listener) return;
    if (listener->mRegistered) {
        ENG_ASSERT(!listener->mRegistered, "listener is already registered");
        return;
    }
    listener->mNode = node;
    listener->mFixedPriority = fixedPriority;
    // A listener on a node that isn't running starts paused and waits for
    // resumeEventListenersForTarget().
    listener->mPaused = node && !node->isRunning();
    listener->mRegistered = true;
    listener->mOrder = ++mNextOrder;
    // Index of the entry appended below, which lets removeListeners() find it without a search;
    // compact() has to renumber it.
    listener->mSlot = mListeners.size();
    if (node) node->mEventListeners.push_back(listener);
    mListeners.emplace_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node)
{
    if (!node) return;
    addListener(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority)
{
    if (fixedPriority == 0) {
        ENG_ASSERT(fixedPriority != 0, "fixed priority 0 is the scene graph's");
        return;
    }
    addListener(listener, nullptr, fixedPriority);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> callback)
{
    auto* listener = EventListenerCustom::create(eventName, std::move(callback));
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::unregister(EventListener* l)
{
    if (!l->mRegistered) return;
    // A dispatch in progress may still hold this listener in its snapshot; the cleared flag makes
    // usable() reject it there.
    l->mRegistered = false;
    if (l->mNode) std::erase(l->mNode->mEventListeners, l);
    l->mNode = nullptr;
    // Claims go too, so touches in progress don't reach the listener if it is registered again.
    if (l->mType == EventListener::Type::TOUCH_ONE_BY_ONE)
        static_cast<EventListenerTouchOneByOne*>(l)->mClaimedTouches.clear();
}

std::vector<EventListener*>& EventDispatcher::listenersOf(const Node* node)
{
    return const_cast<Node*>(node)->mEventListeners;
}

void EventDispatcher::compact()
{
    // Compacts once there are at least 64 empty slots and they make up half of the list or more:
    // 64 of 128 qualifies, 64 of 200 doesn't. The cost of moving entries is thus spread over many
    // removals.
    if (mEmptySlots < 64 || mEmptySlots * 2 < mListeners.size()) return;
    std::erase_if(mListeners, [](const RefPtr<EventListener>& l) { return !l.get(); });
    for (size_t i = 0; i < mListeners.size(); ++i) mListeners[i]->mSlot = i;
    mEmptySlots = 0;
}

void EventDispatcher::removeListeners(const std::vector<EventListener*>& listeners)
{
    // Listeners still referenced by a dispatch in progress stay alive in its snapshot; the
    // others live until every one of them is unregistered.
    std::vector<RefPtr<EventListener>> removed;
    removed.reserve(listeners.size());
    for (EventListener* l : listeners) {
        if (!l->mRegistered) continue;
        unregister(l);
        removed.push_back(std::move(mListeners[l->mSlot]));
        ++mEmptySlots;
    }
    compact();
}

void EventDispatcher::removeIf(const std::function<bool(EventListener*)>& match)
{
    std::vector<EventListener*> matching;
    for (auto& l : mListeners)
        if (l.get() && match(l.get())) matching.push_back(l.get());
    removeListeners(matching);
}

void EventDispatcher::removeEventListener(EventListener* listener)
{
    if (!listener || !listener->mRegistered) return;
    removeListeners({listener});
}

void EventDispatcher::removeEventListenersForTarget(const Node* target, bool recursive)
{
    if (!target) return;
    // Passes a copy: unregister() erases from the node's own list, which would otherwise change
    // under the loop in removeListeners().
    if (!listenersOf(target).empty()) removeListeners(std::vector<EventListener*>(listenersOf(target)));
    if (recursive)
        for (Node* child : target->getChildren()) removeEventListenersForTarget(child, true);
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type)
{
    removeIf([type](EventListener* l) { return l->mType == type; });
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName)
{
    removeIf([&eventName](EventListener* l) {
        return l->mType == EventListener::Type::CUSTOM &&
               static_cast<EventListenerCustom*>(l)->getEventName() == eventName;
    });
}

void EventDispatcher::removeAllEventListeners()
{
    removeIf([](EventListener*) { return true; });
    // removeIf() leaves empty slots behind, so the count is reset along with them. Dropping the
    // touches means that later moves and ends for their ids are ignored.
    mListeners.clear();
    mEmptySlots = 0;
    mTouches.clear();
}

void EventDispatcher::setPausedForTarget(const Node* target, bool paused, bool recursive)
{
    if (!target) return;
    for (EventListener* l : listenersOf(target)) l->mPaused = paused;
    if (recursive)
        for (Node* child : target->getChildren()) setPausedForTarget(child, paused, true);
}

void EventDispatcher::pauseEventListenersForTarget(const Node* target, bool recursive)
{
    setPausedForTarget(target, true, recursive);
}

void EventDispatcher::resumeEventListenersForTarget(const Node* target, bool recursive)
{
    setPausedForTarget(target, false, recursive);
}

// Builds the call order in three groups: negative fixed priorities, then the scene graph from
// front to back, then positive ones. Fixed priorities -5, 3 and 1 with one node listener give -5,
// node, 1, 3. The result holds references, so listeners removed during the dispatch stay alive
// until it ends.
EventDispatcher::Snapshot EventDispatcher::ordered(EventListener::Type type) const
{
    Snapshot result;
    bool anyNode = false;
    for (auto& l : mListeners) {
        if (!l.get() || l->mType != type || !l->mRegistered) continue;
        result.push_back(l);
        anyNode = anyNode || l->mNode;
    }
    std::unordered_map<const Node*, int> drawOrder;
    if (anyNode) {
        if (Scene* scene = Director::getInstance()->getRunningScene()) {
            int next = 0;
            numberInDrawOrder(scene, drawOrder, next);
        }
        // A node outside the running scene receives nothing.
        std::erase_if(result, [&](const RefPtr<EventListener>& l) { return l->mNode && !drawOrder.count(l->mNode); });
    }
    auto group = [](const EventListener* l) { return l->mNode ? 1 : (l->mFixedPriority < 0 ? 0 : 2); };
    // Stable, so that listeners with equal priority or on the same node keep their order of
    // registration. The at() calls can't fail: listeners whose node has no number were removed
    // above.
    std::stable_sort(result.begin(), result.end(), [&](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
        int ga = group(a.get()), gb = group(b.get());
        if (ga != gb) return ga < gb;
        if (ga == 1) return drawOrder.at(a->mNode) > drawOrder.at(b->mNode);  // front-most first
        return a->mFixedPriority < b->mFixedPriority;
    });
    return result;
}

void EventDispatcher::dispatchEvent(Event* event)
{
    if (!event) return;
    switch (event->getType()) {
    case Event::Type::TOUCH: {
        auto* touchEvent = static_cast<EventTouch*>(event);
        // Each touch goes out in an EventTouch of its own, so stopping one touch doesn't stop the
        // others.
        for (Touch* touch : touchEvent->getTouches()) dispatchTouch(touchEvent->getEventCode(), touch);
        break;
    }
    case Event::Type::KEYBOARD: {
        auto* keyEvent = static_cast<EventKeyboard*>(event);
        for (auto& l : ordered(EventListener::Type::KEYBOARD)) {
            if (!usable(l.get())) continue;
            auto* k = static_cast<EventListenerKeyboard*>(l.get());
            event->setCurrentTarget(l->mNode);
            auto& callback = keyEvent->isPressed() ? k->onKeyPressed : k->onKeyReleased;
            if (callback) callback(keyEvent->getKeyCode(), event);
            if (event->isStopped()) break;
        }
        break;
    }
    case Event::Type::CUSTOM: {
        auto* custom = static_cast<EventCustom*>(event);
        for (auto& l : ordered(EventListener::Type::CUSTOM)) {
            auto* c = static_cast<EventListenerCustom*>(l.get());
            if (!usable(c) || c->getEventName() != custom->getEventName()) continue;
            event->setCurrentTarget(l->mNode);
            c->mCallback(custom);
            if (event->isStopped()) break;
        }
        break;
    }
    }
    // Cleared because the event can outlive the dispatch while the node may not.
    event->setCurrentTarget(nullptr);
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData)
{
    EventCustom event(eventName);
    event.setUserData(userData);
    dispatchEvent(&event);
}

// Offers a new touch to the listeners in turn and records a claim on those that return true; later
// phases go only to claimants. A claimant that swallows ends the walk: if A claims, then B claims
// and swallows, C behind them is not asked and gets no moves.
void EventDispatcher::dispatchTouch(EventTouch::EventCode code, Touch* touch)
{
    RefPtr<Touch> keep(touch);
    EventTouch event(code);
    event.setTouches({touch});
    for (auto& l : ordered(EventListener::Type::TOUCH_ONE_BY_ONE)) {
        auto* t = static_cast<EventListenerTouchOneByOne*>(l.get());
        if (code == EventTouch::EventCode::BEGAN) {
            if (!usable(t)) continue;
            event.setCurrentTarget(t->mNode);
            bool claimed = t->onTouchBegan(touch, &event);
            // onTouchBegan() may have removed the listener; adding a claim then would undo the
            // clearing done by unregister().
            if (claimed && t->mRegistered) {
                t->mClaimedTouches.push_back(touch);
                if (t->mSwallowTouches) break;
            }
        } else {
            auto it = std::find(t->mClaimedTouches.begin(), t->mClaimedTouches.end(), touch);
            if (it == t->mClaimedTouches.end()) continue;
            // Dropped before the usable() test, so that a paused or disabled listener doesn't keep
            // a claim on a finished touch, and before the callback, which may change the claims
            // itself.
            if (code != EventTouch::EventCode::MOVED) t->mClaimedTouches.erase(it);
            if (!usable(t)) continue;
            event.setCurrentTarget(t->mNode);
            auto& callback = code == EventTouch::EventCode::MOVED   ? t->onTouchMoved
                             : code == EventTouch::EventCode::ENDED ? t->onTouchEnded
                                                                    : t->onTouchCancelled;
            if (callback) callback(touch, &event);
            if (t->mSwallowTouches) break;
        }
        if (event.isStopped()) break;
    }
}

// The walk in dispatchTouch() can stop before it reaches every claimant. This clears what is left,
// so that a later Touch at the same address isn't taken for the claimed one.
void EventDispatcher::forgetTouch(Touch* touch)
{
    for (auto& l : mListeners) {
        if (!l.get() || l->mType != EventListener::Type::TOUCH_ONE_BY_ONE) continue;
        std::erase(static_cast<EventListenerTouchOneByOne*>(l.get())->mClaimedTouches, touch);
    }
}

void EventDispatcher::handleTouchesBegan(const std::vector<int>& ids, const std::vector<Vec2>& points)
{
    // Ids and points are paired by index and the surplus of the longer list is ignored: 3 ids with
    // 2 points begin 2 touches.
    for (size_t i = 0; i < ids.size() && i < points.size(); ++i) {
        auto it = mTouches.find(ids[i]);
        if (it != mTouches.end()) {
            // The same id again without an end: the old touch is over.
            endTouches(EventTouch::EventCode::CANCELLED, {ids[i]}, {it->second->getLocation()});
        }
        RefPtr<Touch> touch(Touch::create(ids[i], points[i]));
        mTouches[ids[i]] = touch;
        dispatchTouch(EventTouch::EventCode::BEGAN, touch.get());
    }
}

void EventDispatcher::handleTouchesMoved(const std::vector<int>& ids, const std::vector<Vec2>& points)
{
    for (size_t i = 0; i < ids.size() && i < points.size(); ++i) {
        auto it = mTouches.find(ids[i]);
        if (it == mTouches.end()) continue;
        RefPtr<Touch> touch = it->second;
        touch->moveTo(points[i]);
        dispatchTouch(EventTouch::EventCode::MOVED, touch.get());
    }
}

void EventDispatcher::endTouches(EventTouch::EventCode code, const std::vector<int>& ids, const std::vector<Vec2>& points)
{
    for (size_t i = 0; i < ids.size() && i < points.size(); ++i) {
        auto it = mTouches.find(ids[i]);
        if (it == mTouches.end()) continue;
        RefPtr<Touch> touch = it->second;
        // Taken out of the map before the callbacks run, so a callback that begins a touch with
        // the same id gets a fresh entry instead of cancelling this one. The local reference keeps
        // the touch alive until forgetTouch() is done.
        mTouches.erase(it);
        if (touch->getLocation() != points[i]) touch->moveTo(points[i]);
        dispatchTouch(code, touch.get());
        forgetTouch(touch.get());
    }
}

void EventDispatcher::handleTouchesEnded(const std::vector<int>& ids, const std::vector<Vec2>& points)
{
    endTouches(EventTouch::EventCode::ENDED, ids, points);
}

void EventDispatcher::handleTouchesCancelled(const std::vector<int>& ids, const std::vector<Vec2>& points)
{
    endTouches(EventTouch::EventCode::CANCELLED, ids, points);
}

// Unlike touches, keys leave no state here between press and release; each call is a dispatch of
// its own.
void EventDispatcher::handleKey(EventKeyboard::KeyCode keyCode, bool pressed)
{
    EventKeyboard event(keyCode, pressed);
    dispatchEvent(&event);
}

}  // namespace eng
