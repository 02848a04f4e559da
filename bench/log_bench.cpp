// Cost of a log line with the console off: the price every sent or received message pays.
#include <benchmark/benchmark.h>

#include "engine/base/Log.h"

static void BM_LogLineNoConsole(benchmark::State& state)
{
    eng::Log::setConsoleEnabled(false);
    for (auto _ : state) eng::log("GMConnection::send %s %d", "1000", 42);
    eng::Log::setConsoleEnabled(true);
}
BENCHMARK(BM_LogLineNoConsole);

BENCHMARK_MAIN();
