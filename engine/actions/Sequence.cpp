/*
 * Lays its actions end to end on one timeline and turns overall progress into progress of the
 * current one. One update may finish several short actions, each with its own start, end state and
 * stop.
 */
#include "engine/actions/Sequence.h"

#include "engine/actions/ActionList.h"

namespace eng {

Sequence* Sequence::create(const Vector<FiniteTimeAction*>& actions) { return createFromList(actions.data()); }

Sequence* Sequence::createFromList(const std::vector<FiniteTimeAction*>& actions)
{
    auto* s = new Sequence();
    double total = 0.0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        s->mActions.emplace_back(a);
        // Durations 1, 2 and 3 give starts 0, 1 and 3 and a total of 6.
        s->mStarts.push_back(total);
        total += a->getDuration();
    }
    bool ok = !s->mActions.empty() && s->initWithDuration(static_cast<float>(total));
    return autoreleaseIfInitialized(s, ok);
}

Sequence* Sequence::clone() const { return createFromList(actionlist::clones(mActions)); }

// The reversed actions, last first; null when one of them has no reverse.
Sequence* Sequence::reverse() const { return createFromList(actionlist::reverses(mActions, true)); }

void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    mCurrent = 0;
    mCurrentStarted = false;
}

void Sequence::stop()
{
    // Finished actions were already stopped in update, and later ones have not started.
    if (mCurrent < mActions.size() && mCurrentStarted) mActions[mCurrent]->stop();
    mCurrentStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float t)
{
    Node* target = mTarget;
    double now = t >= 1.0f ? mDuration : static_cast<double>(t) * mDuration;
    while (mCurrent < mActions.size()) {
        FiniteTimeAction* a = mActions[mCurrent].get();
        if (!mCurrentStarted) {
            // Started when its turn comes, so it reads the state its predecessor left.
            a->startWithTarget(target);
            mCurrentStarted = true;
        }
        double start = mStarts[mCurrent], duration = a->getDuration();
        // Actions of zero length finish here too and do not reach the division below.
        if (now + kTimeEpsilon >= start + duration) {
            // Finished within this step: give it its end state and go on with the next one.
            a->update(1.0f);
            // The action's update may have stopped the whole sequence; going on would start the
            // next one.
            if (wasStopped()) return;
            a->stop();
            mCurrentStarted = false;
            ++mCurrent;
            continue;
        }
        a->update(static_cast<float>((now - start) / duration));
        return;
    }
}

}  // namespace eng
