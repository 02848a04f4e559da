// The first screen of the process: fetches the remote configuration, brings the resource files up
// to date through the asset updater when the server allows it, preloads the sprite sheets and
// hands over to the login screen once the bar has run for at least kTimeLoading seconds.
#pragma once

#include "Classes/core/GMBaseScene.h"
#include "Classes/minigames/__GMPlistLoadingData.h"
#include "engine/base/RefPtr.h"

#include <cstdint>
#include <deque>
#include <string>

namespace eng {
class EventCustom;
class EventListenerCustom;
class Label;
class ProgressTimer;
namespace network {
class AssetsManager;
class HttpResponse;
}  // namespace network
}  // namespace eng

class GMLoadingScene : public GMBaseScene
{
public:
    static constexpr float kTimeLoading = 4.5f;
    // Node names of the status label and the bar (tests and the screenshot notes use them).
    static constexpr char kNameStatus[] = "loading_status";
    static constexpr char kNameBar[] = "loading_bar";
    // The update stage gives up after this many failed rounds in one process.
    static constexpr int kMaxUpdateFailures = 5;

    static GMLoadingScene* create();
    // Fills the registry's loading slot with this screen.
    static void registerInRegistry();
    ~GMLoadingScene() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Ten decimal digits, a fresh key for every configuration request.
    static std::string getKey();
    void doLoadConfigFromServer();
    // The reply of the request made with `key`; null when there was none.
    void onConfigReply(eng::network::HttpResponse* response, const std::string& key);
    void processDataConfig();

    void callbackDownloadSuccess(const std::string& identifier, const std::string& storagePath);
    void callbackDownloadError(const std::string& identifier, const std::string& message);
    void callbackDownloadProgress(int64_t /*totalBytes*/) {}
    void dlResourceEx();
    void onAssetsUpdateEvent(eng::EventCustom* event);
    void onLoadEndResEx();

    void initLoadResource();
    // One sheet done (loaded or not: a failed one is logged as failed, never as a success); the
    // next one is queued. Empty path and key start the queue.
    void callbackLoadingRes(const std::string& path, const std::string& key, bool loaded = true);
    void updateLoading(float dt);
    void loadFinish();

    // The update stage's failed rounds so far in this process.
    static int getUpdateFailCount() { return sUpdateFailCount; }
    static void resetUpdateFailCount() { sUpdateFailCount = 0; }

    eng::Label* getStatusLabel() const { return mStatus.get(); }
    eng::ProgressTimer* getProgressBar() const { return mBar.get(); }
    bool getFinished() const { return mFinished; }
    const std::string& getAssetUrl() const { return mAssetUrl; }
    bool getUpdateFlag() const { return mUpdateFlag; }
    bool getUseFallback() const { return mUseFallback; }
    bool getRefused() const { return mRefused; }

protected:
    GMLoadingScene() = default;

private:
    // Applies the configuration reply's keys; false when the text is not a JSON object.
    bool applyConfig(const std::string& text);
    void dropUpdater();
    // The update folder: the writable path + "ResourceEx/".
    static std::string updateFolder();
    // The file from the update folder when it is there, else the name for the search paths.
    static std::string updatedOrPackaged(const std::string& name);

    static int sUpdateFailCount;

    eng::RefPtr<eng::network::AssetsManager> mAssetsManager;
    eng::RefPtr<eng::EventListenerCustom> mUpdaterListener;
    bool mDownloadListenersInstalled = false;
    eng::RefPtr<eng::Label> mStatus;
    eng::RefPtr<eng::ProgressTimer> mBar;
    float mElapsed = 0.0f;
    int mShownPercent = -1;  // none shown yet
    std::deque<__GMPlistLoadingData> mSheets;
    bool mFinished = false;
    std::string mAssetUrl;
    bool mUseFallback = false;
    bool mRefused = false;
    bool mUpdateFlag = false;
};
