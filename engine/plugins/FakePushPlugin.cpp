/*
 * Records the calls it receives and answers idsAvailable with the ids held at that moment.
 * Settings such as the log level have no effect beyond their record, for example
 * "setLogLevel:6,0".
 */
#include "engine/plugins/FakePushPlugin.h"

namespace eng::plugins {

void FakePushPlugin::setIds(std::string userId, std::string pushToken)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mUserId = std::move(userId);
    mPushToken = std::move(pushToken);
}

void FakePushPlugin::setLogLevel(int consoleLevel, int visualLevel)
{
    record("setLogLevel:" + std::to_string(consoleLevel) + "," + std::to_string(visualLevel));
}

void FakePushPlugin::setSubscription(bool enable) { record(std::string("setSubscription:") + (enable ? "1" : "0")); }

void FakePushPlugin::idsAvailable()
{
    record("idsAvailable");
    std::string user, token;
    {
        // Copying both under one lock keeps the user id and token a matching pair even if setIds
        // runs meanwhile.
        std::lock_guard<std::mutex> lock(mMutex);
        user = mUserId;
        token = mPushToken;
    }
    emit([user, token](PushListener& l) { l.onIdsAvailable(user, token); });
}

void FakePushPlugin::enableInAppAlertNotification(bool enable)
{
    record(std::string("enableInAppAlertNotification:") + (enable ? "1" : "0"));
}

}  // namespace eng::plugins
