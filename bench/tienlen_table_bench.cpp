// The Tien Len table in the middle of a round (the own 13-card hand, another player's single on the
// table): a tap on a hand card with the rules' suggestions, and the "1104" handler of another
// player's play with the beating search and the dimming, each followed by the frame that shows it.
// The goal is the whole frame, rules included, well inside 1 ms.
#include <benchmark/benchmark.h>

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/tables/GMCardInGameTLMN.h"
#include "Classes/tables/GMSamCard.h"
#include "Classes/tables/GMTienLenScene.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/testing/TestHarness.h"

#include <string>

namespace {

std::string join(std::initializer_list<std::string> values, const char* separator)
{
    std::string out;
    bool first = true;
    for (const std::string& v : values) {
        out += (first ? "" : separator) + v;
        first = false;
    }
    return out;
}

void give(GMTienLenScene* scene, const char* code, const std::string& payload)
{
    GMJsonMessage message(code);
    message.setSuccess(true);
    message.setDataReceiver(payload);
    scene->callGMEvent(code, message);
}

// Card index of a value (1 ace .. 13 king) and a suit (1 spades .. 4 hearts).
int card(int value, int suit) { return (suit - 1) * 13 + value; }

// The local player (22) holds pairs, a run and a four of a kind; alice (11) has played the eight
// of spades and it is the local player's turn.
struct MidRound
{
    eng::TestHarness harness;
    eng::RefPtr<GMTienLenScene> scene;
    const std::string aliceSingle = join({"11", "22", std::to_string(card(8, 1)), "0", "0", "0"}, SEPERATOR_ELEMENT);

    MidRound()
    {
        eng::Log::setConsoleEnabled(false);
        GMCommon::getInstance()->mMe.mUserID = 22;
        for (const auto& [path, key] : {std::pair{kPathCards, kKeyCards}, {kPathPhom, kKeyPhom}, {kPathRes, kKeyRes},
                                        {kPathSam, kKeySam}, {kPathChat, kKeyChat}, {kPathSysDialog, kKeySysDialog}}) {
            bool done = false;
            GMImageManager::getInstance()->load_plist(path, key, [&](const std::string&, const std::string&, bool) { done = true; });
            harness.runUntil([&] { return done; });
        }
        scene = GMTienLenScene::create();
        harness.enterScene(scene.get());
        const std::string table = join({"77", "1000", "0", "4", "", "3", "1", "1"}, SEPERATOR_ELEMENT);
        const std::string players = join({join({"11", "alice", "", "50000", "0", "0", "0", "13"}, SEPERATOR_ELEMENT),
                                          join({"22", "player22", "", "50000", "0", "0", "0", "13"}, SEPERATOR_ELEMENT)},
                                         SEPERATOR_ARRAY);
        give(scene.get(), CMD_TABLE_INFO, join({table, players, "0"}, SEPERATOR_DIFF_ARRAY));
        const int hand[] = {card(3, 1), card(3, 2), card(4, 1), card(5, 2), card(6, 3), card(7, 4), card(9, 1),
                            card(9, 2), card(9, 3), card(9, 4), card(12, 2), card(1, 3), card(2, 1)};
        std::string cards;
        for (int c : hand) cards += (cards.empty() ? "" : "#") + std::to_string(c);
        give(scene.get(), CMD_DEAL_CARDS, join({"11", cards, "0", "11#22"}, SEPERATOR_ELEMENT));
        harness.advance(2.0);
        give(scene.get(), CMD_PLAY_CARDS, aliceSingle);
        harness.advance(1.0);
    }
    ~MidRound() { eng::Log::setConsoleEnabled(true); }
};

void BM_TienLenTapWithSuggestionsAndFrame(benchmark::State& state)
{
    MidRound table;
    GMCardInGameTLMN* hand = table.scene->getCardHand();
    GMSamCard* nine = hand->getCardByID(card(9, 1));
    eng::Director* director = eng::Director::getInstance();
    for (auto _ : state) {
        hand->cardPressed(nine);
        director->mainLoop(1.0f / 60.0f);
        state.PauseTiming();
        hand->noClickAllCard();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TienLenTapWithSuggestionsAndFrame)->Unit(benchmark::kMicrosecond);

void BM_TienLenAnotherPlayersPlayAndFrame(benchmark::State& state)
{
    MidRound table;
    eng::Director* director = eng::Director::getInstance();
    // Each pass starts a fresh round (the local player passes and alice leads), so that every
    // measured play meets the same table.
    const std::string newRound = join({"22", "11", "", "0", "1", "1"}, SEPERATOR_ELEMENT);
    for (auto _ : state) {
        give(table.scene.get(), CMD_PLAY_CARDS, table.aliceSingle);
        director->mainLoop(1.0f / 60.0f);
        state.PauseTiming();
        give(table.scene.get(), CMD_PLAY_CARDS, newRound);
        director->mainLoop(1.0f / 60.0f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TienLenAnotherPlayersPlayAndFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
