// The Lieng table at the end of a full game: nine seats in the deal, the "1114" handler with nine
// rows (sort, money effects, the winner's light, hands turned up), and the frames of the results
// shown, updated only and drawn by the software renderer.
#include "TableBenchKit.h"

#include "Classes/betting/GMLiengScene.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMSeparators.h"

#include <string>
#include <vector>

namespace {

using tablebench::give;
using tablebench::join;

// Nine players seated (the local player 22 among them), dealt in.
struct FullTable : tablebench::Table<GMLiengScene>
{
    std::string endText;

    // The base gets the sheets and the zone before this body runs, so scene and harness can be
    // used here. The table info has to seat the players before deal() names them.
    FullTable() : Table({{kPathCards, kKeyCards}, {kPathPhom, kKeyPhom}, {kPathRes, kKeyRes},
                         {kPathLieng, kKeyLieng}, {kPathPoker, kKeyPoker}, {kPathBinh, kKeyBinh},
                         {kPathChat, kKeyChat}, {kPathSysDialog, kKeySysDialog}}, GMLiengScene::kZone)
    {
        std::vector<std::string> players, ids, rows;
        for (int i = 0; i < 9; ++i) {
            // Ids are 22, then 31 to 38. deal() builds the same list in the same order, and the
            // two must stay in step.
            const std::string id = std::to_string(i == 0 ? 22 : 30 + i);
            players.push_back(join({id, "player" + id, "1", "50000", "0", "0", "0", "-2", "0"}, SEPERATOR_ELEMENT));
            ids.push_back(id);
            // Seat i holds i+1, i+14 and i+27, so no card appears twice among the nine hands, and
            // seat 0 gets the 1#14#27 that deal() sends.
            const std::string cards = join({std::to_string(1 + i), std::to_string(14 + i), std::to_string(27 + i)}, "#");
            // Seat 4 gains the 1000 lost by each of the other eight: 50000 becomes 58000 for it
            // and 49000 for them. (i * 37) % 10 gives 0, 7, 4, 1, 8, 5, 2, 9, 6: all different and
            // out of order.
            rows.push_back(join({id, i == 4 ? "8000" : "-1000", i == 4 ? "58000" : "49000", "0", "0", "900000", cards,
                                 std::to_string((i * 37) % 10), "1000"},
                                SEPERATOR_ELEMENT));
        }
        give(scene.get(), CMD_TABLE_INFO,
             join({join({"77", "1000", "0", "9", "", "7", "1"}, SEPERATOR_ELEMENT), join(players, SEPERATOR_ARRAY), "0", "22"},
                  SEPERATOR_DIFF_ARRAY));
        deal();
        endText = join({join({"0", "31", "0", "0", "0", "9000"}, SEPERATOR_ELEMENT), join(rows, SEPERATOR_ARRAY)},
                       SEPERATOR_DIFF_ARRAY);
    }
    void deal()
    {
        std::vector<std::string> ids;
        for (int i = 0; i < 9; ++i) ids.push_back(std::to_string(i == 0 ? 22 : 30 + i));
        give(scene.get(), CMD_START_GAME, join({"31", "1#14#27", "5", "20000", join(ids, "#")}, SEPERATOR_ELEMENT));
        // Lets the deal play for 2.5 s on the harness clock before anything else is sent.
        harness.advance(2.5);
    }
};

void BM_LiengEndOfGameNineRows(benchmark::State& state)
{
    FullTable table;
    for (auto _ : state) {
        // Only this call is timed; the text was built once with the table.
        give(table.scene.get(), CMD_END_GAME, table.endText);
        state.PauseTiming();
        // The reset and a new deal run off the clock, so each end of game meets a table in play.
        table.scene->onReset();
        table.deal();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LiengEndOfGameNineRows)->Unit(benchmark::kMicrosecond);

void BM_LiengEndShownFrameUpdate(benchmark::State& state)
{
    FullTable table;
    // Sent once, before the timed frames; the table must outlive them, though updateFrames is
    // handed only the state.
    give(table.scene.get(), CMD_END_GAME, table.endText);
    tablebench::updateFrames(state);
}
BENCHMARK(BM_LiengEndShownFrameUpdate)->Unit(benchmark::kMicrosecond);

void BM_LiengEndShownFrameDrawn(benchmark::State& state)
{
    FullTable table;
    give(table.scene.get(), CMD_END_GAME, table.endText);
    tablebench::drawnFrames(state);
}
BENCHMARK(BM_LiengEndShownFrameDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
