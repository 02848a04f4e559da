// The shedding tables (Tien Len, Sam) in the middle of a round (the own hand, another player's
// single on the table): a tap on a hand card with the rules' suggestions, and the "1104" handler
// of another player's play with the beating search and the dimming, each followed by the frame
// that shows it. The goal is the whole frame, rules included, well inside 1 ms.
#include "TableBenchKit.h"

#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMSeparators.h"
#include "Classes/tables/GMCardInGame.h"
#include "Classes/tables/GMCardInGameTLMN.h"
#include "Classes/tables/GMSamCard.h"
#include "Classes/tables/GMSamScene.h"
#include "Classes/tables/GMTienLenScene.h"

#include <string>
#include <vector>

namespace {

using tablebench::give;
using tablebench::join;

// Card index of a value (1 ace .. 13 king) and a suit (1 spades .. 4 hearts).
int card(int value, int suit) { return (suit - 1) * 13 + value; }

std::string cardText(const std::vector<int>& cards)
{
    std::string out;
    for (int c : cards) out += (out.empty() ? "" : "#") + std::to_string(c);
    return out;
}

// What differs between the two games' round: the hand, the deal message and its start.
struct TienLen
{
    using Scene = GMTienLenScene;
    static constexpr const char* kCount = "13";
    static std::vector<int> hand()
    {
        return {card(3, 1), card(3, 2), card(4, 1), card(5, 2), card(6, 3), card(7, 4), card(9, 1),
                card(9, 2), card(9, 3), card(9, 4), card(12, 2), card(1, 3), card(2, 1)};
    }
    static void deal(Scene* scene, const std::vector<int>& own)
    {
        give(scene, CMD_DEAL_CARDS, join({"11", cardText(own), "0", "11#22"}, SEPERATOR_ELEMENT));
    }
    static void start(Scene*) {}
};

struct Sam
{
    using Scene = GMSamScene;
    static constexpr const char* kCount = "10";
    static std::vector<int> hand()
    {
        return {card(3, 1), card(4, 1), card(5, 2), card(6, 3), card(9, 1),
                card(9, 2), card(9, 3), card(9, 4), card(1, 3), card(2, 1)};
    }
    static void deal(Scene* scene, const std::vector<int>& own)
    {
        give(scene, CMD_DEAL_CARDS, join({"0", cardText(own), "5000", "11#22"}, SEPERATOR_ELEMENT));
    }
    // Nobody announces; alice leads.
    static void start(Scene* scene) { give(scene, CMD_SAM_ANNOUNCE, join({"0", "11"}, SEPERATOR_ELEMENT)); }
};

// The local player (22) holds pairs, a run and a four of a kind; alice (11) has played the eight
// of spades and it is the local player's turn.
template <class Game>
struct MidRound
{
    tablebench::QuietLog quiet;
    eng::TestHarness harness;
    eng::RefPtr<typename Game::Scene> scene;
    const std::string aliceSingle = join({"11", "22", std::to_string(card(8, 1)), "0", "0", "0"}, SEPERATOR_ELEMENT);

    MidRound()
    {
        GMCommon::getInstance()->mMe.mUserID = 22;
        tablebench::loadSheets(harness, {{kPathCards, kKeyCards}, {kPathPhom, kKeyPhom}, {kPathRes, kKeyRes},
                                         {kPathSam, kKeySam}, {kPathChat, kKeyChat}, {kPathSysDialog, kKeySysDialog}});
        scene = Game::Scene::create();
        harness.enterScene(scene.get());
        const std::string table = join({"77", "1000", "0", "4", "", "3", "1", "1"}, SEPERATOR_ELEMENT);
        const std::string players =
            join({join({"11", "alice", "", "50000", "0", "0", "0", Game::kCount}, SEPERATOR_ELEMENT),
                  join({"22", "player22", "", "50000", "0", "0", "0", Game::kCount}, SEPERATOR_ELEMENT)},
                 SEPERATOR_ARRAY);
        give(scene.get(), CMD_TABLE_INFO, join({table, players, "0"}, SEPERATOR_DIFF_ARRAY));
        Game::deal(scene.get(), Game::hand());
        harness.advance(2.0);
        Game::start(scene.get());
        give(scene.get(), CMD_PLAY_CARDS, aliceSingle);
        harness.advance(1.0);
    }
};

template <class Game>
void BM_TapWithSuggestionsAndFrame(benchmark::State& state)
{
    MidRound<Game> table;
    auto* hand = table.scene->getCardHand();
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

template <class Game>
void BM_AnotherPlayersPlayAndFrame(benchmark::State& state)
{
    MidRound<Game> table;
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

BENCHMARK_TEMPLATE(BM_TapWithSuggestionsAndFrame, TienLen)->Name("BM_TienLenTapWithSuggestionsAndFrame")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_AnotherPlayersPlayAndFrame, TienLen)->Name("BM_TienLenAnotherPlayersPlayAndFrame")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_TapWithSuggestionsAndFrame, Sam)->Name("BM_SamTapWithSuggestionsAndFrame")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_AnotherPlayersPlayAndFrame, Sam)->Name("BM_SamAnotherPlayersPlayAndFrame")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
