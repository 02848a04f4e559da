// The desktop stand-in for the host application's support class: the static methods the game
// calls through HostBridge, done the desktop way (recorded in PlatformEvents where the desktop has
// no such service).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/platform/HostClass.h"

namespace eng {

class DesktopHostSupport
{
public:
    // The class name the game passes to HostBridge (a build setting of the host application).
#ifdef GC_HOST_CLASS
    static constexpr const char* kClassName = GC_HOST_CLASS;
#else
    static constexpr const char* kClassName = "org/gameclient/lib/HostSupport";
#endif
    // Settings key of the per-install random salt of the device id.
    static constexpr const char* kSaltKey = "host_device_salt";

    struct Config
    {
        // Where the salt is kept (the settings store); both must be set for a stable id.
        std::function<std::string(const std::string& key)> getSetting;
        std::function<void(const std::string& key, const std::string& value)> setSetting;
        std::string picturesFolder;  // insertImageToLibrary copies pictures here
        std::string machineIdPath = "/etc/machine-id";
    };

    // The salt in UserDefault (flushed when drawn), pictures under the writable path's "Pictures/".
    static Config defaultConfig();
    static std::shared_ptr<HostClass> create(Config config);
    // Registers the stand-in under kClassName.
    static void install(Config config);

    // 32 hex digits from SHA-256 of the machine id and the salt: stable per install, and the
    // machine id itself never leaves the machine.
    static std::string deviceId(const std::string& machineId, const std::string& salt);
};

}  // namespace eng
