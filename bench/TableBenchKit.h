// What the table benchmarks share: message fields joined, a message handed to a scene's handler,
// the sprite sheets a table needs loaded, the console kept quiet, and frames run updated only or
// drawn by the headless software renderer.
#pragma once

#include <benchmark/benchmark.h>

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMJsonMessage.h"
#include "engine/base/Log.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/testing/TestHarness.h"

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tablebench {

// The values with the separator between them (empty values keep their place).
inline std::string join(const std::vector<std::string>& values, const char* separator)
{
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) out += (i == 0 ? "" : separator) + values[i];
    return out;
}

// A successful message with the payload, straight to the scene's handler of the code.
template <class Scene>
void give(Scene* scene, const char* code, const std::string& payload)
{
    GMJsonMessage message(code);
    message.setSuccess(true);
    message.setDataReceiver(payload);
    scene->callGMEvent(code, message);
}

// The sheets (path, key) loaded one after the other.
inline void loadSheets(eng::TestHarness& harness, std::initializer_list<std::pair<const char*, const char*>> sheets)
{
    for (const auto& [path, key] : sheets) {
        bool done = false;
        GMImageManager::getInstance()->load_plist(path, key, [&](const std::string&, const std::string&, bool) { done = true; });
        harness.runUntil([&] { return done; });
    }
}

// No console log while a table bench runs.
struct QuietLog
{
    QuietLog() { eng::Log::setConsoleEnabled(false); }
    ~QuietLog() { eng::Log::setConsoleEnabled(true); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
};

// A table scene entered on its own harness with the local player 22: the player in `zone` where
// one is given, then the sheets loaded, then the scene made and entered.
template <class Scene>
struct Table
{
    QuietLog quiet;
    eng::TestHarness harness;
    eng::RefPtr<Scene> scene;

    explicit Table(std::initializer_list<std::pair<const char*, const char*>> sheets, std::optional<int> zone = {})
    {
        GMCommon::getInstance()->mMe.mUserID = 22;
        if (zone) GMCommon::getInstance()->mMe.mZoneID = *zone;
        loadSheets(harness, sheets);
        scene = Scene::create();
        harness.enterScene(scene.get());
    }
};

// The headless renderer at the design size; the state skips when there is none.
inline std::unique_ptr<eng::SdlRenderer> headless(benchmark::State& state)
{
    std::unique_ptr<eng::SdlRenderer> renderer = eng::SdlRenderer::createHeadless(1334, 750);
    if (!renderer) state.SkipWithError("no headless renderer");
    return renderer;
}

// One frame of 1/60 s per iteration, updated only.
inline void updateFrames(benchmark::State& state)
{
    eng::Director* director = eng::Director::getInstance();
    for (auto _ : state) director->mainLoop(1.0f / 60.0f);
}

// The same, each frame drawn by the headless renderer (skipped without one).
inline void drawnFrames(benchmark::State& state)
{
    std::unique_ptr<eng::SdlRenderer> renderer = headless(state);
    if (!renderer) return;
    eng::Director* director = eng::Director::getInstance();
    director->setRenderer(renderer.get());
    updateFrames(state);
    director->setRenderer(nullptr);
}

}  // namespace tablebench
