// The client's copy of the Sam rules: classification, beating, the hand cards that can beat the
// table, and the selection suggestions. Sam compares ranks only (suits never decide), has no
// consecutive pairs, lets the ace play high (Q-K-A) or low (A-2-3) and the two only low, and its
// only cut is a four of a kind on a single two.
//
// The light-card operations rewrite the rank field of the cards they are given into the rank
// system each step needs (see gmshed:: in GMShedCard.h), exactly as the rules are defined: a later
// step reads what an earlier one left. The node operations run them on copies made from the
// nodes' card indexes in Sam ranks, so a node's rank is never touched and no result depends on
// the rank system a node held; only the four conversions write node ranks.
#pragma once

#include "Classes/core/Singleton.h"
#include "Classes/tables/GMShedCard.h"
#include "Classes/tables/GMShedMatrix.h"
#include "engine/base/Vector.h"

#include <vector>

class GMSamCard;

class GMLogicSam : public Singleton<GMLogicSam>
{
    friend class Singleton<GMLogicSam>;

public:
    using CardList = eng::Vector<GMSamCard*>;

    static constexpr int kMatrixWidth = 16;
    // The two in Sam ranks and Sam table ranks; the two after sortList set a single to Tien Len ranks.
    static constexpr int kRankTwo = 15;
    static constexpr int kSingleRankTwo = 13;

    // ---- rank conversions (they write the ranks of the cards given) ----
    // Sam table ranks.
    void convertListTLMNType(const GMShedList& cards) const;
    // Ace-low ranks.
    void convertListSamType(const GMShedList& cards) const;
    // Tien Len ranks; returns the list.
    GMShedList convertToCardTLMN(const GMShedList& cards) const;
    // Sam ranks; returns the list.
    GMShedList convertToCardSam(const GMShedList& cards) const;

    // ---- classification and beating ----
    // The group in card order with its ranks set for comparing (Tien Len ranks for a single; Sam
    // ranks, or ace-low ranks for a mixed group holding a two).
    GMShedList sortList(const GMShedList& group) const;
    bool isListSameValue(const GMShedList& group) const;
    // Replaces the group by its sortList form; true when its ranks follow each other.
    bool isValidSerikGroup(GMShedList& group) const;
    // 0..5.
    int getGroupType(const GMShedList& group) const;
    bool isValidFight(const GMShedList& mine, const GMShedList& tableGroup) const;
    // The group, in its order, with the ranks the searches compare against.
    GMShedList normalizeTurnedList(const GMShedList& group) const;
    // The hand's cards that can take part in beating the table group, each once; empty when none.
    GMShedList canFight(const GMShedList& tableGroup, const GMShedList& hand) const;
    // One pass of canFight with the hand in the ranks it has.
    GMShedList canFightWithDataChanged(const GMShedList& tableGroup, const GMShedList& hand) const;
    GMShedList canFightSerik(const GMShedMatrix& matrix, const GMShedList& tableRun) const;
    // `card` may be null: from rank 0.
    GMShedList canFightFourOfKind(const GMShedMatrix& matrix, const GMShedCard* card) const;
    GMShedMatrix buildCardMatrix(const GMShedList& cards) const;
    // One solution: the hand (in Sam ranks) in card order.
    std::vector<GMShedList> getSortSolution(const GMShedList& hand) const;

    // ---- suggestions ----
    GMShedList findFightCard(GMShedCard* tapped, const GMShedList& clickable, const GMShedList& tableGroup) const;
    GMShedList findFightCardWithDataChanged(GMShedCard* tapped, const GMShedList& clickable,
                                            const GMShedList& tableGroup) const;
    // `bound` may be null for the four of a kind only.
    GMShedList findFourOfKind(const GMShedMatrix& matrix, GMShedCard* card, const GMShedCard* bound) const;
    GMShedList findThree(const GMShedMatrix& matrix, GMShedCard* card, const GMShedCard* bound) const;
    GMShedList findPair(const GMShedMatrix& matrix, GMShedCard* card, const GMShedCard* bound) const;
    GMShedList findSerik(const GMShedMatrix& matrix, GMShedCard* card, const GMShedList& tableRun) const;
    GMShedList findAutoCards(const GMShedList& selected, const GMShedList& tableGroup,
                             const GMShedList& clickable) const;
    GMShedList findAutoCardsWithValueChanged(const GMShedList& selected, const GMShedList& tableGroup,
                                             const GMShedList& clickable) const;
    GMShedList findFreeCards(GMShedCard* low, GMShedCard* high, const GMShedMatrix& matrix, bool ranksDiffer) const;
    GMShedList verifySelectedCard(const GMShedList& selected, const GMShedList& tableGroup) const;
    GMShedList findSerik(const GMShedMatrix& matrix) const;

    // ---- over card nodes ----
    // The conversions set the nodes' ranks.
    void convertListTLMNType(const CardList& cards) const;
    void convertListSamType(const CardList& cards) const;
    CardList convertToCardTLMN(const CardList& cards) const;
    CardList convertToCardSam(const CardList& cards) const;
    // These read every node from its card index in Sam ranks and leave the nodes' ranks alone.
    CardList sortList(const CardList& group) const;
    int getGroupType(const CardList& group) const;
    bool isValidFight(const CardList& mine, const CardList& tableGroup) const;
    CardList canFight(const CardList& tableGroup, const CardList& hand) const;
    std::vector<CardList> getSortSolution(const CardList& hand) const;
    CardList findFightCard(GMSamCard* tapped, const CardList& clickable, const CardList& tableGroup) const;
    CardList findAutoCards(const CardList& selected, const CardList& tableGroup, const CardList& clickable) const;
    CardList verifySelectedCard(const CardList& selected, const CardList& tableGroup) const;

private:
    GMLogicSam() = default;
};
