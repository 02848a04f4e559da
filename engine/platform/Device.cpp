/*
 * Carries out device requests through SDL or a spawned program and writes each outcome to
 * PlatformEvents. A link passes isWebLink before it reaches the launcher, a replaceable function
 * shared by all callers and guarded by a mutex. SDL calls are made only when its video subsystem
 * is up, so the rest works without a window.
 */
#include "engine/platform/Device.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <mutex>
#include <thread>

#include "engine/base/Log.h"
#include "engine/platform/PlatformEvents.h"

extern char** environ;

namespace eng {
namespace {

// True means the program was started, not that a page was shown: its exit status is collected but
// not looked at.
bool spawnXdgOpen(const std::string& url)
{
    char program[] = "xdg-open";
    // The argument list takes writable pointers, so the link is copied. It is passed as one
    // argument and no shell reads its characters.
    std::string arg = url;
    char* argv[] = {program, arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return false;
    // xdg-open returns at once; reap it off the main thread so no zombie is left.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

std::mutex& launcherMutex()
{
    static std::mutex m;
    return m;
}

// Made on first use, so it can be called during the start-up of other static objects. Hold
// launcherMutex() while touching the result.
Device::UrlLauncher& launcher()
{
    static Device::UrlLauncher l = spawnXdgOpen;
    return l;
}

// SDL's "dummy" and "offscreen" drivers count as initialized video but have no screen on which a
// user could close a box.
bool windowSystemRunning()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::string(driver) != "dummy" && std::string(driver) != "offscreen";
}

}  // namespace

void Device::vibrate(float seconds)
{
    std::string detail = stringFormat("%.2f", static_cast<double>(seconds));
    eng::log("Device::vibrate %s s", detail.c_str());
    PlatformEvents::instance().record("vibrate", detail);
}

void Device::setKeepScreenOn(bool on)
{
    if (SDL_WasInit(SDL_INIT_VIDEO)) on ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
    PlatformEvents::instance().record("keepScreenOn", on ? "1" : "0");
}

bool Device::isWebLink(const std::string& url)
{
    std::string lower;
    for (char c : url) {
        unsigned char u = static_cast<unsigned char>(c);
        // Refuses the space, everything below it and DEL; bytes above 0x7f pass.
        if (u <= 0x20 || u == 0x7f) return false;
        lower.push_back(static_cast<char>(std::tolower(u)));
    }
    for (const char* scheme : {"http://", "https://"}) {
        std::string s(scheme);
        if (lower.rfind(s, 0) == 0 && lower.size() > s.size() && lower[s.size()] != '/') return true;
    }
    return false;
}

bool Device::openURL(const std::string& url)
{
    if (!isWebLink(url)) {
        eng::log("Device::openURL refused a link that is not http or https");
        PlatformEvents::instance().record("openURLRefused", url);
        return false;
    }
    UrlLauncher l;
    {
        std::lock_guard<std::mutex> lock(launcherMutex());
        // Copied under the lock and called outside it, so a slow launcher does not block others
        // and may itself call setUrlLauncher.
        l = launcher();
    }
    bool opened = l && l(url);
    PlatformEvents::instance().record(opened ? "openURL" : "openURLFailed", url);
    return opened;
}

void Device::setUrlLauncher(UrlLauncher l)
{
    std::lock_guard<std::mutex> lock(launcherMutex());
    // An empty function brings back the default launcher.
    launcher() = l ? std::move(l) : UrlLauncher(spawnXdgOpen);
}

void Device::showMessageBox(const std::string& title, const std::string& message)
{
    PlatformEvents::instance().record("messageBox", title + "\n" + message);
    if (windowSystemRunning())
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(), nullptr);
}

}  // namespace eng
