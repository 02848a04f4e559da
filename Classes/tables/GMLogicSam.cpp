#include "Classes/tables/GMLogicSam.h"

#include "Classes/tables/GMLogicTienLen.h"
#include "Classes/tables/GMSamCard.h"
#include "Classes/tables/GMShedViews.h"
#include "engine/base/Log.h"

using gmshed::addOnce;
using gmshed::setRanks;
using gmshed::sorted;

namespace {

bool holdsRank(const GMShedList& group, int rank)
{
    for (const GMShedCard* card : group)
        if (card->rank == rank) return true;
    return false;
}

using TL = GMLogicTienLen;

// Sam ranks and Sam table ranks: the two.
constexpr int kSamRankTwo = 15;
// Ace-low ranks: the ace and the king.
constexpr int kAceLowAce = 0;
constexpr int kAceLowKing = 12;

}  // namespace

// ---- rank conversions ----

void GMLogicSam::convertListTLMNType(const GMShedList& cards) const
{
    setRanks(cards, gmshed::samTableRank);
}

void GMLogicSam::convertListSamType(const GMShedList& cards) const
{
    setRanks(cards, gmshed::aceLowRank);
}

GMShedList GMLogicSam::convertToCardTLMN(const GMShedList& cards) const
{
    setRanks(cards, gmshed::tienLenRank);
    return cards;
}

GMShedList GMLogicSam::convertToCardSam(const GMShedList& cards) const
{
    setRanks(cards, gmshed::samRank);
    return cards;
}

// ---- classification and beating ----

GMShedList GMLogicSam::sortList(const GMShedList& group) const
{
    // A single compares in Tien Len ranks: three up to king, then ace, then two.
    if (group.size() == 1) return convertToCardTLMN(group);
    // A mixed group with a two counts the ace and the two low; with an ace and no two the ace
    // stays high.
    convertToCardSam(group);
    if (!isListSameValue(group) && holdsRank(group, kSamRankTwo)) convertListSamType(group);
    return sorted(group);
}

bool GMLogicSam::isListSameValue(const GMShedList& group) const
{
    for (size_t i = 1; i < group.size(); ++i)
        if (group[i]->rank != group[i - 1]->rank) return false;
    return true;
}

bool GMLogicSam::isValidSerikGroup(GMShedList& group) const
{
    for (const GMShedCard* card : group) eng::log("before rank: %d", card->rank);
    group = sortList(group);
    for (size_t i = 0; i < group.size(); ++i) eng::log("after rank:%zu -- %d", i, group[i]->rank);
    for (size_t i = 1; i < group.size(); ++i)
        if (group[i]->rank != group[i - 1]->rank + 1) return false;
    return true;
}

int GMLogicSam::getGroupType(const GMShedList& group) const
{
    if (group.size() == 1) return TL::kGroupSingle;
    if (isListSameValue(group))
        return group.size() >= 2 && group.size() <= 4 ? static_cast<int>(group.size()) : TL::kGroupNone;
    if (group.size() < 3) return TL::kGroupNone;
    // The copy shares the cards: the run test leaves them in the ranks sortList set.
    GMShedList copy = group;
    return isValidSerikGroup(copy) ? TL::kGroupSerik : TL::kGroupNone;
}

bool GMLogicSam::isValidFight(const GMShedList& mine, const GMShedList& tableGroup) const
{
    if (mine.empty()) return false;
    if (tableGroup.empty()) return getGroupType(sortList(mine)) > TL::kGroupNone;
    const GMShedList table = sortList(tableGroup);
    const GMShedList my = sortList(mine);
    // getGroupType leaves the ranks sortList set, so the top cards compare in those.
    const int myType = getGroupType(my);
    if (my.size() == table.size()) return myType == getGroupType(table) && my.back()->rank > table.back()->rank;
    // A single two stands at rank 13 after sortList set it to Tien Len ranks.
    return myType == TL::kGroupTuQuy && table.size() == 1 && table[0]->rank == kSingleRankTwo;
}

