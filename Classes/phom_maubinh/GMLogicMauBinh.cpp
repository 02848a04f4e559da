/*
 * Finds the strongest Mau Binh kind in a list of cards, compares chis of one kind and places cards
 * on the table. getChiType lays the cards out in a suit-by-value matrix and runs the finders over
 * it from the strongest kind down, and the first to find something decides. Each finder returns
 * its cards in a fixed order, and checkBinhLung reads values at those positions, so the two must
 * change together. isArrangementFouled uses that comparison on the three chis of a hand. The
 * position and z-order helpers share one rule for mirrored seats.
 */
#include "Classes/phom_maubinh/GMLogicMauBinh.h"

#include "Classes/core/GMCommon.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <initializer_list>

namespace {

using CardList = GMLogicMauBinh::CardList;

constexpr int kAce = 13;  // compare value of the ace
constexpr int kTwo = 1;
// Row orders: suits from hearts down to spades, and from spades up to hearts.
constexpr std::initializer_list<int> kHeartsFirst = {3, 2, 1, 0};
constexpr std::initializer_list<int> kSpadesFirst = {0, 1, 2, 3};

// Columns count from 0, so a value sits one lower. Anything outside the table gives null, just
// like an empty cell.
GMCard* at(const GMMauBinhMatrix& matrix, int row, int value)
{
    if (row < 0 || row > 3 || value < 1 || value > 13) return nullptr;
    return matrix[static_cast<size_t>(row)][static_cast<size_t>(value - 1)];
}

// The cards of a compare value, rows in the order given.
CardList cardsAt(const GMMauBinhMatrix& matrix, int value, std::initializer_list<int> rows)
{
    CardList cards;
    for (int row : rows)
        if (GMCard* card = at(matrix, row, value)) cards.pushBack(card);
    return cards;
}

int countAt(const GMMauBinhMatrix& matrix, int value)
{
    int count = 0;
    for (int row : kSpadesFirst) count += at(matrix, row, value) ? 1 : 0;
    return count;
}

GMCard* highestAt(const GMMauBinhMatrix& matrix, int value)
{
    for (int row : kHeartsFirst)
        if (GMCard* card = at(matrix, row, value)) return card;
    return nullptr;
}

CardList reversed(const CardList& cards)
{
    CardList out;
    for (size_t i = cards.size(); i > 0; --i) out.pushBack(cards.at(i - 1));
    return out;
}

// The limit is the size `cards` may reach in total, not the number added; find2Pairs passes
// result.size() + 2 to add two.
void append(CardList& cards, const CardList& more, size_t limit = 13)
{
    for (GMCard* card : more) {
        if (cards.size() >= limit) return;
        cards.pushBack(card);
    }
}

// Walking down from the ace, the first run of five consecutive values whose card `pick` gives at
// each value; a gap starts over; four cards down to the two take the ace (`pick` at the ace) as
// the fifth, so the five-high run is A, 2, 3, 4, 5. Returned from the lowest up.
template <class Pick>
CardList runDown(Pick pick)
{
    CardList run;
    for (int value = kAce; value >= kTwo; --value) {
        GMCard* card = pick(value);
        if (!card) {
            run.clear();
            continue;
        }
        run.pushBack(card);
        if (run.size() == 4 && value == kTwo)
            if (GMCard* ace = pick(kAce)) run.pushBack(ace);
        // Reversing puts the highest card last. The five-high run instead starts with its ace and
        // ends with the 5, and checkBinhLung recognises it by that.
        if (run.size() == 5) return reversed(run);
    }
    return {};
}

// Walking up, one card per value (the lowest suit) of the values not excluded, until `cards`
// holds five.
void addKickers(const GMMauBinhMatrix& matrix, CardList& cards, std::initializer_list<int> excluded)
{
    // A pair gets up to three kickers and a three up to two. Running out of values is no failure:
    // a front chi of 9, 9, K simply ends with three cards.
    for (int value = kTwo; value <= kAce && cards.size() < 5; ++value) {
        if (std::find(excluded.begin(), excluded.end(), value) != excluded.end()) continue;
        for (int row : kSpadesFirst)
            if (GMCard* card = at(matrix, row, value)) {
                cards.pushBack(card);
                break;
            }
    }
}

// Walking up, suits spades to hearts, the first card of a value not excluded.
GMCard* firstOtherUp(const GMMauBinhMatrix& matrix, std::initializer_list<int> excluded)
{
    for (int value = kTwo; value <= kAce; ++value) {
        if (std::find(excluded.begin(), excluded.end(), value) != excluded.end()) continue;
        for (int row : kSpadesFirst)
            if (GMCard* card = at(matrix, row, value)) return card;
    }
    return nullptr;
}

bool ascending(const GMCard* a, const GMCard* b)
{
    const int va = GMLogicMauBinh::compareValue(a), vb = GMLogicMauBinh::compareValue(b);
    return va != vb ? va < vb : a->getKindCard() < b->getKindCard();
}

}  // namespace

