/*
 * Starts the push plug-in and passes the user id it reports to GMEngine, from where
 * GMSendData::loginWithToken reads it; a login sent earlier carries whatever GMEngine holds then.
 */
#include "Classes/core/GMSDKOnesignal.h"

#include "Classes/core/GMEngine.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"

namespace {

eng::plugins::PushPlugin* plugin() { return eng::plugins::PushPlugin::getInstance(); }

}  // namespace

GMSDKOnesignal::GMSDKOnesignal() { plugin()->setListener(this); }

void GMSDKOnesignal::initSDKBOX()
{
    plugin()->init();
    plugin()->setLogLevel(0, 0);
    plugin()->setSubscription(true);
    // The constructor has already set the listener, so an id reported from here on reaches
    // onIdsAvailable.
    plugin()->idsAvailable();
    plugin()->enableInAppAlertNotification(true);
}

void GMSDKOnesignal::onIdsAvailable(const std::string& userId, const std::string&)
{
    // The push token stays out of the log and out of the game.
    eng::MainThreadQueue::instance().post([userId] {
        eng::log("GMSDKOnesignal::onIdsAvailable user id %s", userId.c_str());
        GMEngine::getInstance()->setIDOneSignal(userId);
    });
}
