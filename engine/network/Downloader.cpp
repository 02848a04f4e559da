#include "engine/network/Downloader.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/base/MainThreadQueue.h"
#include "engine/network/CurlTransfer.h"
#include "engine/network/StoragePath.h"

namespace eng::network {
namespace fs = std::filesystem;

namespace {

struct TaskState
{
    std::shared_ptr<DownloadTask> task;
    std::atomic<int64_t> received{0};
    std::atomic<int64_t> expected{0};
    std::atomic<bool> progressPending{false};
    uint64_t maxBytes = 0;  // 0: no limit
    int64_t reported = 0;  // main thread only
};

}  // namespace

struct Downloader::Core
{
    std::string folder;
    DownloaderHints hints;
    Downloader* owner = nullptr;  // cleared on the main thread when the downloader goes

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::shared_ptr<TaskState>> queue;
    std::vector<std::thread> workers;
    size_t idleWorkers = 0;
    bool stopping = false;
    std::atomic<bool> cancelled{false};

    void workerLoop(const std::shared_ptr<Core>& self);
    void run(const std::shared_ptr<Core>& self, const std::shared_ptr<TaskState>& state);

    // Posts to the main thread; the function runs only while the downloader still exists.
    void deliver(const std::shared_ptr<Core>& self, std::function<void(Downloader&)> fn)
    {
        MainThreadQueue::instance().post([self, fn = std::move(fn)] {
            if (self->owner) fn(*self->owner);
        });
    }

    static void reportProgress(Downloader& d, TaskState& state)
    {
        state.progressPending = false;
        int64_t now = state.received;
        if (now == state.reported) return;
        int64_t delta = now - state.reported;
        state.reported = now;
        if (d.onTaskProgress) d.onTaskProgress(*state.task, delta, now, state.expected);
    }

    void fail(const std::shared_ptr<Core>& self, const std::shared_ptr<TaskState>& state, int code,
              int internal, std::string text)
    {
        deliver(self, [state, code, internal, text = std::move(text)](Downloader& d) {
            reportProgress(d, *state);
            if (d.onTaskError) d.onTaskError(*state->task, code, internal, text);
        });
    }
};

Downloader::Downloader(std::string storageFolder, DownloaderHints hints) : mCore(std::make_shared<Core>())
{
    mCore->folder = std::move(storageFolder);
    if (hints.countOfMaxProcessingTasks == 0) hints.countOfMaxProcessingTasks = 1;
    mCore->hints = std::move(hints);
    mCore->owner = this;
}

Downloader::~Downloader()
{
    mCore->owner = nullptr;
    mCore->cancelled = true;
    {
        std::lock_guard<std::mutex> lock(mCore->mutex);
        mCore->stopping = true;
        mCore->queue.clear();
    }
    mCore->wake.notify_all();
    for (auto& worker : mCore->workers) worker.join();
}

const std::string& Downloader::getStorageFolder() const { return mCore->folder; }

std::shared_ptr<const DownloadTask> Downloader::createDownloadFileTask(const std::string& url,
                                                                       const std::string& storagePath,
                                                                       const std::string& identifier,
                                                                       uint64_t maxBytes)
{
    auto state = std::make_shared<TaskState>();
    state->maxBytes = maxBytes ? maxBytes : mCore->hints.maxBytes;
    state->task = std::make_shared<DownloadTask>();
    state->task->identifier = identifier;
    state->task->requestURL = url;
    state->task->storagePath = StoragePath::resolveInside(mCore->folder, storagePath);
    if (state->task->storagePath.empty()) {
        mCore->fail(mCore, state, kErrorInvalidStoragePath, 0,
                    "storage path \"" + storagePath + "\" is outside the download folder");
        return state->task;
    }
    {
        std::lock_guard<std::mutex> lock(mCore->mutex);
        mCore->queue.push_back(state);
        if (mCore->queue.size() > mCore->idleWorkers && mCore->workers.size() < mCore->hints.countOfMaxProcessingTasks) {
            auto core = mCore;
            mCore->workers.emplace_back([core] { core->workerLoop(core); });
        }
    }
    mCore->wake.notify_one();
    return state->task;
}

void Downloader::Core::workerLoop(const std::shared_ptr<Core>& self)
{
    for (;;) {
        std::shared_ptr<TaskState> state;
        {
            std::unique_lock<std::mutex> lock(mutex);
            ++idleWorkers;
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            --idleWorkers;
            if (stopping) return;
            state = std::move(queue.front());
            queue.pop_front();
        }
        run(self, state);
    }
}

void Downloader::Core::run(const std::shared_ptr<Core>& self, const std::shared_ptr<TaskState>& state)
{
    const DownloadTask& task = *state->task;
    std::string tmpPath = task.storagePath + hints.tempFileNameSuffix;
    std::error_code ec;
    fs::create_directories(fs::path(task.storagePath).parent_path(), ec);
    FILE* file = std::fopen(tmpPath.c_str(), "wb");
    if (!file) {
        int err = errno;
        fail(self, state, kErrorFile, err, "cannot write " + tmpPath + ": " + std::strerror(err));
        return;
    }

    CurlTransfer::Options options;
    options.url = task.requestURL;
    options.connectTimeoutSeconds = hints.timeoutInSeconds;
    options.readTimeoutSeconds = hints.timeoutInSeconds;
    options.caFile = hints.caFile;
    options.failOnHttpError = true;
    bool writeFailed = false;
    bool tooLarge = false;
    const auto overLimit = [&](int64_t bytes) {
        return state->maxBytes > 0 && bytes > 0 && uint64_t(bytes) > state->maxBytes;
    };
    auto result = CurlTransfer::perform(
        options,
        [&](const char* data, size_t size) {
            if (overLimit(state->received + static_cast<int64_t>(size))) {
                tooLarge = true;
                return false;
            }
            if (std::fwrite(data, 1, size, file) != size) {
                writeFailed = true;
                return false;
            }
            state->received += static_cast<int64_t>(size);
            // One progress report waits in the queue at a time; it reads the latest counts.
            if (!state->progressPending.exchange(true)) {
                deliver(self, [state](Downloader& d) { reportProgress(d, *state); });
            }
            return true;
        },
        [&](int64_t, int64_t expected) {
            if (overLimit(expected)) {  // the server said how long: no need to start
                tooLarge = true;
                return false;
            }
            if (expected > 0) state->expected = expected;
            return !cancelled.load();
        });
    bool closed = std::fclose(file) == 0;
    if (cancelled) {
        fs::remove(tmpPath, ec);
        return;
    }
    if (tooLarge) {
        fs::remove(tmpPath, ec);
        fail(self, state, kErrorTooLarge, 0,
             task.requestURL + " is longer than " + std::to_string(state->maxBytes) + " bytes");
        return;
    }
    if (writeFailed || !closed) {
        fs::remove(tmpPath, ec);
        fail(self, state, kErrorFile, EIO, "cannot write " + tmpPath);
        return;
    }
    if (!result.ok()) {
        fs::remove(tmpPath, ec);
        fail(self, state, kErrorNetwork, result.curlCode, result.errorText);
        return;
    }
    fs::rename(tmpPath, task.storagePath, ec);
    if (ec) {
        std::string text = "cannot rename " + tmpPath + ": " + ec.message();
        int code = ec.value();
        fs::remove(tmpPath, ec);
        fail(self, state, kErrorFile, code, text);
        return;
    }
    deliver(self, [state](Downloader& d) {
        reportProgress(d, *state);
        if (d.onFileTaskSuccess) d.onFileTaskSuccess(*state->task);
    });
}

}  // namespace eng::network
