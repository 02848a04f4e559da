// Scriptable push plug-in for tests: idsAvailable() answers the ids set beforehand, on the fake's
// own thread.
#pragma once

#include <functional>
#include <string>

#include "engine/plugins/PushPlugin.h"
#include "engine/plugins/ScriptedPlugin.h"

namespace eng::plugins {

class FakePushPlugin : public PushPlugin, public ScriptedPlugin
{
public:
    ~FakePushPlugin() override { stopDelivery(); }
    void setIds(std::string userId, std::string pushToken);
    void emit(std::function<void(PushListener&)> event);

    void setListener(PushListener* listener) override;
    void init() override { record("init"); }
    void setLogLevel(int consoleLevel, int visualLevel) override;
    void setSubscription(bool enable) override;
    void idsAvailable() override;
    void enableInAppAlertNotification(bool enable) override;

private:
    PushListener* mListener = nullptr;
    std::string mUserId = "fake-push-user";
    std::string mPushToken = "fake-push-token";
};

}  // namespace eng::plugins
