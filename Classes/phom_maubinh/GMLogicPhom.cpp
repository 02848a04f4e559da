/*
 * Lays out cards around a seat's anchor and answers whether a card can join a laid meld. The
 * offset functions turn place i of n into a shift from the anchor; the placing methods then put
 * the cards there at once or animate them there, and in both cases store the target as the card's
 * default position. The meld tests look at the first and last card of a meld, so they rely on runs
 * being kept in ascending order. guiPhom repeats checkGuiPhom on a growing copy to find whole
 * chains of cards.
 */
#include "Classes/phom_maubinh/GMLogicPhom.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/tables/GMCard.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"

namespace {

// Card i of n along a line of the given spacing, centred on 0.
float centred(int i, int n, float spacing)
{
    // Three items 40 apart get -40, 0 and 40; four get -60, -20, 20 and 60. The line stays
    // balanced around the anchor for odd and even n.
    return (static_cast<float>(i) - static_cast<float>(n - 1) / 2.0f) * spacing;
}

int count(const GMLogicPhom::Cards& cards) { return static_cast<int>(cards.size()); }

// Sets the card's z-order once `delay` has passed, unless its actions are stopped before.
void setZOrderAfter(GMCard* card, float delay, int z)
{
    card->runAction(eng::Sequence::create(eng::DelayTime::create(delay),
                                          eng::CallFunc::create([card, z] { card->setLocalZOrder(z); })));
}

void placeAtOnce(GMCard* card, const eng::Vec2& position, int z)
{
    // Running moves and delayed z-order changes must go first; left alive they could pull the card
    // away or overwrite the z-order set next.
    card->stopAllActions();
    card->setLocalZOrder(z);
    card->setGMDefautlPos(position);
    card->setPosition(position);
    card->setScale(kScaleCardsPhom);
}

}  // namespace

GMCard* GMLogicPhom::findCardByIndex(const Cards& cards, int index) const
{
    for (GMCard* card : cards)
        if (card->getIndex() == index) return card;
    return nullptr;
}

eng::Vec2 GMLogicPhom::getPositionCardsPhom(int row, int rows) const
{
    // Zero rows would divide by zero in the spacing below.
    if (rows == 0) return eng::Vec2::ZERO;
    // The rows share a height of 90: three rows are 30 apart at y 30, 0 and -30, the first row
    // having the largest y.
    return eng::Vec2(0.0f, -centred(row, rows, 90.0f / static_cast<float>(rows)));
}

// The spacing is the scaled width divided by n, so more cards overlap more instead of widening the
// row without limit. n must be at least 1, which the loops over the cards ensure.
eng::Vec2 GMLogicPhom::fireOffset(int i, int n) { return eng::Vec2(centred(i, n, kScaleCardsPhom * 220.0f / n), 0.0f); }
eng::Vec2 GMLogicPhom::phomOffset(int i, int n) { return eng::Vec2(centred(i, n, kScaleCardsPhom * 240.0f / n), 0.0f); }
// A column with the first card at the largest y: two cards stand at 25 and -25.
eng::Vec2 GMLogicPhom::eatOffset(int i, int n) { return eng::Vec2(0.0f, -centred(i, n, 100.0f / n)); }
// The spacing is fixed here, so the hand widens with its size: nine cards run from -160 to 160.
eng::Vec2 GMLogicPhom::handEndGameOffset(int i, int n) { return eng::Vec2(centred(i, n, 40.0f), 0.0f); }

float GMLogicPhom::moveTime(const GMCard* card, const eng::Vec2& to)
{
    // Measured from the card's current position, so it has to be read before the move starts.
    return GMCommon::smoothlyMoveTime(card->getPosition(), to, kPhomTimePer10px);
}

// ---- placed at once ----

void GMLogicPhom::GuestSetCardsFire(const eng::Vec2& anchor, const Cards& cards, int z0) const
{
    for (int i = 0; i < count(cards); ++i) placeAtOnce(cards[static_cast<size_t>(i)], anchor + fireOffset(i, count(cards)), z0 + i);
}

