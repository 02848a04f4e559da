// One frame of an open Tai Xiu window on a screen, with its clock ticking and an update "2140"
// with changed pots every second: the frame's update alone (goal: under 1 ms) and the same frame
// drawn by the software rasterizer at 1334 x 750 (goal: under 8 ms). A chat history "2198" of 100
// coloured lines applied and laid out in one frame, with the Tai Xiu and with the Bau Cua settings of
// the chat panel (goal: under 16 ms). The Tai Xiu trend popup built and drawn from 120 results
// (goal: under 10 ms), and a ranking and a history reply of 200 rows each applied to their open
// popups (goal: under 30 ms per reply); a Bau Cua history of 500 rounds, each row measured to fit
// its tallest cell (goal: under 16 ms). A frame of the mini poker window with its five reels
// turning and the prize effect showing: the update alone (goal: under 1 ms) and drawn in software
// (goal: under 8 ms).
#include <benchmark/benchmark.h>

#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/minigames/GMMiniChat.h"
#include "Classes/minigames/Poker.h"
#include "Classes/minigames/PopupHistoryBaucua.h"
#include "Classes/minigames/TaiXiu.h"
#include "Classes/minigames/TaiXiuPopupHistory.h"
#include "Classes/minigames/TaiXiuPopupRank.h"
#include "engine/ui/ListView.h"
#include "Classes/minigames/TaiXiuPopupSoiCau.h"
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

void BM_TaiXiuTrendPopup120Results(benchmark::State& state)
{
    eng::Log::setConsoleEnabled(false);
    eng::TestHarness harness;
    GMCommon::getInstance()->loadTextTables();
    BenchScreen* screen = BenchScreen::create();
    harness.enterScene(screen);
    std::vector<int> dice[3], totals;
    for (int i = 0; i < 120; ++i) {
        for (int d = 0; d < 3; ++d) dice[d].push_back((i * (d + 2)) % 6 + 1);
        totals.push_back(dice[0].back() + dice[1].back() + dice[2].back());
    }
    for (auto _ : state) {
        TaiXiuPopupSoiCau* popup = TaiXiuPopupSoiCau::create(screen);
        screen->addChild(popup, 988);
        for (int d = 0; d < 3; ++d) popup->drawSoiCauXX1(dice[d], d + 1);
        popup->drawSoiCauTong(1000120, totals, dice[0], dice[1], dice[2]);
        popup->drawSoiCau2(totals);
        harness.runFrames(1);
        state.PauseTiming();
        popup->Close();
        harness.runFrames(1);
        state.ResumeTiming();
    }
    eng::Log::setConsoleEnabled(true);
}
BENCHMARK(BM_TaiXiuTrendPopup120Results)->Unit(benchmark::kMillisecond);

// One reply of `count` rows handed to the open popup as the window does: read, then listed.
// With `eager`, the ranking's rows are all built into a plain list beside it instead, as before
// the recycling list: the baseline of the same reply in the same run.
void runPopupReply(benchmark::State& state, bool ranking, int count = 200, bool eager = false)
{
    eng::Log::setConsoleEnabled(false);
    eng::TestHarness harness;
    GMCommon::getInstance()->loadTextTables();
    BenchScreen* screen = BenchScreen::create();
    harness.enterScene(screen);
    eng::RefPtr<MiniListPopup> popup(ranking ? static_cast<MiniListPopup*>(TaiXiuPopupRank::make())
                                             : static_cast<MiniListPopup*>(TaiXiuPopupHistory::make()));
    popup->init(screen);
    screen->addChild(popup.get(), 988);
    std::string rows;
    for (int i = 0; i < count; ++i) {
        const std::string row = ranking ? "nguoichoi" + std::to_string(i) + SEPERATOR_ELEMENT + std::to_string(1000000 - i * 1000)
                                        : std::to_string(1000000 + i) + SEPERATOR_ELEMENT + "12:00:00 28/12" + SEPERATOR_ELEMENT +
                                              std::to_string(i % 2) + SEPERATOR_ELEMENT + std::to_string(3 + i % 16) +
                                              SEPERATOR_ELEMENT + "25000" + SEPERATOR_ELEMENT + "0" + SEPERATOR_ELEMENT + "50000";
        rows += (rows.empty() ? "" : SEPERATOR_ARRAY) + row;
    }
    const std::string payload = std::string("1") + SEPERATOR_DIFF_ARRAY + rows;
    eng::ui::ListView* baseline = eng::ui::ListView::create();
    baseline->setDirection(eng::ui::ScrollView::Direction::VERTICAL);
    baseline->setContentSize(popup->layout().list);
    if (eager) popup->getInner()->addChild(baseline);
    for (auto _ : state) {
        bool money1 = true;
        if (ranking && eager) {
            std::vector<std::string> ranked;
            TaiXiuPopupRank::readReply(payload, money1, ranked);
            auto* rank = static_cast<TaiXiuPopupRank*>(popup.get());
            rank->setDatas(money1, ranked);
            baseline->removeAllItems();
            int place = 0;
            for (const TaiXiuPopupRank::Entry& entry : rank->entriesOf(money1)) {
                eng::ui::Widget* item = rank->createItem();
                rank->fillItem(item, ++place, entry);
                baseline->pushBackCustomItem(item);
            }
        } else if (ranking) {
            std::vector<std::string> ranked;
            TaiXiuPopupRank::readReply(payload, money1, ranked);
            static_cast<TaiXiuPopupRank*>(popup.get())->setDatas(money1, ranked);
        } else {
            std::vector<TaiXiuPopupHistoryData> history;
            TaiXiuPopupHistory::readReply(payload, money1, history);
            static_cast<TaiXiuPopupHistory*>(popup.get())->setDatas(money1, history);
        }
        harness.runFrames(1);
    }
    popup->Close();
    popup = nullptr;
    harness.runFrames(1);
    eng::Log::setConsoleEnabled(true);
}

