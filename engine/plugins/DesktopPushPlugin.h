// Desktop stand-in for the push plug-in: no notifications, and a fixed user id when asked.
#pragma once

#include "engine/plugins/PushPlugin.h"

namespace eng::plugins {

class DesktopPushPlugin : public PushPlugin
{
public:
    static constexpr const char* kUserId = "desktop-push-user";
    void setListener(PushListener* listener) override { mListener = listener; }
    void init() override {}
    void setLogLevel(int, int) override {}
    void setSubscription(bool) override {}
    void idsAvailable() override;
    void enableInAppAlertNotification(bool) override {}

private:
    PushListener* mListener = nullptr;
};

}  // namespace eng::plugins
