/*
 * Maps its own progress onto successive runs of one inner action, starting and stopping that
 * action around each run.
 */
#include "engine/actions/Repeat.h"

namespace eng {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times)
{
    auto* r = new Repeat();
    r->mInner = action;
    r->mTimes = times;
    bool ok = action && r->initWithDuration(action->getDuration() * static_cast<float>(times));
    return autoreleaseIfInitialized(r, ok);
}

Repeat* Repeat::clone() const { return create(mInner->clone(), mTimes); }

Repeat* Repeat::reverse() const
{
    FiniteTimeAction* r = mInner->reverse();
    return r ? create(r, mTimes) : nullptr;
}

void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    mDone = 0;
    if (mTimes > 0) mInner->startWithTarget(target);
}

void Repeat::stop()
{
    // After the last run the inner action is already stopped, so it is not stopped twice.
    if (mDone < mTimes) mInner->stop();
    ActionInterval::stop();
}

void Repeat::update(float t)
{
    Node* target = mTarget;
    double d = mInner->getDuration();
    double now = t >= 1.0f ? mDuration : static_cast<double>(t) * mDuration;
    while (mDone < mTimes) {
        double end = (mDone + 1) * d;
        if (now + kTimeEpsilon >= end) {
            mInner->update(1.0f);
            // The inner action's update may have stopped this one; going on would start another
            // run.
            if (wasStopped()) return;
            mInner->stop();
            ++mDone;
            if (mDone < mTimes) mInner->startWithTarget(target);
            continue;
        }
        // Progress within the current run: with d = 2, one run done and now = 3, it is 0.5.
        mInner->update(static_cast<float>((now - mDone * d) / d));
        return;
    }
}

}  // namespace eng
