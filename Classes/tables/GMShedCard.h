// The light card the Tien Len and Sam rules work on: a card index, a rank in one of the four rank
// systems of the shedding games and a suit (1 spades, 2 clubs, 3 diamonds, 4 hearts). The card
// nodes are turned into these for a call and back again, so the rules run without nodes.
#pragma once

#include <vector>

struct GMShedCard
{
    int index = 0;  // card index 1..52 the rank was computed from
    int rank = 0;
    int suit = 0;
};

// A card list of the rules. Lists share their cards: a rank written through one list is seen by
// every list that holds the card, as the Sam rules rely on inside one call.
using GMShedList = std::vector<GMShedCard*>;

namespace gmshed {

// Value 1..13 of a card index (1 the ace, 13 the king), for any int.
int valueOf(int index);

// The four rank systems.
// Tien Len ranks: three to king 0..10, ace 11, two 13 (12 is no card's).
int tienLenRank(int index);
// Sam ranks: three to king 3..13, ace 14, two 15.
int samRank(int index);
// Ace-low ranks: ace 0, two 1, three to king 2..12.
int aceLowRank(int index);
// Sam table ranks: three to queen 2..11, king 12, ace 13, two 15 (14 is no card's).
int samTableRank(int index);

using RankOf = int (*)(int index);
void setRanks(const GMShedList& cards, RankOf rankOf);

// Card order: rank ascending, equal ranks by suit ascending.
bool cardBefore(const GMShedCard* a, const GMShedCard* b);
// A copy of the list in card order.
GMShedList sorted(GMShedList cards);
// Tien Len beating: a higher rank, or the same rank and a higher suit.
bool beats(const GMShedCard* a, const GMShedCard* b);

bool contains(const GMShedList& cards, const GMShedCard* card);
// Appends the card unless the list holds it already.
void addOnce(GMShedList& cards, GMShedCard* card);
void addOnce(GMShedList& cards, const GMShedList& more);

}  // namespace gmshed
