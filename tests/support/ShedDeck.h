// Light cards for the shedding-rule tests and benchmark, named like "3S", "10C", "QD", "AH", "2S" (suits S C D H
// are 1 to 4). A deck keeps one card per index, so naming a card twice gives the same card, as a
// tapped card is the same object as its place in the hand.
#pragma once

#include "Classes/tables/GMCard.h"
#include "Classes/tables/GMShedCard.h"

#include <algorithm>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace shedtest {

inline int indexOf(std::string_view name)
{
    if (name.size() < 2) throw std::invalid_argument(std::string(name));
    const std::string_view value = name.substr(0, name.size() - 1);
    static const std::string kSuits = "SCDH";
    const size_t suit = kSuits.find(name.back());
    int v = 0;
    if (value == "A") v = 1;
    else if (value == "J") v = 11;
    else if (value == "Q") v = 12;
    else if (value == "K") v = 13;
    else v = std::stoi(std::string(value));
    if (suit == std::string::npos || v < 1 || v > 13) throw std::invalid_argument(std::string(name));
    return static_cast<int>(suit) * 13 + v;
}

inline std::string nameOf(int index)
{
    static const char* kValues[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    if (index < 1 || index > 52) return "?" + std::to_string(index);
    return std::string(kValues[(index - 1) % 13]) + "SCDH"[(index - 1) / 13];
}

inline std::string names(const GMShedList& cards)
{
    std::string text;
    for (const GMShedCard* card : cards) text += (text.empty() ? "" : " ") + nameOf(card->index);
    return text;
}

class Deck
{
public:
    explicit Deck(gmshed::RankOf rankOf = gmshed::tienLenRank) : mRankOf(rankOf) {}

    GMShedCard* card(int index)
    {
        auto& slot = mCards[index];
        if (!slot) slot = std::make_unique<GMShedCard>(GMShedCard{index, mRankOf(index), GMCard::suitOf(index)});
        return slot.get();
    }
    GMShedCard* card(std::string_view name) { return card(indexOf(name)); }
    // Space-separated names; "" gives the empty list.
    GMShedList list(std::string_view text)
    {
        GMShedList cards;
        std::istringstream in{std::string(text)};
        for (std::string name; in >> name;) cards.push_back(card(name));
        return cards;
    }
    // Every card back to the deck's rank system, as the hands do before each call.
    void resetRanks()
    {
        for (auto& [index, card] : mCards) card->rank = mRankOf(index);
    }

private:
    gmshed::RankOf mRankOf;
    std::map<int, std::unique_ptr<GMShedCard>> mCards;
};

// ---- seeded deals ----

inline std::map<int, GMShedList> byValue(const GMShedList& cards)
{
    std::map<int, GMShedList> buckets;
    for (GMShedCard* card : cards) buckets[gmshed::valueOf(card->index)].push_back(card);
    return buckets;
}

inline GMShedList randomCards(GMShedList cards, size_t count, std::mt19937& rng)
{
    std::shuffle(cards.begin(), cards.end(), rng);
    cards.resize(std::min(count, cards.size()));
    return cards;
}

template <class T>
const T& pick(const std::vector<T>& options, std::mt19937& rng)
{
    return options[std::uniform_int_distribution<size_t>(0, options.size() - 1)(rng)];
}

// Runs of 3 to 6 cards (`each` 1) or of 3 and 4 pairs (`each` 2) the pool holds, one random choice
// of cards per value window; `order` lists the values from low to high.
inline std::vector<GMShedList> runsOf(const std::map<int, GMShedList>& pool, const std::vector<int>& order,
                                      size_t each, std::mt19937& rng)
{
    std::vector<GMShedList> runs;
    const size_t longest = each == 1 ? 6 : 4;
    for (size_t length = 3; length <= longest; ++length)
        for (size_t start = 0; start + length <= order.size(); ++start) {
            GMShedList run;
            for (size_t k = 0; k < length; ++k) {
                auto it = pool.find(order[start + k]);
                if (it == pool.end() || it->second.size() < each) break;
                for (GMShedCard* card : randomCards(it->second, each, rng)) run.push_back(card);
            }
            if (run.size() == length * each) runs.push_back(run);
        }
    return runs;
}

// One table group of each kind the pool allows, drawn at random: single, single two, pair, pair
// of twos, three, four, run, and at Tien Len three and four consecutive pairs. Five or more
// consecutive pairs are not drawn.
inline std::vector<std::pair<std::string, GMShedList>> tableGroups(const GMShedList& pool, bool tienLen,
                                                                   std::mt19937& rng)
{
    const auto buckets = byValue(pool);
    std::vector<std::pair<std::string, GMShedList>> groups;
    auto kind = [&](const std::string& name, size_t size, bool twos) {
        std::vector<GMShedList> options;
        for (const auto& [value, cards] : buckets)
            if ((value == 2) == twos && cards.size() >= size) options.push_back(randomCards(cards, size, rng));
        if (!options.empty()) groups.emplace_back(name, pick(options, rng));
    };
    kind("single", 1, false);
    kind("single two", 1, true);
    kind("pair", 2, false);
    kind("pair of twos", 2, true);
    kind("three", 3, false);
    kind("four", 4, false);
    const std::vector<int> aceHigh{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 1};
    std::vector<GMShedList> runs = runsOf(buckets, aceHigh, 1, rng);
    if (!tienLen) {
        std::vector<GMShedList> low = runsOf(buckets, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, 1, rng);
        runs.insert(runs.end(), low.begin(), low.end());
    }
    if (!runs.empty()) groups.emplace_back("run", pick(runs, rng));
    if (tienLen) {
        for (size_t pairs : {size_t{3}, size_t{4}}) {
            std::vector<GMShedList> options;
            for (const GMShedList& run : runsOf(buckets, aceHigh, 2, rng))
                if (run.size() == 2 * pairs) options.push_back(run);
            if (!options.empty()) groups.emplace_back(std::to_string(pairs) + " pairs", pick(options, rng));
        }
    }
    return groups;
}

// A shuffled deck: the first 13 cards are the hand, the other 39 the pool table groups come from.
struct Deal
{
    GMShedList hand;
    GMShedList pool;
};

inline Deal deal(Deck& deck, std::mt19937& rng)
{
    std::vector<int> order(52);
    std::iota(order.begin(), order.end(), 1);
    std::shuffle(order.begin(), order.end(), rng);
    Deal cards;
    for (size_t i = 0; i < order.size(); ++i) (i < 13 ? cards.hand : cards.pool).push_back(deck.card(order[i]));
    return cards;
}

}  // namespace shedtest
