/*
 * Keeps one plug-in in a function-local static and creates the desktop one when it is empty, so
 * setInstance(nullptr) makes the next getInstance start afresh.
 */
#include "engine/plugins/FacebookPlugin.h"

#include "engine/plugins/DesktopFacebookPlugin.h"

namespace eng::plugins {
namespace {

std::shared_ptr<FacebookPlugin>& current()
{
    static std::shared_ptr<FacebookPlugin> plugin;
    return plugin;
}

}  // namespace

FacebookPlugin* FacebookPlugin::getInstance()
{
    if (!current()) current() = std::make_shared<DesktopFacebookPlugin>();
    return current().get();
}

void FacebookPlugin::setInstance(std::shared_ptr<FacebookPlugin> plugin) { current() = std::move(plugin); }

}  // namespace eng::plugins
