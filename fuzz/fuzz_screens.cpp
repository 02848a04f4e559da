// The screens of the handler fuzz under libFuzzer: an input names a screen, one of the codes it
// registers and the success flag, and carries the field text. The screen's handler of that code
// gets it as a server message and a frame runs. No handler may crash or trip the sanitizers, and
// after a server code no player may show in two seats and no money label be negative or not a
// number (a broken state aborts, so libFuzzer keeps the input).
//
// An input: byte 0 picks the screen (modulo their number), byte 1 the code (modulo the codes the
// screen registers, in their sorted order), bit 0 of byte 2 is the success flag, the rest is the
// field text. A screen stays entered from one input to the next while inputs name it, as it would
// in the game; a handler that leaves it (or unregisters the code) gets a fresh one.
//
// Seeds: with GC_FUZZ_WRITE_SEEDS=<folder> the program writes inputs made of the recorded server
// messages (tests/fixtures/handler_corpus) there and exits; the build does that into
// seeds/fuzz_screens beside the program.
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMJsonMessage.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/testing/TestHarness.h"
#include "support/HandlerFuzzScenes.h"
#include "support/MessageCorpus.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Bench
{
    testsupport::HandlerFuzzStage stage;
    eng::RefPtr<GMBaseScene> scene;
    size_t sceneIndex = SIZE_MAX;
    // The codes each screen registers when it has just entered, sorted (filled on first use).
    std::vector<std::vector<std::string>> codes;
};

Bench* bench = nullptr;

bool serverCode(const std::string& code)
{
    return !code.empty() && std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Makes the screen and enters it (null when it cannot be made).
GMBaseScene* enter(size_t index)
{
    bench->scene = bench->stage.enter(testsupport::handlerFuzzScenes()[index]);
    bench->sceneIndex = index;
    return bench->scene.get();
}

const std::vector<std::string>& codesOf(size_t index)
{
    if (bench->codes[index].empty() && enter(index)) {
        bench->codes[index] = bench->scene->getGMEventCodes();
        std::sort(bench->codes[index].begin(), bench->codes[index].end());
    }
    return bench->codes[index];
}

void prepare()
{
    bench = new Bench();  // lives as long as the process: libFuzzer never returns from its loop
    bench->codes.resize(testsupport::handlerFuzzScenes().size());
    // As the handler fuzz runs them: both connections up against loopback servers in this process.
    if (!bench->stage.start()) std::fprintf(stderr, "fuzz_screens: the stage did not come up\n");
}

// The seeds: for each recorded code its longest message (the most structure to mutate), on the
// screen registering it that has the fewest seeds so far, and an empty message of its first code
// for a screen none of whose codes was recorded. Every seed costs a fresh screen at the start of
// a run (the fuzzer runs them by size, not by screen), so there are about a hundred; mutating the
// first byte carries a message to the other screens.
int writeSeeds(const std::string& folder)
{
    std::filesystem::create_directories(folder);
    const auto corpus = testsupport::MessageCorpus::load(GC_SOURCE_DIR "/tests/fixtures/handler_corpus");
    const size_t screens = testsupport::handlerFuzzScenes().size();
    std::vector<size_t> seeded(screens, 0);
    size_t written = 0;
    auto write = [&](size_t screen, size_t code, bool success, const std::string& fields) {
        std::string input{char(screen), char(code), char(success ? 1 : 0)};
        input += fields;
        std::ofstream out(folder + "/" + testsupport::handlerFuzzScenes()[screen].name + "_" + codesOf(screen)[code], std::ios::binary);
        out << input;
        written += out.good();
        ++seeded[screen];
    };
    for (const auto& recorded : corpus) {
        const auto longest = std::max_element(recorded.second.begin(), recorded.second.end(),
                                              [](const auto& a, const auto& b) { return a.fields.size() < b.fields.size(); });
        if (longest == recorded.second.end()) continue;
        size_t best = screens, at = 0;
        for (size_t screen = 0; screen < screens; ++screen) {
            const std::vector<std::string>& codes = codesOf(screen);
            const auto found = std::find(codes.begin(), codes.end(), recorded.first);
            if (found == codes.end() || found - codes.begin() > 255) continue;
            if (best == screens || seeded[screen] < seeded[best]) {
                best = screen;
                at = size_t(found - codes.begin());
            }
        }
        if (best < screens) write(best, at, longest->success, longest->fields);
    }
    for (size_t screen = 0; screen < screens; ++screen)
        if (seeded[screen] == 0 && !codesOf(screen).empty()) write(screen, 0, true, "");
    std::fprintf(stderr, "fuzz_screens: %zu seeds written to %s\n", written, folder.c_str());
    return written > 0 ? 0 : 1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Many messages: the lines still go to the harness (which drops them after each input), not
    // to the console.
    eng::Log::setConsoleEnabled(false);
    prepare();
    if (const char* folder = std::getenv("GC_FUZZ_WRITE_SEEDS")) std::exit(writeSeeds(folder));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3) return 0;
    const size_t index = data[0] % testsupport::handlerFuzzScenes().size();
    const std::vector<std::string>& codes = codesOf(index);
    if (codes.empty()) return 0;
    const std::string& code = codes[data[1] % codes.size()];
    eng::TestHarness& harness = bench->stage.harness;
    if (bench->sceneIndex != index || harness.runningScene() != bench->scene.get() || !bench->scene->hasGMEvent(code)) {
        if (!enter(index) || !bench->scene->hasGMEvent(code)) return 0;  // registered only in some states
    }
    GMJsonMessage message(code);
    message.setSuccess(data[2] & 1);
    message.setDataReceiver(std::string(reinterpret_cast<const char*>(data) + 3, size - 3));
    bench->scene->callGMEvent(code, message);
    harness.runFrames(1);
    harness.clearLog();
    // Local events (named, not numbered) carry what the client itself decided: the state is
    // checked after server codes only.
    if (serverCode(code)) {
        const std::string problem = testsupport::stateProblem(harness, harness.runningScene());
        if (!problem.empty()) {
            std::fprintf(stderr, "fuzz_screens: %s after %s at %s\n", problem.c_str(), code.c_str(),
                         testsupport::handlerFuzzScenes()[index].name);
            std::abort();
        }
    }
    return 0;
}
