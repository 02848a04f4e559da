// The push-notification plug-in as the game uses it: init, log levels, subscription, the request
// for the device's push ids and in-app alerts, and the listener events.
#pragma once

#include <memory>
#include <string>

namespace eng::plugins {

class PushListener
{
public:
    virtual ~PushListener() = default;
    virtual void onSendTag(bool success, const std::string& key, const std::string& message) {}
    virtual void onGetTags(const std::string& jsonData) {}
    virtual void onIdsAvailable(const std::string& userId, const std::string& pushToken) {}
    virtual void onPostNotification(bool success, const std::string& message) {}
    virtual void onNotification(bool isActive, const std::string& message, const std::string& additionalData) {}
};

class PushPlugin
{
public:
    virtual ~PushPlugin() = default;
    virtual void setListener(PushListener* listener) = 0;  // not owned
    virtual void init() = 0;
    virtual void setLogLevel(int consoleLevel, int visualLevel) = 0;
    virtual void setSubscription(bool enable) = 0;
    virtual void idsAvailable() = 0;  // answered with onIdsAvailable
    virtual void enableInAppAlertNotification(bool enable) = 0;

    static PushPlugin* getInstance();
    static void setInstance(std::shared_ptr<PushPlugin> plugin);
};

}  // namespace eng::plugins
