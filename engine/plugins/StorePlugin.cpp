/*
 * Keeps one store plug-in for the whole program in a function-local static, and makes the desktop
 * one when asked with none set.
 */
#include "engine/plugins/StorePlugin.h"

#include "engine/plugins/DesktopStorePlugin.h"

namespace eng::plugins {
namespace {

std::shared_ptr<StorePlugin>& current()
{
    static std::shared_ptr<StorePlugin> plugin;
    return plugin;
}

}  // namespace

StorePlugin* StorePlugin::getInstance()
{
    if (!current()) current() = std::make_shared<DesktopStorePlugin>();
    return current().get();
}

// Setting null makes the next getInstance build a new desktop plug-in.
void StorePlugin::setInstance(std::shared_ptr<StorePlugin> plugin) { current() = std::move(plugin); }

}  // namespace eng::plugins
