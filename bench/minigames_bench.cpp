// One frame of an open Tai Xiu window on a screen, with its clock ticking and an update "2140"
// with changed pots every second: the frame's update alone (goal: under 1 ms) and the same frame
// drawn by the software rasterizer at 1334 x 750 (goal: under 8 ms).
#include <benchmark/benchmark.h>

#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/minigames/TaiXiu.h"
#include "engine/base/Log.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/testing/TestHarness.h"

#include <memory>
#include <string>

namespace {

class BenchScreen : public GMBaseScene
{
public:
    static BenchScreen* create()
    {
        auto* screen = new BenchScreen();
        return eng::autoreleaseIfInitialized(screen, screen->init());
    }
};

GMJsonMessage received(const char* code, std::initializer_list<std::string> fields)
{
    std::string text;
    for (const std::string& field : fields) text += (text.empty() ? "" : SEPERATOR_ELEMENT) + field;
    GMJsonMessage m(code);
    m.setSuccess(true);
    m.setDataReceiver(text);
    return m;
}

void runTaiXiuFrames(benchmark::State& state, bool draw)
{
    eng::Log::setConsoleEnabled(false);
    eng::TestHarness harness;
    std::unique_ptr<eng::SdlRenderer> renderer;
    if (draw) {
        renderer = eng::SdlRenderer::createHeadless(1334, 750);
        harness.director()->setRenderer(renderer.get());
    }
    GMCommon::getInstance()->loadTextTables();
    BenchScreen* screen = BenchScreen::create();
    harness.enterScene(screen);
    eng::RefPtr<TaiXiu> window(TaiXiu::make());
    window->init(screen);
    screen->addChild(window.get(), 988);
    harness.runUntil([&] { return window->getPanel() != nullptr; });
    screen->callGMEvent(CMD_TAIXIU_INFO, received(CMD_TAIXIU_INFO, {"0", "1001", "2001", "59", "true", "0,0,0,0", ""}));
    int frame = 0;
    double pot = 1000;
    for (auto _ : state) {
        if (++frame % 60 == 0) {
            pot += 12000;
            const int seconds = 59 - (frame / 60) % 50;
            screen->callGMEvent(CMD_TAIXIU_UPDATE,
                                received(CMD_TAIXIU_UPDATE, {std::to_string(seconds), "true", GMCommon::doubleToStr(pot), "17",
                                                             GMCommon::doubleToStr(pot * 0.7), "12", "1"}));
        }
        harness.runFrames(1);
    }
    window = nullptr;
    harness.director()->setRenderer(nullptr);
    eng::Log::setConsoleEnabled(true);
}

void BM_TaiXiuFrameUpdate(benchmark::State& state) { runTaiXiuFrames(state, false); }
BENCHMARK(BM_TaiXiuFrameUpdate)->Unit(benchmark::kMicrosecond);

void BM_TaiXiuFrameDrawn(benchmark::State& state) { runTaiXiuFrames(state, true); }
BENCHMARK(BM_TaiXiuFrameDrawn)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
