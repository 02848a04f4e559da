// The Poker table at the end of a hand of nine: the "1114" handler with nine rows (pots, board,
// showdown, money effects; goal 1 ms), and the frames of its effects 2 s on (pots flying to the
// winners, cards turning, money changes and lights), updated only (goal 1 ms) and drawn by the
// software renderer (goal 8 ms).
#include "TableBenchKit.h"

#include "Classes/betting/PokerScene.h"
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

// Nine players seated (the local player 22 among them), dealt in and played to the river.
struct FullTable : tablebench::Table<PokerScene>
{
    std::string endText;

    FullTable() : Table({{kPathCards, kKeyCards}, {kPathPhom, kKeyPhom}, {kPathRes, kKeyRes},
                         {kPathPoker, kKeyPoker}, {kPathBinh, kKeyBinh}, {kPathChat, kKeyChat},
                         {kPathSysDialog, kKeySysDialog}}, PokerScene::kZone)
    {
        std::vector<std::string> players, rows;
        for (int i = 0; i < 9; ++i) {
            players.push_back(join({idOf(i), "player" + idOf(i), "1", "50000", "0", "0", "0", "-2", "0"}, SEPERATOR_ELEMENT));
            const std::string cards = std::to_string(20 + 2 * i) + "#" + std::to_string(21 + 2 * i);
            // Three winners share the three pots; everybody shows.
            const bool wins = i % 3 == 0;
            rows.push_back(join({idOf(i), wins ? "6000" : "-3000", wins ? "56000" : "47000", "0", "0", "900000",
                                 wins ? "0#1#2" : "", std::to_string(1 + i % 9), cards, "1#2#3#4#5"},
                                SEPERATOR_ELEMENT));
        }
        give(scene.get(), CMD_TABLE_INFO,
             join({join({"77", "1000", "0", "9", "", "7", "1"}, SEPERATOR_ELEMENT), join(players, SEPERATOR_ARRAY), "0"},
                  SEPERATOR_DIFF_ARRAY));
        deal();
        endText = join({join({"0", "0", "0", "1#2#3#4#5", "9000#6000#3000"}, SEPERATOR_ELEMENT), join(rows, SEPERATOR_ARRAY)},
                       SEPERATOR_DIFF_ARRAY);
    }
    void deal()
    {
        std::vector<std::string> ids;
        for (int i = 0; i < 9; ++i) ids.push_back(idOf(i));
        give(scene.get(), CMD_START_GAME,
             join({"31", "32", "33", "34", "40#41", "1750", "15000", join(ids, "#")}, SEPERATOR_ELEMENT));
        for (int i = 0; i < 9; ++i)
            give(scene.get(), CMD_BET,
                 join({idOf(i), "0", "1000", "0", "1000", "0", std::to_string(1000 * (i + 1)), idOf((i + 1) % 9), "0"},
                      SEPERATOR_ELEMENT));
        give(scene.get(), CMD_DEAL_CARDS_BETTING, join({"22", "9000#6000", "1#2#3", "200"}, SEPERATOR_ELEMENT));
        give(scene.get(), CMD_DEAL_CARDS_BETTING, join({"22", "9000#6000#3000", "4", "200"}, SEPERATOR_ELEMENT));
        harness.advance(2.0);
    }
};

void BM_PokerEndOfHandNineRows(benchmark::State& state)
{
    FullTable table;
    for (auto _ : state) {
        give(table.scene.get(), CMD_END_GAME, table.endText);
        state.PauseTiming();
        table.scene->clearTable();
        table.deal();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PokerEndOfHandNineRows)->Unit(benchmark::kMicrosecond);

void BM_PokerEndEffectsFrameUpdate(benchmark::State& state)
{
    FullTable table;
    give(table.scene.get(), CMD_END_GAME, table.endText);
    table.harness.advance(2.0);  // the pots fly, the cards turn, the money changes show
    tablebench::updateFrames(state);
}
// 120 frames: the two seconds the effects run.
BENCHMARK(BM_PokerEndEffectsFrameUpdate)->Iterations(120)->Unit(benchmark::kMicrosecond);

void BM_PokerEndEffectsFrameDrawn(benchmark::State& state)
{
    FullTable table;
    give(table.scene.get(), CMD_END_GAME, table.endText);
    table.harness.advance(2.0);
    tablebench::drawnFrames(state);
}
BENCHMARK(BM_PokerEndEffectsFrameDrawn)->Iterations(120)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
