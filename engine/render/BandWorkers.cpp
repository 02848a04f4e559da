/*
 * Splits a job over threads that sleep between runs. run publishes the job under the lock with a
 * new generation and the number of helpers still to finish, does band 0 itself, then sleeps until
 * the last helper in work has counted itself off.
 */
#include "engine/render/BandWorkers.h"

#include <algorithm>
#include <cstdlib>

namespace eng {

BandWorkers::BandWorkers(int bands) : mBands(std::max(1, bands))
{
    for (int band = 1; band < mBands; ++band) mThreads.emplace_back([this, band] { work(band); });
}

BandWorkers::~BandWorkers()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStopping = true;
    }
    mWake.notify_all();
    for (auto& thread : mThreads) thread.join();
}

BandWorkers& BandWorkers::shared()
{
    static BandWorkers workers(getenv("RB") ? atoi(getenv("RB")) : int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u)));
    return workers;
}

void BandWorkers::run(const std::function<void(int band)>& job)
{
    if (mBands == 1) {
        job(0);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mJob = &job;
        // With 4 bands, 3 helpers are awaited; band 0 is the caller's and is not counted.
        mPending = mBands - 1;
        ++mGeneration;
    }
    mWake.notify_all();
    job(0);
    std::unique_lock<std::mutex> lock(mMutex);
    mDone.wait(lock, [this] { return mPending == 0; });
    mJob = nullptr;
}

void BandWorkers::work(int band)
{
    uint64_t seen = 0;
    for (;;) {
        const std::function<void(int)>* job = nullptr;
        {
            std::unique_lock<std::mutex> lock(mMutex);
            // The generation tells a new job from the one this thread has just done, so a spurious
            // wake does not run a band twice.
            mWake.wait(lock, [&] { return mStopping || mGeneration != seen; });
            if (mStopping) return;
            seen = mGeneration;
            job = mJob;
        }
        (*job)(band);
        std::lock_guard<std::mutex> lock(mMutex);
        if (--mPending == 0) mDone.notify_one();
    }
}

}  // namespace eng
