/*
 * Steps the actions of each target and removes them in two stages. A removal nulls the slot and
 * lists its element at once, while compact erases null slots and dead elements later, when mBusy
 * is back to 0. Loops that may call into actions raise mBusy, so a call-back can add or remove
 * actions without shifting the slots being walked. Elements are held by unique_ptr, so the
 * pointers in mByTarget and mChanged stay valid while mElements grows.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace eng {

ActionManager::ActionManager() = default;

// Gives back the references addAction took, without stopping the actions.
ActionManager::~ActionManager()
{
    for (auto& e : mElements)
        for (Slot& s : e->slots)
            if (s.action) s.action->release();
}

ActionManager::Element* ActionManager::find(const Node* target) const
{
    auto it = mByTarget.find(target);
    return it == mByTarget.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    if (!action || !target) return;
    if (action->getTarget()) {
        ENG_ASSERT(action->getTarget() == nullptr, "action is already running");
        return;
    }
    Element* e = find(target);
    // The paused argument counts only for a new element; a target that already has one keeps its
    // current state.
    if (!e) {
        mElements.push_back(std::make_unique<Element>(Element{target, paused, {}}));
        e = mElements.back().get();
        mByTarget.emplace(target, e);
    }
    action->retain();
    e->slots.push_back({action, mTick});
    // Started last, so the slot and the reference already exist if starting calls back into the
    // manager.
    action->startWithTarget(target);
}

void ActionManager::changed(Element& element)
{
    if (element.listed) return;
    element.listed = true;
    mChanged.push_back(&element);
}

void ActionManager::removeSlot(Element& element, Slot& slot, bool callStop)
{
    Action* action = slot.action;
    if (!action) return;
    slot.action = nullptr;  // first, so that a nested removal does not see it
    changed(element);
    if (callStop && action->getTarget()) action->stop();
    // Released after stop, which still needs the action alive. The slot is not touched after stop
    // either, as new actions may have moved the vector.
    action->release();
}

void ActionManager::removeAction(Action* action)
{
    if (!action) return;
    Element* e = find(action->getOriginalTarget());
    if (!e) return;
    ++mBusy;
    for (Slot& s : e->slots) {
        if (s.action == action) {
            removeSlot(*e, s, true);
            // Leaving at once is needed: stop may have added a slot and so invalidated this loop's
            // iterators.
            break;
        }
    }
    --mBusy;
    compact();
}

void ActionManager::removeByTag(int tag, const Node* target, bool all)
{
    Element* e = find(target);
    if (!e || tag == Action::INVALID_TAG) return;
    ++mBusy;
    for (size_t i = 0; i < e->slots.size(); ++i) {
        if (e->slots[i].action && e->slots[i].action->getTag() == tag) {
            removeSlot(*e, e->slots[i], true);
            if (!all) break;
        }
    }
    --mBusy;
    compact();
}

void ActionManager::removeAllActionsFromTarget(const Node* target)
{
    Element* e = find(target);
    if (!e) return;
    ++mBusy;
    // Indexes, not iterators: a stop may start new actions on the same target.
    for (size_t i = 0; i < e->slots.size(); ++i) removeSlot(*e, e->slots[i], true);
    --mBusy;
    compact();
}

void ActionManager::removeAllActionsFromTargetWithoutStop(const Node* target)
{
    Element* e = find(target);
    if (!e) return;
    ++mBusy;
    // Cleared before the slots: update's inner loop ends on a null target, and a later node at the
    // same address gets an element of its own.
    e->target = nullptr;
    mByTarget.erase(target);
    changed(*e);
    for (size_t i = 0; i < e->slots.size(); ++i) {
        Action* action = e->slots[i].action;
        e->slots[i].action = nullptr;
        if (action) {
            action->setTarget(nullptr);
            action->release();
        }
    }
    --mBusy;
    compact();
}

void ActionManager::removeAllActions()
{
    ++mBusy;
    // Both sizes are read again each round, so actions started by a stop during the sweep are
    // removed as well.
    for (size_t i = 0; i < mElements.size(); ++i) {
        Element* e = mElements[i].get();
        for (size_t j = 0; j < e->slots.size(); ++j) removeSlot(*e, e->slots[j], true);
    }
    --mBusy;
    compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    Element* e = find(target);
    if (!e || tag == Action::INVALID_TAG) return nullptr;
    for (const Slot& s : e->slots)
        if (s.action && s.action->getTag() == tag) return s.action;
    return nullptr;
}

// Removed slots stay as nulls until compact runs, so they are left out of the count.
size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    Element* e = find(target);
    if (!e) return 0;
    return static_cast<size_t>(std::count_if(e->slots.begin(), e->slots.end(), [](const Slot& s) { return s.action; }));
}

size_t ActionManager::getNumberOfRunningActions() const
{
    size_t n = 0;
    for (auto& e : mElements)
        for (const Slot& s : e->slots) n += s.action ? 1 : 0;
    return n;
}

// The flag lives in the element, so pausing a target without actions has no effect.
void ActionManager::pauseTarget(const Node* target)
{
    if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(const Node* target)
{
    if (Element* e = find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const
{
    Element* e = find(target);
    return e && e->paused;
}

void ActionManager::update(float dt)
{
    ++mBusy;
    for (size_t i = 0; i < mElements.size(); ++i) {
        Element* e = mElements[i].get();
        if (e->paused || !e->target) continue;
        // Held for the loop: an action may remove its own target from the tree.
        RefPtr<Node> target(e->target);
        for (size_t j = 0; j < e->slots.size() && !e->paused && e->target; ++j) {
            Slot slot = e->slots[j];  // by value: the vector may grow while the action steps
            if (!slot.action) continue;
            // Keeps the action alive when its own step removes it and the manager's reference
            // goes.
            RefPtr<Action> action(slot.action);
            // An action added in the current tick steps by 0, so its time starts with the next
            // frame. While mTick is 0 this check is off and new actions get the full dt.
            action->step(mTick != 0 && slot.tick == mTick ? 0.0f : dt);
            // If the step removed this action, the slot is null by now and stop and release have
            // already run. Index j still fits, since nothing is erased while mBusy is raised.
            if (e->slots[j].action == slot.action && action->isDone()) {
                e->slots[j].action = nullptr;
                changed(*e);
                if (action->getTarget()) action->stop();
                action->release();  // the manager's reference; `action` still holds one
            }
        }
    }
    --mBusy;
    compact();
}

void ActionManager::compact()
{
    // A removal made from inside a step ends here with mBusy still above 0; the outermost caller
    // does the tidying.
    if (mBusy > 0 || mChanged.empty()) return;
    // Only the elements that changed are tidied: a scene taking down thousands of nodes with an
    // action each removes them one by one, and a sweep of every element per removal made that
    // quadratic.
    for (Element* e : mChanged) {
        e->listed = false;
        std::erase_if(e->slots, [](const Slot& s) { return s.action == nullptr; });
        // A target without actions lets go of its element (and of its paused flag), as before.
        if (e->target && e->slots.empty()) {
            mByTarget.erase(e->target);
            e->target = nullptr;
        }
        if (!e->target && !e->gone) {
            e->gone = true;
            ++mGone;
        }
    }
    // Emptied before the sweep below, which may free elements it points to.
    mChanged.clear();
    // With 10 elements the sweep waits for the fifth gone one; until then update passes over them
    // by their null target.
    if (mGone * 2 < mElements.size()) return;
    std::erase_if(mElements, [](const std::unique_ptr<Element>& e) { return e->gone; });
    mGone = 0;
}

}  // namespace eng
