// Process-wide asynchronous HTTP client on libcurl: requests run on worker threads and every
// response is handed to its call-back on the main thread (through MainThreadQueue).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"

namespace eng::network {

class HttpClient
{
public:
    // A body larger than this is refused: the response fails instead of growing without bound.
    static constexpr size_t kMaxResponseBytes = 8 * 1024 * 1024;
    static constexpr int kWorkerCount = 4;

    static HttpClient* getInstance();
    // Stops the workers (transfers in flight are abandoned and never answered). Main thread only.
    static void destroyInstance();

    void send(std::shared_ptr<HttpRequest> request);

    // Seconds; they apply to every request that starts after the call.
    void setTimeoutForConnect(int seconds) { mConnectTimeout = seconds; }
    int getTimeoutForConnect() const { return mConnectTimeout; }
    void setTimeoutForRead(int seconds) { mReadTimeout = seconds; }
    int getTimeoutForRead() const { return mReadTimeout; }
    // Certificate authority file for https peers (empty: the system's store). Verification itself
    // is always on.
    void setSslCaFile(const std::string& path);
    std::string getSslCaFile() const;

    ~HttpClient();

private:
    HttpClient();
    void workerLoop();
    void process(const std::shared_ptr<HttpRequest>& request);

    std::atomic<int> mConnectTimeout{30};
    std::atomic<int> mReadTimeout{60};
    mutable std::mutex mMutex;
    std::condition_variable mWake;
    std::deque<std::shared_ptr<HttpRequest>> mQueue;
    std::string mCaFile;
    bool mStopping = false;
    std::atomic<bool> mAbort{false};
    uint64_t mGeneration = 0;  // set on the main thread before any request is sent
    std::vector<std::thread> mWorkers;
};

}  // namespace eng::network
