// The Xoc Dia table view at the end of a busy round: 300 chips of 30 players on the boxes, the
// winners shown (every chip starting its flight in one frame), frames while the chips move
// (updated only; drawn by the software renderer as the game draws them, starting from what the
// last frame kept, and drawn whole), and the whole road redrawn from a full list.
#include <benchmark/benchmark.h>

#include "Classes/betting/xocdia/GameView.h"
#include "Classes/betting/xocdia/Params.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "engine/base/Log.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestHarness.h"

#include <memory>
#include <vector>

namespace {

constexpr int kPlayers = 30;
constexpr int kChipsEach = 10;

struct BusyTable
{
    eng::TestHarness harness;
    eng::RefPtr<eng::Scene> scene;
    xocdia::GameView* view = nullptr;
    xocdia::GameView::Results results;

    BusyTable()
    {
        eng::Log::setConsoleEnabled(false);
        for (const auto& [path, key] : {std::pair{kPathXocDia, kKeyXocDia}, {kPathPhom, kKeyPhom}, {kPathRes, kKeyRes},
                                        {kPathChat, kKeyChat}, {kPathPoker, kKeyPoker}}) {
            bool done = false;
            GMImageManager::getInstance()->load_plist(path, key, [&](const std::string&, const std::string&, bool) { done = true; });
            harness.runUntil([&] { return done; });
        }
        scene = eng::Scene::create();
        harness.enterScene(scene.get());
        xocdia::Params::myUserId = 1;
        xocdia::Params::lHostId = -1;
        view = xocdia::GameView::create();
        scene->addChild(view);
        view->setChipValues({1000, 2000, 5000, 10000, 20000});
        for (int p = 1; p <= kPlayers; ++p) {
            view->addUser(p, "", "player" + std::to_string(p), 1e6);
            results[p] = {p % 2 ? 5000.0 : -5000.0, 0.0};
        }
        view->startNewRound();
        view->startBet();
    }
    // Every player's chips back on the boxes, at rest.
    void layChips()
    {
        view->startNewRound();
        for (int p = 1; p <= kPlayers; ++p)
            for (int c = 0; c < kChipsEach; ++c) view->setChipsIn(p, 1000, (p + c) % 2);
    }
    ~BusyTable() { eng::Log::setConsoleEnabled(true); }
};

void BM_XocDiaShowWinner300Chips(benchmark::State& state)
{
    BusyTable table;
    for (auto _ : state) {
        state.PauseTiming();
        table.layChips();
        state.ResumeTiming();
        table.view->showWinner(table.results);
    }
}
BENCHMARK(BM_XocDiaShowWinner300Chips)->Unit(benchmark::kMicrosecond);

// Frames while the winners' chips fly; each flight lasts at most a second, so every 50 frames
// the chips are laid and sent again.
void framesWhileChipsMove(benchmark::State& state, BusyTable& table)
{
    table.layChips();
    table.view->showWinner(table.results);
    eng::Director* director = eng::Director::getInstance();
    int frames = 0;
    for (auto _ : state) {
        if (++frames % 50 == 0) {
            state.PauseTiming();
            table.layChips();
            table.view->showWinner(table.results);
            state.ResumeTiming();
        }
        director->mainLoop(1.0f / 60.0f);
    }
}

void BM_XocDiaFrameWhileChipsMove(benchmark::State& state)
{
    BusyTable table;
    framesWhileChipsMove(state, table);
}
BENCHMARK(BM_XocDiaFrameWhileChipsMove)->Unit(benchmark::kMicrosecond);

void BM_XocDiaFrameWhileChipsMoveDrawn(benchmark::State& state)
{
    BusyTable table;
    std::unique_ptr<eng::SdlRenderer> renderer = eng::SdlRenderer::createHeadless(1334, 750);
    if (!renderer) {
        state.SkipWithError("no headless renderer");
        return;
    }
    // 1: every frame drawn whole (goal: under 8 ms); 2: the same drawn as before the frames were
    // made cheaper, four pixels at a time and every picture drawn even where a later opaque one
    // hides it.
    const bool baseline = state.range(0) == 2;
    renderer->device().setReuseFrames(state.range(0) == 0);
    renderer->device().setLeaveOutHidden(!baseline);
    eng::SoftwareRasterizer::setEightPixelGroups(!baseline);
    eng::Director::getInstance()->setRenderer(renderer.get());
    framesWhileChipsMove(state, table);
    eng::Director::getInstance()->setRenderer(nullptr);
    eng::SoftwareRasterizer::setEightPixelGroups(true);
    state.counters["reused"] = renderer->device().reusedBatchesLastFrame();
    state.counters["hidden"] = renderer->device().hiddenTrianglesLastFrame();
}
BENCHMARK(BM_XocDiaFrameWhileChipsMoveDrawn)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_XocDiaRoadRedrawn(benchmark::State& state)
{
    BusyTable table;
    std::vector<int> road;
    for (int i = 0; i < 96; ++i) road.push_back(i % 7 < 3 ? 0 : (i % 5 ? 4 : 2));
    for (auto _ : state) table.view->updateHistories(road);
}
BENCHMARK(BM_XocDiaRoadRedrawn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
