// Push notifications: subscription and the device's push user id, which the token login sends.
// Plug-in events may arrive on the plug-in's own thread and are moved to the main thread.
#pragma once

#include "Classes/core/Singleton.h"
#include "engine/plugins/PushPlugin.h"

#include <string>

class GMSDKOnesignal : public eng::plugins::PushListener, public Singleton<GMSDKOnesignal>
{
public:
    GMSDKOnesignal();

    void onSendTag(bool, const std::string&, const std::string&) override {}
    void onGetTags(const std::string&) override {}
    void onIdsAvailable(const std::string& userId, const std::string& pushToken) override;
    void onPostNotification(bool, const std::string&) override {}
    void onNotification(bool, const std::string&, const std::string&) override {}

    void initSDKBOX();
};
