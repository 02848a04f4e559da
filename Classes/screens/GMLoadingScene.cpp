/*
 * Runs the start-up stages one after another: configuration request, optional asset update, sheet
 * preload, then the login screen. Entering the screen posts the request, and its reply leads
 * either to a retry dialog, straight to the sheets, or to a manifest download that drives the
 * asset updater. The endings of the update stage lead on to the sheet preload, whether the update
 * worked or not. In that last stage a queue of sheets and a timed bar run side by side, and the
 * screen is left when both are done. The retry dialogs start again from the request, so the stages
 * must stand being run more than once.
 */
#include "Classes/screens/GMLoadingScene.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMDeploySettings.h"
#include "Classes/core/GMJsonReader.h"
#include "Classes/core/GMEngine.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSupport.h"
#include "Classes/core/SFSConnection.h"
#include "Classes/ui/GMDialogInternet.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/network/AssetsManager.h"
#include "engine/network/EventAssetsManager.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/ImageView.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdio>
#include <memory>

using eng::network::EventAssetsManager;

namespace {

constexpr char kGameCode[] = "dormask7v2";
constexpr char kUpdateFolderName[] = "ResourceEx";
constexpr char kManifestName[] = "project.manifest";
// Names the scheduled bar call-back, so that a new pass or the finished bar can unschedule exactly
// that one.
constexpr char kUpdateLoadingKey[] = "GMLoadingScene::updateLoading";

// An empty path stays empty, because adding a slash would turn it into the root folder.
std::string withSlash(std::string path)
{
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

}  // namespace

// Static, so failed rounds add up even when the loading screen is created anew; it goes back to 0
// at the limit or through resetUpdateFailCount.
int GMLoadingScene::sUpdateFailCount = 0;

GMLoadingScene* GMLoadingScene::create()
{
    auto* scene = new GMLoadingScene();
    return eng::autoreleaseIfInitialized(scene, scene->init());
}

void GMLoadingScene::registerInRegistry()
{
    GMRegistry::getInstance()->setScreenFactory(GMRegistry::Screen::Loading,
                                                [] { return static_cast<GMBaseScene*>(GMLoadingScene::create()); });
}

// Defined here because the header only forward-declares the types its RefPtr members hold, and
// releasing them needs the complete types.
GMLoadingScene::~GMLoadingScene() = default;

std::string GMLoadingScene::updateFolder()
{
    return withSlash(eng::FileUtils::getInstance()->getWritablePath()) + kUpdateFolderName + "/";
}

std::string GMLoadingScene::updatedOrPackaged(const std::string& name)
{
    // The update folder is tested by its full path, since on a first pass it joins the search
    // paths only later, in onLoadEndResEx.
    const std::string updated = updateFolder() + name;
    return eng::FileUtils::getInstance()->isFileExist(updated) ? updated : name;
}

// Builds the picture only; the request waits for onEnter. A picture or label that can't be created
// is left out, so later code must test mStatus and mBar before using them.
bool GMLoadingScene::init()
{
    if (!GMBaseScene::init()) return false;
    const eng::Size size = eng::Director::getInstance()->getVisibleSize();

    eng::Sprite* background = eng::Sprite::create(updatedOrPackaged("loading/load_background2.png"));
    if (background) {
        background->setPosition(size.width / 2, size.height / 2);
        addChild(background);
    }
    eng::Sprite* logo = eng::Sprite::create(updatedOrPackaged("loading/load_logo.png"));
    if (logo) {
        logo->setPosition(694.32f, 445.55f);
        GMCommon::autoScaleNode(logo);
        addChild(logo);
    }

    mStatus = eng::Label::createWithTTF("", kFontSystem3Medium, 24);
    if (mStatus) {
        mStatus->setName(kNameStatus);
        mStatus->setPosition(669.77f, 40.0f);
        GMCommon::autoScaleNode(mStatus.get());
        addChild(mStatus.get());
        // All three texts are 11 characters, so the label does not jump while it animates.
        eng::Label* label = mStatus.get();
        // The animation repeats until stopAllActions is called on the label, so whatever writes
        // another text has to stop it first or lose that text within 0.2 seconds.
        mStatus->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::DelayTime::create(0.2f), eng::CallFunc::create([label] { label->setString("Checking.  "); }),
            eng::DelayTime::create(0.2f), eng::CallFunc::create([label] { label->setString("Checking.. "); }),
            eng::DelayTime::create(0.2f), eng::CallFunc::create([label] { label->setString("Checking..."); }))));
    }

    eng::ui::ImageView* frame = eng::ui::ImageView::create("loading/res_loadbar1.png");
    if (frame) {
        frame->setPosition(eng::Vec2(662.89f, 80.0f));
        GMCommon::autoScaleNode(frame);
        addChild(frame);
        mBar = eng::ProgressTimer::create(eng::Sprite::create("loading/res_loadbar2.png"));
        if (mBar) {
            mBar->setName(kNameBar);
            mBar->setType(eng::ProgressTimer::Type::BAR);
            // A midpoint at the left and a change rate of 1 across and 0 upwards make the bar grow
            // from left to right at full height.
            mBar->setMidpoint(eng::Vec2(0, 0));
            mBar->setBarChangeRate(eng::Vec2(1, 0));
            mBar->setPercentage(0);
            // The bar is a child of the frame, so its centre is given in the frame's own
            // coordinates, not the screen's.
            const eng::Size inner = frame->getContentSize();
            mBar->setPosition(inner.width / 2, inner.height / 2);
            frame->addChild(mBar.get());
        }
    }

    auto* http = eng::network::HttpClient::getInstance();
    // The client is a shared instance, so these limits are not confined to the configuration
    // request.
    http->setTimeoutForConnect(10);
    http->setTimeoutForRead(10);
    return true;
}

