#include "engine/plugins/DesktopPushPlugin.h"

#include "engine/plugins/PostToListener.h"

namespace eng::plugins {

void DesktopPushPlugin::idsAvailable()
{
    postToListener(mListener, [](PushListener& l) { l.onIdsAvailable(kUserId, ""); });
}

}  // namespace eng::plugins
