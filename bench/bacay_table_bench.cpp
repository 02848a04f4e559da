// The Ba Cay table with all nine seats in the hand: frames of the deal (27 cards dealt to nine
// seats, the deal started again whenever it is over) and frames of the end (nine money changes
// flying up, the winners' lights, the hands turned up), updated only and drawn by the software
// renderer.
#include "TableBenchKit.h"

#include "Classes/betting/GMBaCayScene.h"
#include "Classes/betting/GMCardInGameBaCay.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMSeparators.h"

#include <string>
#include <vector>

namespace {

using tablebench::give;
using tablebench::join;

std::string idOf(int i) { return std::to_string(i == 0 ? 22 : 30 + i); }

// Nine players seated, the local player 22 among them, the first (31) the banker.
struct FullTable : tablebench::Table<GMBaCayScene>
{
    std::string endText;

    FullTable() : Table({{kPathCards, kKeyCards}, {kPathPhom, kKeyPhom}, {kPathRes, kKeyRes},
                         {kPathLieng, kKeyLieng}, {kPathPoker, kKeyPoker}, {kPathBinh, kKeyBinh},
                         {kPathChat, kKeyChat}, {kPathSysDialog, kKeySysDialog}}, GMBaCayScene::kZone)
    {
        std::vector<std::string> players, rows;
        for (int i = 1; i <= 9; ++i) {
            const int seat = i % 9;  // 31 first, 22 last
            players.push_back(join({idOf(seat), "player" + idOf(seat), "1", "50000", "0", "0", "0"}, SEPERATOR_ELEMENT));
            const std::string cards = join({std::to_string(1 + seat), std::to_string(14 + seat), std::to_string(27 + seat)}, "#");
            const bool banker = seat == 1;
            rows.push_back(join({idOf(seat), banker ? "-8000" : "1000", banker ? "42000" : "50000",
                                 std::to_string(1 + seat), cards, "0", "0"},
                                SEPERATOR_ELEMENT));
        }
        give(scene.get(), CMD_TABLE_INFO,
             join({join({"77", "1000", "0", "9", "", "7", "1", "0", ""}, SEPERATOR_ELEMENT), join(players, SEPERATOR_ARRAY), "0"},
                  SEPERATOR_DIFF_ARRAY));
        endText = join({join({"0", "0"}, SEPERATOR_ELEMENT), join(rows, SEPERATOR_ARRAY), ""}, SEPERATOR_DIFF_ARRAY);
    }
    // A new hand dealt from its first card.
    void startDeal()
    {
        scene->onReset();
        std::vector<std::string> ids;
        for (int i = 1; i <= 9; ++i) ids.push_back(idOf(i % 9));
        give(scene.get(), CMD_START_GAME, join({"10000", "0", join(ids, "#")}, SEPERATOR_ELEMENT));
        give(scene.get(), CMD_DEAL_CARDS, "1#14#27");
    }
    bool dealOver() const { return scene->getDealer()->getDealCount() >= 27; }
};

// Frames of the deal; a finished deal starts again outside the timing.
void dealFrames(benchmark::State& state, eng::SdlRenderer* renderer)
{
    FullTable table;
    eng::Director* director = eng::Director::getInstance();
    director->setRenderer(renderer);
    table.startDeal();
    for (auto _ : state) {
        if (table.dealOver()) {
            state.PauseTiming();
            table.startDeal();
            state.ResumeTiming();
        }
        director->mainLoop(1.0f / 60.0f);
    }
    director->setRenderer(nullptr);
}

void endFrames(benchmark::State& state, eng::SdlRenderer* renderer)
{
    FullTable table;
    table.startDeal();
    table.harness.advance(5.0);
    give(table.scene.get(), CMD_END_GAME, table.endText);
    eng::Director* director = eng::Director::getInstance();
    director->setRenderer(renderer);
    // The results show 4 s: the frames of their first second, where every effect runs, over again.
    int frame = 0;
    for (auto _ : state) {
        if (++frame == 60) {
            state.PauseTiming();
            frame = 0;
            director->setRenderer(nullptr);
            table.startDeal();
            table.harness.advance(5.0);
            give(table.scene.get(), CMD_END_GAME, table.endText);
            director->setRenderer(renderer);
            state.ResumeTiming();
        }
        director->mainLoop(1.0f / 60.0f);
    }
    director->setRenderer(nullptr);
}

using tablebench::headless;

void BM_BaCayDealFrameUpdate(benchmark::State& state) { dealFrames(state, nullptr); }
BENCHMARK(BM_BaCayDealFrameUpdate)->Unit(benchmark::kMicrosecond);

void BM_BaCayDealFrameDrawn(benchmark::State& state)
{
    if (auto renderer = headless(state)) dealFrames(state, renderer.get());
}
BENCHMARK(BM_BaCayDealFrameDrawn)->Unit(benchmark::kMicrosecond);

void BM_BaCayEndFrameUpdate(benchmark::State& state) { endFrames(state, nullptr); }
BENCHMARK(BM_BaCayEndFrameUpdate)->Unit(benchmark::kMicrosecond);

void BM_BaCayEndFrameDrawn(benchmark::State& state)
{
    if (auto renderer = headless(state)) endFrames(state, renderer.get());
}
BENCHMARK(BM_BaCayEndFrameDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