// Card number 1, the ace, becomes 13 and the others drop by one, so 2 gives 1 and 13 gives 12. The
// card must not be null.
int GMLogicMauBinh::compareValue(const GMCard* card)
{
    const int value = card->getNumCard();
    return value == 1 ? kAce : value - 1;
}

// Highest first. Swapping the arguments, rather than negating the result, keeps two equal cards
// from each counting as before the other, which std::stable_sort does not allow.
void GMLogicMauBinh::sortData(CardList& cards) const
{
    std::stable_sort(cards.data().begin(), cards.data().end(),
                     [](const GMCard* a, const GMCard* b) { return ascending(b, a); });
}

// Suit codes 1 to 4 become rows 0 to 3. A card outside the ranges is left out, and of two cards
// with the same suit and value the later one takes the cell, so they count once.
GMMauBinhMatrix GMLogicMauBinh::buildCardMatrix(const CardList& cards) const
{
    GMMauBinhMatrix matrix{};
    for (GMCard* card : cards) {
        const int suit = card->getKindCard();
        const int value = compareValue(card);
        if (suit < 1 || suit > 4 || value < 1 || value > 13) continue;
        matrix[static_cast<size_t>(suit - 1)][static_cast<size_t>(value - 1)] = card;
    }
    return matrix;
}

CardList GMLogicMauBinh::findRoyalFlush(const CardList& cards) const
{
    return findRoyalFlush(buildCardMatrix(cards));
}

// Searching one suit at a time makes the straight a flush as well. The first suit with a run wins,
// hearts before the others, even if a later suit holds a higher one.
CardList GMLogicMauBinh::findRoyalFlush(const GMMauBinhMatrix& matrix) const
{
    for (int row : kHeartsFirst) {
        CardList run = runDown([&](int value) { return at(matrix, row, value); });
        if (!run.empty()) return run;
    }
    return {};
}

CardList GMLogicMauBinh::findFourOfKind(const CardList& cards) const
{
    return findFourOfKind(buildCardMatrix(cards));
}

// The four stand first and the kicker last. Four cards without a fifth are not accepted, so the
// result is either five cards or empty.
CardList GMLogicMauBinh::findFourOfKind(const GMMauBinhMatrix& matrix) const
{
    for (int value = kAce; value >= kTwo; --value) {
        if (countAt(matrix, value) != 4) continue;
        GMCard* kicker = firstOtherUp(matrix, {value});
        if (!kicker) return {};
        CardList four = cardsAt(matrix, value, kSpadesFirst);
        four.pushBack(kicker);
        return four;
    }
    return {};
}

CardList GMLogicMauBinh::findFullHouse(const CardList& cards) const
{
    return findFullHouse(buildCardMatrix(cards));
}

// The highest three goes with the lowest pair: K, K, K with 9, 9 and 4, 4 gives K, K, K, 4, 4. A
// value held four times can also serve as the three.
CardList GMLogicMauBinh::findFullHouse(const GMMauBinhMatrix& matrix) const
{
    int three = 0;
    for (int value = kAce; value >= kTwo && !three; --value)
        if (countAt(matrix, value) >= 3) three = value;
    if (!three) return {};

    // Values held exactly twice come first, so no other three or four is split while a plain pair
    // exists. The second search can stop at the king because an ace held three times would already
    // be `three`.
    CardList pair;
    for (int value = kTwo; value <= kAce && pair.empty(); ++value)
        if (value != three && countAt(matrix, value) == 2) pair = cardsAt(matrix, value, kSpadesFirst);
    // No value holds exactly two: the lowest suits of another three, from the two up to the king.
    for (int value = kTwo; value < kAce && pair.empty(); ++value)
        if (value != three && countAt(matrix, value) >= 3) append(pair, cardsAt(matrix, value, kSpadesFirst), 2);
    if (pair.empty()) return {};

    CardList result;
    append(result, cardsAt(matrix, three, kHeartsFirst), 3);
    append(result, pair);
    return result;
}

