// Randomized consistency of the Tien Len and Sam rules over many seeded deals: every group of the
// hand that isValidFight accepts lies inside canFight's result; tap suggestions hold the tapped
// card and only clickable cards, once each; completions and narrowings are valid groups; and the
// results, as sets, are deterministic and do not depend on the order of the cards given.
// A failure prints the seed and the cards.
#include "Classes/tables/GMLogicSam.h"
#include "Classes/tables/GMLogicTienLen.h"
#include "support/ShedDeck.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <numeric>
#include <random>
#include <set>

namespace {

using shedtest::Deck;
using shedtest::names;
using shedtest::randomCards;

constexpr int kDeals = 120;

// Cards are compared by index, since the rules rewrite ranks, and as a set, so that the order of a
// result doesn't count.
std::set<int> indexes(const GMShedList& cards)
{
    std::set<int> set;
    for (const GMShedCard* card : cards) set.insert(card->index);
    return set;
}

bool holdsOnce(const GMShedList& cards)
{
    return indexes(cards).size() == cards.size();
}

bool inside(const GMShedList& part, const GMShedList& whole)
{
    const std::set<int> all = indexes(whole);
    return std::all_of(part.begin(), part.end(), [&](const GMShedCard* card) { return all.count(card->index) > 0; });
}

// Every way to take one card of each bucket (or `each` cards: 2 for pairs), appended to `into`.
void choose(const std::vector<GMShedList>& buckets, size_t each, size_t at, GMShedList& current,
            std::vector<GMShedList>& into)
{
    if (at == buckets.size()) {
        into.push_back(current);
        return;
    }
    const GMShedList& bucket = buckets[at];
    if (each == 1) {
        // Each card is pushed, the later buckets are tried, and the card is popped again, so
        // current leaves every call as it came. Buckets of 2, 1 and 3 cards give 2 * 1 * 3 = 6
        // groups.
        for (GMShedCard* card : bucket) {
            current.push_back(card);
            choose(buckets, each, at + 1, current, into);
            current.pop_back();
        }
        return;
    }
    // j starts after i, so each pair comes once: three cards give 3 pairs, four give 6. Any value
    // of each other than 1 ends up here.
    for (size_t i = 0; i < bucket.size(); ++i)
        for (size_t j = i + 1; j < bucket.size(); ++j) {
            current.push_back(bucket[i]);
            current.push_back(bucket[j]);
            choose(buckets, each, at + 1, current, into);
            current.pop_back();
            current.pop_back();
        }
}

// Every group of the hand that could be a valid group at either game: singles and groups of one
// value, one card of each of 3 to 13 cyclically consecutive values, two cards of each of 3 to 6
// cyclically consecutive values. (Wider than either game's rules; isValidFight sorts them out.)
std::vector<GMShedList> candidateGroups(const GMShedList& hand)
{
    std::vector<GMShedList> groups;
    const auto buckets = shedtest::byValue(hand);
    for (const auto& [value, cards] : buckets) {
        const int n = static_cast<int>(cards.size());
        // Each bit of mask stands for one card of the value. Starting at 1 leaves out the empty
        // group, so four equal cards give 2^4 - 1 = 15 groups.
        for (int mask = 1; mask < (1 << n); ++mask) {
            GMShedList group;
            for (int i = 0; i < n; ++i)
                if (mask & (1 << i)) group.push_back(cards[static_cast<size_t>(i)]);
            groups.push_back(group);
        }
    }
    for (int start = 1; start <= 13; ++start)
        for (size_t each : {size_t{1}, size_t{2}})
            for (int length = 3; length <= (each == 1 ? 13 : 6); ++length) {
                std::vector<GMShedList> run;
                for (int k = 0; k < length; ++k) {
                    // Wraps after 13: a run of three from start 12 takes the values 12, 13 and 1.
                    auto it = buckets.find((start - 1 + k) % 13 + 1);
                    // A missing or too small bucket cuts the run short, and the length check below
                    // then drops it.
                    if (it == buckets.end() || it->second.size() < each) break;
                    run.push_back(it->second);
                }
                if (static_cast<int>(run.size()) != length) continue;
                GMShedList current;
                // A run of all 13 values is added once for every start; the repeats do no harm, as
                // each group is only checked again.
                choose(run, each, 0, current, groups);
            }
    return groups;
}

// The operations of one game, with the ranks its hand keeps reset before every call.
struct Game
{
    bool tienLen;
    // The rules write into the rank of the shared cards, so a call could otherwise see what the
    // one before left behind.
    std::function<void()> resetRanks;
    // The lists have the same type but not the same order: canFight takes the table first,
    // isValidFight the own cards first, and findFightCard the table last. A swap compiles without
    // complaint, so check each lambda below against this.
    std::function<GMShedList(const GMShedList&, const GMShedList&)> canFight;
    std::function<bool(const GMShedList&, const GMShedList&)> isValidFight;
    std::function<bool(const GMShedList&)> isValidGroup;
    std::function<GMShedList(GMShedCard*, const GMShedList&, const GMShedList&)> findFightCard;
    std::function<GMShedList(const GMShedList&, const GMShedList&)> findAutoCards;
    std::function<GMShedList(const GMShedList&)> verifySelectedCard;
};

// resetRanks keeps a reference to deck, so the Game must not outlive it; the other lambdas hold
// the pointer to the shared rules object.
Game tienLen(Deck& deck)
{
    auto* logic = GMLogicTienLen::getInstance();
    return Game{
        true,
        [&deck] { deck.resetRanks(); },
        [logic](const GMShedList& table, const GMShedList& hand) { return logic->canFight(table, hand); },
        [logic](const GMShedList& mine, const GMShedList& table) { return logic->isValidFight(mine, table); },
        [logic](const GMShedList& group) { return logic->isValidTurn(group); },
        [logic](GMShedCard* tapped, const GMShedList& hand, const GMShedList& table) {
            return logic->findFightCard(tapped, hand, table, {});
        },
        [logic](const GMShedList& selected, const GMShedList& hand) { return logic->findAutoCards(selected, {}, hand); },
        [logic](const GMShedList& selected) { return logic->verifySelectedCard(selected, {}); },
    };
}

Game sam(Deck& deck)
{
    auto* logic = GMLogicSam::getInstance();
    return Game{
        false,
        [&deck] { deck.resetRanks(); },
        [logic](const GMShedList& table, const GMShedList& hand) { return logic->canFight(table, hand); },
        [logic](const GMShedList& mine, const GMShedList& table) { return logic->isValidFight(mine, table); },
        [logic](const GMShedList& group) { return logic->getGroupType(group) > 0; },
        [logic](GMShedCard* tapped, const GMShedList& hand, const GMShedList& table) {
            return logic->findFightCard(tapped, hand, table);
        },
        [logic](const GMShedList& selected, const GMShedList& hand) { return logic->findAutoCards(selected, {}, hand); },
        [logic](const GMShedList& selected) { return logic->verifySelectedCard(selected, {}); },
    };
}

// Runs `op` with the ranks reset, as the hands call the rules.
template <class Op>
auto fresh(const Game& game, Op op)
{
    // Ranks are reset before op but not after it, so whatever op leaves in the cards stays until
    // the next call.
    game.resetRanks();
    return op();
}

void checkDeal(unsigned seed, bool isTienLen)
{
    // One generator feeds the deal, the table groups and every shuffle in turn, so an added or
    // removed draw changes all that follows for the same seed.
    std::mt19937 rng(seed);
    Deck deck(isTienLen ? gmshed::tienLenRank : gmshed::samRank);
    const Game game = isTienLen ? tienLen(deck) : sam(deck);
    const shedtest::Deal cards = shedtest::deal(deck, rng);
    const GMShedList& hand = cards.hand;
    GMShedList shuffledHand = hand;
    // Shuffles the pointers only; both hands hold the same cards, so one reset serves both.
    std::shuffle(shuffledHand.begin(), shuffledHand.end(), rng);
    const std::string where = "seed " + std::to_string(seed) + ", hand " + names(hand);

    const std::vector<GMShedList> candidates = candidateGroups(hand);
    for (const auto& [kind, table] : shedtest::tableGroups(cards.pool, isTienLen, rng)) {
        const std::string at = where + ", table " + kind + " " + names(table);
        const GMShedList playable = fresh(game, [&] { return game.canFight(table, hand); });
        EXPECT_TRUE(holdsOnce(playable)) << at << ": " << names(playable);
        // The first repeat gives the same input again and so catches state left by the first call;
        // the second changes only the order of the hand.
        EXPECT_EQ(indexes(fresh(game, [&] { return game.canFight(table, hand); })), indexes(playable)) << at;
        EXPECT_EQ(indexes(fresh(game, [&] { return game.canFight(table, shuffledHand); })), indexes(playable)) << at;
        for (const GMShedList& group : candidates) {
            // Only groups that beat the table are held against playable. The check goes this way
            // round only: a playable card that lies in none of these groups isn't reported.
            if (!fresh(game, [&] { return game.isValidFight(group, table); })) continue;
            EXPECT_TRUE(inside(group, playable)) << at << ": " << names(group) << " beats it, playable "
                                                 << names(playable);
        }
        for (GMShedCard* tapped : hand) {
            // The whole hand is passed as clickable, and an empty answer is allowed as long as
            // both orders agree on it. The result isn't tested against the table, since a
            // suggestion may be too small to beat it: at Sam a pair can come up on a three.
            const GMShedList found = fresh(game, [&] { return game.findFightCard(tapped, hand, table); });
            const GMShedList again = fresh(game, [&] { return game.findFightCard(tapped, shuffledHand, table); });
            EXPECT_EQ(indexes(again), indexes(found)) << at << ", tapped " << shedtest::nameOf(tapped->index);
            if (found.empty()) continue;
            EXPECT_TRUE(gmshed::contains(found, tapped) && inside(found, hand) && holdsOnce(found))
                << at << ", tapped " << shedtest::nameOf(tapped->index) << ": " << names(found);
        }
    }

    for (size_t i = 0; i < hand.size(); ++i)
        for (size_t j = i + 1; j < hand.size(); ++j) {
            const GMShedList selected{hand[i], hand[j]};
            const GMShedList found = fresh(game, [&] { return game.findAutoCards(selected, hand); });
            const GMShedList again = fresh(game, [&] { return game.findAutoCards(selected, shuffledHand); });
            const std::string at = where + ", selected " + names(selected);
            EXPECT_EQ(indexes(again), indexes(found)) << at;
            if (found.empty()) continue;
            EXPECT_TRUE(fresh(game, [&] { return game.isValidGroup(found); })) << at << ": " << names(found);
            EXPECT_TRUE(inside(selected, found) && inside(found, hand) && holdsOnce(found)) << at << ": " << names(found);
        }

    for (int round = 0; round < 20; ++round) {
        // rng() % 7 is 0 to 6, so 2 to 8 cards are asked for.
        const GMShedList selected = randomCards(hand, 2 + rng() % 7, rng);
        GMShedList reordered = selected;
        std::shuffle(reordered.begin(), reordered.end(), rng);
        const GMShedList found = fresh(game, [&] { return game.verifySelectedCard(selected); });
        const std::string at = where + ", selected " + names(selected);
        EXPECT_EQ(indexes(fresh(game, [&] { return game.verifySelectedCard(reordered); })), indexes(found)) << at;
        if (found.empty()) continue;
        EXPECT_TRUE(fresh(game, [&] { return game.isValidGroup(found); })) << at << ": " << names(found);
        EXPECT_TRUE(inside(found, selected) && holdsOnce(found)) << at << ": " << names(found);
    }
}

class ShedProperty : public ::testing::TestWithParam<bool>
{
protected:
    // The Sam run test logs every card it looks at.
    void SetUp() override { eng::Log::setEnabled(false); }
    // The log switch isn't tied to this fixture, so it has to be turned on again for the tests
    // that follow.
    void TearDown() override { eng::Log::setEnabled(true); }
};

TEST_P(ShedProperty, RulesAgreeOverSeededDeals)
{
    for (unsigned seed = 1; seed <= kDeals; ++seed) {
        checkDeal(seed, GetParam());
        // EXPECT failures don't stop checkDeal, so all mismatches of the first bad deal are
        // printed before the loop ends.
        if (HasFailure()) break;  // one deal's failures are enough to read
    }
}

// true is Tien Len and false Sam, and the lambda turns the flag into the test's name suffix.
INSTANTIATE_TEST_SUITE_P(Games, ShedProperty, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "TienLen" : "Sam"; });

}  // namespace
