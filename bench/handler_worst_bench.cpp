// The slowest server message the handler fuzz met on each screen (tests/fixtures/handler_worst,
// saved by the fuzz with GC_HANDLER_FUZZ_WORST), handed to a fresh screen of its kind with one
// frame after it, as the fuzz times it. Goal: at most 50 ms a message in Release, so that no
// message a hostile server can send stalls the game for more than a few frames.
#include <benchmark/benchmark.h>

#include "Classes/core/GMJsonMessage.h"
#include "engine/base/Log.h"
#include "support/HandlerFuzzScenes.h"
#include "support/MessageCorpus.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

void BM_WorstMessage(benchmark::State& state, const testsupport::FuzzScene* entry,
                     const testsupport::CorpusMessage& recorded)
{
    eng::Log::setConsoleEnabled(false);
    testsupport::HandlerFuzzStage stage;
    if (!stage.start()) {
        state.SkipWithError("the game servers did not start");
        stage.stop();
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        eng::RefPtr<GMBaseScene> scene = stage.enter(*entry);
        GMJsonMessage message(recorded.code);
        message.setSuccess(recorded.success);
        message.setDataReceiver(recorded.fields);
        state.ResumeTiming();
        if (scene) scene->callGMEvent(recorded.code, message);
        stage.harness.runFrames(1);
    }
    state.SetLabel(std::to_string(recorded.fields.size()) + " bytes");
    stage.stop();
    eng::Log::setConsoleEnabled(true);
}

}  // namespace

int main(int argc, char** argv)
{
    // One file a screen, named after it.
    const std::filesystem::path folder = GC_TEST_FIXTURES "/handler_worst";
    std::error_code error;
    for (const auto& file : std::filesystem::directory_iterator(folder, error)) {
        const testsupport::FuzzScene* entry = testsupport::findFuzzScene(file.path().stem().string());
        if (!entry) {
            std::fprintf(stderr, "no screen named %s\n", file.path().stem().c_str());
            continue;
        }
        for (const auto& [code, messages] : testsupport::MessageCorpus::load(file.path().string()))
            for (const testsupport::CorpusMessage& message : messages)
                benchmark::RegisterBenchmark(("BM_WorstMessage/" + std::string(entry->name) + "/" + code).c_str(),
                                             BM_WorstMessage, entry, message)
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(5);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
