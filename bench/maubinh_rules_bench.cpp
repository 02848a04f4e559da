// One Mau Binh arrangement checked as the table checks it on every change: the three chis
// classified and the fouled-hand rule applied, over 1000 seeded deals laid out as dealt (cards 1-5
// the back, 6-10 the middle, 11-13 the front). "median_us" is the median per arrangement
// (goal: at most 50 us).
#include <benchmark/benchmark.h>

#include "MedianTimer.h"
#include "Classes/phom_maubinh/GMLogicMauBinh.h"
#include "engine/base/RefPtr.h"

#include <algorithm>
#include <numeric>
#include <random>

namespace {

using CardList = GMLogicMauBinh::CardList;

struct Arrangement
{
    CardList chi[3];
};

const std::vector<Arrangement>& arrangements()
{
    static std::vector<eng::RefPtr<GMCard>> deck;
    static std::vector<Arrangement> all;
    if (!all.empty()) return all;
    for (int index = 1; index <= 52; ++index) {
        deck.emplace_back(GMCard::create());
        deck.back()->setServerIndex(index);
    }
    std::mt19937 rng(1414);
    std::vector<int> order(52);
    std::iota(order.begin(), order.end(), 0);
    for (int i = 0; i < 1000; ++i) {
        std::shuffle(order.begin(), order.end(), rng);
        Arrangement a;
        for (int k = 0; k < 13; ++k) a.chi[k < 5 ? 0 : k < 10 ? 1 : 2].pushBack(deck[static_cast<size_t>(order[k])].get());
        all.push_back(a);
    }
    return all;
}

void ClassifyAndCheckFouled(benchmark::State& state)
{
    const auto& list = arrangements();
    auto* rules = GMLogicMauBinh::getInstance();
    timeEachCall(state, list.size(), [&](size_t i) {
        const Arrangement& a = list[i];
        const GMChiData back = rules->getChiType(a.chi[0]);
        const GMChiData middle = rules->getChiType(a.chi[1]);
        const GMChiData front = rules->getChiType(a.chi[2]);
        benchmark::DoNotOptimize(rules->isArrangementFouled(back, middle, front));
    });
}
BENCHMARK(ClassifyAndCheckFouled)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