CardList GMLogicMauBinh::findFlush(const CardList& cards) const
{
    return findFlush(buildCardMatrix(cards));
}

// Takes the five highest of the first suit that has five, so hearts 2, 5, 7, 9, J, K give 5, 7, 9,
// J, K.
CardList GMLogicMauBinh::findFlush(const GMMauBinhMatrix& matrix) const
{
    for (int row : kHeartsFirst) {
        CardList highest;
        for (int value = kAce; value >= kTwo && highest.size() < 5; --value)
            if (GMCard* card = at(matrix, row, value)) highest.pushBack(card);
        if (highest.size() == 5) return reversed(highest);
    }
    return {};
}

CardList GMLogicMauBinh::findStraight(const CardList& cards) const
{
    return findStraight(buildCardMatrix(cards));
}

CardList GMLogicMauBinh::findStraight(const GMMauBinhMatrix& matrix) const
{
    return runDown([&](int value) { return highestAt(matrix, value); });
}

CardList GMLogicMauBinh::findThreeOfKind(const CardList& cards) const
{
    return findThreeOfKind(buildCardMatrix(cards));
}

CardList GMLogicMauBinh::findThreeOfKind(const GMMauBinhMatrix& matrix) const
{
    for (int value = kAce; value >= kTwo; --value) {
        if (countAt(matrix, value) < 3) continue;
        CardList result;
        append(result, cardsAt(matrix, value, kSpadesFirst), 3);
        addKickers(matrix, result, {value});
        return result;
    }
    return {};
}

CardList GMLogicMauBinh::find2Pairs(const CardList& cards) const
{
    return find2Pairs(buildCardMatrix(cards));
}

// The higher pair takes positions 0 and 1, the lower 2 and 3, and the kicker comes last, as in K,
// K, 8, 8, 3. Without a fifth card nothing is returned, and getChiType then settles for one pair.
CardList GMLogicMauBinh::find2Pairs(const GMMauBinhMatrix& matrix) const
{
    CardList result;
    int values[2] = {0, 0};
    int pairs = 0;
    for (int value = kAce; value >= kTwo && pairs < 2; --value) {
        if (countAt(matrix, value) < 2) continue;
        append(result, cardsAt(matrix, value, kHeartsFirst), result.size() + 2);
        values[pairs++] = value;
    }
    if (pairs < 2) return {};
    GMCard* kicker = firstOtherUp(matrix, {values[0], values[1]});
    if (!kicker) return {};
    result.pushBack(kicker);
    return result;
}

CardList GMLogicMauBinh::find1Pair(const CardList& cards) const
{
    return find1Pair(buildCardMatrix(cards));
}

// The pair takes positions 0 and 1 and the kickers rise from 2, where checkBinhLung goes on when
// the pairs are equal.
CardList GMLogicMauBinh::find1Pair(const GMMauBinhMatrix& matrix) const
{
    for (int value = kAce; value >= kTwo; --value) {
        if (countAt(matrix, value) < 2) continue;
        CardList result;
        append(result, cardsAt(matrix, value, kHeartsFirst), 2);
        addKickers(matrix, result, {value});
        return result;
    }
    return {};
}

