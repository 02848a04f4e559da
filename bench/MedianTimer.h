// Times every call of a benchmark on its own and reports the median per call as the counter
// "median_us" (with "calls", the calls per pass). Use with UseManualTime() and a fixed number of
// iterations: each iteration makes one pass over `count` calls.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

template <class Call>
void timeEachCall(benchmark::State& state, size_t count, Call call)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> samples;
    samples.reserve(count * 4);
    for (auto _ : state) {
        double total = 0;
        for (size_t i = 0; i < count; ++i) {
            const auto start = Clock::now();
            call(i);
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            samples.push_back(seconds);
            total += seconds;
        }
        state.SetIterationTime(total);
    }
    if (samples.empty()) return;
    std::nth_element(samples.begin(), samples.begin() + static_cast<long>(samples.size() / 2), samples.end());
    state.counters["median_us"] = samples[samples.size() / 2] * 1e6;
    state.counters["calls"] = static_cast<double>(count);
}
