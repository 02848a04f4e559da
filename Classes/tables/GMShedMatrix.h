// The suit matrix of the shedding-game rules: 4 rows, row r holding the cards of suit r + 1, with
// one slot per rank (14 slots for Tien Len, 16 for Sam). "Highest" and "lowest" below mean the
// suit; results list cards in the order stated at each search.
#pragma once

#include "Classes/tables/GMShedCard.h"

#include <cstddef>

class GMShedMatrix
{
public:
    static constexpr int kRows = 4;
    static constexpr int kMaxWidth = 16;

    explicit GMShedMatrix(int width = kMaxWidth);
    // Places every card at (suit - 1, rank). A card whose suit is outside 1..4 or whose rank lies
    // outside the matrix is left out: such cards are only shown, never played.
    GMShedMatrix(const GMShedList& cards, int width);

    int width() const { return mWidth; }
    // The card of that row and rank, or null (also for any place outside the matrix).
    GMShedCard* at(int row, int rank) const;
    void place(GMShedCard* card);

    // The card of the highest / lowest suit at a rank, or null.
    GMShedCard* highestAt(int rank) const;
    GMShedCard* lowestAt(int rank) const;
    // The card of the highest suit at the card's rank other than the card itself, or null.
    GMShedCard* partnerOf(const GMShedCard* card) const;
    // The cards of a rank, suits ascending.
    GMShedList cardsAt(int rank) const;
    int countAt(int rank) const;
    // The lowest card of a rank not in `listed`, or null.
    GMShedCard* lowestNotIn(int rank, const GMShedList& listed) const;

    // Every four of a kind from `fromRank` up to the last slot, each suits ascending.
    GMShedList foursFrom(int fromRank) const;
    // The four of the card's rank (suits ascending) when the matrix holds all four and no bound
    // is given or the bound's rank is below the card's; else empty.
    GMShedList fourOf(GMShedCard* card, const GMShedCard* bound) const;
    // The card followed by the other cards of its rank (suits ascending) up to three in all, when
    // the bound's rank is below the card's; else empty. Fewer than three when the matrix holds fewer.
    GMShedList threeOf(GMShedCard* card, const GMShedCard* bound) const;
    // For ranks 0 to 12 the card of the highest suit; the first stretch of three or more
    // consecutive ranks with a card, in rank order; else empty.
    GMShedList lowestRun() const;
    // The two cards of the highest suits at a rank, the higher first; empty with fewer than two.
    GMShedList pairAt(int rank) const;

    // Every run of `length` consecutive ranks ending at `maxTop` at the highest, taking the card
    // of the highest suit at each rank, from the lowest start up: from the first run whose last
    // card passes `beatsTable` on, every complete run is listed (each card once), then the other
    // cards of their ranks (suits descending). Empty when no run passes.
    template <class BeatsTable>
    GMShedList runsFrom(int length, int maxTop, BeatsTable beatsTable) const
    {
        GMShedList result;
        bool qualified = false;
        for (int start = 0; start + length - 1 <= maxTop; ++start) {
            GMShedList run = runAt(start, length);
            if (run.empty() || (!qualified && !beatsTable(run.back()))) continue;
            qualified = true;
            gmshed::addOnce(result, run);
        }
        if (qualified) addRankMates(result, true);
        return result;
    }
    // The run of `length` ranks from `start`, the highest suit at each; empty when a rank has none.
    GMShedList runAt(int start, int length) const;
    // A run of `length` cards holding `card`: upward from its rank (up to `maxRank`) while the
    // ranks have cards, then downward; one card per rank, the highest or the lowest suit. Empty
    // when the downward search meets a rank without a card or passes rank 0.
    GMShedList runAround(GMShedCard* card, std::size_t length, int maxRank, bool highestSuit) const;
    // From `low` towards `high` (card order): when high is the next rank, low, high and then the
    // lowest card of each rank above up to `maxRank` while there is one; otherwise low and the
    // lowest card of each rank between, then high when every rank between had one.
    GMShedList fillRun(GMShedCard* low, GMShedCard* high, int maxRank) const;

    // Adds, for every card of `cards` in order, the other cards of its rank not yet listed: suits
    // descending or ascending.
    void addRankMates(GMShedList& cards, bool suitsDescending) const;

private:
    int mWidth;
    GMShedCard* mSlots[kRows][kMaxWidth] = {};
};