void GMLogicPhom::GuestSetCardsEat(const eng::Vec2& anchor, const Cards& cards) const
{
    const int z0 = static_cast<int>(kPhomZoderGUESTCardEAT);
    for (int i = 0; i < count(cards); ++i) placeAtOnce(cards[static_cast<size_t>(i)], anchor + eatOffset(i, count(cards)), z0 + i);
}

void GMLogicPhom::GuestSetCardsPhomHa(const eng::Vec2& anchor, const CardGroups& melds, int z0) const
{
    const int rows = static_cast<int>(melds.size());
    for (int r = 0; r < rows; ++r) {
        const Cards& meld = melds[static_cast<size_t>(r)];
        if (meld.empty()) return;  // an empty meld ends the whole placement
        const eng::Vec2 rowAnchor = anchor + getPositionCardsPhom(r, rows);
        // Each row starts 13 higher in z-order than the one before, so rows of up to 13 cards
        // never interleave.
        for (int i = 0; i < count(meld); ++i)
            placeAtOnce(meld[static_cast<size_t>(i)], rowAnchor + phomOffset(i, count(meld)), z0 + 13 * r + i);
    }
}

void GMLogicPhom::sortCardsHandEndGameNoAction(int seatIndex, const eng::Vec2& anchor, const Cards& cards) const
{
    const int n = count(cards);
    float shift = 0.0f;
    // A hand of nine or more is shifted sideways at seats 0 and 1: nine cards at seat 0 run from
    // -110 to 210, at seat 1 from -210 to 110.
    if (n >= 9 && seatIndex == 0) shift = 50.0f;
    if (n >= 9 && seatIndex == 1) shift = -50.0f;
    for (int i = 0; i < n; ++i)
        placeAtOnce(cards[static_cast<size_t>(i)], anchor + handEndGameOffset(i, n) + eng::Vec2(shift, 0.0f), 150 + i);
}

// ---- moved ----

void GMLogicPhom::sortFire(const eng::Vec2& anchor, const Cards& cards, int z0, float timeFactor) const
{
    for (int i = 0; i < count(cards); ++i) {
        GMCard* card = cards[static_cast<size_t>(i)];
        // Raised for the trip only; setZOrderAfter gives the card its place in the row's stacking
        // after t seconds.
        card->setLocalZOrder(kPhomZoderMovingCard);
        const eng::Vec2 to = anchor + fireOffset(i, count(cards));
        card->setGMDefautlPos(to);
        const float t = moveTime(card, to) * timeFactor;
        card->me_runEffectSortCardFire(t, 0.0f);
        setZOrderAfter(card, t, z0 + i);
    }
}

void GMLogicPhom::sortCardsFire(const eng::Vec2& anchor, const Cards& cards, int z0) const
{
    sortFire(anchor, cards, z0, 1.0f);
}

void GMLogicPhom::me_sortCardsFire(const eng::Vec2& anchor, const Cards& cards, int z0) const
{
    sortFire(anchor, cards, z0, 0.8f);
}

void GMLogicPhom::me_SortCardsPhomDown(const eng::Vec2& anchor, const Cards& meld, int z0, float& delay) const
{
    for (int i = 0; i < count(meld); ++i) {
        GMCard* card = meld[static_cast<size_t>(i)];
        card->setLocalZOrder(kPhomZoderMovingCard);
        const eng::Vec2 to = anchor + phomOffset(i, count(meld));
        card->setGMDefautlPos(to);
        const float t = moveTime(card, to);
        card->me_runEffectSortCardFire(t, delay);
        setZOrderAfter(card, t, z0 + i);
        // Each card adds an eighth of its own travel time, so after a trip of 0.4 s the next delay
        // is 0.05 s longer. The sum goes back to the caller, who can pass it on to the next row.
        delay += t * 0.125f;
    }
}

