/*
 * Runs queued jobs on worker threads and returns them to the main thread through MainThreadQueue.
 * run() queues a job, workerLoop() takes it and does the work, and handBack() posts it for
 * delivery. The shared owner and pool flags outlive both objects, so a late delivery can still
 * test them. mMutex guards the queue, the idle count and the stop flag, and is not held while work
 * runs.
 */
#include "engine/base/WorkerPool.h"

#include <utility>

#include "engine/base/MainThreadQueue.h"

namespace eng {

void WorkerPool::Context::post(std::function<void()> fn) const
{
    auto owner = mOwnerAlive;
    auto pool = mPoolAlive;
    MainThreadQueue::instance().post([owner, pool, fn = std::move(fn)] {
        if (*owner && *pool) fn();
    });
}

WorkerPool::WorkerPool(size_t maxThreads) : mMaxThreads(maxThreads ? maxThreads : 1) {}

WorkerPool::~WorkerPool()
{
    *mAlive = false;
    std::deque<std::shared_ptr<Job>> dropped;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStopping = true;
        dropped.swap(mQueue);
    }
    mWake.notify_all();
    for (auto& thread : mThreads) thread.join();
    // `dropped` goes here, on the thread that destroys the pool.
}

size_t WorkerPool::threadCount() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mThreads.size();
}

void WorkerPool::run(const Owner& owner, Work work, std::function<void()> deliver)
{
    auto job = std::make_shared<Job>();
    job->context.mOwnerAlive = owner.mAlive;
    job->context.mPoolAlive = mAlive;
    job->work = std::move(work);
    job->deliver = std::move(deliver);
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mQueue.push_back(std::move(job));
        // Waiting jobs are weighed against idle workers: one job and one idle worker start no
        // thread, two jobs and one idle worker start another if the limit allows.
        if (mQueue.size() > mIdle && mThreads.size() < mMaxThreads) mThreads.emplace_back([this] { workerLoop(); });
    }
    mWake.notify_one();
}

void WorkerPool::post(const Owner& owner, std::function<void()> fn)
{
    Context context;
    context.mOwnerAlive = owner.mAlive;
    context.mPoolAlive = mAlive;
    context.post(std::move(fn));
}

void WorkerPool::handBack(std::shared_ptr<Job> job)
{
    // The worker keeps no reference: the last one travels in the posted function.
    MainThreadQueue::instance().post([job = std::move(job)] {
        if (!job->context.stopRequested() && job->deliver) job->deliver();
    });
}

void WorkerPool::workerLoop()
{
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock<std::mutex> lock(mMutex);
            ++mIdle;
            mWake.wait(lock, [this] { return mStopping || !mQueue.empty(); });
            --mIdle;
            if (mStopping) return;
            job = std::move(mQueue.front());
            mQueue.pop_front();
        }
        // A job whose owner has gone skips its work but is still handed back, so that its
        // functions are destroyed on the main thread.
        if (!job->context.stopRequested() && job->work) job->work(job->context);
        handBack(std::move(job));
    }
}

}  // namespace eng
