// The desktop program: a window of the design size scaled to fit the screen (or --window WxH), or
// --headless with no display; --screenshot FILE --after SECONDS saves the frame drawn after that
// much game time and exits; --data-dir DIR moves the writable folder; --demo-dialog NAME shows one of
// the game's dialogs over a plain screen.
#include <SDL.h>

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

std::atomic<bool> gStopRequested{false};

struct Options
{
    bool headless = false;
    int windowWidth = 0, windowHeight = 0;
    std::string screenshot;
    double after = 0.0;
    std::string dataDir;
    std::string demoDialog;
};

void usage()
{
    std::fprintf(stderr,
                 "usage: gameclient [--headless] [--window WxH] [--screenshot FILE [--after SECONDS]] [--data-dir DIR] [--demo-dialog NAME]\n");
}

bool parse(int argc, char** argv, Options& out)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--window" && hasValue) {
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
        } else if (arg == "--demo-dialog" && hasValue) {
            out.demoDialog = argv[++i];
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
    width = int(design.width);
    height = int(design.height);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    const float scale = std::min({1.0f, 0.92f * float(usable.w) / design.width, 0.92f * float(usable.h) / design.height});
    width = int(design.width * scale);
    height = int(design.height * scale);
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
            if (width == 0) fitWindow(design, width, height);
            renderer = eng::SdlRenderer::createWindow("gameclient", width, height);
            if (renderer) director->setFrameSize(float(width), float(height));
        }
        if (!renderer) {
            eng::log("gameclient: no window could be opened (%s): running headless", SDL_GetError());
            options.headless = true;
        }
    }
    if (options.headless) {
        renderer = eng::SdlRenderer::createHeadless(int(design.width), int(design.height));
        director->setFrameSize(design.width, design.height);
    }
    if (!renderer) {
        eng::log("gameclient: no renderer: %s", SDL_GetError());
        return 1;
    }
    director->setRenderer(renderer.get());

    DemoApplication application;
    application.setDemoDialog(options.demoDialog);
    if (!application.applicationDidFinishLaunching()) return 1;
    eng::SdlEventPump events(&application);

    const double step = director->getAnimationInterval();
    // A screenshot run headless moves game time by whole frames, so the shot is the same frame
    // every run; frames are still paced in real time, because textures and replies arrive in
    // real time on worker threads and must not be outrun.
    const bool fixedStep = options.headless && !options.screenshot.empty();
    double gameTime = 0.0;
    bool captureRequested = false, captureDone = false, captureOk = false;
    auto last = std::chrono::steady_clock::now();
    int exitCode = 0;
    while (!gStopRequested && !director->isEnded() && !captureDone) {
        if (!options.headless && !events.pumpAll()) break;
        const auto now = std::chrono::steady_clock::now();
        double dt = fixedStep ? step : std::min(0.1, std::chrono::duration<double>(now - last).count());
        last = now;
        if (!options.screenshot.empty() && !captureRequested && gameTime >= options.after) {
            captureRequested = true;
            const std::string path = std::filesystem::absolute(options.screenshot).string();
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
        const auto frameEnd = last + std::chrono::duration<double>(events.isInBackground() ? 0.1 : step);
        std::this_thread::sleep_until(frameEnd);
    }
    if (captureRequested && !captureDone) director->mainLoop(0.0f);  // delivers the capture's call-back
    if (!options.screenshot.empty() && !captureOk) exitCode = 1;

    eng::log("gameclient: ran %llu frames", static_cast<unsigned long long>(director->getTotalFrames()));
    director->reset();
    director->setRenderer(nullptr);
    eng::SpriteFrameCache::destroyInstance();
    eng::TextureCache::destroyInstance();
    renderer.reset();
    SDL_Quit();
    return exitCode;
}