GMShedList GMLogicSam::normalizeTurnedList(const GMShedList& group) const
{
    convertListTLMNType(group);
    if (group.size() < 2) return group;
    // For three or more mixed cards the run test inside getGroupType leaves Sam ranks, or ace-low
    // ranks when the group holds a two; the first card then stands at 14 exactly when it is an
    // ace in a run without a two.
    const int type = getGroupType(group);
    if (type == TL::kGroupSerik && group[0]->rank >= 14)
        convertListSamType(group);
    else
        convertListTLMNType(group);
    return group;
}

GMShedList GMLogicSam::canFight(const GMShedList& tableGroup, const GMShedList& hand) const
{
    normalizeTurnedList(tableGroup);
    // Pass 1: the hand in Sam table ranks (the ace above the king, the two above the ace).
    convertListTLMNType(hand);
    GMShedList result;
    addOnce(result, canFightWithDataChanged(tableGroup, hand));
    // Pass 2, for groups of three or more: the ace and the two below the three, for the runs that
    // begin with them. The table group keeps the ranks pass 1 left it in.
    if (tableGroup.size() >= 3) {
        convertListSamType(hand);
        addOnce(result, canFightWithDataChanged(tableGroup, hand));
    }
    return result;
}

GMShedList GMLogicSam::canFightWithDataChanged(const GMShedList& tableGroup, const GMShedList& hand) const
{
    if (tableGroup.empty()) return {};
    const GMShedMatrix matrix = buildCardMatrix(sorted(hand));
    GMShedList result;
    if (tableGroup.size() == 1) {
        const GMShedCard* table = tableGroup[0];
        if (table->rank == kRankTwo) return canFightFourOfKind(matrix, nullptr);
        for (GMShedCard* card : hand)
            if (card->rank > table->rank) addOnce(result, card);
        return result;
    }

    const GMShedList table = sorted(tableGroup);
    const int type = getGroupType(table);
    normalizeTurnedList(table);
    const int top = table.back()->rank;
    switch (type) {
    case TL::kGroupPair:
    case TL::kGroupThree:
    case TL::kGroupTuQuy:
        // The type code is also the number of cards of one rank it takes.
        for (int rank = top + 1; rank <= kRankTwo; ++rank)
            if (matrix.countAt(rank) >= type) addOnce(result, matrix.cardsAt(rank));
        return result;
    case TL::kGroupSerik:
        return canFightSerik(matrix, table);
    default:
        return {};
    }
}

GMShedList GMLogicSam::canFightSerik(const GMShedMatrix& matrix, const GMShedList& tableRun) const
{
    if (tableRun.empty()) return {};
    // The table run is compared in ace-low ranks, whatever ranks the hand is in: in pass 1 a hand
    // run ending with the ace (13) beats any table run ending below it.
    convertListSamType(tableRun);
    const GMShedList table = sorted(tableRun);
    // A run holding the king and the ace has the ace on top: nothing beats it.
    if (table.back()->rank == kAceLowKing && table.front()->rank == kAceLowAce) return {};
    const int top = table.back()->rank;
    return matrix.runsFrom(static_cast<int>(table.size()), kRankTwo,
                           [top](const GMShedCard* last) { return last->rank > top; });
}

GMShedList GMLogicSam::canFightFourOfKind(const GMShedMatrix& matrix, const GMShedCard* card) const
{
    return matrix.foursFrom(card ? card->rank : 0);
}

GMShedMatrix GMLogicSam::buildCardMatrix(const GMShedList& cards) const
{
    return GMShedMatrix(cards, kMatrixWidth);
}

std::vector<GMShedList> GMLogicSam::getSortSolution(const GMShedList& hand) const
{
    return {sorted(hand)};
}

// ---- suggestions ----

GMShedList GMLogicSam::findFightCard(GMShedCard* tapped, const GMShedList& clickable,
                                     const GMShedList& tableGroup) const
{
    normalizeTurnedList(tableGroup);
    // First with the ace and the two high, then with them low.
    convertListTLMNType(clickable);
    GMShedList found = findFightCardWithDataChanged(tapped, clickable, tableGroup);
    if (!found.empty()) return found;
    convertListSamType(clickable);
    return findFightCardWithDataChanged(tapped, clickable, tableGroup);
}

