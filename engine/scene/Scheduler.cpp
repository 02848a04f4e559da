/*
 * Runs per-frame updates and keyed timers, both held in one Entry per target. update() walks the
 * update list and then the timers, and call-backs may schedule or unschedule on the way. Removal
 * therefore only sets flags, and compact() does the erasing, sorting and merging once mBusy shows
 * that no pass is running. New timers are appended at once, but an update new to the list waits in
 * mPendingUpdates until the pass ends.
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>

#include "engine/base/MainThreadQueue.h"

namespace eng {
namespace {

// Frame steps are float sixtieths; sums of them miss whole seconds by a hair.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

// One keyed call-back. Frame time gathers in elapsed and is spent on the delay first, then on the
// interval. Timers live on the heap so that the reference fire() holds stays valid when a
// call-back makes the vector grow.
struct Scheduler::Timer
{
    Callback callback;
    std::string key;
    double interval = 0;
    double delay = 0;
    double elapsed = 0;
    unsigned repeat = 0;
    unsigned timesExecuted = 0;
    bool useDelay = false;
    bool removed = false;
    uint64_t tick = 0;
};

// Everything scheduled for one target. mEntries owns it and the other containers hold raw
// pointers, so it may be freed only after it has left them. The target is just an identity here:
// its call-backs go on until they are unscheduled.
struct Scheduler::Entry
{
    const void* target = nullptr;
    bool paused = false;
    std::vector<std::unique_ptr<Timer>> timers;
    std::unique_ptr<Callback> update;  // on the heap: it must not move while it runs
    int priority = 0;
    bool hasUpdate = false;  // scheduled and not removed
    bool inUpdateList = false;
    uint64_t updateTick = 0;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::Entry* Scheduler::findEntry(const void* target) const
{
    auto it = mByTarget.find(target);
    return it == mByTarget.end() ? nullptr : it->second;
}

Scheduler::Entry* Scheduler::obtainEntry(const void* target, bool paused)
{
    // An existing entry keeps its own paused state; the argument counts only for a new one.
    if (Entry* e = findEntry(target)) return e;
    auto entry = std::make_unique<Entry>();
    entry->target = target;
    entry->paused = paused;
    Entry* raw = entry.get();
    mEntries.push_back(std::move(entry));
    mByTarget.emplace(target, raw);
    return raw;
}

void Scheduler::schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key)
{
    if (!callback || !target) return;
    Entry* e = obtainEntry(target, paused);
    for (auto& t : e->timers) {
        if (!t->removed && t->key == key) {
            // Replaced, not reused: the old call-back may be the one running right now.
            t->removed = true;
            markDirty();
        }
    }
    auto timer = std::make_unique<Timer>();
    timer->callback = std::move(callback);
    timer->key = key;
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->repeat = repeat;
    timer->useDelay = delay > 0.0f;
    timer->tick = mTick;
    e->timers.push_back(std::move(timer));
    compact();
}

void Scheduler::schedule(Callback callback, const void* target, float interval, bool paused, const std::string& key)
{
    schedule(std::move(callback), target, interval, kRepeatForever, 0.0f, paused, key);
}

void Scheduler::scheduleOnce(Callback callback, const void* target, float delay, const std::string& key)
{
    // Repeat 0 means a single call, because finished() then counts 1, which is above 0.
    schedule(std::move(callback), target, 0.0f, 0, delay, isTargetPaused(target), key);
}

void Scheduler::unschedule(const std::string& key, const void* target)
{
    Entry* e = findEntry(target);
    if (!e) return;
    for (auto& t : e->timers) {
        if (!t->removed && t->key == key) {
            t->removed = true;
            markDirty();
        }
    }
    compact();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const
{
    Entry* e = findEntry(target);
    if (!e) return false;
    for (auto& t : e->timers)
        if (!t->removed && t->key == key) return true;
    return false;
}

void Scheduler::scheduleUpdate(const void* target, int priority, bool paused, Callback update)
{
    if (!target || !update) return;
    Entry* e = obtainEntry(target, paused);
    // The new call-back is dropped in this case; only a different priority replaces a live one.
    if (e->hasUpdate && e->priority == priority) return;  // already there
    // Destroying it here could free the captures of a call-back that is still executing, so it is
    // parked until compact().
    if (e->update) mGraveyard.push_back(std::move(e->update));
    e->update = std::make_unique<Callback>(std::move(update));
    e->updateTick = mTick;
    e->hasUpdate = true;
    // An entry unscheduled during this pass is still in the list, so it is revived in place and
    // not inserted twice.
    if (e->inUpdateList) {
        if (e->priority != priority) {
            // Re-sorted when no update loop is walking the list.
            e->priority = priority;
            mResortUpdates = true;
            markDirty();
        }
    } else {
        e->priority = priority;
        // Inserting now would shift the list under update(), and the entry being run could come up
        // a second time.
        if (mBusy > 0) {
            if (std::find(mPendingUpdates.begin(), mPendingUpdates.end(), e) == mPendingUpdates.end())
                mPendingUpdates.push_back(e);
        } else {
            insertUpdate(e);
        }
    }
    compact();
}

void Scheduler::insertUpdate(Entry* e)
{
    // Lands after equal priorities: with 0, 5, 5 in the list, another 5 goes last and another 0
    // goes second.
    auto at = std::upper_bound(mUpdates.begin(), mUpdates.end(), e->priority,
                               [](int p, const Entry* other) { return p < other->priority; });
    mUpdates.insert(at, e);
    e->inUpdateList = true;
}

void Scheduler::unscheduleUpdate(const void* target)
{
    Entry* e = findEntry(target);
    if (!e || !e->hasUpdate) return;
    e->hasUpdate = false;
    markDirty();
    compact();
}

bool Scheduler::isUpdateScheduled(const void* target) const
{
    Entry* e = findEntry(target);
    return e && e->hasUpdate;
}

void Scheduler::unscheduleAllForTarget(const void* target)
{
    Entry* e = findEntry(target);
    if (!e) return;
    for (auto& t : e->timers) t->removed = true;
    e->hasUpdate = false;
    markDirty();
    compact();
}

void Scheduler::unscheduleAll()
{
    for (auto& e : mEntries) {
        for (auto& t : e->timers) t->removed = true;
        e->hasUpdate = false;
    }
    markDirty();
    compact();
}

void Scheduler::pauseTarget(const void* target)
{
    // Nothing is remembered for a target that has no entry, so pausing it has no effect on what is
    // scheduled later.
    if (Entry* e = findEntry(target)) e->paused = true;
}

void Scheduler::resumeTarget(const void* target)
{
    if (Entry* e = findEntry(target)) e->paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const
{
    Entry* e = findEntry(target);
    return e && e->paused;
}

void Scheduler::performFunctionInMainThread(std::function<void()> fn)
{
    MainThreadQueue::instance().post(std::move(fn));
}

void Scheduler::update(float dt)
{
    // A count and not a flag, so a nested update() does not compact the lists under the outer one.
    ++mBusy;
    for (size_t i = 0; i < mUpdates.size(); ++i) {
        Entry* e = mUpdates[i];
        if (!e->hasUpdate || e->paused) continue;
        if (mTick != 0 && e->updateTick == mTick) continue;  // scheduled during this frame
        (*e->update)(dt);
    }
    // Call-backs may append entries and timers, so both loops go by index and read the size anew.
    // The pause test sits in the inner loop so that a call-back pausing its own target also stops
    // the timers after it.
    for (size_t i = 0; i < mEntries.size(); ++i) {
        Entry* e = mEntries[i].get();
        for (size_t j = 0; j < e->timers.size() && !e->paused; ++j) {
            Timer& t = *e->timers[j];
            if (t.removed) continue;
            if (mTick != 0 && t.tick == mTick) continue;
            fire(t, dt);
        }
    }
    --mBusy;
    compact();
}

void Scheduler::fire(Timer& t, double dt)
{
    t.elapsed += dt;
    // Run after each call, as the call-back may have removed its own timer. repeat counts the
    // calls after the first: with 2, the third call ends it.
    auto finished = [&] {
        ++t.timesExecuted;
        if (t.repeat != kRepeatForever && t.timesExecuted > t.repeat) {
            t.removed = true;
            markDirty();
        }
        return t.removed;
    };
    if (t.useDelay) {
        if (t.elapsed + kTimeEpsilon < t.delay) return;
        // Time beyond the delay carries over. With delay 1, interval 0.5 and 1.6 elapsed, 0.6
        // remains and the loop below fires once more in the same frame.
        t.elapsed = std::max(0.0, t.elapsed - t.delay);
        t.useDelay = false;
        t.callback(static_cast<float>(t.delay));
        if (finished()) return;
        if (t.interval <= 0) return;  // a per-frame timer starts on the next frame
    }
    if (t.interval <= 0) {
        float since = static_cast<float>(t.elapsed);
        t.elapsed = 0;
        t.callback(since);
        finished();
        return;
    }
    while (t.elapsed + kTimeEpsilon >= t.interval) {
        // A long frame makes several calls: 0.8 elapsed at interval 0.25 gives three, and 0.05 is
        // kept. The floor at zero covers calls the epsilon let through slightly early.
        t.elapsed = std::max(0.0, t.elapsed - t.interval);
        t.callback(static_cast<float>(t.interval));
        if (finished()) return;
    }
}

void Scheduler::compact()
{
    if (mBusy > 0) return;
    if (!mPendingUpdates.empty()) {
        // An entry may have been unscheduled again while it waited, so its flag is checked before
        // it joins the list.
        for (Entry* e : mPendingUpdates)
            if (e->hasUpdate && !e->inUpdateList) insertUpdate(e);
        mPendingUpdates.clear();
    }
    mGraveyard.clear();
    if (!mDirty) return;
    mDirty = false;
    if (mResortUpdates) {
        mResortUpdates = false;
        // Stable, so entries of equal priority keep their order.
        std::stable_sort(mUpdates.begin(), mUpdates.end(),
                         [](const Entry* a, const Entry* b) { return a->priority < b->priority; });
    }
    std::erase_if(mUpdates, [](Entry* e) {
        if (e->hasUpdate) return false;
        e->inUpdateList = false;
        e->update.reset();
        return true;
    });
    for (auto& e : mEntries) std::erase_if(e->timers, [](const std::unique_ptr<Timer>& t) { return t->removed; });
    // Entries go last, once their timers and list membership are settled. The map key is erased
    // with them, or findEntry would return a dangling pointer.
    std::erase_if(mEntries, [this](const std::unique_ptr<Entry>& e) {
        if (!e->timers.empty() || e->hasUpdate || e->inUpdateList) return false;
        mByTarget.erase(e->target);
        return true;
    });
}

}  // namespace eng
