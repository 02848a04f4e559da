// The desktop program: the game in a window of the design size scaled to fit the screen (or
// --window WxH), or --headless with no display; --screenshot FILE --after SECONDS saves the frame
// drawn after that much game time and exits (without --after: one second after the loading screen
// has handed over, at most kScreenshotLimit seconds in); --data-dir DIR moves the writable folder;
// --http-host HOST / --http-port PORT (or GC_HTTP_HOST / GC_HTTP_PORT in the environment) point the
// account calls at another server than res_config/host_config.plist names; --demo shows the engine
// demo scene and --demo-dialog NAME one of the game's dialogs over a plain screen.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "Classes/account/GMEventUI3InGame.h"
#include "Classes/account/GMGifUI3.h"
#include "Classes/account/GMHelpUI.h"
#include "Classes/account/GMHelpUI2.h"
#include "Classes/account/GMHukVangHelp.h"
#include "Classes/account/DebugRevedoz.h"
#include "Classes/account/GMNhiemVu.h"
#include "Classes/account/DebugDidizi.h"
#include "Classes/account/GMDialogKetSat.h"
#include "Classes/account/GMInAppUI.h"
#include "Classes/account/GMEmailUI.h"
#include "Classes/account/GMPolicyUI.h"
#include "Classes/account/GMRank3UI.h"
#include "Classes/account/GMSettingUI3.h"
#include "Classes/account/GMSukienKMai.h"
#include "Classes/account/GMUserEditDisPlayName.h"
#include "Classes/account/GMUserInfoUI.h"
#include "Classes/account/GMUserMeInfoUI.h"
#include "Classes/betting/GMBaCayScene.h"
#include "Classes/betting/xocdia/GameScene.h"
#include "Classes/core/GMApplication.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMDeploySettings.h"
#include "Classes/minigames/Baucua.h"
#include "Classes/minigames/Poker.h"
#include "Classes/minigames/TaiXiu.h"
#include "Classes/screens/GMLoadingScene.h"
#include "Classes/screens/GMLoginScene.h"
#include "Classes/screens/GMSelectGame.h"
#include "Classes/slots/GMMiniSlot.h"
#include "Classes/slots/GMSlot.h"
#include "Classes/ui/GMDialogSetting.h"
#include "Classes/phom_maubinh/GMMauBinhScene.h"
#include "Classes/betting/GMLiengScene.h"
#include "Classes/betting/PokerScene.h"
#include "Classes/phom_maubinh/GMPhomScene.h"
#include "Classes/tables/GMSamScene.h"
#include "Classes/tables/GMTienLenScene.h"
#include "app/DemoApplication.h"
#include "app/DialogDemo.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SdlEventPump.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

namespace {

// Turns the command line and the environment into a set of options, gives the director a renderer,
// starts either the game or the demo application, and then drives frames until something asks it
// to end. A failed window falls back to headless drawing, so later code looks at the possibly
// changed option and not at what the user typed. Signal handlers share only this flag with the
// loop, which polls it once a frame, so an interrupted run still goes through the ordered teardown
// at the end of main. The exit code is 2 for bad arguments and 1 for a failed start or screenshot.
std::atomic<bool> gStopRequested{false};

// A screenshot without --after waits for the screen after the loading screen, but not for ever.
constexpr double kScreenshotLimit = 30.0;
// Game seconds between leaving the loading screen and the shot, so that the new screen has time to
// build up.
constexpr double kScreenshotSettle = 1.0;

// The defaults double as "not given" marks, and main tests for them. A new option needs a default
// that parse can't produce from valid input.
struct Options
{
    bool headless = false;
    // Zero means fit to the screen. parse refuses sizes below 64, so a size the user gave can't be
    // mistaken for it.
    int windowWidth = 0, windowHeight = 0;
    std::string screenshot;
    double after = -1.0;  // -1: not given
    std::string dataDir;
    std::string demoDialog;
    bool demo = false;
    std::string httpHost;
    int httpPort = -1;  // -1: as configured
    std::string deploySettings;  // empty: the packaged res_config/deploy_settings.plist
};

void usage()
{
    std::fprintf(stderr,
                 "usage: gameclient [--headless] [--window WxH] [--screenshot FILE [--after SECONDS]] [--data-dir DIR]\n"
                 "                  [--http-host HOST] [--http-port PORT] [--deploy-settings FILE]\n"
                 "                  [--demo | --demo-dialog NAME]\n");
}

// Writes out only on success, so a refused text leaves the earlier value in place. Port 0 is
// accepted.
bool parsePort(const char* text, int& out)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // The whole text must be a number: "8080x" stops at the x and is refused, and a text without
    // digits leaves end at its start. A number too big for long is clamped by strtol to its limit,
    // which the range check then refuses.
    if (!end || end == text || *end || value < 0 || value > 65535) return false;
    out = int(value);
    return true;
}

