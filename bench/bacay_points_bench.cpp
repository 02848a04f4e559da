// The points of a Ba Cay hand, as the table computes them when the player reveals the cards, over
// 1000 seeded three-card hands. "median_us" is the median per call (goal: at most 50 us).
#include <benchmark/benchmark.h>

#include "MedianTimer.h"
#include "Classes/betting/GMBaCayScene.h"

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

const std::vector<std::string>& hands()
{
    static std::vector<std::string> all;
    if (!all.empty()) return all;
    std::mt19937 rng(311);
    std::vector<int> deck(52);
    std::iota(deck.begin(), deck.end(), 1);
    for (int i = 0; i < 1000; ++i) {
        std::shuffle(deck.begin(), deck.end(), rng);
        all.push_back(std::to_string(deck[0]) + "#" + std::to_string(deck[1]) + "#" + std::to_string(deck[2]));
    }
    return all;
}

void PointsOfAHand(benchmark::State& state)
{
    const auto& list = hands();
    timeEachCall(state, list.size(), [&](size_t i) { benchmark::DoNotOptimize(GMBaCayScene::caculatePointOfCards(list[i])); });
}
BENCHMARK(PointsOfAHand)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
