// A few threads that help the software rasterizer: a job is run once for every band of rows, the
// calling thread taking a share, and the call returns when all bands are done.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

class BandWorkers
{
public:
    // `bands` jobs per run: the caller and bands - 1 threads.
    explicit BandWorkers(int bands);
    ~BandWorkers();
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;

    // Shared by every headless device (drawing happens on the main thread only); its size follows
    // the machine's cores, at most four.
    static BandWorkers& shared();

    int bands() const { return mBands; }
    // Calls job(0) .. job(bands - 1), each on its own thread, and waits for all of them.
    void run(const std::function<void(int band)>& job);

private:
    void work(int band);

    int mBands;
    std::vector<std::thread> mThreads;
    std::mutex mMutex;
    std::condition_variable mWake, mDone;
    const std::function<void(int)>* mJob = nullptr;
    uint64_t mGeneration = 0;
    int mPending = 0;
    bool mStopping = false;
};

}  // namespace eng