// Returns false for an unknown option and also for a known one whose value is missing, because
// hasValue then fails and the argument falls through to the last branch. When an option is
// repeated, the last one wins.
bool parse(int argc, char** argv, Options& out)
{
    // The environment first, so that an option on the command line wins.
    if (const char* host = std::getenv("GC_HTTP_HOST"); host && *host) out.httpHost = host;
    // A malformed port in the environment fails the whole parse, even when the command line gives
    // a good one.
    if (const char* port = std::getenv("GC_HTTP_PORT"); port && *port && !parsePort(port, out.httpPort)) return false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--window" && hasValue) {
            // The ++i consumes the value, so the loop doesn't read it again as an option. Both
            // numbers must be present, each from 64 to 16384 inclusive.
            if (std::sscanf(argv[++i], "%dx%d", &out.windowWidth, &out.windowHeight) != 2 || out.windowWidth < 64 ||
                out.windowHeight < 64 || out.windowWidth > 16384 || out.windowHeight > 16384)
                return false;
        } else if (arg == "--screenshot" && hasValue) {
            out.screenshot = argv[++i];
        } else if (arg == "--after" && hasValue) {
            char* end = nullptr;
            out.after = std::strtod(argv[++i], &end);
            if (!end || *end || out.after < 0 || out.after > 3600) return false;
        } else if (arg == "--data-dir" && hasValue) {
            out.dataDir = argv[++i];
        } else if (arg == "--demo") {
            out.demo = true;
        } else if (arg == "--http-host" && hasValue) {
            out.httpHost = argv[++i];
        } else if (arg == "--http-port" && hasValue) {
            if (!parsePort(argv[++i], out.httpPort)) return false;
        } else if (arg == "--deploy-settings" && hasValue) {
            out.deploySettings = argv[++i];
        } else if (arg == "--demo-dialog" && hasValue) {
            out.demoDialog = argv[++i];
            // Checked here so that a mistyped name ends with the usage text before any window
            // opens.
            if (!DialogDemo::isKnown(out.demoDialog)) return false;
        } else {
            return false;
        }
    }
    return true;
}

// The design size scaled down to fit the usable part of the screen.
void fitWindow(const eng::Size& design, int& width, int& height)
{
    // Set first, so the plain design size stands when the screen can't be queried.
    width = int(design.width);
    height = int(design.height);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    // The smallest factor wins, which keeps the proportions, and 1.0 stops the window from growing
    // past the design size. For a 1334 x 750 design on a usable 1280 x 720, the factors are 1,
    // about 0.8828 and 0.8832, giving 1177 x 662.
    const float scale = std::min({1.0f, 0.92f * float(usable.w) / design.width, 0.92f * float(usable.h) / design.height});
    width = int(design.width * scale);
    height = int(design.height * scale);
}

