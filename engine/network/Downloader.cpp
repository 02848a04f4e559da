/*
 * Fetches files on worker threads and tells the owner about them through call-backs. A task's path
 * is resolved inside the storage folder first; a refused path goes straight to the error report,
 * and the rest are queued for `Core::run`, which streams the body to a temporary file and renames
 * it when complete. Worker and main thread meet in one shared `TaskState`: byte counts cross as
 * atomics during the transfer, and the error fields are read by `finish` once it has ended.
 */
#include "engine/network/Downloader.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/base/WorkerPool.h"
#include "engine/network/CurlTransfer.h"
#include "engine/network/StoragePath.h"

namespace eng::network {
namespace fs = std::filesystem;

namespace {

// Kept alive by the closures that capture it. The counters are atomic because both threads use
// them during the transfer; the error fields are plain because the worker sets them before it ends
// and `finish` reads them afterwards.
struct TaskState
{
    std::shared_ptr<DownloadTask> task;
    std::atomic<int64_t> received{0};
    std::atomic<int64_t> expected{0};
    std::atomic<bool> progressPending{false};
    uint64_t maxBytes = 0;  // 0: no limit
    int64_t reported = 0;   // main thread only
    // How the transfer ended, read on the main thread.
    int errorCode = Downloader::kErrorNone;
    int errorInternal = 0;
    std::string errorText;
};

}  // namespace

// `run` is static and gets everything it needs as arguments, so a transfer still winding down on a
// worker does not depend on this object.
struct Downloader::Core
{
    explicit Core(size_t threads) : pool(threads) {}

    std::string folder;
    DownloaderHints hints;
    WorkerPool pool;
    WorkerPool::Owner owner;  // destroyed first: nothing is delivered once the downloader goes

