/*
 * Answers the base hand's questions about sorting, leads, fights and suggestions through the one
 * shared Sam rules object. A card's rank is changeable state on the card itself, so the overrides
 * that ask the rules reset card ranks before they pass the lists on. The rules hand back lists of
 * cards, and an empty one means that nothing fits.
 */
#include "Classes/tables/GMCardInGame.h"

#include "Classes/tables/GMSamCard.h"
#include "engine/base/Log.h"

#include <algorithm>

namespace {
GMLogicSam* rules() { return GMLogicSam::getInstance(); }
}  // namespace

GMCardInGame* GMCardInGame::create()
{
    auto* hand = new GMCardInGame();
    return eng::autoreleaseIfInitialized(hand, hand->init());
}

void GMCardInGame::resetCardsSamLogic(const CardList& cards)
{
    // The list is const but the cards it points to are not: their ranks change for all who hold
    // them.
    for (GMSamCard* card : cards) card->resetRanks();
}

void GMCardInGame::sortByRankAndSuit(CardList& cards)
{
    resetCardsSamLogic(cards);
    std::vector<GMSamCard*> sorted(cards.begin(), cards.end());
    // Rank 3 suit 2, rank 15 suit 0, rank 3 suit 1 becomes 3/1, 3/2, 15/0; full ties keep their
    // order.
    std::stable_sort(sorted.begin(), sorted.end(), [](GMSamCard* a, GMSamCard* b) {
        return a->getRank() != b->getRank() ? a->getRank() < b->getRank() : a->getSuit() < b->getSuit();
    });
    CardList out;
    for (GMSamCard* card : sorted) out.pushBack(card);
    cards = std::move(out);
}

std::vector<GMShedHand::CardList> GMCardInGame::sortSolutions(const CardList& cards) const
{
    resetCardsSamLogic(cards);
    return rules()->getSortSolution(cards);
}

bool GMCardInGame::validLead(const CardList& picked) const
{
    resetCardsSamLogic(picked);
    // An empty table group makes this a lead: 5-6-7 passes, while 5-6 or an empty pick is refused.
    return rules()->isValidFight(picked, {});
}

bool GMCardInGame::validFight(const CardList& picked, const CardList& group) const
{
    resetCardsSamLogic(picked);
    resetCardsSamLogic(group);
    return rules()->isValidFight(picked, group);
}

GMShedHand::CardList GMCardInGame::verifySelected(const CardList& picked) const
{
    resetCardsSamLogic(picked);
    return rules()->verifySelectedCard(picked, {});
}

GMShedHand::CardList GMCardInGame::autoCards(const CardList& picked, const CardList& clickable) const
{
    resetCardsSamLogic(clickable);
    // Suggestions come for exactly two picked cards; any other number gives an empty list.
    return rules()->findAutoCards(picked, {}, clickable);
}

GMShedHand::CardList GMCardInGame::fightCards(GMSamCard* tapped, const CardList& clickable, const CardList& group,
                                             const CardList&) const
{
    resetCardsSamLogic(clickable);
    resetCardsSamLogic(group);
    return rules()->findFightCard(tapped, clickable, group);
}

void GMCardInGame::faceDown(GMSamCard* card, int index) const
{
    card->setIndexHidenSam(index);
    eng::log("card %s, id- %d,  rank - %d,type - %d ", card->getNameCard().c_str(), card->getIndex(), card->getRank(),
             card->getSuit());
}

// Reorders the base class's own list in place.
void GMCardInGame::ownCardOnTable() { sortByRankAndSuit(tableCards()); }