// Every screen that exists fills its slot of the registry; the others stay empty.
void registerScreens()
{
    GMLoadingScene::registerInRegistry();
    GMLoginScene::registerInRegistry();
    GMSelectGame::registerInRegistry();
    GMDialogSetting::registerInRegistry();
    TaiXiu::registerInRegistry();
    GMSlot::registerInRegistry();
    GMMiniSlot::registerInRegistry();
    Baucua::registerInRegistry();
    Poker::registerInRegistry();
    GMPhomScene::registerInRegistry();
    GMTienLenScene::registerInRegistry();
    GMSamScene::registerInRegistry();
    GMMauBinhScene::registerInRegistry();
    GMLiengScene::registerInRegistry();
    PokerScene::registerInRegistry();
    GMBaCayScene::registerInRegistry();
    xocdia::GameScene::registerInRegistry();
    GMEmailUI::registerInRegistry();
    GMRank3UI::registerInRegistry();
    GMUserEditDisPlayName::registerInRegistry();
    GMUserInfoUI::registerInRegistry();
    GMUserMeInfoUI::registerInRegistry();
    GMEventUI3InGame::registerInRegistry();
    GMGifUI3::registerInRegistry();
    GMNhiemVu::registerInRegistry();
    GMDialogKetSat::registerInRegistry();
    DebugDidizi::registerInRegistry();
    GMInAppUI::registerInRegistry();
    GMSukienKMai::registerInRegistry();
    GMHelpUI::registerInRegistry();
    GMHelpUI2::registerInRegistry();
    GMHukVangHelp::registerInRegistry();
    GMPolicyUI::registerInRegistry();
    GMSettingUI3::registerInRegistry();
    DebugRevedoz::registerInRegistry();
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options)) {
        usage();
        return 2;
    }
    if (!options.dataDir.empty()) {
        // With an error code passed in, create_directories doesn't throw when the folder can't be
        // made. A folder that already exists is no error.
        std::error_code ignored;
        std::filesystem::create_directories(options.dataDir, ignored);
        eng::FileUtils::getInstance()->setWritablePath(options.dataDir);
    }
    eng::log("gameclient: starting");
    std::signal(SIGINT, [](int) { gStopRequested = true; });
    std::signal(SIGTERM, [](int) { gStopRequested = true; });

    eng::Director* director = eng::Director::getInstance();
    const eng::Size design = director->getDesignResolutionSize();
    std::unique_ptr<eng::SdlRenderer> renderer;
    if (!options.headless) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
            int width = options.windowWidth, height = options.windowHeight;
            // Testing the width alone is enough, because parse sets both sides together.
            if (width == 0) fitWindow(design, width, height);
            const bool game = !options.demo && options.demoDialog.empty();
            renderer = eng::SdlRenderer::createWindow(game ? GMApplication::kWindowTitle : "gameclient", width, height);
            if (renderer) director->setFrameSize(float(width), float(height));
        }
        // Covers both a failed SDL start and a failed window. Changing the option also switches
        // off event pumping in the loop and gives screenshot runs the fixed step.
        if (!renderer) {
            eng::log("gameclient: no window could be opened (%s): running headless", SDL_GetError());
            options.headless = true;
        }
    }
    // Not an else of the block above, since that block may have just turned headless on.
    if (options.headless) {
        renderer = eng::SdlRenderer::createHeadless(int(design.width), int(design.height));
        director->setFrameSize(design.width, design.height);
    }
    if (!renderer) {
        eng::log("gameclient: no renderer: %s", SDL_GetError());
        return 1;
    }
    // The director gets a plain pointer while main keeps ownership, so it must be cleared before
    // the renderer is destroyed.
    director->setRenderer(renderer.get());

    std::unique_ptr<eng::Application> application;
    if (options.demo || !options.demoDialog.empty()) {
        auto demo = std::make_unique<DemoApplication>();
        demo->setDemoDialog(options.demoDialog);
        application = std::move(demo);
    } else {
        // The screens, the settings path and the server overrides are all in place before the
        // application is made and launched. The demo branch uses none of them.
        registerScreens();
        if (!options.deploySettings.empty()) GMDeploySettings::setStartPath(options.deploySettings);
        GMCommon* common = GMCommon::getInstance();
        if (!options.httpHost.empty()) common->mHttpHost = options.httpHost;
        if (options.httpPort >= 0) common->mHttpPort = options.httpPort;
        application = std::make_unique<GMApplication>();
    }
    if (!application->applicationDidFinishLaunching()) return 1;
    eng::SdlEventPump events(application.get());

    const double step = director->getAnimationInterval();
    // A screenshot run headless moves game time by whole frames, so the shot is the same frame
    // every run; frames are still paced in real time, because textures and replies arrive in
    // real time on worker threads and must not be outrun.
    const bool fixedStep = options.headless && !options.screenshot.empty();
    // The sum of the steps handed to the director, not wall time. Screenshot times are measured
    // against it.
    double gameTime = 0.0;
    double handedOverAt = -1.0;  // game time at which the loading screen was left
    bool captureRequested = false, captureDone = false, captureOk = false;
    auto last = std::chrono::steady_clock::now();
    int exitCode = 0;
    while (!gStopRequested && !director->isEnded() && !captureDone) {
        if (!options.headless && !events.pumpAll()) break;
        const auto now = std::chrono::steady_clock::now();
        // The cap keeps a long stall from becoming one huge step: after a 2 s pause, game time
        // moves on by only 0.1 s.
        double dt = fixedStep ? step : std::min(0.1, std::chrono::duration<double>(now - last).count());
        last = now;
        // Recorded once, at the first running scene that isn't the loading scene. Having no scene
        // yet doesn't count as having left it.
        if (options.after < 0 && handedOverAt < 0 && director->getRunningScene() &&
            !dynamic_cast<GMLoadingScene*>(director->getRunningScene()))
            handedOverAt = gameTime;
        // Left at 4.2 s, the shot is due at 5.2 s; left at 29.5 s, the limit cuts 30.5 to 30;
        // never left, it is due at 30.
        const double shotTime = options.after >= 0 ? options.after
                                : handedOverAt >= 0 ? std::min(kScreenshotLimit, handedOverAt + kScreenshotSettle)
                                                    : kScreenshotLimit;
        // Asked for before this pass's mainLoop, and only once, since captureDone may not be set
        // until a later pass.
        if (!options.screenshot.empty() && !captureRequested && gameTime >= shotTime) {
            captureRequested = true;
            const std::string path = std::filesystem::absolute(options.screenshot).string();
            // The call-back writes to main's locals by reference, so it has to run while they are
            // alive.
            renderer->captureScreen(
                [&](bool ok, const std::string& saved) {
                    captureDone = true;
                    captureOk = ok;
                    eng::log("gameclient: screenshot %s: %s", ok ? "saved" : "failed", saved.c_str());
                },
                path);
        }
        director->mainLoop(float(dt));
        gameTime += dt;
        // Counted from the start of this frame, so the work done is part of the frame's time. If
        // it is already past, the sleep returns at once and no debt carries over. In the
        // background, frames come at most ten a second.
        const auto frameEnd = last + std::chrono::duration<double>(events.isInBackground() ? 0.1 : step);
        std::this_thread::sleep_until(frameEnd);
    }
    // Needed when the loop ended by a signal, a closed window or the director between the request
    // and its delivery. The zero step leaves game time where it is.
    if (captureRequested && !captureDone) director->mainLoop(0.0f);  // delivers the capture's call-back
    // Also fails a run that ended before the shot was due.
    if (!options.screenshot.empty() && !captureOk) exitCode = 1;

    eng::log("gameclient: ran %llu frames", static_cast<unsigned long long>(director->getTotalFrames()));
    // The order matters: the director lets go first, then the caches are emptied while the
    // renderer still exists, then the renderer goes, and SDL shuts down after it.
    director->reset();
    director->setRenderer(nullptr);
    eng::SpriteFrameCache::destroyInstance();
    eng::TextureCache::destroyInstance();
    renderer.reset();
    SDL_Quit();
    return exitCode;
}
