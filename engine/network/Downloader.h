// File downloader: tasks (URL, storage path inside the downloader's folder, identifier) run on
// at most N worker threads; each file is written to "path.tmp" and renamed when complete. Every
// call-back runs on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace eng::network {

struct DownloaderHints
{
    uint32_t countOfMaxProcessingTasks = 6;
    uint32_t timeoutInSeconds = 45;  // connect time-out, and the longest silence while reading
    std::string tempFileNameSuffix = ".tmp";
    std::string caFile;  // certificate authority for https (empty: the system's store)
    // Largest file a task may fetch (0: no limit); a longer one fails with kErrorTooLarge.
    uint64_t maxBytes = uint64_t(64) << 20;
};

struct DownloadTask
{
    std::string identifier;
    std::string requestURL;
    std::string storagePath;  // full path inside the folder; empty when the name was refused
};

class Downloader
{
public:
    enum ErrorCode : int {
        kErrorNone = 0,
        kErrorInvalidStoragePath = -1,  // ".." or an absolute name: nothing is fetched
        kErrorFile = -2,                // internal code: errno
        kErrorNetwork = -3,             // internal code: the curl code
        kErrorTooLarge = -4,            // longer than the task's byte limit: nothing is kept
    };

    // Storage paths of tasks are relative to `storageFolder`.
    explicit Downloader(std::string storageFolder, DownloaderHints hints = {});
    // Abandons queued and running tasks; none of their call-backs runs afterwards.
    ~Downloader();
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    // `maxBytes`: this task's byte limit; 0 takes the hints' one.
    std::shared_ptr<const DownloadTask> createDownloadFileTask(const std::string& url,
                                                               const std::string& storagePath,
                                                               const std::string& identifier = "",
                                                               uint64_t maxBytes = 0);

    const std::string& getStorageFolder() const;

    std::function<void(const DownloadTask& task)> onFileTaskSuccess;
    // bytesReceived: new since the last report; then the running total and the expected total
    // (0 when the server did not say).
    std::function<void(const DownloadTask& task, int64_t bytesReceived, int64_t totalBytesReceived,
                       int64_t totalBytesExpected)>
        onTaskProgress;
    std::function<void(const DownloadTask& task, int errorCode, int errorCodeInternal,
                       const std::string& errorText)>
        onTaskError;

    struct Core;

private:
    std::shared_ptr<Core> mCore;
};

}  // namespace eng::network
