// The lobby's enter-zone reply: reading it, and reading it plus building and laying out its tiles (into
// an empty lobby, or in place of the tiles of a reply before), from 287 to 28 700 tables (1x to 100x,
// the message log off). All should grow linearly. Goals for the first reply: 2 000 tables within
// 10 ms, 28 700 within 100 ms; the parse alone is each case's baseline in the same run.
#include <benchmark/benchmark.h>

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/screens/GMLobbyScene.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestHarness.h"
#include "tools/localserver/GameFrame.h"

#include <iterator>
#include <string>
#include <utility>

namespace {

using localserver::GameFrame;

// Eight rooms; tables spread over them with a few seated players each.
std::string enterZone(int tables)
{
    std::string out;
    constexpr int kRooms = 8;
    for (int r = 0; r < kRooms; ++r) {
        if (r) out += SEPERATOR_DIFF_ARRAY;
        out += std::to_string(r + 1) + SEPERATOR_ELEMENT + std::to_string(100 * (r + 1));
        for (int t = r; t < tables; t += kRooms) {
            out += SEPERATOR_ARRAY;
            out += GameFrame::joined({std::to_string(t + 1), std::to_string(1 + t % 3), "0", std::to_string(1000 + t), "4",
                                      "x", t % 2 ? "1" : "0", "ann,100;bob,200"},
                                     SEPERATOR_ELEMENT);
        }
    }
    return out;
}

void BM_LobbyParseEnterZone(benchmark::State& state)
{
    const std::string payload = enterZone(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(GMLobbyScene::parseEnterZone(payload));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LobbyParseEnterZone)->Arg(287)->Arg(2000)->Arg(2870)->Arg(28700)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// A lobby on the test clock with the sheets its tiles draw from, loaded as the loading screen
// does.
struct LobbyBench
{
    eng::TestHarness harness;

    LobbyBench()
    {
        eng::Log::setEnabled(false);
        int loaded = 0;
        const std::pair<const char*, const char*> sheets[] = {
            {kPathLobby, kKeyLobby}, {kPathSelectGame, kKeySelectGame}, {kPathPhom, kKeyPhom}, {kPathSysDialog, kKeySysDialog}};
        for (const auto& [path, key] : sheets)
            GMImageManager::getInstance()->load_plist(path, key, [&](const std::string&, const std::string&, bool) { ++loaded; });
        harness.runUntil([&] { return loaded == int(std::size(sheets)); });
        GMCommon::getInstance()->mMe.mZoneID = 5;
    }
    ~LobbyBench() { eng::Log::setEnabled(true); }

    eng::RefPtr<GMLobbyScene> enter()
    {
        eng::RefPtr<GMLobbyScene> lobby(GMLobbyScene::create());
        harness.enterScene(lobby.get());
        harness.runFrames(2);
        return lobby;
    }

    static GMJsonMessage reply(int tables)
    {
        GMJsonMessage message(CMD_ENTER_ZONE);
        message.setSuccess(true);
        message.setDataReceiver(enterZone(tables));
        return message;
    }
};

// A reply that replaces the tiles of the one before: the old tiles go, the new ones are built.
void BM_LobbyEnterZoneReply(benchmark::State& state)
{
    LobbyBench bench;
    eng::RefPtr<GMLobbyScene> lobby = bench.enter();
    const GMJsonMessage reply = LobbyBench::reply(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        lobby->callGMEvent(CMD_ENTER_ZONE, reply);
        bench.harness.runFrames(1);  // the list lays its columns out on the next frame
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LobbyEnterZoneReply)->Arg(287)->Arg(2000)->Arg(2870)->Arg(28700)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// The reply a player waits for on entering a lobby: the tiles built into an empty list.
void BM_LobbyFirstEnterZoneReply(benchmark::State& state)
{
    LobbyBench bench;
    const GMJsonMessage reply = LobbyBench::reply(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        eng::RefPtr<GMLobbyScene> lobby = bench.enter();
        state.ResumeTiming();
        lobby->callGMEvent(CMD_ENTER_ZONE, reply);
        bench.harness.runFrames(1);
        state.PauseTiming();
        lobby = nullptr;
        bench.harness.enterScene(eng::Scene::create());
        bench.harness.runFrames(1);
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LobbyFirstEnterZoneReply)->Arg(287)->Arg(2000)->Arg(2870)->Arg(28700)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
