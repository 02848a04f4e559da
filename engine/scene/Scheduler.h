// Per-frame updates and keyed interval call-backs, by target. Driven by the director's frame
// loop; (un)scheduling from inside a call-back is safe. Main thread only, except
// `performFunctionInMainThread`.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Scheduler
{
public:
    static constexpr unsigned kRepeatForever = UINT_MAX;
    using Callback = std::function<void(float)>;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls `callback` every `interval` seconds (every frame when 0): the first time after
    // `delay`, then `repeat` more times (or forever). Scheduling a key again replaces it.
    void schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void schedule(Callback callback, const void* target, float interval, bool paused, const std::string& key);
    // Once after `delay`; paused as the target already is.
    void scheduleOnce(Callback callback, const void* target, float delay, const std::string& key);
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // A per-frame update; lower priorities run first, equal ones in order of scheduling.
    void scheduleUpdate(const void* target, int priority, bool paused, Callback update);
    template <class T>
    void scheduleUpdate(T* target, int priority, bool paused)
    {
        scheduleUpdate(target, priority, paused, [target](float dt) { target->update(dt); });
    }
    void unscheduleUpdate(const void* target);
    bool isUpdateScheduled(const void* target) const;

    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Thread-safe: runs `fn` on the main thread at the start of the next frame.
    static void performFunctionInMainThread(std::function<void()> fn);

    void update(float dt);
    // The director marks the logic phase of each frame with a tick number (0 outside it): what
    // is scheduled during that phase starts counting time from the next frame.
    void setTick(uint64_t tick) { mTick = tick; }

private:
    struct Timer;
    struct Entry;

    Entry* findEntry(const void* target) const;
    Entry* obtainEntry(const void* target, bool paused);
    void fire(Timer& timer, double dt);
    void markDirty() { mDirty = true; }
    void compact();
    void insertUpdate(Entry* entry);

    std::vector<std::unique_ptr<Entry>> mEntries;  // in order of first scheduling
    std::unordered_map<const void*, Entry*> mByTarget;
    std::vector<Entry*> mUpdates;         // sorted by priority
    std::vector<Entry*> mPendingUpdates;  // scheduled while updating, merged afterwards
    std::vector<std::unique_ptr<Callback>> mGraveyard;  // call-backs replaced while they may be running
    int mBusy = 0;
    bool mDirty = false;
    bool mResortUpdates = false;
    uint64_t mTick = 0;
};

}  // namespace eng
