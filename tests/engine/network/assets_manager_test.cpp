/*
 * Runs the asset updater end to end against a local web server and temporary folders. A test
 * writes a local manifest, serves a remote one with its assets, runs one update pass and then
 * examines both the events received and the files in the storage folder. Their common rule is that
 * installed files and the stored manifest change only after all assets have been checked and
 * unpacked. Version comparison and the MD5 helper are tested directly at the end.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/network/AssetsManager.h"
#include "engine/scene/Director.h"
#include "engine/network/FileDigest.h"
#include "engine/network/Manifest.h"
#include "engine/network/ZipExtractor.h"
#include "support/MainThreadPump.h"
#include "support/StockWebServer.h"
#include "support/TempFolder.h"

using eng::network::AssetsManager;
using eng::network::EventAssetsManager;
using eng::network::FileDigest;
using eng::network::Manifest;
using testsupport::readFile;
using testsupport::writeFile;
namespace fs = std::filesystem;

namespace {

// One asset entry for manifestJson. The path serves both as the place below the served folder and
// as the path written into the manifest.
struct AssetSpec
{
    std::string id;
    std::string path;
    bool compressed = false;
    std::string md5 = "";  // empty: the served file's real MD5
};

// Fields copied out of an event during its callback, so that a test can examine them after the
// pass has ended.
struct Seen
{
    int code;
    std::string assetId;
    std::string message;
};

// One file to be put into an archive by writeZip.
struct ZipEntry
{
    std::string name;
    std::string content;
    bool damagedCrc = false;  // stored as it is, with a checksum that does not match
};

// The assertions return only from this function. A failure marks the test as failed, but the
// caller carries on with whatever archive was written so far.
void writeZip(const std::string& path, const std::vector<ZipEntry>& entries)
{
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const auto& e : entries) {
        zip_fileinfo info{};
        // In raw mode the zip library takes the bytes as they come and computes no checksum, which
        // is why the size and checksum have to be handed over on closing. That makes it possible
        // to store readable content under a wrong checksum. Normal entries are deflated and get
        // their real one.
        const bool raw = e.damagedCrc;
        ASSERT_EQ(zipOpenNewFileInZip2(zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                       raw ? 0 : Z_DEFLATED, raw ? 0 : Z_BEST_COMPRESSION, raw ? 1 : 0),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, e.content.data(), unsigned(e.content.size())), ZIP_OK);
        ASSERT_EQ(raw ? zipCloseFileInZipRaw(zip, e.content.size(), 0x12345678u) : zipCloseFileInZip(zip), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

// Every file below `root` but the staging folder, with its bytes.
std::map<std::string, std::string> snapshot(const fs::path& root)
{
    std::map<std::string, std::string> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        if (it->path().filename() == ".update") {
            // Skipping the entry alone would still list what lies below it, so the descent is
            // stopped as well.
            it.disable_recursion_pending();
            continue;
        }
        // Folders are recorded too, so a new empty folder also makes two snapshots differ.
        files[fs::relative(it->path(), root).string()] = it->is_directory() ? "<dir>" : readFile(it->path().string());
    }
    return files;
}

// Tells whether a code ends a pass. ERROR_UPDATING is left out on purpose: it concerns a single
// asset, and the pass goes on until UPDATE_FAILED or another final code. A new final code must be
// added here, or run would wait for it in vain.
bool isTerminal(int code)
{
    using E = EventAssetsManager;
    return code == E::ERROR_NO_LOCAL_MANIFEST || code == E::ERROR_DOWNLOAD_MANIFEST ||
           code == E::ERROR_PARSE_MANIFEST || code == E::ALREADY_UP_TO_DATE || code == E::UPDATE_FINISHED ||
           code == E::UPDATE_FAILED || code == E::ERROR_DECOMPRESS;
}

// Gives each test its own folder with three places in it: served is what the web server offers,
// storage is where updates are installed, and local holds the manifest the application starts
// with.
class AssetsUpdateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fixtures are copied because tests overwrite and delete served files. The copy has to
        // exist before the server starts on it.
        fs::copy(std::string(GC_TEST_FIXTURES) + "/assets_update", served(), fs::copy_options::recursive);
        mWeb = std::make_unique<testsupport::StockWebServer>(served());
        ASSERT_TRUE(mWeb->started());
    }

    std::string served() const { return mRoot / "served"; }
    std::string storage() const { return mRoot / "storage"; }
    std::string localManifest() const { return mRoot / "local/project.manifest"; }

    // Builds the full manifest as text. The server must be running, since its base address goes
    // into the URLs. Ids and paths are inserted without escaping, so they must not contain quotes
    // or backslashes.
    std::string manifestJson(const std::string& version, const std::vector<AssetSpec>& assets) const
    {
        std::string base = mWeb->baseUrl();
        std::string json = "{\"version\":\"" + version + "\",\"packageUrl\":\"" + base +
                           "/\",\"remoteManifestUrl\":\"" + base + "/project.manifest\",\"remoteVersionUrl\":\"" +
                           base + "/version.manifest\",\"assets\":{";
        for (size_t i = 0; i < assets.size(); ++i) {
            const auto& a = assets[i];
            // The digest is taken from the file as it is now. A test that changes a served file
            // must do so before this call if the digests are to match, or pass the old digest if
            // they are not.
            std::string md5 = a.md5.empty() ? FileDigest::md5Hex(served() + "/" + a.path) : a.md5;
            json += (i ? "," : "") + ("\"" + a.id + "\":{\"path\":\"" + a.path + "\",\"md5\":\"" + md5 +
                                      "\",\"compressed\":" + (a.compressed ? "true" : "false") + "}");
        }
        return json + "},\"searchPaths\":[\"extra\"]}";
    }

    // Publishes both remote files: a small one with only the version, and the full manifest with
    // the asset list. Assets must already be in the served folder, because their digests are
    // computed here.
    void serveRemote(const std::string& version, const std::vector<AssetSpec>& assets)
    {
        writeFile(served() + "/version.manifest", "{\"version\":\"" + version + "\"}");
        writeFile(served() + "/project.manifest", manifestJson(version, assets));
    }

    // Runs one pass (update or retry) and collects the events until a terminal one.
    std::vector<Seen> run(AssetsManager& manager, bool retry = false)
    {
        std::vector<Seen> seen;
        bool done = false;
        auto* dispatcher = eng::Director::getInstance()->getEventDispatcher();
        // The callback writes to local variables by reference, so the listener must be removed
        // before this function returns.
        auto* listener = dispatcher->addCustomEventListener(manager.getEventName(), [&](eng::EventCustom* custom) {
            auto* e = static_cast<EventAssetsManager*>(custom->getUserData());
            EXPECT_EQ(e->getAssetsManager(), &manager);
            seen.push_back({e->getEventCode(), e->getAssetId(), e->getMessage()});
            if (isTerminal(e->getEventCode())) done = true;
        });
        // Started after the listener is in place, so that events sent from within the call itself
        // are caught too.
        retry ? manager.downloadFailedAssets() : manager.update();
        // Events arrive while the main thread queue is pumped. If no final event comes, the
        // failure is recorded and the events so far are returned.
        EXPECT_TRUE(testsupport::pumpUntil([&] { return done; }));
        dispatcher->removeEventListener(listener);
        return seen;
    }

    // Picks the asset ids of one kind of event, in order of arrival and with repeats kept, so the
    // size also tells how often the event came.
    static std::vector<std::string> idsWith(const std::vector<Seen>& seen, int code)
    {
        std::vector<std::string> ids;
        for (const auto& s : seen)
            if (s.code == code) ids.push_back(s.assetId);
        return ids;
    }

    // Declared before the server, so the server is destroyed first and does not outlive the folder
    // it serves from.
    testsupport::TempFolder mRoot;
    std::unique_ptr<testsupport::StockWebServer> mWeb;
};

TEST_F(AssetsUpdateTest, SameVersionIsAlreadyUpToDateAndFetchesNoAsset)
{
    writeFile(localManifest(), manifestJson("1.0.0", {}));
    // The remote manifest lists an asset that the local one lacks. Equal versions alone must end
    // the pass, or this file would be fetched.
    serveRemote("1.0.0", {{"a", "a.txt"}});
    eng::RefPtr<AssetsManager> managerRef(AssetsManager::create(localManifest(), storage()));
    AssetsManager& manager = *managerRef;
    ASSERT_TRUE(manager.isLocalManifestLoaded());
    auto seen = run(manager);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().code, EventAssetsManager::ALREADY_UP_TO_DATE) << seen.back().message;
    EXPECT_TRUE(idsWith(seen, EventAssetsManager::ASSET_UPDATED).empty());
    EXPECT_FALSE(fs::exists(storage() + "/a.txt"));
}

TEST_F(AssetsUpdateTest, NewVersionInstallsChangedAssetsThenWritesTheManifest)
{
    // a.txt is installed already with the same MD5 and must not be fetched again.
    writeFile(localManifest(), manifestJson("1.0.0", {{"a", "a.txt"}}));
    // The version is chosen so that it is newer by number than 1.0.0 with a two-digit last part.
    // The third asset is an archive, to be unpacked rather than kept.
    serveRemote("1.0.10", {{"a", "a.txt"}, {"b", "img/b.bin"}, {"pack", "pack.zip", true}});
    eng::RefPtr<AssetsManager> managerRef(AssetsManager::create(localManifest(), storage()));
    AssetsManager& manager = *managerRef;
    auto seen = run(manager);

    ASSERT_EQ(seen.back().code, EventAssetsManager::UPDATE_FINISHED) << seen.back().message;
    EXPECT_EQ(idsWith(seen, EventAssetsManager::NEW_VERSION_FOUND).size(), 1u);
    auto updated = idsWith(seen, EventAssetsManager::ASSET_UPDATED);
    // Compared as sets, since the order in which assets finish is not part of the contract.
    EXPECT_EQ(std::set<std::string>(updated.begin(), updated.end()), (std::set<std::string>{"b", "pack"}));
    auto progress = idsWith(seen, EventAssetsManager::UPDATE_PROGRESSION);
    // Downloading the manifest reports progress as well, under an id of its own.
    EXPECT_NE(std::find(progress.begin(), progress.end(), AssetsManager::kManifestId), progress.end());
    EXPECT_EQ(readFile(storage() + "/img/b.bin"), readFile(served() + "/img/b.bin"));
    EXPECT_EQ(readFile(storage() + "/pack/one.txt"), "one\n");
    EXPECT_EQ(readFile(storage() + "/pack/sub/two.txt").size(), 400u);
    // The archive, the unchanged asset and the staging folder must all be missing afterwards.
    // a.txt was never put into storage by this test, so finding it would mean it had been fetched
    // although its digest had not changed.
    EXPECT_FALSE(fs::exists(storage() + "/pack.zip"));
    EXPECT_FALSE(fs::exists(storage() + "/a.txt"));
    EXPECT_FALSE(fs::exists(storage() + "/.update"));
    // The stored manifest is the served one byte for byte, not a rewritten version.
    EXPECT_EQ(readFile(storage() + "/project.manifest"), readFile(served() + "/project.manifest"));
    EXPECT_EQ(manager.getLocalManifest().getSearchPaths(), std::vector<std::string>{"extra"});

    // The next run reads the manifest written into the storage folder, not the stale local one.
    eng::RefPtr<AssetsManager> againRef(AssetsManager::create(localManifest(), storage()));
    AssetsManager& again = *againRef;
    EXPECT_EQ(again.getLocalManifest().getVersion(), "1.0.10");
    EXPECT_EQ(run(again).back().code, EventAssetsManager::ALREADY_UP_TO_DATE);
}

TEST_F(AssetsUpdateTest, WrongMd5IsNotInstalledAndARetryFetchesOnlyTheFailedAsset)
{
    writeFile(localManifest(), manifestJson("1.0.0", {}));
    std::string good = readFile(served() + "/img/b.bin");
    // Taken before the file is altered. Left to itself, manifestJson would hash the altered bytes,
    // and the download would pass its check.
    std::string goodMd5 = FileDigest::md5Hex(served() + "/img/b.bin");
    writeFile(served() + "/img/b.bin", "tampered");
    serveRemote("2.0", {{"a", "a.txt"}, {"b", "img/b.bin", false, goodMd5}});
    eng::RefPtr<AssetsManager> managerRef(AssetsManager::create(localManifest(), storage()));
    AssetsManager& manager = *managerRef;

    auto seen = run(manager);
    ASSERT_EQ(seen.back().code, EventAssetsManager::UPDATE_FAILED) << seen.back().message;
    // The event for the single asset comes before the final failure and names only the asset that
    // did not match.
    EXPECT_EQ(idsWith(seen, EventAssetsManager::ERROR_UPDATING), std::vector<std::string>{"b"});
    EXPECT_FALSE(fs::exists(storage() + "/img/b.bin"));
    // The rejected download must not stay in the staging folder, where a retry could take it for a
    // verified file.
    EXPECT_FALSE(fs::exists(storage() + "/.update/files/img/b.bin"));
    // Without a new manifest in storage, a later start still sees the old version and tries the
    // update again.
    EXPECT_FALSE(fs::exists(storage() + "/project.manifest"));

    writeFile(served() + "/img/b.bin", good);
    fs::remove(served() + "/a.txt");  // a.txt was verified already: a retry must not ask for it
    // Works on the same manager, which still knows what failed. With a.txt gone from the server,
    // its installed content can only come from the first pass.
    seen = run(manager, true);
    ASSERT_EQ(seen.back().code, EventAssetsManager::UPDATE_FINISHED) << seen.back().message;
    EXPECT_EQ(idsWith(seen, EventAssetsManager::ASSET_UPDATED), std::vector<std::string>{"b"});
    EXPECT_EQ(readFile(storage() + "/img/b.bin"), good);
    EXPECT_EQ(readFile(storage() + "/a.txt"), "alpha asset\n");
    EXPECT_TRUE(fs::exists(storage() + "/project.manifest"));
}

TEST_F(AssetsUpdateTest, ZipWithAnEntryOutsideTheStorageIsRefusedWhole)
{
    writeFile(localManifest(), manifestJson("1.0.0", {}));
    // This archive comes from the fixtures and is served with its real digest, so the download
    // passes and the refusal happens while unpacking.
    serveRemote("1.1.0", {{"evil", "evil.zip", true}});
    eng::RefPtr<AssetsManager> managerRef(AssetsManager::create(localManifest(), storage()));
    AssetsManager& manager = *managerRef;
    auto seen = run(manager);
    ASSERT_EQ(seen.back().code, EventAssetsManager::ERROR_DECOMPRESS);
    EXPECT_EQ(seen.back().assetId, "evil");
    // The storage folder lies directly below this root, so an entry that climbs one level would
    // land here. The check after it shows that a well-placed file of the same archive is not
    // installed either.
    EXPECT_FALSE(fs::exists(mRoot / "evil.txt"));
    EXPECT_FALSE(fs::exists(storage() + "/ok.txt"));
    EXPECT_FALSE(fs::exists(storage() + "/project.manifest"));
}

// A previous version is installed; an update that fails anywhere in its archives leaves every
// installed file as it was, the archives that passed included.
TEST_F(AssetsUpdateTest, ARefusedArchiveLeavesTheStorageFolderByteIdentical)
{
    // A sound archive that would replace both installed files. It is there to show that passing
    // alone is not enough to be installed when another archive of the same update fails.
    writeZip(served() + "/pack1.zip", {{"pack1/one.txt", "new one"}, {"img/b.bin", "from pack1"}});
    struct Case
    {
        const char* name;
        std::vector<ZipEntry> second;
        eng::network::ZipLimits limits;
        const char* message;
    };
    // Each case breaks a different check. The second expands to 4 MiB of zeros against a limit of
    // 1 MiB, although the archive itself is tiny. The third stays far below the size limit but has
    // three entries where two are allowed. The texts are fragments expected in the error message.
    const Case cases[] = {
        {"damaged checksum", {{"pack2/two.txt", "two"}, {"pack2/three.txt", "three", true}}, {}, "damaged entry"},
        {"bomb", {{"pack2/zeros.bin", std::string(size_t(4) << 20, '\0')}}, {size_t(1) << 20, 100}, "more than"},
        {"too many entries", {{"a", "1"}, {"b", "2"}, {"c", "3"}}, {size_t(1) << 20, 2}, "entries"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears whatever the previous case left, staging included, so that each case starts from
        // the same two installed files.
        fs::remove_all(storage());
        writeFile(storage() + "/pack1/one.txt", "old one");
        writeFile(storage() + "/img/b.bin", "old b");
        const auto before = snapshot(storage());
        // Written before serveRemote, which hashes it. The digest is therefore right, and the
        // archive fails only when it is opened.
        writeZip(served() + "/pack2.zip", c.second);
        writeFile(localManifest(), manifestJson("1.0.0", {}));
        serveRemote("2.0", {{"a", "a.txt"}, {"pack1", "pack1.zip", true}, {"pack2", "pack2.zip", true}});
        eng::RefPtr<AssetsManager> manager(AssetsManager::create(localManifest(), storage()));
        manager->setUnpackLimits(c.limits);
        auto seen = run(*manager);
        ASSERT_EQ(seen.back().code, EventAssetsManager::ERROR_DECOMPRESS) << seen.back().message;
        EXPECT_EQ(seen.back().assetId, "pack2");
        EXPECT_NE(seen.back().message.find(c.message), std::string::npos) << seen.back().message;
        EXPECT_EQ(snapshot(storage()), before);
        // The snapshot leaves out the staging folder, so the removal of half-unpacked files needs
        // a check of its own.
        EXPECT_FALSE(fs::exists(storage() + "/.update/unpacked"));
    }
}

TEST_F(AssetsUpdateTest, UnsafeOrOverlongManifestsAreRefusedBeforeAnyAssetIsFetched)
{
    writeFile(localManifest(), manifestJson("1.0.0", {}));
    writeFile(served() + "/x", "outside");
    // The digest is given by hand because manifestJson would otherwise look for a file outside the
    // served folder, where there is none. The first asset is harmless, and its absence later shows
    // that one bad path stops the whole manifest.
    serveRemote("2.0", {{"a", "a.txt"}, {"x", "../x", false, "0123456789abcdef0123456789abcdef"}});
    eng::RefPtr<AssetsManager> manager(AssetsManager::create(localManifest(), storage()));
    auto seen = run(*manager);
    EXPECT_EQ(seen.back().code, EventAssetsManager::ERROR_PARSE_MANIFEST);
    EXPECT_EQ(seen.back().assetId, "x");
    EXPECT_TRUE(idsWith(seen, EventAssetsManager::ASSET_UPDATED).empty());
    EXPECT_FALSE(fs::exists(storage() + "/a.txt"));
    // This is where the path would lead when joined to the storage folder.
    EXPECT_FALSE(fs::exists(mRoot / "x"));

    // A manifest over its byte limit is not read at all.
    serveRemote("2.0", {{"a", "a.txt"}});
    std::string json = readFile(served() + "/project.manifest");
    // The spaces go in before the closing brace, so the text remains valid JSON and only its
    // length can be the reason for refusal. The result is a download error, not a parse error.
    json.insert(json.size() - 1, std::string(AssetsManager::kManifestMaxBytes, ' '));
    writeFile(served() + "/project.manifest", json);
    eng::RefPtr<AssetsManager> again(AssetsManager::create(localManifest(), storage()));
    seen = run(*again);
    EXPECT_EQ(seen.back().code, EventAssetsManager::ERROR_DOWNLOAD_MANIFEST) << seen.back().message;
    EXPECT_FALSE(fs::exists(storage() + "/a.txt"));
}

TEST_F(AssetsUpdateTest, ManifestProblemsEndTheCheckWithTheirOwnCode)
{
    struct Case { const char* name; const char* remote; int code; };
    const Case cases[] = {
        {"missing", nullptr, EventAssetsManager::ERROR_DOWNLOAD_MANIFEST},
        {"not json", "{\"version\": ", EventAssetsManager::ERROR_PARSE_MANIFEST},
    };
    for (const auto& c : cases) {
        writeFile(localManifest(), manifestJson("1.0.0", {}));
        // With the version file gone in both cases, the check has to turn to the full manifest.
        // Serving nothing there gives a download error, serving a broken object gives a parse
        // error.
        fs::remove(served() + "/version.manifest");
        fs::remove(served() + "/project.manifest");
        if (c.remote) writeFile(served() + "/project.manifest", c.remote);
        eng::RefPtr<AssetsManager> managerRef(AssetsManager::create(localManifest(), storage()));
    AssetsManager& manager = *managerRef;
        EXPECT_EQ(run(manager).back().code, c.code) << c.name;
    }
    // Neither the given path nor the storage folder offers a manifest, since none of the passes
    // above succeeded. The manager is still created, and the update reports the problem as an
    // event.
    eng::RefPtr<AssetsManager> noneRef(AssetsManager::create(mRoot / "local/absent.manifest", storage()));
    AssetsManager& none = *noneRef;
    EXPECT_FALSE(none.isLocalManifestLoaded());
    EXPECT_EQ(run(none).back().code, EventAssetsManager::ERROR_NO_LOCAL_MANIFEST);
}

TEST(Manifest, VersionsCompareByNumericParts)
{
    struct Case { const char* a; const char* b; int sign; };
    // Parts are compared as numbers, so 10 beats 9 and leading zeros do not count. Missing parts
    // read as zero, which makes 1.0 equal to 1.0.0. The twenty-digit part is too large for a
    // 64-bit integer and must still come out as the greater one.
    const Case cases[] = {
        {"1.0.10", "1.0.9", 1}, {"1.0", "1.0.0", 0}, {"2", "10", -1},
        {"1.0.0", "1.0.1", -1}, {"007.1", "7.1", 0}, {"99999999999999999999", "1", 1},
    };
    for (const auto& c : cases) {
        int r = Manifest::compareVersions(c.a, c.b);
        // Reduces the result to -1, 0 or 1, because only its sign matters.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
}

TEST(FileDigest, Md5OfKnownBytesAndOfAMissingFile)
{
    testsupport::TempFolder dir;
    writeFile(dir / "abc", "abc");
    // A well-known test value, independent of this helper. The manifests above are built with the
    // same helper that the test would be checking, so they could not reveal a wrong digest.
    EXPECT_EQ(FileDigest::md5Hex(dir / "abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(FileDigest::md5Hex(dir / "none"), "");
}

}  // namespace
