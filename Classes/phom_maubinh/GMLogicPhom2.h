// The Phom rules of the client: the meld search over the own hand (with taken cards), whether the
// last discard may be taken, whether a card may be discarded, the U test, and the arrangement of
// the own hand on its slots. Stateless: every call builds fresh light cards and melds from the card
// nodes and maps results back to the nodes by card index; a search creates no node.
//
// Inside one call the light records are shared on purpose: every list built from a hand holds the
// same card objects (a lock set through one list is seen through all), and the runs-first list and
// its copy hold the same meld objects, so filtering the one changes the melds the other holds. The
// search's result depends on that and on every order and tie-break below.
#pragma once

#include "Classes/core/Singleton.h"
#include "Classes/phom_maubinh/GMPhomObject2.h"
#include "Classes/phom_maubinh/GMUuData2.h"
#include "engine/base/Vec2.h"
#include "engine/base/Vector.h"

#include <string>
#include <vector>

class GMCard;

using GMCards = eng::Vector<GMCard*>;
// Card groups as the table keeps them: laid melds, meld groups of the own hand.
using GMCardGroups = std::vector<GMCards>;

class GMLogicPhom2 : public Singleton<GMLogicPhom2>
{
public:
    // ---- the search and the checks (card nodes) ----
    PhomMelds2 findPhom(const GMCards& hand);
    // True when a meld found in the hand plus the offered card (as a taken card) holds that card.
    bool checkEatCard(GMCard* card, const GMCards& hand);
    // False for a taken card or a card not in the hand; true without taken cards; otherwise true
    // when the hand without the card still keeps every taken card in a meld.
    bool checkFireCard(GMCard* card, const GMCards& hand);
    // The U test over the hand, the melds the player would lay down and the melds already laid.
    GMUuData2 checkUu(const GMCards& hand, const GMCardGroups& melds, const GMCardGroups& laidMelds);

    GMCard* findGMCardByIndex(const GMCards& cards, int index) const;
    // One light card per node, in order, with the node's index and taken flag.
    PhomCards2 parseGMCard(const GMCards& cards) const;
    // One meld per node list over the given light cards (a new light card for a node that has
    // none); each light card takes the node's taken flag. The melds carry no kind.
    PhomMelds2 parseGMPhom(const GMCardGroups& groups, const PhomCards2& cards) const;

    // ---- the search (light cards) ----
    PhomMelds2 findPhom(const PhomCards2& cards);
    PhomCard2* findPhomCard2ByIndex(const PhomCards2& cards, int serverValue) const;
    PhomCards2 getTakenCard(const PhomCards2& cards) const;
    void resetLock(const PhomCards2& cards) const;
    // The cards at places from .. to - 1 (clamped to the list).
    PhomCards2 subVec(const PhomCards2& cards, int from, int to) const;
    // One search log line: the label, " : ", then each card's name followed by " |".
    void logCardPhom2(const std::string& label, const PhomCards2& cards) const;

    // Runs of three or more consecutive values (cards of one suit).
    bool isSerikCardList(const PhomCards2& cards) const;
    // The run test: three or more cards, at most one taken, consecutive.
    bool checkSerikKZX(const PhomCards2& cards) const;
    bool checkSerikKZXVec(const PhomMelds2& melds) const;
    bool checkValidPhom(const GMPhomObject2* meld) const;
    // True when no meld holds two taken cards and every taken card lies in a meld.
    bool validPhomList(const PhomMelds2& melds, const PhomCards2& takenCards) const;

    PhomMelds2 findPhomByValue(const PhomCards2& cards) const;
    PhomMelds2 findPhomByType(const PhomCards2& cards) const;
    // Marks the cards of the meld that a meld of the other kind must not take.
    void lockCard(GMPhomObject2* meld) const;
    // The unlocked cards of the melds (meld by meld), then the cards in no meld (input order).
    PhomCards2 getRestCard(const PhomMelds2& melds, const PhomCards2& cards) const;
    PhomMelds2 findPhomValuePrefer(const PhomCards2& cards) const;
    PhomMelds2 findPhomTypePrefer(const PhomCards2& cards) const;
    // Cuts a long run into pieces of three to five cards; an empty list drops the meld.
    PhomMelds2 splitLongPhom(GMPhomObject2* meld, int mode) const;
    PhomMelds2 splitLongPhom(const PhomMelds2& melds, const PhomCards2& cards, int mode = 0) const;
    // The last card of b, in b's order, that a holds too; null when they share none.
    PhomCard2* getSharedCard(const GMPhomObject2* a, const GMPhomObject2* b) const;
    // Settles the cards that two melds of the list share; changes the melds in place.
    PhomMelds2 filterPhom(const PhomMelds2& melds, const PhomCards2& cards) const;

    // ---- the arrangement of the own hand ----
    static constexpr float kSortMoveTime = 0.2f;
    // Slot i of the own hand, in the coordinates of the node that holds the hand.
    eng::Vec2 me_getDefaultPosCardByIndex(int slot) const;
    // Rewrites `handList` with the hand's nodes in arranged order and moves them to their slots.
    void me_sortCardsHand(GMCards& handList, const GMCards& hand, const GMCardGroups& melds);
    // The same order, each card placed on its slot at once.
    void me_sortCardsHandReconnect(GMCards& handList, const GMCards& hand, const GMCardGroups& melds);
    // Re-slots the hand in its current order: slot i, moved in kSortMoveTime, z-order 300 + i.
    void me_sortCardsHandWhenChangeCard(const GMCards& hand) const;
    PhomCards2 sort(const GMCards& cards, const GMCardGroups& melds);
    // Meld cards first, then pairs with their near cards of one suit, then chains of near cards
    // of one suit, then the rest by value and suit.
    PhomCards2 sort(const PhomCards2& cards, const PhomMelds2& melds) const;
    // Pairs of equal value, walked by value descending then suit ascending.
    std::vector<PhomCards2> buildSameValuePairCardMap(const PhomCards2& rest) const;
    // For each card of the pair, the cards of the rest of its suit one or two away that have no
    // such neighbour of their own in the rest.
    PhomCards2 getRelativantCardOfPair(const PhomCards2& pair, const PhomCards2& rest) const;
    bool hasSameTypePair(const PhomCard2* card, const PhomCards2& rest) const;
    PhomCards2 buildSameTypePairList(const PhomCards2& rest) const;

private:
    friend class Singleton<GMLogicPhom2>;
    GMLogicPhom2() = default;

    void logMelds(const char* label, const PhomMelds2& melds) const;
    PhomMelds2 takenCardFallback(const PhomMelds2& a, const PhomMelds2& b, const PhomMelds2& c,
                                 const PhomCards2& cards, const PhomCards2& takenCards);
    // The arranged nodes of the hand (each node once).
    GMCards arrangedNodes(const GMCards& hand, const GMCardGroups& melds);
};
