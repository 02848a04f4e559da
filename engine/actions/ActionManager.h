// Runs every node's actions once per frame with the frame's dt; keeps them per target with tags
// and a paused state. Removing actions from inside an action's own call-back is safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace eng {

class Action;
class Node;

class ActionManager
{
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Retains the action and starts it on the target. A paused target's new actions wait.
    void addAction(Action* action, Node* target, bool paused);
    // Removal calls `stop` on each action still running.
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target) { removeByTag(tag, target, false); }
    void removeAllActionsByTag(int tag, const Node* target) { removeByTag(tag, target, true); }
    void removeAllActionsFromTarget(const Node* target);
    void removeAllActions();
    // For a node being destroyed: drops its actions without calling into it.
    void removeAllActionsFromTargetWithoutStop(const Node* target);

    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);
    // See Scheduler::setTick: actions added during the frame's logic phase start with the next frame.
    void setTick(uint64_t tick) { mTick = tick; }

private:
    struct Slot
    {
        Action* action;  // retained; null once removed
        uint64_t tick;
    };
    struct Element
    {
        Node* target;  // null once the target is gone
        bool paused;
        std::vector<Slot> slots;
        bool listed = false;  // in mChanged
        bool gone = false;    // counted in mGone
    };

    Element* find(const Node* target) const;
    void removeByTag(int tag, const Node* target, bool all);
    void removeSlot(Element& element, Slot& slot, bool callStop);
    // The element lost an action (or its target): compact tidies it.
    void changed(Element& element);
    void compact();

    std::vector<std::unique_ptr<Element>> mElements;  // in order of first action
    std::unordered_map<const Node*, Element*> mByTarget;
    // Elements that lost an action since the last compact, and how many of mElements have no
    // target left: those are swept in one pass once they are half the list.
    std::vector<Element*> mChanged;
    size_t mGone = 0;
    int mBusy = 0;
    uint64_t mTick = 0;
};

}  // namespace eng
