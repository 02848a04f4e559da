/*
 * Reports the same fixed user id through the listener on each request, and holds the process-wide
 * push plug-in, made on first use. The listener has to be set before idsAvailable for the answer
 * to reach it.
 */
#include "engine/plugins/DesktopPushPlugin.h"

#include "engine/platform/ServiceSlot.h"
#include "engine/plugins/PostToListener.h"

namespace eng::plugins {

void DesktopPushPlugin::idsAvailable()
{
    postToListener(mListener, [](PushListener& l) { l.onIdsAvailable(kUserId, ""); });
}

}  // namespace eng::plugins

namespace eng::plugins {

// The desktop build's plug-in unless another was installed.
PushPlugin* PushPlugin::getInstance()
{
    return ServiceSlot<PushPlugin>::get([] { return std::make_shared<DesktopPushPlugin>(); });
}

void PushPlugin::setInstance(std::shared_ptr<PushPlugin> plugin) { ServiceSlot<PushPlugin>::set(std::move(plugin)); }

}  // namespace eng::plugins