    static void run(const DownloaderHints& hints, TaskState& state,
                    const WorkerPool::Context& context, const std::function<void()>& progress);
};

namespace {

void reportProgress(Downloader& d, TaskState& state)
{
    // Cleared before the count is read: a chunk that lands after the read then finds the flag down
    // and posts a new report. In the opposite order that chunk could go unreported until another
    // one came.
    state.progressPending = false;
    int64_t now = state.received;
    if (now == state.reported) return;
    // With 100 bytes reported and 300 received, the call-back gets a delta of 200 and a total of
    // 300.
    int64_t delta = now - state.reported;
    state.reported = now;
    if (d.onTaskProgress) d.onTaskProgress(*state.task, delta, now, state.expected);
}

void finish(Downloader& d, TaskState& state)
{
    // Delivers the bytes not yet reported, so the deltas add up to the total before the final
    // call-back. A report that runs with nothing new to tell returns early.
    reportProgress(d, state);
    if (state.errorCode != Downloader::kErrorNone) {
        if (d.onTaskError) d.onTaskError(*state.task, state.errorCode, state.errorInternal, state.errorText);
    } else if (d.onFileTaskSuccess) {
        d.onFileTaskSuccess(*state.task);
    }
}

void setError(TaskState& state, int code, int internal, std::string text)
{
    state.errorCode = code;
    state.errorInternal = internal;
    state.errorText = std::move(text);
}

}  // namespace

// A hint of 0 tasks still gives one worker, as a pool without threads would never run a task. The
// count is read in the initialiser, before the body moves `hints` away.
Downloader::Downloader(std::string storageFolder, DownloaderHints hints)
    : mCore(std::make_shared<Core>(hints.countOfMaxProcessingTasks ? hints.countOfMaxProcessingTasks : 1))
{
    mCore->folder = std::move(storageFolder);
    mCore->hints = std::move(hints);
}

Downloader::~Downloader() = default;

const std::string& Downloader::getStorageFolder() const { return mCore->folder; }

std::shared_ptr<const DownloadTask> Downloader::createDownloadFileTask(const std::string& url,
                                                                       const std::string& storagePath,
                                                                       const std::string& identifier,
                                                                       uint64_t maxBytes)
{
    auto state = std::make_shared<TaskState>();
    // With the default hints, passing 0 gives 64 << 20 = 67108864 bytes. The transfer is unlimited
    // only when both values are 0.
    state->maxBytes = maxBytes ? maxBytes : mCore->hints.maxBytes;
    state->task = std::make_shared<DownloadTask>();
    state->task->identifier = identifier;
    state->task->requestURL = url;
    state->task->storagePath = StoragePath::resolveInside(mCore->folder, storagePath);
    if (state->task->storagePath.empty()) {
        setError(*state, kErrorInvalidStoragePath, 0, "storage path \"" + storagePath + "\" is outside the download folder");
        // Goes through the pool, as the other endings do, instead of calling `onTaskError` while
        // the caller is still waiting for the returned task.
        mCore->pool.post(mCore->owner, [this, state] { finish(*this, *state); });
        return state->task;
    }
    // One progress report waits in the queue at a time; it reads the latest counts.
    auto progress = [this, state] { reportProgress(*this, *state); };
    // The job captures a copy of the hints and shares the state, so it reads nothing from the
    // downloader itself. The two closures that use `this` are tied to `owner`, which ends their
    // delivery when the downloader is destroyed.
    mCore->pool.run(
        mCore->owner,
        [hints = mCore->hints, state, progress](const WorkerPool::Context& context) {
            Core::run(hints, *state, context, progress);
        },
        [this, state] { finish(*this, *state); });
    return state->task;
}

void Downloader::Core::run(const DownloaderHints& hints, TaskState& state,
                           const WorkerPool::Context& context, const std::function<void()>& progress)
{
    const DownloadTask& task = *state.task;
    std::string tmpPath = task.storagePath + hints.tempFileNameSuffix;
    std::error_code ec;
    // The error is not examined here: if the folder could not be made, opening the file fails next
    // and reports the reason.
    fs::create_directories(fs::path(task.storagePath).parent_path(), ec);
    FILE* file = std::fopen(tmpPath.c_str(), "wb");
    if (!file) {
        // Saved at once, because building the message may call functions that change `errno`.
        int err = errno;
        setError(state, kErrorFile, err, "cannot write " + tmpPath + ": " + std::strerror(err));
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
    // The limit itself is allowed: with 100, a total of 100 passes and 101 does not. The `bytes >
    // 0` test keeps a negative count from turning into a huge unsigned number.
    const auto overLimit = [&](int64_t bytes) {
        return state.maxBytes > 0 && bytes > 0 && uint64_t(bytes) > state.maxBytes;
    };
    auto result = CurlTransfer::perform(
        options,
        [&](const char* data, size_t size) {
            // Tested before the write and on every chunk, since the server may not announce a
            // length. The chunk that would cross the limit is not written at all.
            if (overLimit(state.received + static_cast<int64_t>(size))) {
                tooLarge = true;
                return false;
            }
            if (std::fwrite(data, 1, size, file) != size) {
                writeFailed = true;
                return false;
            }
            state.received += static_cast<int64_t>(size);
            // Only the chunk that turns the flag from false to true posts a report; later chunks
            // just raise the count until the main thread lowers the flag.
            if (!state.progressPending.exchange(true)) context.post(progress);
            return true;
        },
        [&](int64_t, int64_t expected) {
            if (overLimit(expected)) {  // the server said how long: no need to start
                tooLarge = true;
                return false;
            }
            if (expected > 0) state.expected = expected;
            return !context.stopRequested();
        });
    // Closing flushes what stdio still buffers, so a full disk may show only here. It also has to
    // come before the remove or rename, which some systems refuse on an open file.
    bool closed = std::fclose(file) == 0;
    // The order of the checks matters. A stopped task sets no error, and the reasons noted by the
    // call-backs come before the transfer's result, because a transfer they cut short could
    // otherwise be reported as a network failure.
    if (context.stopRequested()) {
        fs::remove(tmpPath, ec);
        return;
    }
    if (tooLarge) {
        fs::remove(tmpPath, ec);
        setError(state, kErrorTooLarge, 0, task.requestURL + " is longer than " + std::to_string(state.maxBytes) + " bytes");
        return;
    }
    if (writeFailed || !closed) {
        fs::remove(tmpPath, ec);
        setError(state, kErrorFile, EIO, "cannot write " + tmpPath);
        return;
    }
    if (!result.ok()) {
        fs::remove(tmpPath, ec);
        setError(state, kErrorNetwork, result.curlCode, result.errorText);
        return;
    }
    // Both names are in the same folder, and the rename replaces an existing file, so the final
    // name does not hold a half-written download.
    fs::rename(tmpPath, task.storagePath, ec);
    if (ec) {
        // Message and code are taken before the remove below, which overwrites `ec`.
        std::string text = "cannot rename " + tmpPath + ": " + ec.message();
        int code = ec.value();
        fs::remove(tmpPath, ec);
        setError(state, kErrorFile, code, text);
    }
}

}  // namespace eng::network