GMChiData GMLogicMauBinh::getChiType(const CardList& cards) const
{
    // One matrix for all the finders (each public finder builds its own).
    const GMMauBinhMatrix matrix = buildCardMatrix(cards);
    using Finder = CardList (GMLogicMauBinh::*)(const GMMauBinhMatrix&) const;
    // The order matters because weaker finders also match stronger hands: K, K, K, 4, 4 would come
    // out as a three if findThreeOfKind ran before findFullHouse.
    const std::pair<Finder, int> finders[] = {
        {&GMLogicMauBinh::findRoyalFlush, kChiRoyalFlush}, {&GMLogicMauBinh::findFourOfKind, kChiFourOfKind},
        {&GMLogicMauBinh::findFullHouse, kChiFullHouse},   {&GMLogicMauBinh::findFlush, kChiFlush},
        {&GMLogicMauBinh::findStraight, kChiStraight},     {&GMLogicMauBinh::findThreeOfKind, kChiThreeOfKind},
        {&GMLogicMauBinh::find2Pairs, kChi2Pairs},         {&GMLogicMauBinh::find1Pair, kChi1Pair},
    };
    GMChiData chi;
    for (const auto& [find, type] : finders) {
        CardList found = (this->*find)(matrix);
        if (found.empty()) continue;
        chi.cards = found;
        chi.type = type;
        return chi;
    }
    // Nothing matched, which includes an empty list. All the cards are kept, sorted upwards so
    // that the highest stands last, as in a flush.
    chi.cards = cards;
    std::stable_sort(chi.cards.data().begin(), chi.cards.data().end(), ascending);
    chi.type = kChiHighCard;
    return chi;
}

// True when `first` is weaker than `second`, both being of kind `type` and in their finder's
// order. Equal values or an empty list give false, and suits do not count.
bool GMLogicMauBinh::checkBinhLung(const CardList& first, const CardList& second, int type) const
{
    if (first.empty() || second.empty()) return false;
    auto value = [](const CardList& cards, size_t i) { return compareValue(cards.at(i)); };
    // From the last card backwards in step while both lists have one at or after `from`; the
    // first difference decides.
    auto fromTheTop = [&](size_t from) {
        // The lists may differ in length. A middle of 2, 5, 8, J, K against a front of 3, Q, K
        // ties on the king, then J (10) is below Q (11), so the answer is true.
        for (size_t i = first.size(), j = second.size(); i > from && j > from; --i, --j) {
            const int a = value(first, i - 1), b = value(second, j - 1);
            if (a != b) return a < b;
        }
        return false;
    };
    switch (type) {
    case kChiHighCard:
    case kChiFlush:
        return fromTheTop(0);
    case kChi1Pair:
        if (value(first, 0) != value(second, 0)) return value(first, 0) < value(second, 0);
        return fromTheTop(2);
    case kChi2Pairs:
        for (size_t i : {size_t{0}, size_t{2}}) {
            if (first.size() <= i || second.size() <= i) return false;
            if (value(first, i) != value(second, i)) return value(first, i) < value(second, i);
        }
        return value(first, first.size() - 1) < value(second, second.size() - 1);
    // The first card is enough: with four suits, two hands cannot both hold three of the same
    // value.
    case kChiThreeOfKind:
    case kChiFullHouse:
    case kChiFourOfKind:
        return value(first, 0) < value(second, 0);
    // A five-high run ends with the 5, so here it ranks below six-high, unlike in the straight
    // flush case.
    case kChiStraight:
        return value(first, first.size() - 1) < value(second, second.size() - 1);
    case kChiRoyalFlush: {
        // Ace-high first, then five-high (A, 2, 3, 4, 5: the ace stands first), then king-high
        // down to six-high.
        const bool firstFiveHigh = value(first, 0) == kAce;
        const bool firstAceHigh = value(first, first.size() - 1) == kAce;
        const bool secondAceHigh = value(second, second.size() - 1) == kAce;
        // A five-high `first` loses to ace-high alone. In the last comparison a five-high `second`
        // shows its ace, 13, and so beats even 9 to K, which starts at 8.
        if (firstFiveHigh) return secondAceHigh;
        if (firstAceHigh) return false;
        return value(first, 0) < value(second, 0);
    }
    default:
        return false;
    }
}

// Kinds must not rise from back to front: flush (7), straight (5), pair (2) passes. Cards are
// compared only between neighbours of equal kind.
bool GMLogicMauBinh::isArrangementFouled(const GMChiData& chi1, const GMChiData& chi2, const GMChiData& chi3) const
{
    const int t1 = chi1.type, t2 = chi2.type, t3 = chi3.type;
    if (t1 < t2 || t2 < t3 || t1 < t3) return true;
    bool fouled = t1 == t2 && checkBinhLung(chi1.cards, chi2.cards, t1);
    if (!fouled && t2 == t3) fouled = checkBinhLung(chi2.cards, chi3.cards, t2);
    return fouled;
}

