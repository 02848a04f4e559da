// The full-screen slot of theme 63 in its two heaviest moments: a super win (the dimmed panel, the
// turning light, the scaling picture) over the reels showing their winning lines, and the pick game
// of twelve boxes open over the machine. Measures one frame's update and one headless software
// draw at 1334 x 750, as the game draws it (starting from what the last frame kept, the counter
// "reused" says how many batches that spared) and drawn whole. Goals: update under 1 ms, draw
// under 8 ms.
#include <benchmark/benchmark.h>

#include "SlotBenchScene.h"

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/slots/GMRolller.h"
#include "Classes/slots/GMSlot.h"
#include "Classes/slots/SlotMiniGame63.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testing/TestHarness.h"

#include <memory>
#include <string>

namespace {

using slotbench::fields;

struct Bench
{
    explicit Bench(bool pickGame)
    {
        slot = slotbench::enterSlot63(harness);
        if (pickGame) {
            slot->getMiniGame63()->showMiniGameWitDatas("1,1,1000;2,1,2000;3,1,500|1.5,2,3:1", 7000);
            harness.runFrames(2);
        }
    }
    // A super win on three lines, spun again once its round is over.
    void superWin()
    {
        GMRolller* reels = slot->getRolller();
        if (reels->getIsRolling() || reels->getNumberOfRunningActions() > 0) return;
        GMJsonMessage reply(CMD_SLOT_SPIN);
        reply.setSuccess(true);
        reply.setDataReceiver(fields({"0", "10,10,10,10,10,1,2,3,4,5,6,7,8,9,0", "2,0,5000;13,0,2000;22,0,1000", "2",
                                      "600000", "0", "2500", "8000", "0", "0", "0", "", "0"}));
        slot->callGMEvent(CMD_SLOT_SPIN, reply);
    }
    // The pick game counts its clock down and reveals; opened again when it has ended.
    void pickGame()
    {
        SlotMiniGame63* game = slot->getMiniGame63();
        if (!game->isVisible()) game->showMiniGameWitDatas("1,1,1000;2,1,2000;3,1,500|1.5,2,3:1", 7000);
    }

    eng::TestHarness harness;
    GMSlot* slot = nullptr;
};

void runUpdate(benchmark::State& state, bool pickGame)
{
    auto bench = std::make_unique<Bench>(pickGame);
    for (auto _ : state) {
        pickGame ? bench->pickGame() : bench->superWin();
        bench->harness.runFrames(1);
    }
    bench.reset();
    eng::AutoreleasePool::getInstance().clear();
}

void runDraw(benchmark::State& state, bool pickGame, bool whole, bool baseline = false)
{
    auto bench = std::make_unique<Bench>(pickGame);
    Bench* b = bench.get();
    slotbench::timeDraws(
        state, b->harness, b->slot, whole, [b, pickGame] { pickGame ? b->pickGame() : b->superWin(); }, baseline);
    bench.reset();
    eng::AutoreleasePool::getInstance().clear();
}

void BM_SuperWinUpdate(benchmark::State& state) { runUpdate(state, false); }
void BM_SuperWinDraw(benchmark::State& state) { runDraw(state, false, false); }
void BM_SuperWinDrawWhole(benchmark::State& state) { runDraw(state, false, true); }
void BM_PickGameUpdate(benchmark::State& state) { runUpdate(state, true); }
void BM_PickGameDraw(benchmark::State& state) { runDraw(state, true, false); }
void BM_PickGameDrawWhole(benchmark::State& state) { runDraw(state, true, true); }
// The pick game's first frame drawn whole (goal: under 8 ms), beside the same drawn as before.
void BM_PickGameDrawWholeBaseline(benchmark::State& state) { runDraw(state, true, true, true); }
BENCHMARK(BM_SuperWinUpdate)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SuperWinDraw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SuperWinDrawWhole)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PickGameUpdate)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PickGameDraw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PickGameDrawWhole)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PickGameDrawWholeBaseline)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
