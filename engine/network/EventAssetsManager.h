// One event of the asset updater: a numeric code, the asset it concerns (or the version-file or
// manifest id), a message and the overall percentage. Raised on the main thread.
#pragma once

#include <string>

namespace eng::network {

class AssetsManager;

class EventAssetsManager
{
public:
    enum EventCode : int {
        ERROR_NO_LOCAL_MANIFEST = 0,
        ERROR_DOWNLOAD_MANIFEST = 1,
        ERROR_PARSE_MANIFEST = 2,
        NEW_VERSION_FOUND = 3,
        ALREADY_UP_TO_DATE = 4,
        UPDATE_PROGRESSION = 5,
        ASSET_UPDATED = 6,
        ERROR_UPDATING = 7,
        UPDATE_FINISHED = 8,
        UPDATE_FAILED = 9,
        ERROR_DECOMPRESS = 10,
    };

    EventAssetsManager(AssetsManager* manager, EventCode code, std::string assetId, std::string message,
                       float percent, float percentByFile)
        : mManager(manager), mCode(code), mAssetId(std::move(assetId)), mMessage(std::move(message)),
          mPercent(percent), mPercentByFile(percentByFile)
    {
    }

    AssetsManager* getAssetsManager() const { return mManager; }
    EventCode getEventCode() const { return mCode; }
    const std::string& getAssetId() const { return mAssetId; }
    const std::string& getMessage() const { return mMessage; }
    // 0 to 100: the whole update (during the version-file and manifest downloads: that file).
    float getPercent() const { return mPercent; }
    // 0 to 100: the share of assets finished.
    float getPercentByFile() const { return mPercentByFile; }

private:
    AssetsManager* mManager;
    EventCode mCode;
    std::string mAssetId;
    std::string mMessage;
    float mPercent;
    float mPercentByFile;
};

}  // namespace eng::network
