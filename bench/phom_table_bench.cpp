// The Phom table late in a deal (four seats with discards, taken cards and laid melds, the own hand
// of ten counted cards): the button refresh with its U and take checks, the "1104" handler of another
// seat's discard, and whole frames, updated only and drawn by the software renderer.
#include "TableBenchKit.h"

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/phom_maubinh/GMPhomScene.h"
#include "Classes/phom_maubinh/GMPhomUser.h"
#include "Classes/tables/GMCard.h"

#include <string>

namespace {

using tablebench::give;
using tablebench::join;

std::string player(const std::string& id, const std::string& fire, const std::string& eat, const std::string& phom)
{
    return join({id, "player" + id, "", "5000", "0", "0", "0", fire, eat, phom}, SEPERATOR_ELEMENT);
}

// A table in the lay-down phase: three discards a seat, taken cards and melds laid; the local
// player (22) holds ten cards and it is his turn.
struct LateDeal : tablebench::Table<GMPhomScene>
{
    LateDeal() : Table({{kPathCards, kKeyCards}, {kPathPhom, kKeyPhom}, {kPathRes, kKeyRes},
                        {kPathChat, kKeyChat}, {kPathSysDialog, kKeySysDialog}})
    {
        const std::string head = join({"1", "1000", "3", "1", "0", "1", "22", "12", "2#3#4#22#35#48#7#46#13#30", "0",
                                       "77", "4"},
                                      SEPERATOR_ELEMENT);
        const std::string players = join({player("22", "51#50#49", "", ""), player("11", "14#15#16", "17", "17#18#19"),
                                          player("33", "27#28#29", "", "40#41#42;31#44#5"),
                                          player("44", "36#37#38", "", "")},
                                         SEPERATOR_ARRAY);
        give(scene.get(), CMD_RECONNECT_TABLE, join({head, players}, SEPERATOR_DIFF_ARRAY));
        harness.advance(2.0);
    }
};

void BM_PhomRefreshButtonUI(benchmark::State& state)
{
    LateDeal table;
    for (auto _ : state) table.scene->refreshButtonUI();
}
BENCHMARK(BM_PhomRefreshButtonUI)->Unit(benchmark::kMicrosecond);

void BM_PhomDiscardOfAnotherSeat(benchmark::State& state)
{
    LateDeal table;
    GMPhomUser* dave = table.scene->findUserbyID(table.scene->getSeats(), 44);
    table.scene->onTurn(44, kTimeThinkingPhom);
    for (auto _ : state) {
        give(table.scene.get(), CMD_PLAY_CARDS, join({"39", "22"}, SEPERATOR_ELEMENT));
        state.PauseTiming();
        // Undo the discard and give dave the turn again, so that every iteration plays the same card.
        if (GMCard* played = dave->getCardFireEnd()) {
            dave->eraseCardFire(played);
            played->setVisible(false);
        }
        table.scene->onTurn(44, kTimeThinkingPhom);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PhomDiscardOfAnotherSeat)->Unit(benchmark::kMicrosecond);

void BM_PhomLateDealFrameUpdate(benchmark::State& state)
{
    LateDeal table;
    tablebench::updateFrames(state);
}
BENCHMARK(BM_PhomLateDealFrameUpdate)->Unit(benchmark::kMicrosecond);

void BM_PhomLateDealFrameDrawn(benchmark::State& state)
{
    LateDeal table;
    tablebench::drawnFrames(state);
}
BENCHMARK(BM_PhomLateDealFrameDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
