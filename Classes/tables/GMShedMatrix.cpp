/*
 * Sorts cards into a grid of suit rows and rank columns and searches it for fours, threes, pairs
 * and runs. The searches test places through at, which answers null both for an empty place and
 * for one outside the grid, so they can step past an edge and simply find no card. The grid holds
 * plain pointers to cards it neither creates nor deletes, so the cards have to outlive it.
 * Searching leaves the grid unchanged; place alone fills it.
 */
#include "Classes/tables/GMShedMatrix.h"

#include <algorithm>

// A width of 20 becomes 16 and a negative one 0, so a rank below mWidth stays inside mSlots.
GMShedMatrix::GMShedMatrix(int width) : mWidth(std::clamp(width, 0, kMaxWidth)) {}

GMShedMatrix::GMShedMatrix(const GMShedList& cards, int width) : GMShedMatrix(width)
{
    for (GMShedCard* card : cards) place(card);
}

void GMShedMatrix::place(GMShedCard* card)
{
    if (!card || card->suit < 1 || card->suit > kRows || card->rank < 0 || card->rank >= mWidth) return;
    // A second card of the same suit and rank replaces the first.
    mSlots[card->suit - 1][card->rank] = card;
}

GMShedCard* GMShedMatrix::at(int row, int rank) const
{
    if (row < 0 || row >= kRows || rank < 0 || rank >= mWidth) return nullptr;
    return mSlots[row][rank];
}

GMShedCard* GMShedMatrix::highestAt(int rank) const
{
    for (int row = kRows - 1; row >= 0; --row)
        if (GMShedCard* card = at(row, rank)) return card;
    return nullptr;
}

GMShedCard* GMShedMatrix::lowestAt(int rank) const
{
    for (int row = 0; row < kRows; ++row)
        if (GMShedCard* card = at(row, rank)) return card;
    return nullptr;
}

GMShedCard* GMShedMatrix::partnerOf(const GMShedCard* card) const
{
    for (int row = kRows - 1; row >= 0; --row) {
        GMShedCard* other = at(row, card->rank);
        if (other && other != card) return other;
    }
    return nullptr;
}

GMShedList GMShedMatrix::cardsAt(int rank) const
{
    GMShedList cards;
    for (int row = 0; row < kRows; ++row)
        if (GMShedCard* card = at(row, rank)) cards.push_back(card);
    return cards;
}

int GMShedMatrix::countAt(int rank) const
{
    int count = 0;
    for (int row = 0; row < kRows; ++row) count += at(row, rank) ? 1 : 0;
    return count;
}

GMShedCard* GMShedMatrix::lowestNotIn(int rank, const GMShedList& listed) const
{
    for (int row = 0; row < kRows; ++row) {
        GMShedCard* card = at(row, rank);
        if (card && !gmshed::contains(listed, card)) return card;
    }
    return nullptr;
}

GMShedList GMShedMatrix::foursFrom(int fromRank) const
{
    GMShedList cards;
    for (int rank = std::max(fromRank, 0); rank < mWidth; ++rank) {
        // A full count proves that the four slots hold cards, so they can be read directly below.
        if (countAt(rank) != kRows) continue;
        for (int row = 0; row < kRows; ++row) cards.push_back(mSlots[row][rank]);
    }
    return cards;
}

GMShedList GMShedMatrix::fourOf(GMShedCard* card, const GMShedCard* bound) const
{
    if (bound && bound->rank >= card->rank) return {};
    if (countAt(card->rank) != kRows) return {};
    return cardsAt(card->rank);
}

GMShedList GMShedMatrix::threeOf(GMShedCard* card, const GMShedCard* bound) const
{
    // The bound must not be null here, unlike in fourOf, where null means no limit.
    if (!(bound->rank < card->rank)) return {};
    GMShedList cards{card};
    for (GMShedCard* other : cardsAt(card->rank)) {
        if (cards.size() == 3) break;
        if (other != card) cards.push_back(other);
    }
    return cards;
}

GMShedList GMShedMatrix::lowestRun() const
{
    GMShedList stretch;
    for (int rank = 0; rank <= 12; ++rank) {
        GMShedCard* card = highestAt(rank);
        if (card) {
            stretch.push_back(card);
            continue;
        }
        // A gap ends the stretch: with cards at ranks 1, 2, 4, 5 and 6, the first two are dropped
        // at rank 3 and 4, 5, 6 is returned at rank 7.
        if (stretch.size() >= 3) return stretch;
        stretch.clear();
    }
    return stretch.size() >= 3 ? stretch : GMShedList{};
}

void GMShedMatrix::addRankMates(GMShedList& cards, bool suitsDescending) const
{
    // The count is fixed before the loop, so mates added at the end are not searched again. Access
    // by position stays valid while the list grows.
    const size_t added = cards.size();
    for (size_t i = 0; i < added; ++i) {
        const int rank = cards[i]->rank;
        for (int step = 0; step < kRows; ++step) {
            const int row = suitsDescending ? kRows - 1 - step : step;
            gmshed::addOnce(cards, at(row, rank));
        }
    }
}

GMShedList GMShedMatrix::pairAt(int rank) const
{
    GMShedCard* high = highestAt(rank);
    GMShedCard* low = high ? partnerOf(high) : nullptr;
    return low ? GMShedList{high, low} : GMShedList{};
}

GMShedList GMShedMatrix::runAt(int start, int length) const
{
    GMShedList run;
    for (int rank = start; rank < start + length; ++rank) {
        GMShedCard* card = highestAt(rank);
        if (!card) return {};
        run.push_back(card);
    }
    return run;
}

GMShedList GMShedMatrix::runAround(GMShedCard* card, size_t length, int maxRank, bool highestSuit) const
{
    auto pick = [&](int rank) { return highestSuit ? highestAt(rank) : lowestAt(rank); };
    GMShedList list{card};
    // With the card at rank 5, a length of 4 and cards at ranks 4 to 7, this takes 6 and 7, and
    // the downward loop then puts 4 in front.
    for (int rank = card->rank + 1; rank <= maxRank && list.size() < length; ++rank) {
        GMShedCard* next = pick(rank);
        if (!next) break;
        list.push_back(next);
    }
    for (int rank = card->rank - 1; list.size() < length; --rank) {
        GMShedCard* next = pick(rank);
        if (!next) return {};  // also below rank 0
        list.insert(list.begin(), next);
    }
    return list;
}

GMShedList GMShedMatrix::fillRun(GMShedCard* low, GMShedCard* high, int maxRank) const
{
    GMShedList list{low};
    if (high->rank == low->rank + 1) {
        list.push_back(high);
        for (int rank = high->rank + 1; rank <= maxRank; ++rank) {
            GMShedCard* next = lowestNotIn(rank, list);
            if (!next) break;
            list.push_back(next);
        }
        return list;
    }
    for (int rank = low->rank + 1; rank < high->rank; ++rank) {
        GMShedCard* next = lowestNotIn(rank, list);
        // For ranks 4 and 8 with no card at 6, the result is 4 and 5, without high.
        if (!next) return list;
        list.push_back(next);
    }
    list.push_back(high);
    return list;
}
