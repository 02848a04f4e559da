/*
 * Hands start, stop and curved progress to an inner action whose duration it adopts.
 */
#include "engine/actions/ActionEase.h"

namespace eng {

bool ActionEase::initWithAction(ActionInterval* action)
{
    // Null must fail here, since the other methods use mInner unchecked.
    if (!action) return false;
    mInner = action;
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    mInner->startWithTarget(target);
}

void ActionEase::stop()
{
    mInner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) { mInner->update(ease(t)); }

}  // namespace eng
