/*
 * Runs its actions side by side from one clock: overall progress becomes elapsed time, and each
 * action gets its own progress from that until it ends.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/actions/ActionList.h"

namespace eng {

Spawn* Spawn::create(const Vector<FiniteTimeAction*>& actions) { return createFromList(actions.data()); }

Spawn* Spawn::createFromList(const std::vector<FiniteTimeAction*>& actions)
{
    auto* s = new Spawn();
    float longest = 0.0f;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        s->mActions.emplace_back(a);
        longest = std::max(longest, a->getDuration());
    }
    s->mFinished.assign(s->mActions.size(), 0);
    bool ok = !s->mActions.empty() && s->initWithDuration(longest);
    return autoreleaseIfInitialized(s, ok);
}

Spawn* Spawn::clone() const { return createFromList(actionlist::clones(mActions)); }

// Null when one of the actions has no reverse.
Spawn* Spawn::reverse() const { return createFromList(actionlist::reverses(mActions, false)); }

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    std::fill(mFinished.begin(), mFinished.end(), 0);
    for (auto& a : mActions) a->startWithTarget(target);
}

void Spawn::stop()
{
    for (size_t i = 0; i < mActions.size(); ++i)
        if (!mFinished[i]) mActions[i]->stop();
    ActionInterval::stop();
}

void Spawn::update(float t)
{
    double now = t >= 1.0f ? mDuration : static_cast<double>(t) * mDuration;
    for (size_t i = 0; i < mActions.size(); ++i) {
        // A shorter action has had its end state and is left alone while longer ones go on.
        if (mFinished[i]) continue;
        FiniteTimeAction* a = mActions[i].get();
        double duration = a->getDuration();
        bool done = now + kTimeEpsilon >= duration;
        // With durations 1 and 4, overall progress 0.125 is time 0.5: the first action is at 0.5,
        // the second at 0.125.
        a->update(done ? 1.0f : static_cast<float>(now / duration));
        // An action may have stopped the whole group; the rest must then not be updated.
        if (wasStopped()) return;
        if (done) {
            // Marked so that stop() does not stop it a second time.
            mFinished[i] = 1;
            a->stop();
        }
    }
}

}  // namespace eng
