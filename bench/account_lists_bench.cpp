// The account panels' long lists: a leaderboard and a money history built from one reply of 100
// or 500 rows (goal: 100 rows within one 16.7 ms frame), and frames while a 500-row list scrolls,
// updated only and drawn (goal: at most 1 ms updated, 8 ms drawn).
#include <benchmark/benchmark.h>

#include "Classes/account/GMEmailUI.h"
#include "Classes/account/GMRank3UI.h"
#include "Classes/account/GMRankLayer3.h"
#include "Classes/account/GMUserInfo_HisTab.h"
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMSeparators.h"
#include "engine/base/Log.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/testing/TestHarness.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RecyclingListView.h"
#include "tools/localserver/GameFrame.h"

#include <iterator>
#include <memory>
#include <string>
#include <utility>

namespace {

using localserver::GameFrame;

class BenchScreen : public GMBaseScene
{
public:
    static BenchScreen* create()
    {
        auto* s = new BenchScreen();
        return eng::autoreleaseIfInitialized(s, s->init());
    }
};

GMJsonMessage leaderboardReply(int rows)
{
    std::vector<std::string> list;
    for (int i = 0; i < rows; ++i)
        list.push_back(GameFrame::joined({"player" + std::to_string(i), std::to_string((i * 7919) % 1000003)},
                                         SEPERATOR_ELEMENT));
    GMJsonMessage message(CMD_LEADERBOARD);
    message.setSuccess(true);
    message.setDataReceiver("0" + std::string(SEPERATOR_DIFF_ARRAY) + GameFrame::joined(list, SEPERATOR_ARRAY));
    return message;
}

GMJsonMessage historyReply(int rows)
{
    std::vector<std::string> list;
    for (int i = 0; i < rows; ++i)
        list.push_back(GameFrame::joined({"GD" + std::to_string(i), "27/12/2026 10:00", "Thắng ván bài", "chi tiết",
                                          std::to_string(i % 2 ? 1500 * i : -700 * i), std::to_string(100000 + i)},
                                         SEPERATOR_ELEMENT));
    GMJsonMessage message(CMD_MONEY_HISTORY);
    message.setSuccess(true);
    message.setDataReceiver("0" + std::string(SEPERATOR_DIFF_ARRAY) + GameFrame::joined(list, SEPERATOR_ARRAY));
    return message;
}

GMJsonMessage mailReply(int mails)
{
    std::vector<std::string> list;
    for (int i = 0; i < mails; ++i)
        list.push_back(GameFrame::joined({"m" + std::to_string(i), "Quà tặng tuần " + std::to_string(i), i % 3 ? "1" : "0",
                                          "27/12/2026 10:00"},
                                         SEPERATOR_ELEMENT));
    GMJsonMessage message(CMD_MAIL_LIST);
    message.setSuccess(true);
    message.setDataReceiver(GameFrame::joined(list, SEPERATOR_ARRAY));
    return message;
}

struct AccountBench
{
    eng::TestHarness harness;
    eng::RefPtr<BenchScreen> screen;
    eng::RefPtr<GMRank3UI> ranks;
    eng::RefPtr<GMUserInfo_HisTab> history;

