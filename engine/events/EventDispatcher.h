// Delivers touches, keys and custom events to listeners in priority order. Listeners may be
// added or removed while an event is being delivered. Also the entry point through which the
// window (or the test harness) injects touches and keys.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListener.h"
#include "engine/events/EventTouch.h"

namespace eng {

class Event;
class EventCustom;
class EventListenerCustom;
class Node;
class Touch;

class EventDispatcher
{
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Front-most node in draw order first; paused while the node is not running; removed when
    // the node is cleaned up or destroyed.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Lower priorities first; negative ones before the scene graph, positive ones after. Not 0.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);

    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(const Node* target, bool recursive = false);
    void removeEventListenersForType(EventListener::Type type);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(const Node* target, bool recursive = false);
    void resumeEventListenersForTarget(const Node* target, bool recursive = false);

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // Touch input by touch id and design point (y up).
    void handleTouchesBegan(const std::vector<int>& ids, const std::vector<Vec2>& points);
    void handleTouchesMoved(const std::vector<int>& ids, const std::vector<Vec2>& points);
    void handleTouchesEnded(const std::vector<int>& ids, const std::vector<Vec2>& points);
    void handleTouchesCancelled(const std::vector<int>& ids, const std::vector<Vec2>& points);
    void handleKey(EventKeyboard::KeyCode keyCode, bool pressed);

private:
    using Snapshot = std::vector<RefPtr<EventListener>>;

    void addListener(EventListener* listener, Node* node, int fixedPriority);
    void unregister(EventListener* listener);
    void removeIf(const std::function<bool(EventListener*)>& match);
    void removeListeners(const std::vector<EventListener*>& listeners);
    void compact();
    // The registered listeners of a node (kept on the node, for pausing and removing by target).
    static std::vector<EventListener*>& listenersOf(const Node* node);
    void setPausedForTarget(const Node* target, bool paused, bool recursive);
    // The listeners of a type in the order they are to be called.
    Snapshot ordered(EventListener::Type type) const;
    void dispatchTouch(EventTouch::EventCode code, Touch* touch);
    void endTouches(EventTouch::EventCode code, const std::vector<int>& ids, const std::vector<Vec2>& points);
    void forgetTouch(Touch* touch);

    // In order of registration. A removed listener leaves an empty slot until enough of them
    // gather, so that taking a whole tree's listeners away stays linear in their number.
    std::vector<RefPtr<EventListener>> mListeners;
    size_t mEmptySlots = 0;
    std::map<int, RefPtr<Touch>> mTouches;  // touches in progress by id
    uint64_t mNextOrder = 0;
};

}  // namespace eng