GMShedList GMLogicSam::findFightCardWithDataChanged(GMShedCard* tapped, const GMShedList& clickable,
                                                    const GMShedList& tableGroup) const
{
    if (!tapped || tableGroup.empty()) return {};
    const GMShedMatrix matrix = buildCardMatrix(clickable);
    if (tableGroup.size() == 1) {
        const GMShedCard* table = tableGroup[0];
        if (table->rank != kRankTwo) return table->rank < tapped->rank ? GMShedList{tapped} : GMShedList{};
        return tapped->rank != kRankTwo ? findFourOfKind(matrix, tapped, nullptr) : GMShedList{};
    }
    const GMShedList table = sorted(tableGroup);
    const int type = getGroupType(table);
    normalizeTurnedList(table);
    const GMShedCard* top = table.back();
    switch (type) {
    case TL::kGroupPair: return findPair(matrix, tapped, top);
    case TL::kGroupThree: return findThree(matrix, tapped, top);
    case TL::kGroupTuQuy: return findFourOfKind(matrix, tapped, top);
    case TL::kGroupSerik: return findSerik(matrix, tapped, table);
    default: return {};
    }
}

GMShedList GMLogicSam::findFourOfKind(const GMShedMatrix& matrix, GMShedCard* card, const GMShedCard* bound) const
{
    return matrix.fourOf(card, bound);
}

GMShedList GMLogicSam::findThree(const GMShedMatrix& matrix, GMShedCard* card, const GMShedCard* bound) const
{
    return matrix.threeOf(card, bound);
}

GMShedList GMLogicSam::findPair(const GMShedMatrix& matrix, GMShedCard* card, const GMShedCard* bound) const
{
    if (!(bound->rank < card->rank)) return {};
    GMShedCard* partner = matrix.partnerOf(card);
    return partner ? GMShedList{card, partner} : GMShedList{};
}

GMShedList GMLogicSam::findSerik(const GMShedMatrix& matrix, GMShedCard* card, const GMShedList& tableRun) const
{
    if (tableRun.empty()) return {};
    convertListSamType(tableRun);
    const int top = sorted(tableRun).back()->rank;
    GMShedList list = matrix.runAround(card, tableRun.size(), kRankTwo, true);
    return !list.empty() && list.back()->rank > top ? list : GMShedList{};
}

GMShedList GMLogicSam::findAutoCards(const GMShedList& selected, const GMShedList& tableGroup,
                                     const GMShedList& clickable) const
{
    // First in Tien Len ranks, where the free rank 12 keeps the ace from the two (Q-K-A), then
    // ace-low (A-2-3, 2-3-4).
    convertToCardTLMN(clickable);
    GMShedList found = findAutoCardsWithValueChanged(selected, tableGroup, clickable);
    if (found.size() >= 3) return found;
    convertListSamType(clickable);
    return findAutoCardsWithValueChanged(selected, tableGroup, clickable);
}

GMShedList GMLogicSam::findAutoCardsWithValueChanged(const GMShedList& selected, const GMShedList&,
                                                     const GMShedList& clickable) const
{
    if (selected.size() != 2) return {};
    const GMShedList two = sorted(selected);
    return findFreeCards(two[0], two[1], buildCardMatrix(clickable), two[0]->rank != two[1]->rank);
}

GMShedList GMLogicSam::findFreeCards(GMShedCard* low, GMShedCard* high, const GMShedMatrix& matrix,
                                     bool ranksDiffer) const
{
    if (!ranksDiffer) {
        GMShedList kind{low, high};
        addOnce(kind, matrix.cardsAt(low->rank));
        return kind;
    }
    // Sam has no two test and no change of the top card's suit here.
    GMShedList list = matrix.fillRun(low, high, 13);
    return list.size() >= 3 && gmshed::contains(list, high) ? list : GMShedList{};
}

