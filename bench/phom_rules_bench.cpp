// The Phom rules over 1000 seeded hands of 9 to 11 cards with 0 to 3 taken cards: the meld search,
// the take, discard and U checks and the hand arrangement, one call per iteration (cycling
// through the hands). The search's log lines are formatted as in the game, with the console off.
#include <benchmark/benchmark.h>

#include "Classes/phom_maubinh/GMLogicPhom2.h"
#include "Classes/tables/GMCard.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <numeric>
#include <random>

namespace {

struct Hand
{
    GMCards cards;
    GMCardGroups melds;
    eng::RefPtr<GMCard> offered;  // a card from outside the hand
    eng::RefPtr<GMCard> chosen;   // a card of the hand
};

const std::vector<Hand>& hands()
{
    static const std::vector<Hand> all = [] {
        eng::Log::setConsoleEnabled(false);
        std::vector<Hand> out(1000);
        std::vector<int> deck(52);
        std::iota(deck.begin(), deck.end(), 1);
        std::mt19937 rng(20261228);
        for (Hand& hand : out) {
            std::shuffle(deck.begin(), deck.end(), rng);
            const int size = 9 + static_cast<int>(rng() % 3);
            const int taken = static_cast<int>(rng() % 4);
            for (int i = 0; i < size; ++i) {
                GMCard* card = GMCard::create();
                card->setIndex(deck[static_cast<size_t>(i)]);
                card->setEated(i < taken);
                hand.cards.pushBack(card);
            }
            std::shuffle(hand.cards.data().begin(), hand.cards.data().end(), rng);
            hand.offered = GMCard::create();
            hand.offered->setIndex(deck[static_cast<size_t>(size)]);
            hand.chosen = hand.cards[rng() % static_cast<size_t>(size)];
            for (const GMPhomObject2* meld : GMLogicPhom2::getInstance()->findPhom(hand.cards)) {
                GMCards group;
                for (const PhomCard2* card : meld->getCards())
                    group.pushBack(GMLogicPhom2::getInstance()->findGMCardByIndex(hand.cards, card->getServerValue()));
                hand.melds.push_back(group);
            }
        }
        eng::AutoreleasePool::getInstance().clear();
        return out;
    }();
    return all;
}

template <class Call>
void runOverHands(benchmark::State& state, Call call)
{
    const std::vector<Hand>& all = hands();
    eng::Log::setConsoleEnabled(false);
    size_t i = 0;
    for (auto _ : state) {
        call(all[i]);
        eng::AutoreleasePool::getInstance().clear();  // what the end of a frame does
        i = (i + 1) % all.size();
    }
    eng::Log::setConsoleEnabled(true);
}

void BM_PhomFindPhom(benchmark::State& state)
{
    runOverHands(state, [](const Hand& h) { benchmark::DoNotOptimize(GMLogicPhom2::getInstance()->findPhom(h.cards)); });
}

void BM_PhomCheckEatCard(benchmark::State& state)
{
    runOverHands(state, [](const Hand& h) {
        benchmark::DoNotOptimize(GMLogicPhom2::getInstance()->checkEatCard(h.offered, h.cards));
    });
}

void BM_PhomCheckFireCard(benchmark::State& state)
{
    runOverHands(state, [](const Hand& h) {
        benchmark::DoNotOptimize(GMLogicPhom2::getInstance()->checkFireCard(h.chosen, h.cards));
    });
}

void BM_PhomCheckUu(benchmark::State& state)
{
    runOverHands(state, [](const Hand& h) {
        benchmark::DoNotOptimize(GMLogicPhom2::getInstance()->checkUu(h.cards, h.melds, {}));
    });
}

void BM_PhomArrangeHand(benchmark::State& state)
{
    runOverHands(state, [](const Hand& h) { benchmark::DoNotOptimize(GMLogicPhom2::getInstance()->sort(h.cards, h.melds)); });
}

}  // namespace

// Five repetitions of 1000 hands or more each; the median is the figure to read.
#define PHOM_BENCH(fn) BENCHMARK(fn)->MinTime(0.2)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond)
PHOM_BENCH(BM_PhomFindPhom);
PHOM_BENCH(BM_PhomCheckEatCard);
PHOM_BENCH(BM_PhomCheckFireCard);
PHOM_BENCH(BM_PhomCheckUu);
PHOM_BENCH(BM_PhomArrangeHand);

BENCHMARK_MAIN();
