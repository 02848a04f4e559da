// The card-node forms of the Phom rules: each builds fresh light cards from the nodes, runs the
// search on them and maps the result back to the nodes by card index.
#include "Classes/phom_maubinh/GMLogicPhom2.h"

#include "Classes/core/GMConstants.h"
#include "Classes/tables/GMCard.h"

#include <algorithm>

// Turns hands of card nodes into light cards and reads the outcome of the meld search as yes/no
// answers, a U result or a new hand order. The eat and fire checks each change their own light
// copy, by adding the offered card or removing the chosen one, and judge the melds found
// afterwards. The U test runs no search: it trusts the groups it is given and counts what they
// leave over. The arrangement goes through sort and arrangedNodes, and its result is written to
// the list first and to slots and z-orders after. The card index ties both sides together, so it
// has to be unique within a hand.
GMCard* GMLogicPhom2::findGMCardByIndex(const GMCards& cards, int index) const
{
    for (GMCard* card : cards)
        if (card->getIndex() == index) return card;
    return nullptr;
}

PhomCards2 GMLogicPhom2::parseGMCard(const GMCards& cards) const
{
    PhomCards2 out;
    out.reserve(cards.size());
    for (GMCard* node : cards) {
        PhomCard2* card = PhomCard2::create(node->getIndex());
        card->setTaken(node->getEated());
        out.pushBack(card);
    }
    return out;
}

// Reusing the record from the given cards matters: sort compares light cards by pointer, so a
// second record for a hand card would leave the first one among the rest as well. The same kind
// constant goes to every group, set or run, so it tells nothing about the group.
PhomMelds2 GMLogicPhom2::parseGMPhom(const GMCardGroups& groups, const PhomCards2& cards) const
{
    PhomMelds2 melds;
    for (const GMCards& group : groups) {
        PhomCards2 meldCards;
        for (GMCard* node : group) {
            PhomCard2* card = findPhomCard2ByIndex(cards, node->getIndex());
            if (!card) card = PhomCard2::create(node->getIndex());
            card->setTaken(node->getEated());
            meldCards.pushBack(card);
        }
        GMPhomObject2* meld = GMPhomObject2::create(meldCards, kListTypeSerik);
        melds.pushBack(meld);
    }
    return melds;
}

PhomMelds2 GMLogicPhom2::findPhom(const GMCards& hand)
{
    return findPhom(parseGMCard(hand));
}

bool GMLogicPhom2::checkEatCard(GMCard* card, const GMCards& hand)
{
    if (!card) return false;
    PhomCards2 cards = parseGMCard(hand);
    PhomCard2* offered = PhomCard2::create(card->getIndex());
    // The taken flag has to be set before the search, because a meld may hold at most one taken
    // card. A hand card that was taken earlier therefore cannot share a meld with the offered one.
    offered->setTaken(true);
    cards.pushBack(offered);
    PhomMelds2 melds = findPhom(cards);
    return std::any_of(melds.begin(), melds.end(), [offered](const GMPhomObject2* m) { return m->holds(offered); });
}

bool GMLogicPhom2::checkFireCard(GMCard* card, const GMCards& hand)
{
    if (!card) return false;
    PhomCards2 cards = parseGMCard(hand);
    PhomCard2* chosen = findPhomCard2ByIndex(cards, card->getIndex());
    if (!chosen) return false;
    if (chosen->isTaken()) return false;
    PhomCards2 taken = getTakenCard(cards);
    if (taken.empty()) return true;
    cards.eraseObject(chosen);
    // The search runs without the chosen card. If a taken 5 lives only from the 6 and 7 of its
    // suit, removing the 6 leaves no meld and the answer is false.
    PhomMelds2 melds = findPhom(cards);
    if (melds.empty()) return false;
    size_t held = 0;
    for (const PhomCard2* t : taken)
        for (const GMPhomObject2* meld : melds)
            if (meld->holds(t)) ++held;
    // With two taken cards and just one of them in a single meld, held is 1, below 2, and the
    // discard is refused.
    return held >= taken.size();
}

