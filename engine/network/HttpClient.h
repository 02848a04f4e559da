// Process-wide asynchronous HTTP client on libcurl: transfers run on its worker pool and every
// response is handed to its call-back on the main thread. The request (and so its call-back and
// whatever that holds) is only ever destroyed on the main thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

#include "engine/base/WorkerPool.h"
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
    // The longest a whole request may take, however steadily its reply arrives (0: no limit).
    void setTimeoutForTransfer(int seconds) { mTransferTimeout = seconds; }
    int getTimeoutForTransfer() const { return mTransferTimeout; }
    // Certificate authority file for https peers (empty: the system's store). Verification itself
    // is always on.
    void setSslCaFile(const std::string& path);
    std::string getSslCaFile() const;
    // Requests sent whose transfer has not ended yet (their replies may still be on the way to the
    // main thread). A test that moves game time by hand holds it while these are under way, as
    // a player's clock would not outrun a local server's answer.
    int transfersUnderWay() const { return *mUnderWay; }

    ~HttpClient();

private:
    HttpClient();

    std::atomic<int> mConnectTimeout{30};
    std::atomic<int> mReadTimeout{60};
    std::atomic<int> mTransferTimeout{120};
    mutable std::mutex mMutex;
    std::string mCaFile;
    // Shared with the transfers, which may end after the client is gone.
    std::shared_ptr<std::atomic<int>> mUnderWay = std::make_shared<std::atomic<int>>(0);
    WorkerPool mPool{kWorkerCount};
    WorkerPool::Owner mOwner;  // destroyed first: replies still on their way are dropped
};

}  // namespace eng::network
