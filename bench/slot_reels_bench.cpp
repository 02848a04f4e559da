// Three slot machines on one screen, as a full-screen theme never is but the floating slots over a
// table can be: one five-by-three reel set with 25 paylines (theme 64, wild included) and the two
// three-by-three floating slots with 20, spinning round after round with two winning lines and
// their line-by-line display. Measures one frame's update (strips, pulses, line timers) and one
// headless software draw of the screen at 1334 x 750. Goals: update under 1 ms, draw under 8 ms,
// so that three machines hold 60 frames per second.
#include <benchmark/benchmark.h>

#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/slots/GMRolller.h"
#include "Classes/slots/GMSlotConstants.h"
#include "Classes/slots/GMSlotDelegate.h"
#include "Classes/slots/SlotLineTables.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestHarness.h"

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Counts the rounds shown, so the figures can be read per round.
struct CountingGame : GMSlotDelegate
{
    float showResult() override
    {
        ++rounds;
        return 1.0f;
    }
    int rounds = 0;
};

struct Machine
{
    CountingGame game;
    GMRolller* reels = nullptr;
    std::vector<int> result;
};

std::vector<std::string> names(const char* format, int count)
{
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, format, i);
        out.push_back(name);
    }
    return out;
}

// The screen with the three machines, their sheets loaded.
struct Bench
{
    Bench()
    {
        eng::Log::setConsoleEnabled(false);
        for (auto [path, key] : {std::pair{kPathLanQuePhuong, kKeyLanQuePhuong}, std::pair{kPathNongTrai, kPathNongTrai},
                                 std::pair{kPathThanQuay, kPathThanQuay}}) {
            bool done = false;
            GMImageManager::getInstance()->load_plist(path, key,
                                                      [&](const std::string&, const std::string&, bool) { done = true; });
            harness.runUntil([&] { return done; });
        }
        scene = eng::Scene::create();
        harness.enterScene(scene);
        add(machines[0], 64, eng::Vec2(40, 200), 1059, 509, 5, kKeyLanQuePhuong, names("aladin_item#_%d.png", 11),
            {0, 4, 5, 6, 7, 8, 9, 10, 1, 2, 3, 4, 5, 6, 7});
        add(machines[1], 20, eng::Vec2(60, 20), 436, 340, 3, kPathNongTrai, names("nongtrai_item#%d.png", 6),
            {1, 2, 3, 4, 5, 0, 1, 2, 3});
        add(machines[2], 21, eng::Vec2(820, 20), 436, 340, 3, kPathThanQuay, names("tps_item#%d.png", 6),
            {5, 4, 3, 2, 1, 0, 5, 4, 3});
    }
    void add(Machine& m, int game, const eng::Vec2& at, float w, float h, int columns, const char* key,
             const std::vector<std::string>& pictures, std::vector<int> result)
    {
        m.game.setGameIndex(game);
        m.reels = GMRolller::create();
        m.reels->setGMSlot(&m.game);
        m.reels->setPosition(at);
        scene->addChild(m.reels);
        m.reels->initWithData(w, h, 3, columns, 180, 180, static_cast<int>(pictures.size()));
        m.reels->addAllItems(key, pictures);
        m.reels->addLines(SlotLineTables::linesOf(game));
        m.result = std::move(result);
    }
    // A machine whose round (spin, hold, line display) is over spins again.
    void respin()
    {
        for (Machine& m : machines)
            if (!m.reels->getIsRolling() && m.reels->getNumberOfRunningActions() == 0) {
                m.reels->setLinesWin({{0, false, 100}, {3, false, 100}});
                m.reels->setSymbols(m.result);
            }
    }

    int rounds() const { return machines[0].game.rounds + machines[1].game.rounds + machines[2].game.rounds; }

    eng::TestHarness harness;
    eng::Scene* scene = nullptr;
    std::array<Machine, 3> machines;
};

void BM_ThreeMachinesUpdate(benchmark::State& state)
{
    auto bench = std::make_unique<Bench>();
    for (auto _ : state) {
        bench->respin();
        bench->harness.runFrames(1);
    }
    state.counters["rounds"] = bench->rounds();
    bench.reset();
    eng::AutoreleasePool::getInstance().clear();
}
BENCHMARK(BM_ThreeMachinesUpdate)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ThreeMachinesDraw(benchmark::State& state)
{
    auto bench = std::make_unique<Bench>();
    auto renderer = eng::SdlRenderer::createHeadless(1334, 750);
    renderer->setDesignSize(eng::Size(1334, 750));
    for (auto _ : state) {
        state.PauseTiming();
        bench->respin();
        bench->harness.runFrames(1);
        state.ResumeTiming();
        renderer->renderNode(bench->scene);
    }
    state.counters["draw_calls"] = renderer->drawCallsLastFrame();
    bench.reset();
    eng::AutoreleasePool::getInstance().clear();
}
BENCHMARK(BM_ThreeMachinesDraw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