GMUuData2 GMLogicPhom2::checkUu(const GMCards& hand, const GMCardGroups& melds, const GMCardGroups& laidMelds)
{
    GMCards nodes = hand;
    // Laid cards join the hand here so that they count as cards and as taken cards; one that is
    // still in the hand is not added twice.
    for (const GMCards& laid : laidMelds)
        for (GMCard* node : laid)
            if (!hand.contains(node)) nodes.pushBack(node);
    const long takenCount = std::count_if(nodes.begin(), nodes.end(), [](GMCard* n) { return n->getEated(); });
    const GMGMUuType2 kind = takenCount > 2 ? kUuTypeDen : kUuTypeU;

    PhomCards2 cards = parseGMCard(nodes);
    PhomMelds2 meldObjects = parseGMPhom(melds, cards);
    PhomMelds2 laidObjects = parseGMPhom(laidMelds, cards);

    GMUuData2 result;
    if (meldObjects.empty()) return result;

    // Collects the cards that none of the given meld lists holds, in the order of the cards.
    auto leftover = [&cards](std::initializer_list<const PhomMelds2*> lists) {
        PhomCards2 left;
        for (PhomCard2* card : cards) {
            bool inMeld = false;
            for (const PhomMelds2* list : lists)
                for (const GMPhomObject2* meld : *list) inMeld = inMeld || meld->holds(card);
            if (!inMeld) left.pushBack(card);
        }
        return left;
    };

    // Once melds are laid, the leftover count alone decides, and the hand size tests below are not
    // reached.
    if (!laidObjects.empty()) {
        PhomCards2 left = leftover({&meldObjects, &laidObjects});
        if (left.size() <= 1) {
            result.setUType(kind);
            result.setCard(left.front());
        }
        return result;
    }
    PhomCards2 left = leftover({&meldObjects});
    if (meldObjects.size() == 3) {
        result.setUType(kind);
        result.setCard(left.front());
        return result;
    }
    // Ten cards in melds of 5 and 4 leave one card and pass. Nine cards must all be in melds, so
    // one left over fails.
    if ((cards.size() == 10 && left.size() <= 1) || (cards.size() == 9 && left.empty())) {
        result.setUType(kUuTypeU);
        result.setCard(left.front());
    }
    return result;
}

// ---- the arrangement of the own hand ----

eng::Vec2 GMLogicPhom2::me_getDefaultPosCardByIndex(int slot) const
{
    // Slot 0 lies at x = 130 + 92 - 640 = -418 and slot 9 at 410; each slot is 92 further right,
    // and y stays at -240.
    return eng::Vec2(130.0f + 92.0f * static_cast<float>(slot + 1) - 640.0f, 120.0f - 360.0f);
}

PhomCards2 GMLogicPhom2::sort(const GMCards& cards, const GMCardGroups& melds)
{
    PhomCards2 objects = parseGMCard(cards);
    return sort(objects, parseGMPhom(melds, objects));
}

GMCards GMLogicPhom2::arrangedNodes(const GMCards& hand, const GMCardGroups& melds)
{
    GMCards nodes;
    for (const PhomCard2* card : sort(hand, melds)) {
        GMCard* node = findGMCardByIndex(hand, card->getServerValue());
        // A meld card that is not in the hand has no node; a node is listed once even when bad
        // meld groups name it twice.
        if (node && !nodes.contains(node)) nodes.pushBack(node);
    }
    return nodes;
}

void GMLogicPhom2::me_sortCardsHand(GMCards& handList, const GMCards& hand, const GMCardGroups& melds)
{
    GMCards arranged = arrangedNodes(hand, melds);  // built before the list is rewritten: they may be one
    handList = arranged;
    me_sortCardsHandWhenChangeCard(handList);
}

void GMLogicPhom2::me_sortCardsHandReconnect(GMCards& handList, const GMCards& hand, const GMCardGroups& melds)
{
    GMCards arranged = arrangedNodes(hand, melds);
    handList = arranged;
    for (size_t i = 0; i < handList.size(); ++i) {
        GMCard* card = handList[i];
        const eng::Vec2 slot = me_getDefaultPosCardByIndex(static_cast<int>(i));
        card->setGMDefautlPos(slot);
        card->setPosition(slot);
        card->setLocalZOrder(static_cast<int>(kPhomZoderGUESTCardHand) + static_cast<int>(i));
    }
}

void GMLogicPhom2::me_sortCardsHandWhenChangeCard(const GMCards& hand) const
{
    // Each card's default position is set before its sort effect starts, and the z-order rises
    // with the slot so that a later card overlaps the one before it.
    for (size_t i = 0; i < hand.size(); ++i) {
        GMCard* card = hand[i];
        card->setGMDefautlPos(me_getDefaultPosCardByIndex(static_cast<int>(i)));
        card->me_runEffectSortCardHand(kSortMoveTime);
        card->setLocalZOrder(static_cast<int>(kPhomZoderGUESTCardHand) + static_cast<int>(i));
    }
}
