// The client's copy of the Tien Len rules: classifies a group of cards, decides whether a group
// may be played on the table's group, lists the hand cards that can take part in beating it, and
// suggests selections (a tap completed to a beating group, two cards completed, a selection
// narrowed). No state: every call works on the cards it is given and changes none of them.
//
// Each operation comes in two forms: over light cards (GMShedCard, in Tien Len ranks), which is
// where the rules live, and over the card nodes of the hands and tables, which wraps the first and
// hands back the nodes it was given.
#pragma once

#include "Classes/core/Singleton.h"
#include "Classes/tables/GMShedCard.h"
#include "Classes/tables/GMShedMatrix.h"
#include "engine/base/Vector.h"

#include <vector>

class GMSamCard;

class GMLogicTienLen : public Singleton<GMLogicTienLen>
{
    friend class Singleton<GMLogicTienLen>;

public:
    using CardList = eng::Vector<GMSamCard*>;

    // Group type codes, also used by the Sam table for the effect of a cut.
    static constexpr int kGroupNone = 0;
    static constexpr int kGroupSingle = 1;
    static constexpr int kGroupPair = 2;
    static constexpr int kGroupThree = 3;
    static constexpr int kGroupTuQuy = 4;
    static constexpr int kGroupSerik = 5;
    static constexpr int kGroupCouple = 6;
    static constexpr int kGroupThreeCouple = 61;
    static constexpr int kGroupFourCouple = 62;

    // Tien Len ranks 0..13 (12 is no card's).
    static constexpr int kMatrixWidth = 14;
    static constexpr int kRankAce = 11;
    static constexpr int kRankTwo = 13;

    // ---- classification and beating ----
    // 0..6; consecutive pairs are 6 whatever their number.
    int isValidGroup(const GMShedList& group) const;
    // As isValidGroup, with 61 and 62 for three and four consecutive pairs.
    int getGroupType(const GMShedList& group) const;
    bool isValidTurn(const GMShedList& group) const;
    bool isValidFight(const GMShedList& mine, const GMShedList& tableGroup) const;
    // The hand's cards that can take part in beating the table group, each once; empty when none.
    GMShedList canFight(const GMShedList& tableGroup, const GMShedList& hand) const;

    GMShedMatrix buildCardMatrix(const GMShedList& cards) const;
    // Per rank three to ace holding two or more cards: its two highest suits, the higher first.
    std::vector<GMShedList> buildPairList(const GMShedMatrix& matrix) const;
    bool isValidSerikList(const GMShedList& group) const;
    bool isValidSerikCoupleList(const GMShedList& group) const;
    // `card` may be null: from rank 0.
    GMShedList canFightFourOfKind(const GMShedMatrix& matrix, const GMShedCard* card) const;
    GMShedList canFightSerik(const GMShedMatrix& matrix, const GMShedList& tableRun) const;
    // Windows of `pairs` consecutive pairs (3 or 4), beating `card` when one is given. A card of
    // overlapping windows is listed once per window.
    GMShedList canFightCouple(const GMShedMatrix& matrix, const GMShedCard* card, int pairs) const;
    GMShedList canFightThreeCouple(const GMShedMatrix& matrix, const GMShedCard* card) const;
    GMShedList canFightFourCouple(const GMShedMatrix& matrix, const GMShedCard* card) const;
    // Tien Len cards already carry Tien Len ranks.
    void convertToCardTLMN(const GMShedList&) const {}
    // One solution: the hand in card order.
    std::vector<GMShedList> getSortSolutions(const GMShedList& hand) const;

    // ---- suggestions ----
    GMShedList findFightCard(GMShedCard* tapped, const GMShedList& clickable, const GMShedList& tableGroup,
                             const GMShedList& selected) const;
    GMShedList findAutoCards(const GMShedList& selected, const GMShedList& tableGroup,
                             const GMShedList& clickable) const;
    GMShedList verifySelectedCard(const GMShedList& selected, const GMShedList& tableGroup) const;
    // `bound` may be null where the search allows it (four of a kind, consecutive pairs).
    GMShedList findFourOfKind(const GMShedMatrix& matrix, GMShedCard* card, const GMShedCard* bound) const;
    GMShedList findThree(const GMShedMatrix& matrix, GMShedCard* card, const GMShedCard* bound) const;
    GMShedList findPair(const GMShedMatrix& matrix, GMShedCard* card, const GMShedCard* bound) const;
    GMShedList findCouple(const GMShedMatrix& matrix, GMShedCard* card, const GMShedCard* bound, int pairs) const;
    GMShedList findSerik(const GMShedMatrix& matrix, GMShedCard* card, const GMShedList& tableRun) const;
    GMShedList findFreeCards(GMShedCard* low, GMShedCard* high, const GMShedMatrix& matrix, bool ranksDiffer) const;
    // Kind 1: the lowest pair; 3 or 4: exactly that many consecutive pairs.
    GMShedList findCouple(const GMShedMatrix& matrix, int kind) const;
    GMShedList findSerik(const GMShedMatrix& matrix) const;

    // ---- the same over card nodes (read in Tien Len ranks from their card index) ----
    int isValidGroup(const CardList& group) const;
    int getGroupType(const CardList& group) const;
    bool isValidTurn(const CardList& group) const;
    bool isValidFight(const CardList& mine, const CardList& tableGroup) const;
    CardList canFight(const CardList& tableGroup, const CardList& hand) const;
    bool isValidSerikList(const CardList& group) const;
    bool isValidSerikCoupleList(const CardList& group) const;
    void convertToCardTLMN(const CardList&) const {}
    std::vector<CardList> getSortSolutions(const CardList& hand) const;
    CardList findFightCard(GMSamCard* tapped, const CardList& clickable, const CardList& tableGroup,
                           const CardList& selected) const;
    CardList findAutoCards(const CardList& selected, const CardList& tableGroup, const CardList& clickable) const;
    CardList verifySelectedCard(const CardList& selected, const CardList& tableGroup) const;

private:
    GMLogicTienLen() = default;
};
