// The Mau Binh table of four in a deal: one swap of the local arrangement with its three
// classifications and the fouled check (goal: at most 50 us), and whole frames of the comparison
// with four seats of 13 cards, updated only (goal 1 ms) and drawn by the software renderer (goal
// 8 ms).
#include "TableBenchKit.h"

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/phom_maubinh/GMMauBinhScene.h"
#include "Classes/phom_maubinh/GMMauBinhUser.h"
#include "Classes/tables/GMCard.h"

#include <string>

namespace {

using tablebench::give;
using tablebench::join;

std::string waiting(const std::string& id) { return join({id, "player" + id, "", "5000", "0", "1", "0"}, SEPERATOR_ELEMENT); }

// Four seated (22 the local player), dealt, the arrangement open.
struct Deal : tablebench::Table<GMMauBinhScene>
{
    Deal() : Table({{kPathCards, kKeyCards}, {kPathPhom, kKeyPhom}, {kPathRes, kKeyRes},
                    {kPathBinh, kKeyBinh}, {kPathPoker, kKeyPoker}, {kPathSysDialog, kKeySysDialog}})
    {
        const std::string head = join({"77", "1000", "0", "4", "", "3", "1", "0", "0"}, SEPERATOR_ELEMENT);
        give(scene.get(), CMD_TABLE_INFO,
             join({head, join({waiting("22"), waiting("11"), waiting("33"), waiting("44")}, SEPERATOR_ARRAY), "0"},
                  SEPERATOR_DIFF_ARRAY));
        give(scene.get(), CMD_START_GAME,
             join({"1#14#27#2#3#13#25#35#46#18#43#32#21", "65000", "0", "22#11#33#44"}, SEPERATOR_ELEMENT));
        harness.advance(2.0);
    }

    // The first chi compared: every seat's five cards turn in the compare layout.
    void compareFirstChi()
    {
        std::string groups;
        const char* ids[] = {"22", "11", "33", "44"};
        const char* cards[] = {"1#14#27#2#3", "5#6#7#8#9", "15#16#17#19#20", "28#29#30#31#33"};
        for (int i = 0; i < 4; ++i) {
            std::string rows = join({ids[i], "0", "1", cards[i], "1"}, SEPERATOR_ELEMENT);
            for (int j = 0; j < 4; ++j)
                if (j != i) rows += SEPERATOR_ARRAY + join({ids[j], i < j ? "1000" : "-1000", "1"}, SEPERATOR_ELEMENT);
            groups += (groups.empty() ? "" : SEPERATOR_DIFF_ARRAY) + rows;
        }
        give(scene.get(), CMD_BINH_COMPARE, groups);
        harness.advance(1.5);  // the reveals under way
    }
};

void BM_MauBinhSwapAndCheck(benchmark::State& state)
{
    Deal table;
    GMMauBinhUser* me = table.scene->getUserMe();
    GMCard* back = me->GetChi1Cards().at(2);
    GMCard* front = me->GetChi3Cards().at(2);
    for (auto _ : state) {
        me->Me_Swap2GMCard(back, front);
        table.scene->computeStrongCardList(true, false);
        benchmark::DoNotOptimize(table.scene->getFouled());
    }
}
BENCHMARK(BM_MauBinhSwapAndCheck)->Unit(benchmark::kMicrosecond);

void BM_MauBinhCompareFrameUpdate(benchmark::State& state)
{
    Deal table;
    table.compareFirstChi();
    tablebench::updateFrames(state);
}
// 300 frames: five seconds of the 5.544 s a chi is shown.
BENCHMARK(BM_MauBinhCompareFrameUpdate)->Iterations(300)->Unit(benchmark::kMicrosecond);

void BM_MauBinhCompareFrameDrawn(benchmark::State& state)
{
    Deal table;
    table.compareFirstChi();
    tablebench::drawnFrames(state);
}
BENCHMARK(BM_MauBinhCompareFrameDrawn)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
