/*
 * Collects functions under a mutex and runs them in posting order on whichever thread calls
 * drain().
 */
#include "engine/base/MainThreadQueue.h"

#include <utility>

namespace eng {

MainThreadQueue& MainThreadQueue::instance()
{
    static MainThreadQueue* queue = new MainThreadQueue();  // outlives worker threads at exit
    return *queue;
}

void MainThreadQueue::post(std::function<void()> fn)
{
    if (!fn) return;
    std::lock_guard<std::mutex> lock(mMutex);
    mQueue.push_back(std::move(fn));
}

size_t MainThreadQueue::drain()
{
    // The batch runs without the lock, so a function may call post() without deadlock; clear()
    // called from one drops only what is still queued, not the rest of the batch.
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        batch.swap(mQueue);
    }
    for (auto& fn : batch) fn();
    return batch.size();
}

size_t MainThreadQueue::pending() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mQueue.size();
}

void MainThreadQueue::clear()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mQueue.clear();
}

}  // namespace eng
