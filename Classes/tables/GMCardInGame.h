// The local player's Sam hand: the shedding hand with the Sam rules, ten cards 95 apart. Every
// rules call sees the cards in Sam ranks, and the cards the player plays lie in the middle sorted
// by rank, then suit.
#pragma once

#include "Classes/tables/GMLogicSam.h"
#include "Classes/tables/GMShedHand.h"

class GMCardInGame : public GMShedHand
{
public:
    static GMCardInGame* create();
    // The cards in Sam ranks (3 to K as 3 to 13, the ace 14, the two 15).
    static void resetCardsSamLogic(const CardList& cards);
    // Sorted by Sam rank, then suit, ascending.
    static void sortByRankAndSuit(CardList& cards);

protected:
    GMCardInGame() : GMShedHand(Layout{95.0f, 4.5f, 30.0f, 1.5f}) {}

    std::vector<CardList> sortSolutions(const CardList& cards) const override;
    bool validLead(const CardList& picked) const override;
    bool validFight(const CardList& picked, const CardList& group) const override;
    CardList verifySelected(const CardList& picked) const override;
    CardList autoCards(const CardList& picked, const CardList& clickable) const override;
    CardList fightCards(GMSamCard* tapped, const CardList& clickable, const CardList& group,
                        const CardList& picked) const override;
    void faceDown(GMSamCard* card, int index) const override;
    void ownCardOnTable() override;
};
