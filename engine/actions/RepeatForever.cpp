/*
 * Passes frame time straight to an inner interval action and starts it again each time it is done.
 */
#include "engine/actions/RepeatForever.h"

#include <algorithm>
#include <cmath>

namespace eng {

RepeatForever* RepeatForever::create(ActionInterval* action)
{
    auto* r = new RepeatForever();
    r->mInner = action;
    return autoreleaseIfInitialized(r, action != nullptr);
}

RepeatForever* RepeatForever::clone() const { return create(mInner->clone()); }

RepeatForever* RepeatForever::reverse() const
{
    ActionInterval* r = mInner->reverse();
    return r ? create(r) : nullptr;
}

void RepeatForever::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    mInner->startWithTarget(target);
}

void RepeatForever::stop()
{
    mInner->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt)
{
    Node* target = mTarget;
    mInner->step(dt);
    // Once stopped from inside the step, the inner action must not be started again.
    if (wasStopped() || !mInner->isDone()) return;
    double d = mInner->getDuration();
    if (d <= 0.0) {
        mInner->startWithTarget(target);  // an empty loop runs once per frame
        return;
    }
    // Time past the end, less whole runs: with d = 2 and 7 elapsed, 5 is left over and 1 goes into
    // the new run.
    double overflow = std::fmod(std::max(0.0, static_cast<double>(mInner->getElapsed()) - d), d);
    mInner->startWithTarget(target);
    mInner->step(static_cast<float>(overflow));
}

}  // namespace eng