void GMLoadingScene::onEnter()
{
    GMBaseScene::onEnter();
    doLoadConfigFromServer();
}

// The download call-backs are cleared only if this screen installed them, so call-backs set by
// someone else are left in place.
void GMLoadingScene::onExit()
{
    dropUpdater();
    // The download manager outlives this screen: call-backs left on it would reach a freed screen.
    if (mDownloadListenersInstalled) {
        GMSupport* support = GMSupport::getInstance();
        support->onDownloadSuccess = nullptr;
        support->onDownloadError = nullptr;
        support->onDownloadProgress = nullptr;
        mDownloadListenersInstalled = false;
    }
    GMBaseScene::onExit();
}

// The listener has a fixed priority and is tied to no node, so it would not go away with the
// screen, and its lambda holds a bare pointer to the screen. It therefore has to be removed by
// hand. Calling this with nothing set up does no harm.
void GMLoadingScene::dropUpdater()
{
    if (mUpdaterListener) {
        getEventDispatcher()->removeEventListener(mUpdaterListener.get());
        mUpdaterListener = nullptr;
    }
    mAssetsManager = nullptr;
}

// Digits are joined as text, so leading zeros survive and the length is fixed: 0042317765 is a
// valid key.
std::string GMLoadingScene::getKey()
{
    std::string key;
    for (int i = 0; i < 10; ++i) key += GMCommon::intToStr(GMCommon::random(0, 9));
    return key;
}

// ---- configuration ----

