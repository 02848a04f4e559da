/*
 * Starts the game and carries it through trips to the background. Launching prepares the director,
 * the host support and the reconnection manager, then shows the loading screen and last starts the
 * plug-in wrappers. The two background hooks work as a pair through a flag on the running screen:
 * leaving sets it, and coming back calls the screen's hook only if it is still set.
 */
#include "Classes/core/GMApplication.h"

#include "Classes/core/GMAudio.h"
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMReconnectBase.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSDKFacebook.h"
#include "Classes/core/GMSDKInapp.h"
#include "Classes/core/GMDeploySettings.h"
#include "engine/plugins/DesktopStorePlugin.h"
#include "Classes/core/GMSDKOnesignal.h"
#include "Classes/core/MiniGameManager.h"
#include "engine/base/Log.h"
#include "engine/platform/DesktopHostSupport.h"
#include "engine/platform/Device.h"
#include "engine/scene/Director.h"

namespace {

// Null when no scene runs or when the running one is not a GMBaseScene; callers must test it.
GMBaseScene* runningScreen()
{
    return dynamic_cast<GMBaseScene*>(eng::Director::getInstance()->getRunningScene());
}

}  // namespace

bool GMApplication::applicationDidFinishLaunching()
{
    eng::Director* director = eng::Director::getInstance();
    director->setAnimationInterval(kFrameInterval);
    director->setDesignResolutionSize(kDesignWidth, kDesignHeight, eng::ResolutionPolicy::EXACT_FIT);
    eng::Device::setKeepScreenOn(true);
    GMCommon::seedRandomFromEntropy();

    // The host application's support class answers the device id and the phone services; the
    // reconnection manager must hold the main connection's handlers before any screen connects.
    eng::DesktopHostSupport::install(eng::DesktopHostSupport::defaultConfig());
    GMReconnectBase::getInstance();

    // Without this screen the launch ends here, before the plug-in wrappers are started.
    GMBaseScene* loading = GMRegistry::getInstance()->createScreen(GMRegistry::Screen::Loading);
    if (!loading) {
        eng::log("GMApplication: no loading screen");
        return false;
    }
    if (director->getRunningScene())
        director->replaceScene(loading);
    else
        director->runWithScene(loading);

    GMSDKFacebook::getInstance()->initSDKBOX();
    // The test store stands in for the desktop one only; a plug-in installed before stays.
    if (GMDeploySettings::getInstance()->getTestStore()) {
        if (dynamic_cast<eng::plugins::DesktopStorePlugin*>(eng::plugins::StorePlugin::getInstance()))
            eng::plugins::StorePlugin::setInstance(std::make_shared<eng::plugins::DesktopStorePlugin>(true));
    }
    // Comes after the store choice above, so the test store is already in place when this wrapper
    // starts.
    GMSDKInapp::getInstance()->initSDKBOX();
    GMSDKOnesignal::getInstance()->initSDKBOX();
    return true;
}

void GMApplication::applicationDidEnterBackground()
{
    if (GMBaseScene* screen = runningScreen()) {
        MiniGameManager::getInstance()->ClearAllMiniWithUnsubscribe();
        screen->applicationDidEnterBackground();
        // Marks this screen as owed a foreground call.
        screen->setApplicationWillEnterForeground(true);
    }
    eng::Director::getInstance()->stopAnimation();
    GMAudio::getInstance()->pauseAll();
}

void GMApplication::applicationWillEnterForeground()
{
    // Frame loop and sound run again before the screen's own hook is called.
    eng::Director::getInstance()->startAnimation();
    GMAudio::getInstance()->resumeAll();
    GMBaseScene* screen = runningScreen();
    if (screen && screen->getApplicationWillEnterForeground()) {
        screen->applicationWillEnterForeground();
        // Cleared so that one trip to the background gives one call.
        screen->setApplicationWillEnterForeground(false);
    }
}
