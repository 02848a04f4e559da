// Functions handed over from worker threads to run on the main thread. The director drains the
// queue at the start of every frame; `Scheduler::performFunctionInMainThread` posts here.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace eng {

class MainThreadQueue
{
public:
    static MainThreadQueue& instance();

    // Thread-safe. The function runs at the next drain, never inside post().
    void post(std::function<void()> fn);
    // Runs everything queued before this call (functions posted while draining wait for the next).
    // Returns how many ran.
    size_t drain();
    size_t pending() const;
    void clear();

private:
    mutable std::mutex mMutex;
    std::vector<std::function<void()>> mQueue;
};

}  // namespace eng