void BM_RankingReply200Rows(benchmark::State& state) { runPopupReply(state, true); }
BENCHMARK(BM_RankingReply200Rows)->Unit(benchmark::kMillisecond);

// A full ranking reply (the row cap's 500): goal <= 16 ms handled and laid out; the eager case
// beside it builds every row as the plain list did.
void BM_RankingReply500Rows(benchmark::State& state) { runPopupReply(state, true, 500); }
BENCHMARK(BM_RankingReply500Rows)->Unit(benchmark::kMillisecond);

void BM_RankingReply500RowsEagerBaseline(benchmark::State& state) { runPopupReply(state, true, 500, true); }
BENCHMARK(BM_RankingReply500RowsEagerBaseline)->Unit(benchmark::kMillisecond);

void BM_HistoryReply200Rows(benchmark::State& state) { runPopupReply(state, false); }
BENCHMARK(BM_HistoryReply200Rows)->Unit(benchmark::kMillisecond);

// The Bau Cua history popup's reply of `count` rounds, every other one with a hit (its result on
// two lines): read, measured and listed, then one frame.
void BM_BauCuaHistoryReply(benchmark::State& state)
{
    eng::Log::setConsoleEnabled(false);
    eng::TestHarness harness;
    GMCommon::getInstance()->loadTextTables();
    BenchScreen* screen = BenchScreen::create();
    harness.enterScene(screen);
    eng::RefPtr<PopupHistoryBaucua> popup(PopupHistoryBaucua::make());
    popup->init(screen);
    screen->addChild(popup.get(), 988);
    std::string rows;
    const std::string E = SEPERATOR_ELEMENT;
    for (int64_t i = 0; i < state.range(0); ++i) {
        const std::string row = std::to_string(50000 + i) + E + "12:00:00 28/12" + E + "30000" + E + "2,10000|6,2500|1,500" +
                                E + (i % 2 ? "1,1,3" : "2,4,6") + E + (i % 2 ? "1,2" : "");
        rows += (rows.empty() ? "" : SEPERATOR_ARRAY) + row;
    }
    const std::string payload = std::string("1") + SEPERATOR_DIFF_ARRAY + rows;
    for (auto _ : state) {
        bool money1 = true;
        std::vector<BauCuaHistoryData> history;
        PopupHistoryBaucua::readReply(payload, money1, history);
        popup->setDatas(money1, history);
        harness.runFrames(1);
    }
    popup->Close();
    popup = nullptr;
    harness.runFrames(1);
    eng::Log::setConsoleEnabled(true);
}
BENCHMARK(BM_BauCuaHistoryReply)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

void runMiniPokerFrames(benchmark::State& state, bool draw)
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
    eng::RefPtr<Poker> window(Poker::make());
    window->init(screen);
    screen->addChild(window.get(), 988);
    harness.runUntil([&] { return window->getBody() != nullptr; });
    screen->callGMEvent(CMD_MINIPOKER_POT_UPDATE, received(CMD_MINIPOKER_POT_UPDATE, {"1000,2000,3000,4000,5000,6000"}));
    for (auto _ : state) {
        // A winning spin whenever the reels rest, so every frame turns reels and shows the effect.
        if (!window->isSpinning())
            screen->callGMEvent(CMD_MINIPOKER_SPIN, received(CMD_MINIPOKER_SPIN, {"49,50,51,52,45", "15000", "0", "3", "1", "5000000"}));
        harness.runFrames(1);
    }
    window = nullptr;
    harness.director()->setRenderer(nullptr);
    eng::Log::setConsoleEnabled(true);
}

void BM_MiniPokerReelsFrameUpdate(benchmark::State& state) { runMiniPokerFrames(state, false); }
BENCHMARK(BM_MiniPokerReelsFrameUpdate)->Unit(benchmark::kMicrosecond);

void BM_MiniPokerReelsFrameDrawn(benchmark::State& state) { runMiniPokerFrames(state, true); }
BENCHMARK(BM_MiniPokerReelsFrameDrawn)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
