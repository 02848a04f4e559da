/*
 * Computes the ranks of the shedding games from a card's index and offers the ordering, comparison
 * and list helpers built on them. Everything starts from the index modulo 13, so cards 13 apart
 * share a rank and only the suit separates them.
 */
#include "Classes/tables/GMShedCard.h"

#include <algorithm>

namespace gmshed {

namespace {

// index mod 13 in 0..12, also for indexes below 1.
int remainder13(int index)
{
    // The remainder takes the dividend's sign in C++: -1 % 13 is -1, and adding 13 turns it into
    // 12.
    return ((index % 13) + 13) % 13;
}

}  // namespace

int valueOf(int index)
{
    return remainder13(index - 1) + 1;
}

int tienLenRank(int index)
{
    const int value = valueOf(index);
    if (value == 1) return 11;
    if (value == 2) return 13;
    return value - 3;
}

int samRank(int index)
{
    switch (remainder13(index)) {
    case 0: return 13;
    case 1: return 14;
    case 2: return 15;
    // Index 16, a three, leaves 3 and keeps it as its rank.
    default: return remainder13(index);
    }
}

int aceLowRank(int index)
{
    const int rest = remainder13(index);
    return rest == 0 ? 12 : rest - 1;
}

int samTableRank(int index)
{
    const int value = valueOf(index);
    if (value == 1) return 13;
    if (value == 2) return 15;
    if (value == 13) return 12;
    return value - 1;
}

void setRanks(const GMShedList& cards, RankOf rankOf)
{
    for (GMShedCard* card : cards) card->rank = rankOf(card->index);
}

bool cardBefore(const GMShedCard* a, const GMShedCard* b)
{
    return a->rank != b->rank ? a->rank < b->rank : a->suit < b->suit;
}

GMShedList sorted(GMShedList cards)
{
    // Stable, so cards equal in rank and suit keep their given order.
    std::stable_sort(cards.begin(), cards.end(), cardBefore);
    return cards;
}

bool beats(const GMShedCard* a, const GMShedCard* b)
{
    return a->rank > b->rank || (a->rank == b->rank && a->suit > b->suit);
}

bool contains(const GMShedList& cards, const GMShedCard* card)
{
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}

void addOnce(GMShedList& cards, GMShedCard* card)
{
    // Null is skipped, and duplicates are judged by pointer, not by index.
    if (card && !contains(cards, card)) cards.push_back(card);
}

void addOnce(GMShedList& cards, const GMShedList& more)
{
    for (GMShedCard* card : more) addOnce(cards, card);
}

}  // namespace gmshed
