/*
 * Runs an update as a chain of downloads in which each finished step starts the next: version file
 * (when one is named), remote manifest, changed assets, install. update() resets the bookkeeping
 * and starts the chain, and the downloader's call-backs route each result by its task identifier.
 * Asset ids go from mPending to mVerified or mFailed; once mPending is empty, the update either
 * installs or stops so that downloadFailedAssets() can retry. mState is set before the event that
 * reports an outcome, so a listener that asks for it sees the new value.
 */
#include "engine/network/AssetsManager.h"

#include <filesystem>
#include <utility>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/network/FileDigest.h"
#include "engine/network/StoragePath.h"
#include "engine/network/ZipExtractor.h"

namespace eng::network {
namespace fs = std::filesystem;
namespace {

// Everything fetched during an update waits here until the whole update has been checked.
const char* kStagingFolder = ".update";
// Keeps asset tasks apart from the two manifest tasks: an asset whose id is "@version" travels as
// "asset:@version" and still reaches onAssetFile().
const char* kAssetPrefix = "asset:";

// Adds a slash only when the base lacks one: "pkg" and "pkg/" joined with "ui/a.png" both give
// "pkg/ui/a.png". An empty base returns the path alone.
std::string joinUrl(const std::string& base, const std::string& path)
{
    if (base.empty() || base.back() == '/') return base + path;
    return base + "/" + path;
}

}  // namespace

AssetsManager* AssetsManager::create(const std::string& manifestPath, const std::string& storagePath,
                                     DownloaderHints hints)
{
    return autoreleaseIfInitialized(new AssetsManager(manifestPath, storagePath, std::move(hints)), true);
}

AssetsManager::AssetsManager(const std::string& manifestPath, const std::string& storagePath,
                             DownloaderHints hints)
    : mStoragePath(storagePath)
{
    static int sManagers = 0;
    // The counter gives each manager its own event name, "eng.assets_manager.1" for the first, so
    // listeners can tell managers apart.
    mEventName = "eng.assets_manager." + std::to_string(++sManagers);
    std::error_code ec;
    fs::create_directories(mStoragePath, ec);
    mLocal.parseFile(manifestPath);
    Manifest installed;
    // The manifest in the storage folder replaces the given one when its version is equal or
    // higher, or when the given one did not load. A given manifest with a higher version than the
    // installed one therefore stays in use.
    if (installed.parseFile((fs::path(mStoragePath) / kManifestFileName).string()) &&
        (!mLocal.isLoaded() || Manifest::compareVersions(installed.getVersion(), mLocal.getVersion()) >= 0)) {
        mLocal = installed;
    }

    mDownloader = std::make_unique<Downloader>(mStoragePath, std::move(hints));
    mDownloader->onFileTaskSuccess = [this](const DownloadTask& task) {
        if (task.identifier == kVersionId) {
            onVersionFile(task.storagePath);
        } else if (task.identifier == kManifestId) {
            onManifestFile(task.storagePath);
        } else if (task.identifier.rfind(kAssetPrefix, 0) == 0) {
            onAssetFile(task.identifier.substr(std::char_traits<char>::length(kAssetPrefix)), task.storagePath);
        }
    };
    mDownloader->onTaskError = [this](const DownloadTask& task, int, int, const std::string& text) {
        if (task.identifier == kVersionId) {
            // So a missing version file is not reported as an error.
            downloadManifest();  // the version file only saves a download; the manifest decides
        } else if (task.identifier == kManifestId) {
            // Leaving CHECKING is what lets a later update() start again.
            mState = State::UNCHECKED;
            mStep = Step::NONE;
            raise(EventAssetsManager::ERROR_DOWNLOAD_MANIFEST, kManifestId, text);
        } else if (task.identifier.rfind(kAssetPrefix, 0) == 0) {
            onAssetError(task.identifier.substr(std::char_traits<char>::length(kAssetPrefix)), text);
        }
    };
    mDownloader->onTaskProgress = [this](const DownloadTask& task, int64_t, int64_t total, int64_t expected) {
        // Only the two manifest files report by bytes: 512 of 2048 gives 25. Without a positive
        // expected size no event is raised, which also rules out a division by zero. Assets report
        // by finished files instead.
        if ((task.identifier == kVersionId || task.identifier == kManifestId) && expected > 0) {
            raise(EventAssetsManager::UPDATE_PROGRESSION, task.identifier, "",
                  static_cast<float>(100.0 * static_cast<double>(total) / static_cast<double>(expected)));
        }
    };
}

AssetsManager::~AssetsManager() = default;

void AssetsManager::raise(EventAssetsManager::EventCode code, const std::string& assetId,
                          const std::string& message, float percent)
{
    // The event lives in this stack frame, so a listener must copy what it needs and not keep the
    // pointer.
    EventAssetsManager event(this, code, assetId, message, percent, percentByFile());
    // A listener may release the last reference (a screen leaving on the final event).
    RefPtr<AssetsManager> keepAlive(this);
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(mEventName, &event);
}

// Counts verified assets, not bytes: 3 of 8 gives 37.5. Failed assets do not count, so 100 is
// reached only when every changed asset has passed. The zero check covers the time before the
// asset list is known.
float AssetsManager::percentByFile() const
{
    if (mTotal == 0) return 0;
    return static_cast<float>(100.0 * static_cast<double>(mVerified.size()) / static_cast<double>(mTotal));
}

std::string AssetsManager::stagingPath(const std::string& relative) const
{
    // The result is relative to the storage folder, which the downloader received when it was
    // constructed.
    return std::string(kStagingFolder) + "/" + relative;
}

void AssetsManager::update()
{
    if (!mLocal.isLoaded()) {
        raise(EventAssetsManager::ERROR_NO_LOCAL_MANIFEST, "", "no local manifest");
        return;
    }
    // A call during a running update is ignored: clearing the sets below would make the results of
    // downloads in flight look unknown, and they would be dropped.
    if (mState == State::CHECKING || mState == State::UPDATING) return;
    mState = State::CHECKING;
    mVersionAnnounced = false;
    mPending.clear();
    mVerified.clear();
    mFailed.clear();
    mTotal = 0;
    std::error_code ec;
    // Clears what an earlier run left in staging; an error here is ignored.
    fs::remove_all(fs::path(mStoragePath) / kStagingFolder, ec);
    if (!mLocal.getVersionFileUrl().empty()) {
        downloadVersion();
    } else {
        downloadManifest();
    }
}

void AssetsManager::downloadVersion()
{
    mStep = Step::VERSION;
    mDownloader->createDownloadFileTask(mLocal.getVersionFileUrl(), stagingPath("version.manifest"), kVersionId,
                                        kManifestMaxBytes);
}

void AssetsManager::downloadManifest()
{
    mStep = Step::MANIFEST;
    if (mLocal.getManifestFileUrl().empty()) {
        mState = State::UNCHECKED;
        mStep = Step::NONE;
        raise(EventAssetsManager::ERROR_DOWNLOAD_MANIFEST, kManifestId, "the local manifest names no remote manifest");
        return;
    }
    mDownloader->createDownloadFileTask(mLocal.getManifestFileUrl(), stagingPath(kManifestFileName), kManifestId,
                                        kManifestMaxBytes);
}

void AssetsManager::onVersionFile(const std::string& path)
{
    Manifest version;
    // An unreadable version file is no failure either, because the manifest carries its own
    // version.
    if (!version.parseFile(path)) {
        downloadManifest();
        return;
    }
    // An equal or lower version ends the update without fetching the manifest.
    if (Manifest::compareVersions(version.getVersion(), mLocal.getVersion()) <= 0) {
        mState = State::UP_TO_DATE;
        mStep = Step::NONE;
        raise(EventAssetsManager::ALREADY_UP_TO_DATE, "", "version " + mLocal.getVersion());
        return;
    }
    // Keeps onManifestFile() from announcing the new version a second time.
    mVersionAnnounced = true;
    raise(EventAssetsManager::NEW_VERSION_FOUND, "", "version " + version.getVersion());
    downloadManifest();
}

void AssetsManager::onManifestFile(const std::string& path)
{
    if (!mRemote.parseFile(path)) {
        mState = State::UNCHECKED;
        mStep = Step::NONE;
        raise(EventAssetsManager::ERROR_PARSE_MANIFEST, kManifestId, "the remote manifest is not valid JSON");
        return;
    }
    // The paths come from the server, so all are checked before any of them is used for a
    // download. One rejected path refuses the whole manifest, even one that is not newer.
    // install() resolves the same paths again and relies on this check, since it does not test for
    // an empty result.
    for (const auto& [id, asset] : mRemote.getAssets()) {
        if (StoragePath::resolveInside(mStoragePath, asset.path).empty()) {
            mState = State::UNCHECKED;
            mStep = Step::NONE;
            raise(EventAssetsManager::ERROR_PARSE_MANIFEST, id,
                  "asset path \"" + asset.path + "\" is outside the storage folder");
            return;
        }
    }
    mRemoteManifestFile = path;
    // Compared here as well, because the version file may have been absent or unreadable, or may
    // name another version than the manifest does.
    if (Manifest::compareVersions(mRemote.getVersion(), mLocal.getVersion()) <= 0) {
        mState = State::UP_TO_DATE;
        mStep = Step::NONE;
        raise(EventAssetsManager::ALREADY_UP_TO_DATE, "", "version " + mLocal.getVersion());
        return;
    }
    if (!mVersionAnnounced) {
        mVersionAnnounced = true;
        raise(EventAssetsManager::NEW_VERSION_FOUND, "", "version " + mRemote.getVersion());
    }
    startAssets();
}

void AssetsManager::startAssets()
{
    mState = State::UPDATING;
    mStep = Step::ASSETS;
    std::set<std::string> changed;
    const auto& installed = mLocal.getAssets();
    for (const auto& [id, asset] : mRemote.getAssets()) {
        auto it = installed.find(id);
        // An asset is fetched when its id is new or when its MD5 or path differs. Ids found only
        // in the installed manifest are not visited, so the files of dropped assets stay on disk.
        if (it == installed.end() || it->second.md5 != asset.md5 || it->second.path != asset.path) changed.insert(id);
    }
    // The total is set before the first fetch and stays the same through retries, as every
    // percentage is measured against it.
    mTotal = changed.size();
    // With nothing to fetch, install() still runs, because the new manifest has to replace the old
    // one.
    if (changed.empty()) {
        install();
        return;
    }
    for (const auto& id : changed) fetchAsset(id);
}

void AssetsManager::fetchAsset(const std::string& id)
{
    const auto& asset = mRemote.getAssets().at(id);
    // Serves first attempts and retries alike: the id becomes pending and leaves mFailed. The file
    // keeps its asset path below staging, for example ".update/files/ui/a.png".
    mPending.insert(id);
    mFailed.erase(id);
    mDownloader->createDownloadFileTask(joinUrl(mRemote.getPackageUrl(), asset.path),
                                        stagingPath("files/" + asset.path), kAssetPrefix + id);
}

void AssetsManager::onAssetFile(const std::string& id, const std::string& path)
{
    // A result for an id that is not pending is dropped, so each fetch is counted once.
    if (!mPending.erase(id)) return;
    const auto& asset = mRemote.getAssets().at(id);
    std::string md5 = FileDigest::md5Hex(path);
    if (md5 != asset.md5) {
        // A file that fails its check is never installed, not even in the staging folder.
        std::error_code ec;
        fs::remove(path, ec);
        mFailed.insert(id);
        raise(EventAssetsManager::ERROR_UPDATING, id, "MD5 mismatch: expected " + asset.md5 + ", got " + md5,
              percentByFile());
    } else {
        mVerified.insert(id);
        raise(EventAssetsManager::ASSET_UPDATED, id, "", percentByFile());
    }
    raise(EventAssetsManager::UPDATE_PROGRESSION, id, "", percentByFile());
    checkAssetsDone();
}

void AssetsManager::onAssetError(const std::string& id, const std::string& message)
{
    if (!mPending.erase(id)) return;
    mFailed.insert(id);
    // The progress event that follows repeats the old percentage, as a failed asset adds nothing
    // to it.
    raise(EventAssetsManager::ERROR_UPDATING, id, message, percentByFile());
    raise(EventAssetsManager::UPDATE_PROGRESSION, id, "", percentByFile());
    checkAssetsDone();
}

void AssetsManager::checkAssetsDone()
{
    // Waits for the last result even after a failure, so that mFailed is complete when a retry
    // begins. With 2 failures among 10 assets the message reads "2 of 10 assets failed". mStep
    // stays at ASSETS, which downloadFailedAssets() requires.
    if (!mPending.empty()) return;
    if (!mFailed.empty()) {
        mState = State::FAIL_TO_UPDATE;
        raise(EventAssetsManager::UPDATE_FAILED, "",
              stringFormat("%zu of %zu assets failed", mFailed.size(), mTotal), percentByFile());
        return;
    }
    install();
}

void AssetsManager::downloadFailedAssets()
{
    if (mState != State::FAIL_TO_UPDATE || mStep != Step::ASSETS || mFailed.empty()) return;
    mState = State::UPDATING;
    // Iterates over a copy, because fetchAsset() erases each id from mFailed and would invalidate
    // the iterator. mVerified is kept, so with 8 of 10 verified the retry goes on from 80 percent.
    std::set<std::string> retry = mFailed;
    for (const auto& id : retry) fetchAsset(id);
}

void AssetsManager::failInstall(EventAssetsManager::EventCode code, const std::string& assetId,
                                const std::string& message)
{
    mState = State::FAIL_TO_UPDATE;
    // Clearing the step shuts out downloadFailedAssets(): after a failed install only a new
    // update() continues, and it starts from the beginning.
    mStep = Step::NONE;
    raise(code, assetId, message, percentByFile());
}

// Unpacks every verified archive into the staging tree `into`, laid out as the storage folder.
bool AssetsManager::unpackArchives(const std::string& into)
{
    const fs::path staging = fs::path(mStoragePath) / kStagingFolder / "files";
    std::error_code ec;
    for (const auto& id : mVerified) {
        const auto& asset = mRemote.getAssets().at(id);
        if (!asset.compressed) continue;
        const std::string staged = (staging / asset.path).string();
        // An archive unpacks into the folder it would itself occupy: "data/pack.zip" puts its
        // contents in "data" below `into`.
        const std::string dest = fs::path(StoragePath::resolveInside(into, asset.path)).parent_path().string();
        std::string error;
        const bool ok = ZipExtractor::extract(staged, dest, &error, mUnpackLimits);
        // The archive goes whether or not it unpacked, as only its contents are installed.
        fs::remove(staged, ec);
        if (!ok) {
            std::string failedId = id;  // `id` refers into mVerified
            mVerified.erase(failedId);
            mFailed.insert(failedId);
            failInstall(EventAssetsManager::ERROR_DECOMPRESS, failedId, error);
            return false;
        }
    }
    return true;
}

void AssetsManager::install()
{
    const fs::path storage(mStoragePath);
    const fs::path staging = storage / kStagingFolder / "files";
    const fs::path unpacked = storage / kStagingFolder / "unpacked";
    std::error_code ec;
    // Every archive is unpacked and checked before anything in the storage folder changes.
    fs::remove_all(unpacked, ec);
    if (!unpackArchives(unpacked.string())) {
        fs::remove_all(unpacked, ec);
        return;
    }
    // Archive contents first, then plain files (a plain asset wins over an archive's file).
    std::vector<std::pair<fs::path, fs::path>> moves;
    // When no asset is compressed the folder does not exist; the iterator then sets `ec` and the
    // loop is skipped. Moves are only collected here, so that renaming does not change the tree
    // while it is being walked.
    for (auto it = fs::recursive_directory_iterator(unpacked, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_directory(ec)) continue;
        moves.emplace_back(it->path(), storage / fs::relative(it->path(), unpacked, ec));
    }
    for (const auto& id : mVerified) {
        const auto& asset = mRemote.getAssets().at(id);
        if (!asset.compressed) moves.emplace_back(staging / asset.path, StoragePath::resolveInside(mStoragePath, asset.path));
    }
    // A rename replaces an existing file, so when two entries share a target the later one wins;
    // this is why the order of the list matters.
    for (const auto& [from, target] : moves) {
        fs::create_directories(target.parent_path(), ec);
        // rename() overwrites `ec`, so a folder that could not be created shows up as the failed
        // rename into it.
        fs::rename(from, target, ec);
        if (ec) {
            failInstall(EventAssetsManager::UPDATE_FAILED, "", "cannot install " + target.string() + ": " + ec.message());
            return;
        }
    }
    // The manifest goes last: until it is in place, the next run still sees the old version.
    fs::rename(mRemoteManifestFile, storage / kManifestFileName, ec);
    if (ec) {
        failInstall(EventAssetsManager::UPDATE_FAILED, "", "cannot write the manifest: " + ec.message());
        return;
    }
    fs::remove_all(storage / kStagingFolder, ec);
    // The next update() compares versions and assets against what has just been installed.
    mLocal = mRemote;
    mState = State::UP_TO_DATE;
    mStep = Step::NONE;
    raise(EventAssetsManager::UPDATE_FINISHED, "", "version " + mLocal.getVersion(), 100);
}

}  // namespace eng::network