void GMLogicPhom::sortCardsPhomDown(const eng::Vec2& anchor, const Cards& meld, int z0, float& delay) const
{
    for (int i = 0; i < count(meld); ++i) {
        GMCard* card = meld[static_cast<size_t>(i)];
        // Unlike me_SortCardsPhomDown, the final z-order is set before the move, and the row
        // starts at z0 + 1.
        card->setLocalZOrder(z0 + 1 + i);
        const eng::Vec2 to = anchor + phomOffset(i, count(meld));
        card->setGMDefautlPos(to);
        const float t = moveTime(card, to);
        card->me_runEffectSortCardFire(t, delay);
        delay += t * 0.125f;
    }
}

void GMLogicPhom::sortCardsEat(const eng::Vec2& anchor, const Cards& cards) const
{
    const int z0 = static_cast<int>(kPhomZoderGUESTCardEAT);
    for (int i = 0; i < count(cards); ++i) {
        GMCard* card = cards[static_cast<size_t>(i)];
        card->setLocalZOrder(z0 + i);
        const eng::Vec2 to = anchor + eatOffset(i, count(cards));
        card->setGMDefautlPos(to);
        card->runEffectSortCard(moveTime(card, to));
    }
}

// ---- sending onto a laid meld ----

int GMLogicPhom::checkGuiPhom(const Cards& meld, const GMCard* card) const
{
    if (meld.size() <= 2 || !card) return 0;
    const GMCard* first = meld.front();
    const GMCard* last = meld.back();
    // A set of three takes the fourth card at its end; a set of four takes nothing.
    if (first->getNumCard() == last->getNumCard() && meld.size() == 3 && card->getNumCard() == first->getNumCard())
        return 1;
    // Only the two ends are compared: on 4 5 6 of one kind a 3 gives -1, a 7 gives 1 and an 8
    // gives 0.
    if (first->getKindCard() == last->getKindCard() && card->getKindCard() == first->getKindCard()) {
        if (card->getNumCard() == first->getNumCard() - 1) return -1;
        if (card->getNumCard() == last->getNumCard() + 1) return 1;
    }
    return 0;
}

GMLogicPhom::Cards GMLogicPhom::guiPhom(const Cards& meld, const Cards& candidates) const
{
    Cards grown = meld;
    Cards chosen;
    bool took = true;
    // Each pass takes one card and starts over, because a taken card can open the way for one
    // passed over before: on 4 5 6 with candidates 8 and 7, the first pass takes 7 and the second
    // takes 8. A pass that takes nothing ends the loop.
    while (took) {
        took = false;
        for (GMCard* card : candidates) {
            if (chosen.contains(card)) continue;
            const int place = checkGuiPhom(grown, card);
            if (place == 0) continue;
            // Growing at the matching end keeps the copy ascending, as the next checkGuiPhom call
            // needs.
            if (place > 0) grown.pushBack(card);
            else grown.insert(0, card);
            chosen.pushBack(card);
            took = true;
            break;
        }
    }
    return chosen;
}

int GMLogicPhom::checkGuiPhomResponse(const Cards& meld, const GMCard* card) const
{
    if (meld.size() <= 2 || !card) return -1;
    const GMCard* first = meld.front();
    const GMCard* last = meld.back();
    if (first->getNumCard() == last->getNumCard() && meld.size() == 3 && card->getNumCard() == first->getNumCard())
        return 0;
    if (first->getKindCard() != last->getKindCard() || card->getKindCard() != first->getKindCard()) return -1;
    // The place is in front of the first higher card: on 5 6 7 a 4 gives 0, and an 8 finds none
    // higher and gives 3, the place past the end.
    for (size_t i = 0; i < meld.size(); ++i)
        if (meld[i]->getNumCard() > card->getNumCard()) return static_cast<int>(i);
    return static_cast<int>(meld.size());
}
