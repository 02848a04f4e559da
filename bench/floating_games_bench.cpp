// The full-screen slot of theme 63 with both floating three-by-three slots and the lucky wheel open
// over it: the three machines spin again as soon as each has shown its result, and the wheel turns
// to a prize, shows it and turns again every 8 s. Measures one frame's update and one headless software draw
// at 1334 x 750 (starting from what the last frame kept, and drawn whole). Goals: update under
// 1 ms, draw under 8 ms.
#include <benchmark/benchmark.h>

#include "SlotBenchScene.h"

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/slots/GMMiniSlot.h"
#include "Classes/slots/GMRolller.h"
#include "Classes/slots/GMSlot.h"
#include "Classes/slots/VongQuayMayMan.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/TestHarness.h"

#include <memory>
#include <string>

namespace {

GMJsonMessage reply(const char* code, const std::string& fields)
{
    GMJsonMessage message(code);
    message.setSuccess(true);
    message.setDataReceiver(fields);
    return message;
}

// Twelve prizes (the fourth an extra spin), five packages, two spins held.
std::string wheelInfo()
{
    std::string prizes, packages;
    for (int i = 0; i < 12; ++i)
        prizes += (i ? SEPERATOR_ARRAY : "") + slotbench::fields({i == 3 ? "2" : "0", "P", "", std::to_string(i + 1), "1000"});
    for (int i = 0; i < 5; ++i) packages += (i ? SEPERATOR_ARRAY : "") + slotbench::fields({std::to_string(i + 1), "10000"});
    return slotbench::fields({"2", "0", "10000000"}) + SEPERATOR_DIFF_ARRAY + prizes + SEPERATOR_DIFF_ARRAY + packages;
}

struct Bench
{
    Bench()
    {
        slot = slotbench::enterSlot63(harness);
        for (const GMMiniSlot::Theme* theme : {&GMMiniSlot::farm(), &GMMiniSlot::diamonds()}) {
            GMMiniSlot* window = GMMiniSlot::make(*theme);
            window->init(slot);
            slot->addChild(window, kZoderShadowExtend - 2);
            harness.runUntil([window] { return window->getRolller() != nullptr; });
            floating.push_back(window);
        }
        wheel = VongQuayMayMan::make();
        wheel->init(slot);
        slot->addChild(wheel, kZoderShadowExtend - 2);
        harness.runUntil([this] { return wheel->getDisc() != nullptr; });
        wheel->ResponseInfo(reply(CMD_WHEEL_INFO, wheelInfo()));
        harness.runFrames(2);
    }
    // Every machine that has ended its round spins again; the wheel turns every 8 s.
    void spinAll()
    {
        GMRolller* reels = slot->getRolller();
        if (!reels->getIsRolling() && reels->getNumberOfRunningActions() == 0)
            slot->callGMEvent(CMD_SLOT_SPIN,
                              reply(CMD_SLOT_SPIN, slotbench::fields({"0", "10,10,10,10,10,1,2,3,4,5,6,7,8,9,0", "2,0,5000;13,0,2000", "2",
                                                           "600000", "0", "2500", "8000", "0", "0", "0", "", "0"})));
        for (GMMiniSlot* window : floating)
            if (!window->getRolller()->getIsRolling() && window->getRolller()->getNumberOfRunningActions() == 0)
                window->onGMEventQuay(true, slotbench::fields({std::to_string(window->getTheme().game), "0", "0", "1,2,3,4,4,4,5,0,2",
                                                    "0,0,500;7,0,100", "1", "123456", "2000", "9000", "0", "0"}));
        // A turn of 5 s and its result of 2.8 s, then the next.
        if (wheelFrames++ % 480 == 0) wheel->ResponseSpin(reply(CMD_WHEEL_SPIN, slotbench::fields({"2", "5", "0"})));
    }

    eng::TestHarness harness;
    GMSlot* slot = nullptr;
    std::vector<GMMiniSlot*> floating;
    VongQuayMayMan* wheel = nullptr;
    int wheelFrames = 0;
};

void BM_FloatingGamesUpdate(benchmark::State& state)
{
    auto bench = std::make_unique<Bench>();
    for (auto _ : state) {
        bench->spinAll();
        bench->harness.runFrames(1);
    }
    bench.reset();
    eng::AutoreleasePool::getInstance().clear();
}

void runDraw(benchmark::State& state, bool whole, bool baseline = false)
{
    auto bench = std::make_unique<Bench>();
    Bench* b = bench.get();
    slotbench::timeDraws(state, b->harness, b->slot, whole, [b] { b->spinAll(); }, baseline);
    bench.reset();
    eng::AutoreleasePool::getInstance().clear();
}

void BM_FloatingGamesDraw(benchmark::State& state) { runDraw(state, false); }
void BM_FloatingGamesDrawWhole(benchmark::State& state) { runDraw(state, true); }
// Drawn whole (goal: under 8 ms), beside the same drawn as before (see slotbench::timeDraws).
void BM_FloatingGamesDrawWholeBaseline(benchmark::State& state) { runDraw(state, true, true); }
BENCHMARK(BM_FloatingGamesUpdate)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FloatingGamesDraw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FloatingGamesDrawWhole)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FloatingGamesDrawWholeBaseline)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
