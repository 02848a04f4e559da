/*
 * Answers requests through the listener instead of a return value: each one hands postToListener
 * the current mListener and a lambda making a single callback. Nothing is remembered between
 * calls, so repeating a request gives the same answer.
 */
#include "engine/plugins/DesktopFacebookPlugin.h"

#include "engine/platform/ServiceSlot.h"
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
    // The tag is echoed so that the receiver can match the answer to its query; it is captured by
    // copy, so the lambda does not depend on the caller's string.
    postToListener(mListener, [tag](FacebookListener& l) { l.onAPI(tag, "{}"); });
}

}  // namespace eng::plugins

namespace eng::plugins {

// The desktop build's plug-in unless another was installed.
FacebookPlugin* FacebookPlugin::getInstance()
{
    return ServiceSlot<FacebookPlugin>::get([] { return std::make_shared<DesktopFacebookPlugin>(); });
}

void FacebookPlugin::setInstance(std::shared_ptr<FacebookPlugin> plugin) { ServiceSlot<FacebookPlugin>::set(std::move(plugin)); }

}  // namespace eng::plugins
