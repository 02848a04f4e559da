// The arrangement of the own hand over light cards: melds, then pairs with their near cards, then
// chains of near cards of one suit, then the rest.
#include "Classes/phom_maubinh/GMLogicPhom2.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Compares pointers, not value and suit, so both lists must hold the same card objects.
bool contains(const PhomCards2& cards, const PhomCard2* card)
{
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}

// Same suit and a value one or two away.
bool isNear(const PhomCard2* a, const PhomCard2* b)
{
    // The gap is a plain difference, so the highest and lowest values are not neighbours. 5 and 7
    // of one suit are near, 5 and 8 are not, and equal values give 0 and are not near either.
    int gap = std::abs(a->getValue() - b->getValue());
    return a->getSuit() == b->getSuit() && (gap == 1 || gap == 2);
}

// The two lists must be different objects, since erasing from the list being walked would break
// the loop.
void removeAll(PhomCards2& from, const PhomCards2& cards)
{
    for (PhomCard2* card : cards) from.eraseObject(card);
}

}  // namespace

std::vector<PhomCards2> GMLogicPhom2::buildSameValuePairCardMap(const PhomCards2& rest) const
{
    // Sorting a copy leaves the caller's order alone.
    PhomCards2 walk = rest;
    std::stable_sort(walk.data().begin(), walk.data().end(), [](const PhomCard2* a, const PhomCard2* b) {
        return a->getValue() != b->getValue() ? a->getValue() > b->getValue() : a->getSuit() < b->getSuit();
    });
    std::vector<PhomCards2> pairs;
    std::vector<bool> paired(walk.size(), false);
    for (size_t i = 0; i < walk.size(); ++i) {
        if (paired[i]) continue;
        for (size_t j = i + 1; j < walk.size(); ++j) {
            // Each card joins at most one pair: three 7s give one pair of the two lowest suits and
            // leave the third in the rest, while four 7s give two pairs.
            if (!paired[j] && walk[j]->getValue() == walk[i]->getValue()) {
                paired[i] = paired[j] = true;
                pairs.push_back(PhomCards2{walk[i], walk[j]});
                break;
            }
        }
    }
    return pairs;
}

bool GMLogicPhom2::hasSameTypePair(const PhomCard2* card, const PhomCards2& rest) const
{
    return std::any_of(rest.begin(), rest.end(),
                       [card](const PhomCard2* other) { return other != card && isNear(card, other); });
}

PhomCards2 GMLogicPhom2::getRelativantCardOfPair(const PhomCards2& pair, const PhomCards2& rest) const
{
    PhomCards2 relatives;
    // The first card's relatives come before the second's, and sort builds its layout on that
    // order. For a pair of 7s, a lone 8 of a matching suit is a relative; with the 9 of that suit
    // also in the rest, the 8 has its own neighbour and both stay for the chain step.
    for (const PhomCard2* pairCard : pair)
        for (PhomCard2* card : rest)
            if (isNear(pairCard, card) && !hasSameTypePair(card, rest)) relatives.pushBack(card);
    return relatives;
}

PhomCards2 GMLogicPhom2::buildSameTypePairList(const PhomCards2& rest) const
{
    PhomCards2 walk = rest;
    std::stable_sort(walk.data().begin(), walk.data().end(), [](const PhomCard2* a, const PhomCard2* b) {
        return a->getSuit() != b->getSuit() ? a->getSuit() < b->getSuit() : a->getValue() < b->getValue();
    });
    PhomCards2 listed;
    for (size_t i = 0; i < walk.size(); ++i) {
        PhomCard2* anchor = walk[i];
        for (size_t j = i + 1; j < walk.size(); ++j) {
            PhomCard2* card = walk[j];
            if (!isNear(anchor, card)) continue;
            if (!contains(listed, anchor)) listed.pushBack(anchor);
            if (!contains(listed, card)) listed.pushBack(card);
            // Moving the anchor lets a chain grow past a gap of two: 3, 5, 6, 10 of one suit lists
            // 3, 5, 6 and skips the 10. After a break such as 3, 4, 8, 9, a later start of the
            // outer loop picks up 8 and 9, and the contains checks keep cards already listed from
            // appearing again.
            anchor = card;
        }
    }
    return listed;
}

PhomCards2 GMLogicPhom2::sort(const PhomCards2& cards, const PhomMelds2& melds) const
{
    PhomCards2 result;
    for (const GMPhomObject2* meld : melds)
        for (PhomCard2* card : meld->getCards()) result.pushBack(card);
    PhomCards2 rest;
    for (PhomCard2* card : cards)
        if (!contains(result, card)) rest.pushBack(card);

    std::vector<PhomCards2> pairs = buildSameValuePairCardMap(rest);
    if (!pairs.empty()) {
        // All pairs leave the rest before any relatives are looked up, so a card of one pair can
        // neither be a relative of another pair nor count as a neighbour.
        for (const PhomCards2& pair : pairs) removeAll(rest, pair);
        std::stable_sort(pairs.begin(), pairs.end(), [](const PhomCards2& a, const PhomCards2& b) {
            return a[0]->getValue() > b[0]->getValue();
        });
        for (const PhomCards2& pair : pairs) {
            PhomCards2 relatives = getRelativantCardOfPair(pair, rest);
            // Removed at once so that the next pair cannot claim them too: an 8 near both a pair
            // of 9s and a pair of 7s goes to the 9s, which come first.
            removeAll(rest, relatives);
            PhomCard2* first = pair[0];
            PhomCard2* second = pair[1];
            const size_t n = relatives.size();
            if (n == 0) {
                result.pushBack(first);
                result.pushBack(second);
            } else if (n == 1) {
                PhomCard2* relative = relatives[0];
                // A single relative is placed beside the pair card of its own suit: before the
                // first card or after the second.
                if (relative->getSuit() == first->getSuit()) {
                    result.pushBack(relative);
                    result.pushBack(first);
                    result.pushBack(second);
                } else {
                    result.pushBack(first);
                    result.pushBack(second);
                    result.pushBack(relative);
                }
            } else {
                // The first and last relatives frame the pair and those between follow. Four
                // relatives r0 to r3 give r0, first, second, r3, r1, r2.
                result.pushBack(relatives[0]);
                result.pushBack(first);
                result.pushBack(second);
                result.pushBack(relatives[n - 1]);
                for (size_t i = 1; i + 1 < n; ++i) result.pushBack(relatives[i]);
            }
        }
    }

    PhomCards2 near = buildSameTypePairList(rest);
    for (PhomCard2* card : near) result.pushBack(card);
    removeAll(rest, near);

    // The remaining cards go up in value, whereas the pairs above went down.
    std::stable_sort(rest.data().begin(), rest.data().end(), [](const PhomCard2* a, const PhomCard2* b) {
        return a->getValue() != b->getValue() ? a->getValue() < b->getValue() : a->getSuit() < b->getSuit();
    });
    for (PhomCard2* card : rest) result.pushBack(card);
    return result;
}
