#include "engine/plugins/DesktopFacebookPlugin.h"

#include "engine/plugins/PostToListener.h"

namespace eng::plugins {

void DesktopFacebookPlugin::login(const std::vector<std::string>&)
{
    postToListener(mListener, [](FacebookListener& l) { l.onLogin(false, kUnavailable); });
}

void DesktopFacebookPlugin::requestReadPermissions(const std::vector<std::string>&)
{
    postToListener(mListener, [](FacebookListener& l) { l.onPermission(false, kUnavailable); });
}

void DesktopFacebookPlugin::api(const std::string&, const std::string&, const std::map<std::string, std::string>&,
                                const std::string& tag)
{
    postToListener(mListener, [tag](FacebookListener& l) { l.onAPI(tag, "{}"); });
}

}  // namespace eng::plugins