GMShedList GMLogicSam::verifySelectedCard(const GMShedList& selected, const GMShedList& tableGroup) const
{
    if (!tableGroup.empty() || getGroupType(selected) != TL::kGroupNone) return selected;
    // Only runs: first in Sam table ranks (up to the king), then ace-low (from the ace).
    convertListTLMNType(selected);
    GMShedList found = findSerik(buildCardMatrix(selected));
    if (!found.empty()) return found;
    convertListSamType(selected);
    return findSerik(buildCardMatrix(selected));
}

GMShedList GMLogicSam::findSerik(const GMShedMatrix& matrix) const
{
    return matrix.lowestRun();
}

// ---- over card nodes ----

namespace {

void setNodeRanks(const GMLogicSam::CardList& cards, gmshed::RankOf rankOf)
{
    for (GMSamCard* card : cards) card->setRank(rankOf(card->getSourceIndex()));
}

}  // namespace

void GMLogicSam::convertListTLMNType(const CardList& cards) const
{
    setNodeRanks(cards, gmshed::samTableRank);
}

void GMLogicSam::convertListSamType(const CardList& cards) const
{
    setNodeRanks(cards, gmshed::aceLowRank);
}

GMLogicSam::CardList GMLogicSam::convertToCardTLMN(const CardList& cards) const
{
    setNodeRanks(cards, gmshed::tienLenRank);
    return cards;
}

GMLogicSam::CardList GMLogicSam::convertToCardSam(const CardList& cards) const
{
    setNodeRanks(cards, gmshed::samRank);
    return cards;
}

// Every node below is copied in Sam ranks, where the Sam hand and table keep their cards
// (resetRanks), so no result depends on the ranks a node was left in.

GMLogicSam::CardList GMLogicSam::sortList(const CardList& group) const
{
    GMShedViews views(gmshed::samRank);
    return views.nodes(sortList(views.views(group)));
}

int GMLogicSam::getGroupType(const CardList& group) const
{
    GMShedViews views(gmshed::samRank);
    return getGroupType(views.views(group));
}

bool GMLogicSam::isValidFight(const CardList& mine, const CardList& tableGroup) const
{
    GMShedViews views(gmshed::samRank);
    const GMShedList my = views.views(mine);
    return isValidFight(my, views.views(tableGroup));
}

GMLogicSam::CardList GMLogicSam::canFight(const CardList& tableGroup, const CardList& hand) const
{
    GMShedViews views(gmshed::samRank);
    const GMShedList table = views.views(tableGroup);
    return views.nodes(canFight(table, views.views(hand)));
}

std::vector<GMLogicSam::CardList> GMLogicSam::getSortSolution(const CardList& hand) const
{
    GMShedViews views(gmshed::samRank);
    std::vector<CardList> solutions;
    for (const GMShedList& solution : getSortSolution(views.views(hand))) solutions.push_back(views.nodes(solution));
    return solutions;
}

GMLogicSam::CardList GMLogicSam::findFightCard(GMSamCard* tapped, const CardList& clickable,
                                               const CardList& tableGroup) const
{
    GMShedViews views(gmshed::samRank);
    const GMShedList hand = views.views(clickable);
    const GMShedList table = views.views(tableGroup);
    return views.nodes(findFightCard(views.view(tapped), hand, table));
}

GMLogicSam::CardList GMLogicSam::findAutoCards(const CardList& selected, const CardList& tableGroup,
                                               const CardList& clickable) const
{
    GMShedViews views(gmshed::samRank);
    const GMShedList chosen = views.views(selected);
    const GMShedList table = views.views(tableGroup);
    return views.nodes(findAutoCards(chosen, table, views.views(clickable)));
}

GMLogicSam::CardList GMLogicSam::verifySelectedCard(const CardList& selected, const CardList& tableGroup) const
{
    GMShedViews views(gmshed::samRank);
    const GMShedList chosen = views.views(selected);
    return views.nodes(verifySelectedCard(chosen, views.views(tableGroup)));
}