void GMLoadingScene::doLoadConfigFromServer()
{
    GMCommon* common = GMCommon::getInstance();
    std::string host = common->mHttpHost;
    int port = common->mHttpPort;
    // Attempts alternate between the two hosts. The first call uses the main host and sets the
    // flag, the second uses the fallback and clears it, the third is back at the main host. When
    // no fallback is configured, the second attempt simply repeats the main one.
    if (mUseFallback) {
        mUseFallback = false;
        const std::string& fallback = GMDeploySettings::getInstance()->getFallbackConfigHost();
        // The fallback text carries scheme, host and port together.
        if (!fallback.empty()) {
            host = fallback;
            port = 0;
        }
    } else {
        mUseFallback = true;
    }

    // The same key encodes the body, travels in the URL and is captured for decoding the reply, so
    // it must not be drawn again in between.
    const std::string key = getKey();
    const std::string version = GMCommon::intToStr(common->mClientVersionCode);
    const std::string deviceType = GMEngine::getInstance()->getDeviceType();
    const std::string body =
        GMSupport::buildFormBody({{"device_type", deviceType}, {"version", version}, {"gamecode", kGameCode}});
    // The body, the key and the URL (which carries the key) stay out of the log.
    eng::log("httpLoadConfig :: data decode :: %zu bytes", body.size());
    const GMSupport::Bytes encoded = GMSupport::encode(key, body);
    const std::string url = GMSupport::buildRequestUrl(host, port, "config", key, encoded.size());
    eng::log("httpLoadConfig :: config, %zu bytes", encoded.size());

    auto request = std::make_shared<eng::network::HttpRequest>();
    request->setRequestType(eng::network::HttpRequest::Type::POST);
    request->setUrl(url);
    request->setHeaders({GMSupport::kHttpContentType});
    request->setRequestData(encoded.data(), encoded.size());
    // Kept alive until the reply has been handled.
    retain();
    // The order matters: onConfigReply records the outcome that processDataConfig then reads, and
    // release comes last because it may free the screen. Each retain is matched by the one release
    // here.
    request->setResponseCallback([this, key](eng::network::HttpClient*, eng::network::HttpResponse* response) {
        onConfigReply(response, key);
        processDataConfig();
        release();
    });
    eng::network::HttpClient::getInstance()->send(request);
}

// Records what came back and decides nothing; processDataConfig runs right after it. On a failed
// response mRefused tells whether the error text contained "Connection refused", which is handed
// to the dialog so that it can tell the two cases apart.
void GMLoadingScene::onConfigReply(eng::network::HttpResponse* response, const std::string& key)
{
    if (!response) {
        mRefused = false;
        return;
    }
    if (!response->isSucceed()) {
        const std::string error = response->getErrorBuffer();
        mRefused = error.find("Connection refused") != std::string::npos;
        eng::log("httpLoadConfig::failed, status %ld: %s", response->getResponseCode(), error.c_str());
        return;
    }
    const std::vector<char>* data = response->getResponseData();
    const std::string text = GMSupport::vecCharToString(GMSupport::decode(key, *data));
    // Only the size: the reply is not for the log.
    eng::log("httpLoadConfig::status %ld, %zu bytes", response->getResponseCode(), data->size());
    if (!applyConfig(text)) eng::log("tovrin::httpLoadConfig::response not json");
}

