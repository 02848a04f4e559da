// Every public operation of the Tien Len and Sam rules (over light cards, and over card nodes for
// the operations the hands and tables call) over 1000 seeded 13-card hands, with the
// table groups of every kind a deal allows (single, single two, pair, pair of twos, three, four,
// run, and at Tien Len three and four consecutive pairs). Each call is timed on its own; the
// counter "median_us" is the median time per call over all of them (goal: at most 50 us).
// The rules' own log lines go to the null sink.
#include <benchmark/benchmark.h>

#include "MedianTimer.h"
#include "Classes/tables/GMLogicSam.h"
#include "Classes/tables/GMLogicTienLen.h"
#include "Classes/tables/GMSamCard.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "tests/support/ShedDeck.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <random>

namespace {

// Deals made for each game. makeCases also wraps on this number, so hand 999 takes its beater from
// hand 0.
constexpr int kHands = 1000;

using CardList = eng::Vector<GMSamCard*>;

// One card node per card index, dealt as the game's hand deals them.
CardList nodesOf(const GMShedList& cards, bool tienLen)
{
    // The nodes are made once for each game and shared by every list built here, so a card that
    // turns up in two hands is the same node in both. The static pointers hold them until the
    // process ends. The two games need separate sets because each numbers its nodes through its
    // own setter.
    static std::vector<eng::RefPtr<GMSamCard>> tl, sam;
    auto& nodes = tienLen ? tl : sam;
    if (nodes.empty())
        for (int index = 1; index <= 52; ++index) {
            eng::RefPtr<GMSamCard> node(GMSamCard::create());
            if (tienLen)
                node->setIndexHidenTL(index);
            else
                node->setIndexHidenSam(index);
            nodes.push_back(node);
        }
    CardList list;
    // Card indexes run from 1 to 52 and the slots from 0 to 51: index 1 takes slot 0 and index 52
    // slot 51. The subscript is unchecked, so a card with index 0 would wrap to a huge slot.
    for (const GMShedCard* card : cards) list.pushBack(nodes[static_cast<size_t>(card->index - 1)].get());
    return list;
}

// One hand with one table group; a hand-only operation uses the first case of each hand.
struct Case
{
    GMShedList hand;
    GMShedList table;
    // Being of the same kind does not mean that it beats the table, so isValidFight is timed on
    // accepted and refused plays alike.
    GMShedList beater;   // a group of the table's kind from the next hand
    GMShedList selection;  // five cards of the hand
    // One random card of the hand, standing for the card the player touches. It is a plain pointer
    // taken from the hand list, so the case does not own it.
    GMShedCard* tapped = nullptr;
    // Built from the hand ahead of time, so that the operations taking a matrix are timed without
    // the cost of making one.
    GMShedMatrix matrix;
    bool firstOfHand = false;
    // The same as card nodes.
    CardList handNodes, tableNodes, beaterNodes, selectionNodes;
    GMSamCard* tappedNode = nullptr;
};

// The cases of one game together with the decks they were dealt from. The lists inside hold plain
// card pointers, so the decks must live as long as the cases.
struct Cases
{
    // A deque leaves its elements where they are when it grows at the end, and when it is moved
    // out of makeCases. A vector would move the decks on growth while earlier deals still refer to
    // their cards.
    std::deque<shedtest::Deck> decks;
    // One case for each pairing of a hand with one of its table groups, so a hand with six groups
    // appears six times.
    std::vector<Case> all;
    // A copy of the first case of each hand, for operations whose result does not depend on the
    // table. Without it, a hand with many groups would weigh more in their median.
    std::vector<Case> hands;
};

// Works in two passes: the first deals every hand and finds its groups, the second builds the
// cases, because a beater comes from the following hand and that hand must exist by then. One
// generator feeds both passes in order, so an added or removed draw changes all the random choices
// after it and makes timings hard to compare with earlier runs.
Cases makeCases(bool tienLen)
{
    Cases out;
    // Fixed seeds give the same hands on every run, and a different series for each game.
    std::mt19937 rng(tienLen ? 2026 : 3026);
    std::vector<std::vector<std::pair<std::string, GMShedList>>> groups;
    std::vector<shedtest::Deal> deals;
    for (int i = 0; i < kHands; ++i) {
        // The deck takes the game's own rank function, since the two games do not share one.
        out.decks.emplace_back(tienLen ? gmshed::tienLenRank : gmshed::samRank);
        deals.push_back(shedtest::deal(out.decks.back(), rng));
        groups.push_back(shedtest::tableGroups(deals.back().pool, tienLen, rng));
    }
    for (int i = 0; i < kHands; ++i) {
        const GMShedList& hand = deals[static_cast<size_t>(i)].hand;
        const auto& next = groups[static_cast<size_t>((i + 1) % kHands)];
        bool first = true;
        for (const auto& [kind, table] : groups[static_cast<size_t>(i)]) {
            Case c;
            c.hand = hand;
            c.table = table;
            // The table group itself is the fallback when the next hand has no group of this kind.
            // If that hand has several, the last one wins, as the loop below does not stop at a
            // match.
            c.beater = table;
            for (const auto& [nextKind, group] : next)
                if (nextKind == kind) c.beater = group;
            c.selection = shedtest::randomCards(hand, 5, rng);
            // The remainder needs a hand that is not empty; with 13 cards it gives a position from
            // 0 to 12.
            c.tapped = hand[rng() % hand.size()];
            c.matrix = GMShedMatrix(hand, tienLen ? GMLogicTienLen::kMatrixWidth : GMLogicSam::kMatrixWidth);
            c.firstOfHand = first;
            first = false;
            // The node lists are made last, from the finished light lists, so both forms of a case
            // describe the same cards and their timings can be compared.
            c.handNodes = nodesOf(c.hand, tienLen);
            c.tableNodes = nodesOf(c.table, tienLen);
            c.beaterNodes = nodesOf(c.beater, tienLen);
            c.selectionNodes = nodesOf(c.selection, tienLen);
            c.tappedNode = nodesOf({c.tapped}, tienLen).front();
            out.all.push_back(c);
            if (c.firstOfHand) out.hands.push_back(c);
        }
    }
    return out;
}

// Both sets are built on the first call, whichever game is asked for, and then kept. A run
// filtered to Sam therefore also pays for the Tien Len hands, but before any call is timed, as
// callers fetch the cases first.
const Cases& cases(bool tienLen)
{
    static const Cases tl = makeCases(true);
    static const Cases sam = makeCases(false);
    return tienLen ? tl : sam;
}

// Runs one operation over the whole list, handing timeEachCall an index to call with. The step
// through std::function is part of each call.
void timeCalls(benchmark::State& state, const std::vector<Case>& list, const std::function<void(const Case&)>& call)
{
    eng::Log::setEnabled(false);
    timeEachCall(state, list.size(), [&](size_t i) { call(list[i]); });
    // Logging is switched on again whatever its state was before, so a caller that had turned it
    // off finds it on.
    eng::Log::setEnabled(true);
}

struct Op
{
    // A borrowed pointer, not a copy. The tables below use string literals, which last for the
    // whole program, so an Op can be copied freely.
    const char* name;
    bool perTable;  // over every table group, or once per hand
    std::function<void(const Case&)> call;
};

// Makes the compiler treat a result as used; otherwise it could drop a call whose answer nobody
// reads. Operations that return nothing are called without it.
template <class T>
void keep(T&& value)
{
    benchmark::DoNotOptimize(value);
}

// The lambdas capture the rules pointer and the small helpers by value, because they run long
// after this function has returned.
std::vector<Op> tienLenOps()
{
    auto* l = GMLogicTienLen::getInstance();
    // The last card of the sorted table group. The sort happens inside the timed call, so every
    // operation that uses this helper carries its cost as well.
    auto top = [](const Case& c) { return gmshed::sorted(c.table).back(); };
    // The first two of the five selected cards, as if the player had picked just those. The list
    // is built anew in each timed call.
    auto two = [](const Case& c) { return GMShedList{c.selection[0], c.selection[1]}; };
    return {
        {"isValidGroup", true, [l](const Case& c) { keep(l->isValidGroup(c.table)); }},
        {"getGroupType", true, [l](const Case& c) { keep(l->getGroupType(c.table)); }},
        {"isValidTurn", true, [l](const Case& c) { keep(l->isValidTurn(c.table)); }},
        {"isValidFight", true, [l](const Case& c) { keep(l->isValidFight(c.beater, c.table)); }},
        {"canFight", true, [l](const Case& c) { keep(l->canFight(c.table, c.hand)); }},
        {"buildCardMatrix", false, [l](const Case& c) { keep(l->buildCardMatrix(c.hand)); }},
        {"buildPairList", false, [l](const Case& c) { keep(l->buildPairList(c.matrix)); }},
        {"isValidSerikList", true, [l](const Case& c) { keep(l->isValidSerikList(c.table)); }},
        {"isValidSerikCoupleList", true, [l](const Case& c) { keep(l->isValidSerikCoupleList(c.table)); }},
        {"canFightFourOfKind", true, [l, top](const Case& c) { keep(l->canFightFourOfKind(c.matrix, top(c))); }},
        {"canFightSerik", true, [l](const Case& c) { keep(l->canFightSerik(c.matrix, c.table)); }},
        {"canFightCouple", true, [l, top](const Case& c) { keep(l->canFightCouple(c.matrix, top(c), 3)); }},
        {"canFightThreeCouple", true, [l, top](const Case& c) { keep(l->canFightThreeCouple(c.matrix, top(c))); }},
        {"canFightFourCouple", true, [l](const Case& c) { keep(l->canFightFourCouple(c.matrix, nullptr)); }},
        {"convertToCardTLMN", false, [l](const Case& c) { l->convertToCardTLMN(c.hand); }},
        {"getSortSolutions", false, [l](const Case& c) { keep(l->getSortSolutions(c.hand)); }},
        {"findFightCard", true, [l](const Case& c) { keep(l->findFightCard(c.tapped, c.hand, c.table, {})); }},
        {"findAutoCards", false, [l, two](const Case& c) { keep(l->findAutoCards(two(c), {}, c.hand)); }},
        {"verifySelectedCard", false, [l](const Case& c) { keep(l->verifySelectedCard(c.selection, {})); }},
        {"findFourOfKind", true, [l, top](const Case& c) { keep(l->findFourOfKind(c.matrix, c.tapped, top(c))); }},
        {"findThree", true, [l, top](const Case& c) { keep(l->findThree(c.matrix, c.tapped, top(c))); }},
        {"findPair", true, [l, top](const Case& c) { keep(l->findPair(c.matrix, c.tapped, top(c))); }},
        {"findCouple/around", true, [l, top](const Case& c) { keep(l->findCouple(c.matrix, c.tapped, top(c), 3)); }},
        {"findSerik/around", true, [l](const Case& c) { keep(l->findSerik(c.matrix, c.tapped, c.table)); }},
        {"findFreeCards", false, [l, two](const Case& c) {
             // Sorting puts the two picked cards in order before they are passed on. The last
             // argument is true only when their ranks differ: ranks 5 and 8 give true, two cards
             // of rank 5 give false.
             const GMShedList pair = gmshed::sorted(two(c));
             keep(l->findFreeCards(pair[0], pair[1], c.matrix, pair[0]->rank != pair[1]->rank));
         }},
        {"findCouple/kind", false, [l](const Case& c) { keep(l->findCouple(c.matrix, 3)); }},
        {"findSerik/lowest", false, [l](const Case& c) { keep(l->findSerik(c.matrix)); }},
    };
}

// Follows the same pattern as tienLenOps, but the singleton, the set of operations and some return
// types differ, so the two tables are kept apart.
std::vector<Op> samOps()
{
    auto* l = GMLogicSam::getInstance();
    auto top = [](const Case& c) { return gmshed::sorted(c.table).back(); };
    auto two = [](const Case& c) { return GMShedList{c.selection[0], c.selection[1]}; };
    return {
        {"convertListTLMNType", false, [l](const Case& c) { l->convertListTLMNType(c.hand); }},
        {"convertListSamType", false, [l](const Case& c) { l->convertListSamType(c.hand); }},
        {"convertToCardTLMN", false, [l](const Case& c) { keep(l->convertToCardTLMN(c.hand)); }},
        {"convertToCardSam", false, [l](const Case& c) { keep(l->convertToCardSam(c.hand)); }},
        {"sortList", true, [l](const Case& c) { keep(l->sortList(c.table)); }},
        {"isListSameValue", true, [l](const Case& c) { keep(l->isListSameValue(c.table)); }},
        {"isValidSerikGroup", true, [l](const Case& c) {
             // The case is const, so the call gets a modifiable copy, and every call starts from
             // the same table group. The copy is timed too.
             GMShedList group = c.table;
             keep(l->isValidSerikGroup(group));
         }},
        {"getGroupType", true, [l](const Case& c) { keep(l->getGroupType(c.table)); }},
        {"isValidFight", true, [l](const Case& c) { keep(l->isValidFight(c.beater, c.table)); }},
        {"normalizeTurnedList", true, [l](const Case& c) { keep(l->normalizeTurnedList(c.table)); }},
        {"canFight", true, [l](const Case& c) { keep(l->canFight(c.table, c.hand)); }},
        {"canFightWithDataChanged", true, [l](const Case& c) { keep(l->canFightWithDataChanged(c.table, c.hand)); }},
        {"canFightSerik", true, [l](const Case& c) { keep(l->canFightSerik(c.matrix, c.table)); }},
        {"canFightFourOfKind", true, [l](const Case& c) { keep(l->canFightFourOfKind(c.matrix, nullptr)); }},
        {"buildCardMatrix", false, [l](const Case& c) { keep(l->buildCardMatrix(c.hand)); }},
        {"getSortSolution", false, [l](const Case& c) { keep(l->getSortSolution(c.hand)); }},
        {"findFightCard", true, [l](const Case& c) { keep(l->findFightCard(c.tapped, c.hand, c.table)); }},
        {"findFightCardWithDataChanged", true,
         [l](const Case& c) { keep(l->findFightCardWithDataChanged(c.tapped, c.hand, c.table)); }},
        {"findFourOfKind", true, [l, top](const Case& c) { keep(l->findFourOfKind(c.matrix, c.tapped, top(c))); }},
        {"findThree", true, [l, top](const Case& c) { keep(l->findThree(c.matrix, c.tapped, top(c))); }},
        {"findPair", true, [l, top](const Case& c) { keep(l->findPair(c.matrix, c.tapped, top(c))); }},
        {"findSerik/around", true, [l](const Case& c) { keep(l->findSerik(c.matrix, c.tapped, c.table)); }},
        {"findAutoCards", false, [l, two](const Case& c) { keep(l->findAutoCards(two(c), {}, c.hand)); }},
        {"findAutoCardsWithValueChanged", false,
         [l, two](const Case& c) { keep(l->findAutoCardsWithValueChanged(two(c), {}, c.hand)); }},
        {"findFreeCards", false, [l, two](const Case& c) {
             const GMShedList pair = gmshed::sorted(two(c));
             keep(l->findFreeCards(pair[0], pair[1], c.matrix, pair[0]->rank != pair[1]->rank));
         }},
        {"verifySelectedCard", false, [l](const Case& c) { keep(l->verifySelectedCard(c.selection, {})); }},
        {"findSerik/lowest", false, [l](const Case& c) { keep(l->findSerik(c.matrix)); }},
    };
}

// The operations the hands and tables call, over card nodes (copies made per call).
std::vector<Op> tienLenNodeOps()
{
    auto* l = GMLogicTienLen::getInstance();
    // Builds the two-card selection as a node list inside the timed call, so findAutoCards is
    // charged for it.
    auto two = [](const Case& c) {
        CardList list;
        list.pushBack(c.selectionNodes.at(0));
        list.pushBack(c.selectionNodes.at(1));
        return list;
    };
    // The "nodes/" prefix keeps these names distinct from the light-card operations, which are
    // registered under the same game name.
    return {
        {"nodes/getGroupType", true, [l](const Case& c) { keep(l->getGroupType(c.tableNodes)); }},
        {"nodes/isValidFight", true, [l](const Case& c) { keep(l->isValidFight(c.beaterNodes, c.tableNodes)); }},
        {"nodes/canFight", true, [l](const Case& c) { keep(l->canFight(c.tableNodes, c.handNodes)); }},
        {"nodes/getSortSolutions", false, [l](const Case& c) { keep(l->getSortSolutions(c.handNodes)); }},
        {"nodes/findFightCard", true,
         [l](const Case& c) { keep(l->findFightCard(c.tappedNode, c.handNodes, c.tableNodes, {})); }},
        {"nodes/findAutoCards", false, [l, two](const Case& c) { keep(l->findAutoCards(two(c), {}, c.handNodes)); }},
        {"nodes/verifySelectedCard", false, [l](const Case& c) { keep(l->verifySelectedCard(c.selectionNodes, {})); }},
    };
}

// Must be run with the Sam cases, whose nodes were numbered by the Sam setter.
std::vector<Op> samNodeOps()
{
    auto* l = GMLogicSam::getInstance();
    auto two = [](const Case& c) {
        CardList list;
        list.pushBack(c.selectionNodes.at(0));
        list.pushBack(c.selectionNodes.at(1));
        return list;
    };
    return {
        {"nodes/convertToCardSam", false, [l](const Case& c) { keep(l->convertToCardSam(c.handNodes)); }},
        {"nodes/sortList", true, [l](const Case& c) { keep(l->sortList(c.tableNodes)); }},
        {"nodes/getGroupType", true, [l](const Case& c) { keep(l->getGroupType(c.tableNodes)); }},
        {"nodes/isValidFight", true, [l](const Case& c) { keep(l->isValidFight(c.beaterNodes, c.tableNodes)); }},
        {"nodes/canFight", true, [l](const Case& c) { keep(l->canFight(c.tableNodes, c.handNodes)); }},
        {"nodes/getSortSolution", false, [l](const Case& c) { keep(l->getSortSolution(c.handNodes)); }},
        {"nodes/findFightCard", true,
         [l](const Case& c) { keep(l->findFightCard(c.tappedNode, c.handNodes, c.tableNodes)); }},
        {"nodes/findAutoCards", false, [l, two](const Case& c) { keep(l->findAutoCards(two(c), {}, c.handNodes)); }},
        {"nodes/verifySelectedCard", false, [l](const Case& c) { keep(l->verifySelectedCard(c.selectionNodes, {})); }},
    };
}

// Joins game and operation into names such as "Sam/nodes/canFight". The flag must match the rules
// behind the operations, as it alone decides which game's cases they receive.
void registerOps(const char* game, bool tienLen, const std::vector<Op>& ops)
{
    for (const Op& op : ops) {
        const std::string name = std::string(game) + "/" + op.name;
        // The operation is captured by value because the vector it comes from is a temporary in
        // main, gone before the benchmarks run. Manual time makes the library report the times
        // handed to it instead of its own clock, and the fixed three iterations stop it from
        // searching for a count.
        benchmark::RegisterBenchmark(name.c_str(), [tienLen, op](benchmark::State& state) {
            // Fetched before timeCalls, so building the cases on first use stays out of the
            // measurements.
            const Cases& all = cases(tienLen);
            timeCalls(state, op.perTable ? all.all : all.hands, op.call);
        })->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
    }
}

}  // namespace

// Written out instead of using the library's main macro because the benchmarks are registered at
// run time. Registration has to come before the run, which sees only what is registered by then.
int main(int argc, char** argv)
{
    registerOps("TienLen", true, tienLenOps());
    registerOps("Sam", false, samOps());
    registerOps("TienLen", true, tienLenNodeOps());
    registerOps("Sam", false, samNodeOps());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