    AccountBench()
    {
        eng::Log::setEnabled(false);
        int loaded = 0;
        const std::pair<const char*, const char*> sheets[] = {
            {kPathLobby, kKeyLobby}, {kPathChat, kKeyChat}, {kPathSysDialog, kKeySysDialog}, {kPathGameData, kKeyGameData}};
        for (const auto& [path, key] : sheets)
            GMImageManager::getInstance()->load_plist(path, key, [&](const std::string&, const std::string&, bool) { ++loaded; });
        harness.runUntil([&] { return loaded == int(std::size(sheets)); });
        screen = BenchScreen::create();
        harness.enterScene(screen.get());
        ranks = GMRank3UI::create(screen.get());
        history = GMUserInfo_HisTab::create();
        screen->addChild(ranks.get(), kZoderShadowExtend + 1);
        screen->addChild(history.get());
        history->setVisible(false);
        harness.runFrames(2);
    }
    ~AccountBench() { eng::Log::setEnabled(true); }
};

void BM_LeaderboardBuiltFromOneReply(benchmark::State& state)
{
    AccountBench bench;
    const GMJsonMessage reply = leaderboardReply(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        bench.screen->callGMEvent(CMD_LEADERBOARD, reply);
        bench.harness.runFrames(1);  // the list lays its items out on the next frame
    }
}
// Linear from 20 to 2 000 rows (the row cap keeps 500).
BENCHMARK(BM_LeaderboardBuiltFromOneReply)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_MoneyHistoryBuiltFromOneReply(benchmark::State& state)
{
    AccountBench bench;
    bench.ranks->setVisible(false);
    bench.history->setVisible(true);
    const GMJsonMessage reply = historyReply(static_cast<int>(state.range(0)));
    const std::array<GMUserInfo_HisTab*, GMUserInfo_HisTab::kKinds> lists{bench.history.get(), nullptr, nullptr};
    for (auto _ : state) {
        GMUserInfo_HisTab::fillFromReply(reply, lists);
        bench.harness.runFrames(1);
    }
}
// Goal: 5 000 rows within one 16 ms frame, linear from 50 to 5 000 (the row cap keeps 500 of them).
BENCHMARK(BM_MoneyHistoryBuiltFromOneReply)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// The mailbox's list reply handled and laid out. Goal: 2 000 mails within one 16 ms frame, linear
// from 50 to 5 000 (the row cap keeps 500 of them).
void BM_MailboxBuiltFromOneReply(benchmark::State& state)
{
    AccountBench bench;
    bench.ranks->setVisible(false);
    GMEmailUI::mVecData.clear();
    GMEmailUI::mVecData.push_back({});  // the panel asks for nothing while the list is not empty
    eng::RefPtr<GMEmailUI> box(GMEmailUI::create(bench.screen.get(), {}));
    bench.screen->addChild(box.get(), kZoderShadowExtend + 1);
    bench.harness.runFrames(2);
    const GMJsonMessage reply = mailReply(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        bench.screen->callGMEvent(CMD_MAIL_LIST, reply);
        bench.harness.runFrames(1);
    }
    box->removeFromParent();
    GMEmailUI::mVecData.clear();
}
BENCHMARK(BM_MailboxBuiltFromOneReply)->Arg(50)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);

// One frame per iteration while the list moves a step; from the bottom it starts again at the top.
// A step is 0.5 % of the list, two or three rows of 500: "fills_per_frame" counts the rows filled
// a frame, which should be only those that come into view.
void scrollFrames(benchmark::State& state, eng::ui::RecyclingListView* list)
{
    eng::Director* director = eng::Director::getInstance();
    float percent = 0;
    const size_t filled = list->getFilledRowCount();
    for (auto _ : state) {
        percent = percent >= 100 ? 0 : percent + 0.5f;
        list->jumpToPercentVertical(percent);
        director->mainLoop(1.0f / 60.0f);
    }
    if (state.iterations() > 0)
        state.counters["fills_per_frame"] = double(list->getFilledRowCount() - filled) / double(state.iterations());
}

void scrollBench(benchmark::State& state, bool drawn, bool history)
{
    AccountBench bench;
    eng::ui::RecyclingListView* list = nullptr;
    if (history) {
        bench.ranks->setVisible(false);
        bench.history->setVisible(true);
        GMUserInfo_HisTab::fillFromReply(historyReply(500), {bench.history.get(), nullptr, nullptr});
        list = bench.history->getList();
    } else {
        bench.screen->callGMEvent(CMD_LEADERBOARD, leaderboardReply(500));
        list = bench.ranks->getBoard(0);
    }
    bench.harness.runFrames(2);
    std::unique_ptr<eng::SdlRenderer> renderer;
    if (drawn) {
        renderer = eng::SdlRenderer::createHeadless(1334, 750);
        if (!renderer) {
            state.SkipWithError("no headless renderer");
            return;
        }
        eng::Director::getInstance()->setRenderer(renderer.get());
    }
    scrollFrames(state, list);
    eng::Director::getInstance()->setRenderer(nullptr);
}

void BM_LeaderboardScrollFrame(benchmark::State& state) { scrollBench(state, false, false); }
BENCHMARK(BM_LeaderboardScrollFrame)->Unit(benchmark::kMicrosecond);
void BM_LeaderboardScrollFrameDrawn(benchmark::State& state) { scrollBench(state, true, false); }
BENCHMARK(BM_LeaderboardScrollFrameDrawn)->Unit(benchmark::kMicrosecond);
void BM_MoneyHistoryScrollFrame(benchmark::State& state) { scrollBench(state, false, true); }
BENCHMARK(BM_MoneyHistoryScrollFrame)->Unit(benchmark::kMicrosecond);
void BM_MoneyHistoryScrollFrameDrawn(benchmark::State& state) { scrollBench(state, true, true); }
BENCHMARK(BM_MoneyHistoryScrollFrameDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