// Keys are optional and checked for type. A missing or mistyped one mostly leaves the earlier
// value standing, so a repeated request updates only what the reply carries. The exceptions are
// "veta_data" and "mo_mt", which fall back to "1,1,1,1" and 1 and are set on every reply.
bool GMLoadingScene::applyConfig(const std::string& text)
{
    rapidjson::Document doc;
    if (!GMJsonReader::parseObject(doc, text)) return false;
    GMCommon* common = GMCommon::getInstance();
    GMSupport* support = GMSupport::getInstance();
    // The returned pointer points into doc, so it may be used only while this call runs.
    auto member = [&doc](const char* name) -> const rapidjson::Value* {
        auto it = doc.FindMember(name);
        return it == doc.MemberEnd() ? nullptr : &it->value;
    };
    // IsInt accepts whole JSON numbers only: 6 is applied, while "6" and 6.0 are skipped as if the
    // key were missing.
    auto readInt = [&](const char* name, auto&& apply) {
        if (const rapidjson::Value* v = member(name); v && v->IsInt()) apply(v->GetInt());
    };
    auto readBool = [&](const char* name, bool& out) {
        if (const rapidjson::Value* v = member(name); v && v->IsBool()) out = v->GetBool();
    };
    auto readText = [&](const char* name, std::string& out) {
        if (const rapidjson::Value* v = member(name); v && v->IsString())
            out.assign(v->GetString(), v->GetStringLength());
    };
    auto textOr = [&](const char* name, const char* fallback) {
        std::string value = fallback;
        readText(name, value);
        return value;
    };

    // This key alone marks the configuration as received. Without it as an integer,
    // processDataConfig shows the retry dialog even if the other keys were applied. The value 6
    // forces IPv6; another value turns that off.
    readInt("ntw", [&](int value) {
        SFSConnection::getInstance()->ForceIPv6(value == 6);
        common->mConfigReceived = true;
    });
    readBool("ud", common->mUpdateAvailable);
    readInt("udf", [&](int value) { common->mUpdateForced = value > 0; });
    // Opens the asset update stage: 1 allows it, while 0 or a negative number sends the screen
    // straight to the sheets.
    readInt("kalot", [&](int value) { mUpdateFlag = value > 0; });
    if (const rapidjson::Value* v = member("kalot_data"); v && v->IsString())
        support->setRevedozDataValue(v->GetString());
    support->setDidiziValue(textOr("veta_data", "1,1,1,1"));
    if (const rapidjson::Value* v = member("mn_data"); v && v->IsString()) support->setMiniDataValue(v->GetString());
    readText("url", common->mUpdateUrl);
    readText("lkfb", common->mFanPageLink);
    readText("ph", common->mHotline);
    readText("hw", common->mWebHost);
    readText("asset", mAssetUrl);
    readText("ss_kh", common->mSmsActivation);
    readText("ss_mk", common->mSmsPassword);
    readText("ss_otp", common->mSmsOtp);
    readBool("tx_auto", common->mTaiXiuAuto);
    readBool("tx_ontop", common->mTaiXiuOnTop);
    readBool("kl_ac", common->mExchangeNeedsActivation);
    readInt("kl_pl", [&](int value) { common->mExchangeGamesRequired = value; });
    // Replaces the host for later requests too, including a configuration request repeated from a
    // dialog; "net_p" below does the same for the port.
    readText("net_h", common->mHttpHost);
    int moMt = 1;
    readInt("mo_mt", [&](int value) { moMt = value; });
    support->setMoMt(moMt);
    readInt("net_p", [&](int value) { common->mHttpPort = value; });
    // "h_second" and "p_second" are accepted and have no use here.
    readText("rt_tc", common->mCardTopupNotes);
    readText("lk_otp_dl", common->mOtpAppDownloadLink);
    readText("lk_otp_op", common->mOtpAppOpenLink);
    return true;
}

