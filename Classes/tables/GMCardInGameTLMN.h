// The local player's Tien Len hand: the shedding hand with the Tien Len rules, 13 cards 83 apart.
#pragma once

#include "Classes/tables/GMLogicTienLen.h"
#include "Classes/tables/GMShedHand.h"

// Adds no state of its own: it hands the base class a layout and overrides the points where the
// games differ.
class GMCardInGameTLMN : public GMShedHand
{
public:
    static GMCardInGameTLMN* create();

protected:
    // Protected, so outside code gets a hand through create(), which also runs init. With 13 cards
    // 83 apart, the first and last lie 12 x 83 = 996 apart.
    GMCardInGameTLMN() : GMShedHand(Layout{83.0f, 6.0f, 40.0f, 1.0f}) {}

    std::vector<CardList> sortSolutions(const CardList& cards) const override;
    bool validLead(const CardList& picked) const override;
    bool validFight(const CardList& picked, const CardList& group) const override;
    CardList verifySelected(const CardList& picked) const override;
    CardList autoCards(const CardList& picked, const CardList& clickable) const override;
    CardList fightCards(GMSamCard* tapped, const CardList& clickable, const CardList& group,
                        const CardList& picked) const override;
    void faceDown(GMSamCard* card, int index) const override;
};
