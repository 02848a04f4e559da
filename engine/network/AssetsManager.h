// Brings a folder of resource files up to date from a web server, driven by manifests (format in
// Manifest.h): fetches the version file, then the manifest when it is newer, downloads the changed
// assets, checks each MD5, unpacks compressed ones, and writes the new manifest last. Downloads
// and unpacked archives wait in a staging folder until every asset passed; only then do files move
// into the storage folder, so a failed update leaves it as it was. Everything, events included,
// happens on the main thread; the transfers run on the downloader's workers.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/base/Ref.h"
#include "engine/network/Downloader.h"
#include "engine/network/EventAssetsManager.h"
#include "engine/network/Manifest.h"
#include "engine/network/ZipExtractor.h"

namespace eng::network {

class AssetsManager : public Ref
{
public:
    // Asset ids of the progress events for the version file and the manifest.
    static constexpr const char* kVersionId = "@version";
    static constexpr const char* kManifestId = "@manifest";
    // The manifest of what is installed, written into the storage folder after a full update.
    static constexpr const char* kManifestFileName = "project.manifest";
    // Longest version file or manifest fetched; each asset's limit is DownloaderHints::maxBytes.
    static constexpr uint64_t kManifestMaxBytes = uint64_t(1) << 20;

    enum class State { UNCHECKED, CHECKING, UPDATING, UP_TO_DATE, FAIL_TO_UPDATE };

    // `manifestPath`: the local manifest (a newer one already in the storage folder wins).
    // `storagePath`: the folder that receives the assets. Autoreleased.
    static AssetsManager* create(const std::string& manifestPath, const std::string& storagePath,
                                 DownloaderHints hints = {});
    ~AssetsManager() override;

    bool isLocalManifestLoaded() const { return mLocal.isLoaded(); }
    const Manifest& getLocalManifest() const { return mLocal; }
    const std::string& getStoragePath() const { return mStoragePath; }
    State getState() const { return mState; }
    // Limits on each archive an update unpacks.
    void setUnpackLimits(const ZipLimits& limits) { mUnpackLimits = limits; }

    void update();
    // After UPDATE_FAILED: fetches again only the assets that failed.
    void downloadFailedAssets();

    // The custom-event name of this manager's events (unique per manager).
    const std::string& getEventName() const { return mEventName; }

private:
    AssetsManager(const std::string& manifestPath, const std::string& storagePath, DownloaderHints hints);

    enum class Step { NONE, VERSION, MANIFEST, ASSETS };

    void raise(EventAssetsManager::EventCode code, const std::string& assetId = "",
               const std::string& message = "", float percent = 0);
    void downloadVersion();
    void downloadManifest();
    void onVersionFile(const std::string& path);
    void onManifestFile(const std::string& path);
    void startAssets();
    void fetchAsset(const std::string& id);
    void onAssetFile(const std::string& id, const std::string& path);
    void onAssetError(const std::string& id, const std::string& message);
    void checkAssetsDone();
    void install();
    bool unpackArchives(const std::string& into);
    void failInstall(EventAssetsManager::EventCode code, const std::string& assetId, const std::string& message);
    float percentByFile() const;
    std::string stagingPath(const std::string& relative) const;

    std::string mStoragePath;
    Manifest mLocal;
    Manifest mRemote;
    std::string mRemoteManifestFile;
    std::unique_ptr<Downloader> mDownloader;
    State mState = State::UNCHECKED;
    Step mStep = Step::NONE;
    bool mVersionAnnounced = false;
    std::set<std::string> mPending;   // asset ids still downloading
    std::set<std::string> mVerified;  // staged and checked
    std::set<std::string> mFailed;
    size_t mTotal = 0;
    std::string mEventName;
    ZipLimits mUnpackLimits;
};

}  // namespace eng::network