// Picks the next stage, and the order of the tests is part of the rule: no configuration first,
// then the cases that skip the update, then resources already packaged, and last the download. The
// received mark lives in GMCommon and isn't cleared by this screen, so a repeat request that fails
// after an earlier success goes on with the earlier values.
void GMLoadingScene::processDataConfig()
{
    GMCommon* common = GMCommon::getInstance();
    if (!common->mConfigReceived) {
        GMDialogInternet* dialog = GMDialogInternet::create(this, mRefused);
        if (!dialog) return;
        addChild(dialog, kZoderShadow + 1);
        // Confirming sends the request again, and doLoadConfigFromServer then takes the other
        // host.
        dialog->setcbConfirm([this] { doLoadConfigFromServer(); });
        dialog->Show();
        return;
    }
    if (SFSConnection::getInstance()->ForceIPv6() || !mUpdateFlag) {
        initLoadResource();
        return;
    }
    eng::FileUtils* files = eng::FileUtils::getInstance();
    // A manifest found under res_config/ means nothing has to be downloaded: the extra resources
    // are enabled and looked up in a relative ResourceEx folder.
    if (files->isFileExist(std::string("res_config/") + kManifestName)) {
        common->setEnableChangeRevedoz(true);
        files->addSearchPath(kUpdateFolderName);
        initLoadResource();
        return;
    }

    // A manifest kept from an earlier run is used as it is, unless it no longer parses.
    const std::string kept = withSlash(files->getWritablePath()) + kManifestName;
    if (files->isFileExist(kept)) {
        rapidjson::Document doc;
        const std::string text = files->getStringFromFile(kept);
        if (!GMJsonReader::parse(doc, text)) files->removeFile(kept);
    }
    GMSupport* support = GMSupport::getInstance();
    // The call-backs are in place before the download starts, so no report can be missed, and the
    // flag tells onExit to take them off again.
    support->onDownloadSuccess = [this](const std::string& id, const std::string& path) { callbackDownloadSuccess(id, path); };
    support->onDownloadError = [this](const std::string& id, const std::string& message) { callbackDownloadError(id, message); };
    support->onDownloadProgress = [this](int64_t bytes) { callbackDownloadProgress(bytes); };
    mDownloadListenersInstalled = true;
    support->downloadFile(mAssetUrl, "", kManifestName);
}

// ---- asset update ----

void GMLoadingScene::callbackDownloadSuccess(const std::string& identifier, const std::string& storagePath)
{
    // The download manager is shared, so reports for files other than the manifest are ignored.
    if (identifier != kManifestName) return;
    // A second pass replaces the updater of the first.
    dropUpdater();
    mAssetsManager = eng::network::AssetsManager::create(
        storagePath, withSlash(eng::FileUtils::getInstance()->getWritablePath()) + kUpdateFolderName);
    dlResourceEx();
}

// Failing to fetch the manifest is not fatal: the update stage is skipped and the sheets load from
// what is already there.
void GMLoadingScene::callbackDownloadError(const std::string& identifier, const std::string& message)
{
    if (identifier != kManifestName) return;
    eng::log("GMLoadingScene::manifest download failed: %s", message.c_str());
    initLoadResource();
}

void GMLoadingScene::dlResourceEx()
{
    // Goes to onLoadEndResEx rather than straight to the sheets, so files left in the update
    // folder by an earlier run still come into use.
    if (!mAssetsManager || !mAssetsManager->isLocalManifestLoaded()) {
        eng::log("Fail to update assets, step skipped.");
        onLoadEndResEx();
        return;
    }
    mUpdaterListener = eng::EventListenerCustom::create(mAssetsManager->getEventName(),
                                                        [this](eng::EventCustom* event) { onAssetsUpdateEvent(event); });
    // Registered before update(), so that the first events already reach this screen.
    getEventDispatcher()->addEventListenerWithFixedPriority(mUpdaterListener.get(), 1);
    mAssetsManager->update();
}

