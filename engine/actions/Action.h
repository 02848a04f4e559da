// Base of everything a node can run: a change over time (or at once) applied to its target.
// Subclasses override startWithTarget, step, update, stop, isDone, clone and reverse.
#pragma once

#include "engine/base/Ref.h"

namespace eng {

class Node;

class Action : public Ref
{
public:
    static constexpr int INVALID_TAG = -1;

    // A fresh copy, not started. Autoreleased.
    virtual Action* clone() const = 0;
    // The action that undoes this one, or null when there is none. Autoreleased.
    virtual Action* reverse() const = 0;

    virtual bool isDone() const { return true; }
    virtual void startWithTarget(Node* target);
    // Called once when the action ends or is taken off its target; the target is cleared.
    virtual void stop();
    // Advances by the frame's seconds.
    virtual void step(float dt) {}
    // Applies progress t in 0..1.
    virtual void update(float t) {}

    Node* getTarget() const { return mTarget; }
    void setTarget(Node* target) { mTarget = target; }
    Node* getOriginalTarget() const { return mOriginalTarget; }
    int getTag() const { return mTag; }
    void setTag(int tag) { mTag = tag; }

protected:
    Action() = default;
    // True once stopped, also from inside a call-back it ran: containers check this after
    // running an inner action and return at once.
    bool wasStopped() const { return mTarget == nullptr; }

    Node* mTarget = nullptr;
    Node* mOriginalTarget = nullptr;
    int mTag = INVALID_TAG;
};

}  // namespace eng
