/*
 * Passes the base hand's questions straight to the one shared Tien Len rules object and returns
 * its answers unchanged. Unlike the Sam hand, nothing here resets card ranks before a call. A lead
 * and a fight take different rules calls, so a change to one check does not reach the other.
 */
#include "Classes/tables/GMCardInGameTLMN.h"

#include "Classes/tables/GMSamCard.h"
#include "engine/base/Log.h"

namespace {
GMLogicTienLen* rules() { return GMLogicTienLen::getInstance(); }
}  // namespace

GMCardInGameTLMN* GMCardInGameTLMN::create()
{
    auto* hand = new GMCardInGameTLMN();
    return eng::autoreleaseIfInitialized(hand, hand->init());
}

std::vector<GMShedHand::CardList> GMCardInGameTLMN::sortSolutions(const CardList& cards) const
{
    return rules()->getSortSolutions(cards);
}

bool GMCardInGameTLMN::validLead(const CardList& picked) const { return rules()->isValidTurn(picked); }

bool GMCardInGameTLMN::validFight(const CardList& picked, const CardList& group) const
{
    return rules()->isValidFight(picked, group);
}

GMShedHand::CardList GMCardInGameTLMN::verifySelected(const CardList& picked) const
{
    // The empty second list stands for a table with no group to beat.
    return rules()->verifySelectedCard(picked, {});
}

GMShedHand::CardList GMCardInGameTLMN::autoCards(const CardList& picked, const CardList& clickable) const
{
    return rules()->findAutoCards(picked, {}, clickable);
}

GMShedHand::CardList GMCardInGameTLMN::fightCards(GMSamCard* tapped, const CardList& clickable, const CardList& group,
                                                 const CardList& picked) const
{
    // The cards already picked go along with the tapped one, which the Sam hand leaves out.
    return rules()->findFightCard(tapped, clickable, group, picked);
}

void GMCardInGameTLMN::faceDown(GMSamCard* card, int index) const
{
    card->setIndexHidenTL(index);
    eng::log("card %s,- %d - %d ", card->getNameCard().c_str(), card->getIndex(), index);
}
