// A few worker threads for blocking work (transfers, decoding, the key store), with one rule for
// handing results back: the work runs on a worker, its delivery runs on the main thread at a
// later frame, and both functions — with everything they captured — are destroyed on the main
// thread. Game objects a call-back holds (retained nodes, call-backs of their own) are therefore
// created, called and released on the main thread only, whatever thread did the work.
//
// Each request names an Owner: when the owner is destroyed its deliveries are dropped, and work
// still running is told to stop. Deliveries are dropped too once the pool itself is gone.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

class WorkerPool
{
public:
    // Held by the object that asks for work, destroyed with it (on the main thread).
    class Owner
    {
    public:
        Owner() : mAlive(std::make_shared<std::atomic<bool>>(true)) {}
        ~Owner() { *mAlive = false; }
        Owner(const Owner&) = delete;
        Owner& operator=(const Owner&) = delete;
        bool alive() const { return *mAlive; }

    private:
        friend class WorkerPool;
        std::shared_ptr<std::atomic<bool>> mAlive;
    };

    // What the work is given: whether it should give up early, and a way to send partial results
    // (progress) to the main thread on the same terms as the delivery.
    class Context
    {
    public:
        bool stopRequested() const { return !*mOwnerAlive || !*mPoolAlive; }
        void post(std::function<void()> fn) const;

    private:
        friend class WorkerPool;
        std::shared_ptr<std::atomic<bool>> mOwnerAlive;
        std::shared_ptr<std::atomic<bool>> mPoolAlive;
    };

    using Work = std::function<void(const Context&)>;

    // Threads start when work arrives, at most `maxThreads` of them.
    explicit WorkerPool(size_t maxThreads);
    // Queued work is dropped (on this thread); running work is told to stop and waited for.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Main thread. `deliver` may be empty.
    void run(const Owner& owner, Work work, std::function<void()> deliver);
    // Main thread: runs `fn` at a later frame, on the same terms as a delivery (no work first).
    void post(const Owner& owner, std::function<void()> fn);

    size_t threadCount() const;

private:
    struct Job
    {
        Context context;
        Work work;
        std::function<void()> deliver;
    };
    void workerLoop();
    // Hands the job to the main thread, where it is delivered (if still wanted) and destroyed.
    static void handBack(std::shared_ptr<Job> job);

    const size_t mMaxThreads;
    std::shared_ptr<std::atomic<bool>> mAlive = std::make_shared<std::atomic<bool>>(true);
    mutable std::mutex mMutex;
    std::condition_variable mWake;
    std::deque<std::shared_ptr<Job>> mQueue;
    std::vector<std::thread> mThreads;
    size_t mIdle = 0;
    bool mStopping = false;
};

}  // namespace eng
