// Scriptable push plug-in for tests: idsAvailable() answers the ids set beforehand, on the fake's
// own thread.
#pragma once

#include <functional>
#include <string>

#include "engine/plugins/PushPlugin.h"
#include "engine/plugins/ScriptedListenerPlugin.h"

namespace eng::plugins {

class FakePushPlugin : public PushPlugin, public ScriptedListenerPlugin<PushListener>
{
public:
    ~FakePushPlugin() override { stopDelivery(); }
    void setIds(std::string userId, std::string pushToken);

    void setListener(PushListener* listener) override { storeListener(listener); }
    void init() override { record("init"); }
    void setLogLevel(int consoleLevel, int visualLevel) override;
    void setSubscription(bool enable) override;
    void idsAvailable() override;
    void enableInAppAlertNotification(bool enable) override;

private:
    std::string mUserId = "fake-push-user";
    std::string mPushToken = "fake-push-token";
};

}  // namespace eng::plugins
