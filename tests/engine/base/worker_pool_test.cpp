// The worker pool's hand-over: work on a worker, delivery on the main thread, both destroyed on
// the main thread, nothing delivered once the owner or the pool is gone.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "engine/base/MainThreadQueue.h"
#include "engine/base/WorkerPool.h"
#include "support/MainThreadPump.h"

namespace {

using eng::WorkerPool;

// Records the thread it is destroyed on.
struct Witness
{
    explicit Witness(std::vector<std::thread::id>* where) : mWhere(where) {}
    ~Witness() { mWhere->push_back(std::this_thread::get_id()); }
    std::vector<std::thread::id>* mWhere;
};

TEST(WorkerPool, WorkRunsOnAWorkerAndEverythingElseOnTheMainThread)
{
    const auto main = std::this_thread::get_id();
    std::vector<std::thread::id> destroyed;
    std::vector<std::thread::id> delivered;
    std::atomic<int> onMain{0};
    {
        WorkerPool pool(3);
        WorkerPool::Owner owner;
        for (int i = 0; i < 10; ++i) {
            auto witness = std::make_shared<Witness>(&destroyed);
            pool.run(
                owner,
                [witness, main, &onMain](const WorkerPool::Context&) {
                    if (std::this_thread::get_id() == main) ++onMain;
                },
                [witness, &delivered] { delivered.push_back(std::this_thread::get_id()); });
        }
        EXPECT_LE(pool.threadCount(), 3u);
        ASSERT_TRUE(testsupport::pumpUntil([&] { return destroyed.size() == 10; }));
    }
    EXPECT_EQ(onMain, 0);
    EXPECT_EQ(delivered, std::vector<std::thread::id>(10, main));
    EXPECT_EQ(destroyed, std::vector<std::thread::id>(10, main));
}

TEST(WorkerPool, AGoneOwnerGetsNoDeliveryAndItsRunningWorkIsToldToStop)
{
    const auto main = std::this_thread::get_id();
    std::vector<std::thread::id> destroyed;
    std::atomic<bool> started{false}, stopped{false};
    int delivered = 0;
    WorkerPool pool(1);
    auto owner = std::make_unique<WorkerPool::Owner>();
    auto witness = std::make_shared<Witness>(&destroyed);
    pool.run(
        *owner,
        [witness, &started, &stopped](const WorkerPool::Context& context) {
            started = true;
            while (!context.stopRequested()) std::this_thread::yield();
            context.post([] { ADD_FAILURE() << "a partial result reached a gone owner"; });
            stopped = true;
        },
        [&delivered] { ++delivered; });
    // Queued behind the first: never started, dropped with the pool... or delivered to nobody.
    pool.run(*owner, [witness](const WorkerPool::Context&) {}, [&delivered] { ++delivered; });
    pool.post(*owner, [&delivered] { ++delivered; });
    witness.reset();
    while (!started) std::this_thread::yield();
    owner.reset();
    while (!stopped) std::this_thread::yield();
    ASSERT_TRUE(testsupport::pumpUntil([&] { return destroyed.size() == 1; }));
    eng::MainThreadQueue::instance().drain();
    EXPECT_EQ(delivered, 0);
    EXPECT_EQ(destroyed, std::vector<std::thread::id>{main});
}

TEST(WorkerPool, QueuedWorkIsDroppedOnTheThreadThatDestroysThePool)
{
    const auto main = std::this_thread::get_id();
    std::vector<std::thread::id> destroyed;
    std::atomic<bool> started{false};
    int delivered = 0;
    {
        WorkerPool pool(1);
        WorkerPool::Owner owner;
        pool.run(owner, [&started](const WorkerPool::Context& context) {
            started = true;
            while (!context.stopRequested()) std::this_thread::yield();
        }, [&delivered] { ++delivered; });
        for (int i = 0; i < 3; ++i) {
            auto witness = std::make_shared<Witness>(&destroyed);
            pool.run(owner, [witness](const WorkerPool::Context&) {}, [witness, &delivered] { ++delivered; });
        }
        while (!started) std::this_thread::yield();
    }
    // The owner goes first, which ends the running job: the worker may still take a queued one
    // before the pool stops it, and that one comes back through the main-thread queue, undelivered.
    eng::MainThreadQueue::instance().drain();
    EXPECT_EQ(destroyed, std::vector<std::thread::id>(3, main));
    EXPECT_EQ(delivered, 0);
}

}  // namespace
