// Device services: vibration, keeping the screen on, opening a web link in the system browser and
// a native message box. On desktop each call is also written to PlatformEvents.
#pragma once

#include <functional>
#include <string>

namespace eng {

class Device
{
public:
    // Desktop has no vibrator: the request is logged and recorded.
    static void vibrate(float seconds);
    static void setKeepScreenOn(bool on);
    // Opens only http and https links; anything else is refused. Returns whether it was opened.
    static bool openURL(const std::string& url);
    // Shown when a real window system runs; always recorded.
    static void showMessageBox(const std::string& title, const std::string& message);

    // True for "http://host..." and "https://host..." without spaces or control characters.
    static bool isWebLink(const std::string& url);

    // Starts the browser for an accepted link; the default runs "xdg-open" directly (no shell).
    // The harness replaces it so that tests never start a browser.
    using UrlLauncher = std::function<bool(const std::string& url)>;
    static void setUrlLauncher(UrlLauncher launcher);
};

}  // namespace eng
