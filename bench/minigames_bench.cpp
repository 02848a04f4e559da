// One frame of an open Tai Xiu window on a screen, with its clock ticking and an update "2140"
// with changed pots every second: the frame's update alone (goal: under 1 ms) and the same frame
// drawn by the software rasterizer at 1334 x 750 (goal: under 8 ms). A chat history "2198" of 100
// coloured lines applied and laid out in one frame, with the Tai Xiu and with the Bau Cua settings of
// the chat panel (goal: under 16 ms).
#include <benchmark/benchmark.h>

#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/minigames/GMMiniChat.h"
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

// 100 records of name, text, name colour and text colour (the text carrying embedded colours in
// every third line), as the server sends a chat history.
std::string chatHistory()
{
    std::string payload;
    for (int i = 0; i < 100; ++i) {
        const std::string text = i % 3 == 0 ? "255#0#0!@!0#255#0!@!chào cả nhà, phiên này tài" : "xỉu chắc rồi " + std::to_string(i);
        const std::string record = "nguoichoi" + std::to_string(i) + SEPERATOR_ELEMENT + text + SEPERATOR_ELEMENT +
                                   std::to_string(i * 2 % 256) + "#200#10" + SEPERATOR_ELEMENT + "255#255#255";
        payload += (payload.empty() ? "" : SEPERATOR_ARRAY) + record;
    }
    return payload;
}

void runChatHistory(benchmark::State& state, bool taiXiuSettings)
{
    eng::Log::setConsoleEnabled(false);
    eng::TestHarness harness;
    BenchScreen* screen = BenchScreen::create();
    harness.enterScene(screen);
    GMMiniChat::Settings settings;
    settings.newestAtBottom = taiXiuSettings;
    settings.channelRangeCheck = taiXiuSettings;
    settings.whiteName = taiXiuSettings ? eng::Color3B(0, 255, 0) : eng::Color3B(241, 216, 73);
    const std::string payload = chatHistory();
    for (auto _ : state) {
        state.PauseTiming();
        eng::RefPtr<GMMiniChat> chat(GMMiniChat::create(settings));
        screen->addChild(chat.get());
        state.ResumeTiming();
        chat->addHistory(payload);
        harness.runFrames(1);
        state.PauseTiming();
        chat->removeFromParent();
        chat = nullptr;
        harness.runFrames(1);
        state.ResumeTiming();
    }
    eng::Log::setConsoleEnabled(true);
}

void BM_ChatHistory100LinesTaiXiu(benchmark::State& state) { runChatHistory(state, true); }
BENCHMARK(BM_ChatHistory100LinesTaiXiu)->Unit(benchmark::kMillisecond);

void BM_ChatHistory100LinesBauCua(benchmark::State& state) { runChatHistory(state, false); }
BENCHMARK(BM_ChatHistory100LinesBauCua)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
