/*
 * Runs the Downloader against local HTTP servers and checks what ends up in a temporary storage
 * folder and what the call-backs report. A test creates its servers and folders, builds a
 * downloader on the storage path, attaches a Record and then creates tasks. Record must be
 * attached before the first task so that no result is missed. Results are then awaited with
 * pumpUntil, which ends early once its predicate holds. Task identifiers tie a Record entry back
 * to the task that caused it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/network/Downloader.h"
#include "support/LoopbackHttpServer.h"
#include "support/MainThreadPump.h"
#include "support/StockWebServer.h"
#include "support/TempFolder.h"

using eng::network::DownloadTask;
using eng::network::Downloader;
using eng::network::DownloaderHints;
using testsupport::pumpUntil;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Collects call-back results keyed by task identifier, so a test can start several tasks together
// and look at them separately afterwards.
struct Record
{
    std::vector<std::string> succeeded;
    std::map<std::string, int> errorCode;
    std::map<std::string, std::string> errorText;
    std::map<std::string, std::string> errorUrl;
    std::map<std::string, int64_t> lastTotal;
    std::map<std::string, int64_t> sumOfDeltas;

    // The lambdas keep a pointer to this Record, so it has to stay at the same address for as long
    // as call-backs can still run.
    void attach(Downloader& d)
    {
        d.onFileTaskSuccess = [this](const DownloadTask& t) { succeeded.push_back(t.identifier); };
        d.onTaskError = [this](const DownloadTask& t, int code, int, const std::string& text) {
            errorCode[t.identifier] = code;
            errorText[t.identifier] = text;
            errorUrl[t.identifier] = t.requestURL;
        };
        d.onTaskProgress = [this](const DownloadTask& t, int64_t delta, int64_t total, int64_t) {
            lastTotal[t.identifier] = total;
            // The map starts a new identifier at 0, so the first delta needs no special case.
            sumOfDeltas[t.identifier] += delta;
        };
    }
    // Errors are counted by map key: two errors under one identifier would count once, so tests
    // that wait on this number need distinct identifiers.
    size_t finished() const { return succeeded.size() + errorCode.size(); }
};

TEST(Downloader, StockServerFileIsWrittenThroughTmpAndRenamed)
{
    testsupport::TempFolder served, storage;
    std::string payload(300000, '\0');
    // The step 7 is odd, so the pattern runs through all 256 byte values before repeating; i = 37
    // gives 259, stored as byte 3. Lost or shifted blocks would usually show in the comparison.
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>(i * 7);
    writeFile(served / "pack/data.bin", payload);
    // An existing target proves that a finished download replaces the old file instead of failing
    // on it.
    writeFile(storage / "sub/data.bin", "old contents");
    testsupport::StockWebServer web(served.path());
    ASSERT_TRUE(web.started());

    Downloader downloader(storage.path(), DownloaderHints{6, 5, ".tmp", ""});
    Record rec;
    rec.attach(downloader);
    auto task = downloader.createDownloadFileTask(web.baseUrl() + "/pack/data.bin", "sub/data.bin", "data");
    downloader.createDownloadFileTask(web.baseUrl() + "/pack/missing.bin", "sub/missing.bin", "missing");
    // The limit is 299999 bytes for a file of 300000, the smallest possible excess.
    downloader.createDownloadFileTask(web.baseUrl() + "/pack/data.bin", "sub/capped.bin", "capped", payload.size() - 1);
    ASSERT_TRUE(pumpUntil([&] { return rec.finished() == 3; }));

    EXPECT_EQ(task->storagePath, storage / "sub/data.bin");
    EXPECT_EQ(rec.succeeded, std::vector<std::string>{"data"});
    EXPECT_EQ(readFile(storage / "sub/data.bin"), payload);
    EXPECT_FALSE(std::filesystem::exists(storage / "sub/data.bin.tmp"));
    EXPECT_EQ(rec.lastTotal["data"], static_cast<int64_t>(payload.size()));
    // The deltas must add up to the file size, so no chunk is reported twice or left out.
    EXPECT_EQ(rec.sumOfDeltas["data"], static_cast<int64_t>(payload.size()));

    EXPECT_EQ(rec.errorCode["missing"], Downloader::kErrorNetwork);
    EXPECT_NE(rec.errorText["missing"].find("404"), std::string::npos) << rec.errorText["missing"];
    EXPECT_EQ(rec.errorUrl["missing"], web.baseUrl() + "/pack/missing.bin");
    EXPECT_FALSE(std::filesystem::exists(storage / "sub/missing.bin"));
    EXPECT_FALSE(std::filesystem::exists(storage / "sub/missing.bin.tmp"));

    // One byte over the task's limit: refused, and nothing of it is kept.
    EXPECT_EQ(rec.errorCode["capped"], Downloader::kErrorTooLarge) << rec.errorText["capped"];
    EXPECT_FALSE(std::filesystem::exists(storage / "sub/capped.bin"));
    EXPECT_FALSE(std::filesystem::exists(storage / "sub/capped.bin.tmp"));
}

TEST(Downloader, StoragePathsOutsideTheFolderAreRefusedWithoutARequest)
{
    testsupport::LoopbackHttpServer server([](const auto&) { return testsupport::LoopbackHttpServer::Reply{200, "x"}; });
    testsupport::TempFolder storage;
    Downloader downloader(storage.path());
    Record rec;
    rec.attach(downloader);
    // The second path goes down into a, back up, then one level above the storage folder. The path
    // a/.. stays inside but names the folder itself, which is no file to write.
    const std::vector<std::string> bad = {"../escape.txt", "a/../../escape.txt", "a/..", "/tmp/abs.txt", "", "a\\..\\b"};
    // The prefix keeps the identifier non-empty even for the empty path, and the differing paths
    // keep the map keys distinct.
    for (const auto& path : bad) downloader.createDownloadFileTask(server.baseUrl() + "/f", path, "id:" + path);
    ASSERT_TRUE(pumpUntil([&] { return rec.finished() == bad.size(); }));
    for (const auto& path : bad) EXPECT_EQ(rec.errorCode["id:" + path], Downloader::kErrorInvalidStoragePath) << path;
    EXPECT_TRUE(rec.succeeded.empty());
    EXPECT_TRUE(server.requests().empty());
}

TEST(Downloader, AtMostSixTasksRunAtOnce)
{
    testsupport::LoopbackHttpServer server([](const auto&) {
        testsupport::LoopbackHttpServer::Reply reply;
        // Unanswered requests keep their tasks running, so no slot becomes free during the count.
        reply.neverAnswer = true;
        return reply;
    });
    testsupport::TempFolder storage;
    {
        Downloader downloader(storage.path(), DownloaderHints{6, 30, ".tmp", ""});
        Record rec;
        rec.attach(downloader);
        for (int i = 0; i < 10; ++i)
            downloader.createDownloadFileTask(server.baseUrl() + "/f" + std::to_string(i), "f" + std::to_string(i));
        // Waiting for at least six ends the wait on an overshoot too; the exact count is checked
        // after the extra pause.
        ASSERT_TRUE(pumpUntil([&] { return server.requests().size() >= 6; }));
        pumpUntil([] { return false; }, 300);  // room for a seventh request to show up if it could
        EXPECT_EQ(server.requests().size(), 6u);
        EXPECT_EQ(rec.finished(), 0u);
    }  // the downloader abandons the silent transfers and joins its workers
}

}  // namespace
