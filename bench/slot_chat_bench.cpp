// The full-screen slot's chat, open over theme 63 and holding its 101 rows: one pushed message
// (the oldest row removed, the new one laid out with its emoticon) and one frame of the open chat,
// its update and its headless software draw at 1334 x 750. Goals: the push within 1 ms, the frame
// within 1 ms of update and 8 ms of drawing.
#include <benchmark/benchmark.h>

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/slots/GMSlot.h"
#include "Classes/slots/SlotChatPopup.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testing/TestHarness.h"
#include "engine/ui/ListView.h"

#include <memory>
#include <string>

namespace {

// Brings the slot to the measured state in a fixed order: texts and sheets first, then the scene,
// then the open chat, then its rows. Each benchmark makes its own, so rows pushed in one do not
// reach another.
struct Bench
{
    Bench()
    {
        eng::Log::setConsoleEnabled(false);
        GMCommon::getInstance()->loadTextTables();
        for (auto [path, key] : {std::pair{kPathLanQuePhuong, kKeyLanQuePhuong}, std::pair{kPathSysDialog, kKeySysDialog},
                                 std::pair{kPathRes, kKeyRes}, std::pair{kPathChat, kKeyChat}}) {
            // The callback writes to this local by reference, so the harness must run until it is
            // set before the loop goes on.
            bool done = false;
            GMImageManager::getInstance()->load_plist(path, key,
                                                      [&](const std::string&, const std::string&, bool) { done = true; });
            harness.runUntil([&] { return done; });
        }
        slot = GMSlot::createForGame(63);
        harness.enterScene(slot);
        harness.runFrames(2);
        slot->onChatButton();
        // Fills the list, so that each measured push meets a full one and also has to remove a
        // row.
        for (int i = 0; i < 101; ++i) push(i);
        harness.runFrames(2);
    }
    // Sends the message through the slot's event handler, as a server message would arrive, so
    // parsing is timed along with layout. The order of the joined fields matters.
    void push(int i)
    {
        GMJsonMessage message(CMD_SLOT_CHAT);
        message.setSuccess(true);
        // Names repeat after 50 senders: push 137 comes from NguoiChoi37.
        message.setDataReceiver(std::string("NguoiChoi") + std::to_string(i % 50) + SEPERATOR_ELEMENT +
                                "chúc cả nhà nổ hũ :) lần thứ " + std::to_string(i) + SEPERATOR_ELEMENT + "255#255#0" +
                                SEPERATOR_ELEMENT + "255#255#255");
        slot->callGMEvent(CMD_SLOT_CHAT, message);
    }

    eng::TestHarness harness;
    GMSlot* slot = nullptr;
};

// No frame runs between pushes, so only work done within the handler is counted. The rows counter
// shows whether the list stayed at its limit.
void BM_ChatPush(benchmark::State& state)
{
    auto bench = std::make_unique<Bench>();
    int i = 0;
    for (auto _ : state) bench->push(i++);
    state.counters["rows"] = double(bench->slot->getChatPopup()->getList()->getItems().size());
    // The scene goes first, so that the pool can then free what was still waiting in it.
    bench.reset();
    eng::AutoreleasePool::getInstance().clear();
}

// Times whole harness frames with no renderer made here; drawing is measured separately below.
void BM_ChatFrameUpdate(benchmark::State& state)
{
    auto bench = std::make_unique<Bench>();
    for (auto _ : state) bench->harness.runFrames(1);
    bench.reset();
    eng::AutoreleasePool::getInstance().clear();
}

void BM_ChatFrameDraw(benchmark::State& state)
{
    auto bench = std::make_unique<Bench>();
    auto renderer = eng::SdlRenderer::createHeadless(1334, 750);
    renderer->setDesignSize(eng::Size(1334, 750));
    for (auto _ : state) {
        // The update runs with the clock stopped, so the chat advances between draws but only the
        // drawing counts.
        state.PauseTiming();
        bench->harness.runFrames(1);
        state.ResumeTiming();
        renderer->renderNode(bench->slot);
    }
    state.counters["draw_calls"] = renderer->drawCallsLastFrame();
    bench.reset();
    eng::AutoreleasePool::getInstance().clear();
}

// Each of the five repetitions builds a fresh Bench, and only the aggregates are printed.
BENCHMARK(BM_ChatPush)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ChatFrameUpdate)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ChatFrameDraw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