// Codes that end the stage call onLoadEndResEx; the others leave the updater running. A code that
// ends the stage without that call would leave the screen waiting forever.
void GMLoadingScene::onAssetsUpdateEvent(eng::EventCustom* custom)
{
    // The cast relies on the listener being registered under the assets manager's own event name;
    // an event without data is ignored.
    auto* event = static_cast<EventAssetsManager*>(custom ? custom->getUserData() : nullptr);
    if (!event) return;
    eng::log("event->getEventCode():%d", int(event->getEventCode()));
    switch (event->getEventCode()) {
        case EventAssetsManager::ERROR_NO_LOCAL_MANIFEST:
            eng::log("No local manifest file found, skip assets update.");
            onLoadEndResEx();
            break;
        case EventAssetsManager::ERROR_DOWNLOAD_MANIFEST:
        case EventAssetsManager::ERROR_PARSE_MANIFEST: onLoadEndResEx(); break;
        case EventAssetsManager::NEW_VERSION_FOUND:
        case EventAssetsManager::ASSET_UPDATED: break;
        case EventAssetsManager::ALREADY_UP_TO_DATE:
            eng::log("Update ALREADY_UP_TO_DATE. %s", event->getMessage().c_str());
            onLoadEndResEx();
            break;
        case EventAssetsManager::UPDATE_PROGRESSION: {
            if (!mStatus) break;
            // Stops the "Checking" animation, which would otherwise write over the percentage.
            mStatus->stopAllActions();
            const std::string& id = event->getAssetId();
            // Progress on the version and manifest files blanks the label; the percentage is shown
            // for the assets themselves.
            if (id == eng::network::AssetsManager::kVersionId || id == eng::network::AssetsManager::kManifestId) {
                mStatus->setString("");
                break;
            }
            char text[32];
            std::snprintf(text, sizeof text, "%.2f%%", double(event->getPercent()));
            mStatus->setString(text);
            eng::log("%.2f Percent", double(event->getPercent()));
            break;
        }
        // One failed asset is only logged; the retry is decided for the whole round under
        // UPDATE_FAILED.
        case EventAssetsManager::ERROR_UPDATING:
            eng::log("Asset %s : %s", event->getAssetId().c_str(), event->getMessage().c_str());
            break;
        case EventAssetsManager::UPDATE_FINISHED:
            eng::log("Update finished. %s", event->getMessage().c_str());
            onLoadEndResEx();
            break;
        case EventAssetsManager::UPDATE_FAILED:
            eng::log("Update failed. %s", event->getMessage().c_str());
            ++sUpdateFailCount;
            // With a limit of 5, failures 1 to 4 download the failed assets again and the fifth
            // gives up. Zeroing the count then gives a later pass its full number of tries.
            if (sUpdateFailCount < kMaxUpdateFailures) {
                mAssetsManager->downloadFailedAssets();
            } else {
                eng::log("Reach maximum fail count, exit update process");
                sUpdateFailCount = 0;
                onLoadEndResEx();
            }
            break;
        case EventAssetsManager::ERROR_DECOMPRESS:
            eng::log("%s", event->getMessage().c_str());
            onLoadEndResEx();
            break;
    }
}

// The files on disk decide, not the event that ended the update: the extra resources are enabled
// only if the game data sheet is in the update folder. The search path has to be added before
// initLoadResource, which looks for that same sheet through the search paths.
void GMLoadingScene::onLoadEndResEx()
{
    eng::FileUtils* files = eng::FileUtils::getInstance();
    if (files->isFileExist(updateFolder() + kPathGameData)) {
        GMCommon::getInstance()->setEnableChangeRevedoz(true);
        files->addSearchPath(withSlash(files->getWritablePath()) + kUpdateFolderName);
    }
    initLoadResource();
}

// ---- sheets and the bar ----

void GMLoadingScene::initLoadResource()
{
    // Every pass starts its bar from nothing: a pass begun again from the update-problem box must
    // wait for its own sheets and its own kTimeLoading.
    unschedule(kUpdateLoadingKey);
    mFinished = false;
    mElapsed = 0.0f;
    // With -1 the first tick differs from any real percentage, so 0 is drawn too.
    mShownPercent = -1;
    if (mBar) mBar->setPercentage(0);

    mSheets.clear();
    const std::pair<const char*, const char*> always[] = {
        {kPathCards, kKeyCards},           {kPathLobby, kKeyLobby},     {kPathSysDialog, kKeySysDialog},
        {kPathSysDialog_Extend, kKeySysDialog_Extend}, {kPathSelectGame, kKeySelectGame}, {kPathRes, kKeyRes},
        {kPathPhom, kKeyPhom},             {kPathChat, kKeyChat},       {kPathBinh, kKeyBinh},
        {kPathPoker, kKeyPoker},           {kPathSam, kKeySam},         {kPathLieng, kKeyLieng},
        {kPathXocDia, kKeyXocDia},         {kPathLanQuePhuong, kKeyLanQuePhuong},
    };
    for (const auto& [path, key] : always) mSheets.push_back({path, key});
    // The extra sheets are queued only when the game data can be found, as asking for them in a
    // plain installation would just fail. The last two also need the configuration's "tx_auto".
    if (eng::FileUtils::getInstance()->isFileExist(kPathGameData)) {
        mSheets.push_back({kPathGameData, kKeyGameData});
        mSheets.push_back({kPathMiniGame, kKeyMiniGame});
        if (GMCommon::getInstance()->mTaiXiuAuto) {
            mSheets.push_back({"vostral_tx.plist", "vostral_tx.plist"});
            mSheets.push_back({"vostral_tx_animations.plist", "vostral_tx_animations.plist"});
        }
    }
    callbackLoadingRes("", "");
}