// The middle chi has text codes of its own for these three kinds. chi.type is left as it is, so
// comparisons still go by the kind.
int GMLogicMauBinh::getSpecialCaseChi(const GMChiData& chi, int chiNumber) const
{
    if (chiNumber != 2) return chi.type;
    switch (chi.type) {
    case kChiFullHouse: return kDescMiddleFullHouse;
    case kChiFourOfKind: return kDescMiddleFourOfKind;
    case kChiRoyalFlush: return kDescMiddleStraightFlush;
    default: return chi.type;
    }
}

std::string GMLogicMauBinh::getDescSpecialCaseChi(const GMChiData& chi, int chiNumber) const
{
    return GMCommon::getInstance()->getStringforKey("MauBinh_Chi" + std::to_string(getSpecialCaseChi(chi, chiNumber)));
}

void GMLogicMauBinh::logVecCard(const std::string& label, const CardList& cards) const
{
    std::string names;
    for (const GMCard* card : cards) names += (names.empty() ? "" : " | ") + card->getNameCard();
    eng::log("%s :: %s", label.c_str(), names.c_str());
}

// ---- layout ----

eng::Vec2 GMLogicMauBinh::getDefaultPosCard(bool unmirrored, float scale, int row, int column) const
{
    // Row 2, column 2 is the origin. At scale 1.6 a column step is 115.2 and a row step 150.4, so
    // row 1, column 0 lies at (-230.4, -150.4), or at x 230.4 when mirrored.
    const float x = static_cast<float>(column - 2) * (scale * 72.0f);
    const float y = static_cast<float>(row - 2) * (scale * 94.0f);
    return eng::Vec2(unmirrored ? x : -x, y);
}

namespace {

// Positions and z orders both take the seat's direction from here, so they stay in agreement.
bool unmirroredSeat(int seatIndex)
{
    return seatIndex == 0 || seatIndex == 3;
}

}  // namespace

eng::Vec2 GMLogicMauBinh::Me_GetDefaultPosCard(const eng::Vec2& origin, int row, int column) const
{
    return origin + getDefaultPosCard(true, 1.6f, row, column);
}

eng::Vec2 GMLogicMauBinh::Guest_GetDefaultPosCard(const eng::Vec2& origin, int seatIndex, int row, int column) const
{
    return origin + getDefaultPosCard(unmirroredSeat(seatIndex), 0.65f, row, column);
}

eng::Vec2 GMLogicMauBinh::GetGMPosCardEndGame(const eng::Vec2& origin, int seatIndex, int chi, int column) const
{
    // Every chi on the middle line; the front chi's three cards take columns 1 to 3.
    return origin + getDefaultPosCard(unmirroredSeat(seatIndex), 1.3f, 2, chi == 3 ? column + 1 : column);
}

// Each row has its own band of five: from base 100, row 0 takes 100 to 104 and row 1 takes 95 to
// 99. Mirrored columns count 5 down to 1, so in both directions the card with the larger x lies on
// top.
int GMLogicMauBinh::getZOrderCard(bool unmirrored, int base, int row, int column) const
{
    return base + (unmirrored ? column : 5 - column) - 5 * row;
}

int GMLogicMauBinh::Me_GetZOrderCard(int row, int column) const
{
    return getZOrderCard(true, 100, row, column);
}

int GMLogicMauBinh::Guest_GetZOrderCard(int seatIndex, int row, int column) const
{
    return getZOrderCard(unmirroredSeat(seatIndex), 30, row, column);
}

// The dragged card is skipped because it could match its own point. If several cards contain the
// point, the first in list order is returned, whatever its z order.
GMCard* GMLogicMauBinh::Me_GetGMCardContainsCard(const CardList& cards, const GMCard* dragged) const
{
    if (!dragged) return nullptr;
    const eng::Vec2 point = dragged->getGMWorldPos();
    for (GMCard* card : cards)
        if (card != dragged && card->getBoundingBox().containsPoint(point)) return card;
    return nullptr;
}
