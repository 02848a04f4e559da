/*
 * Keeps one push plug-in for the whole program in a function-local static, and makes the desktop
 * one when asked with none set.
 */
#include "engine/plugins/PushPlugin.h"

#include "engine/plugins/DesktopPushPlugin.h"

namespace eng::plugins {
namespace {

std::shared_ptr<PushPlugin>& current()
{
    static std::shared_ptr<PushPlugin> plugin;
    return plugin;
}

}  // namespace

PushPlugin* PushPlugin::getInstance()
{
    if (!current()) current() = std::make_shared<DesktopPushPlugin>();
    return current().get();
}

// Setting null makes the next getInstance build a new desktop plug-in.
void PushPlugin::setInstance(std::shared_ptr<PushPlugin> plugin) { current() = std::move(plugin); }

}  // namespace eng::plugins