// Each completion asks for the next sheet, so one is loading at a time and mSheets holds those not
// yet asked for. With the 14 basic sheets this runs 15 times: once to start and once per sheet,
// the last call finding the queue empty and setting mFinished.
void GMLoadingScene::callbackLoadingRes(const std::string& path, const std::string& key, bool loaded)
{
    if (path.empty() && key.empty()) {
        if (mStatus) {
            mStatus->stopAllActions();
            mStatus->setString("");
        }
        schedule([this](float dt) { updateLoading(dt); }, kUpdateLoadingKey);
    }
    if (!path.empty() && loaded) eng::log("GMLoadingScene::load res success :: %s :: %s", path.c_str(), key.c_str());
    if (mSheets.empty()) {
        mFinished = true;
        return;
    }
    // Copied before the pop, which destroys the element in the queue.
    __GMPlistLoadingData next = mSheets.front();
    mSheets.pop_front();
    // The image manager completes on a later frame even for a sheet it cannot load, so the queue
    // always advances; the screen stays alive while it waits through its own reference.
    eng::RefPtr<GMLoadingScene> keep(this);
    GMImageManager::getInstance()->load_plist(next.mFile, next.mKey,
                                              [keep](const std::string& p, const std::string& k, bool loaded) {
                                                  if (!loaded) eng::log("GMLoadingScene::load res failed :: %s", p.c_str());
                                                  keep->callbackLoadingRes(p, k, loaded);
                                              });
}

// The bar shows time, not sheets: 2.25 of 4.5 seconds is 50%, however many sheets are in. The
// label and bar are touched only when the whole percentage changes.
void GMLoadingScene::updateLoading(float dt)
{
    mElapsed += dt;
    const float percent = std::min(100.0f, mElapsed * 100.0f / kTimeLoading);
    const int whole = static_cast<int>(percent);
    if (whole != mShownPercent) {
        mShownPercent = whole;
        if (mBar) mBar->setPercentage(float(whole));
        if (mStatus) {
            char text[16];
            std::snprintf(text, sizeof text, "%02d%%", whole);
            mStatus->setString(text);
        }
    }
    // If the sheets take longer than the bar, it stands at 100% until mFinished is set.
    // Unscheduling first makes sure loadFinish runs once per pass.
    if (mFinished && percent >= 100.0f) {
        unschedule(kUpdateLoadingKey);
        loadFinish();
    }
}

// When the extra resources are enabled, one known frame is looked up as a test that their sheet
// really arrived. If it's missing, the dialog leads back to the configuration request and the
// whole chain runs again; otherwise the login screen takes over.
void GMLoadingScene::loadFinish()
{
    if (GMCommon::getInstance()->getEnableChangeRevedoz() &&
        !GMImageManager::getInstance()->sprite(kKeyLanQuePhuong, "sg_aladinslot.png")) {
        GMDialogInternet* dialog = GMDialogInternet::createPopupExManager(this);
        if (!dialog) return;
        addChild(dialog, kZoderShadow + 1);
        dialog->setcbConfirm([this] { doLoadConfigFromServer(); });
        dialog->Show();
        return;
    }
    GMSupport::replaceToLoginScene();
}
