/*
 * Judges groups of cards by rank pattern, decides which groups beat the table, and searches a hand
 * for cards that can. Classification comes first: isValidGroup gives the type, getGroupType
 * refines runs of pairs, and canFight and findFightCard switch on that type to choose a search.
 * The searches work on a GMShedMatrix built from the hand, looked up by rank, and return cards out
 * of it. Which cuts canFight and findFightCard look for has to agree with what isValidFight
 * accepts, so a rule changed in one needs the same change in the others. The card-node versions at
 * the end convert their input and call the same rules.
 */
#include "Classes/tables/GMLogicTienLen.h"

#include "Classes/tables/GMSamCard.h"
#include "Classes/tables/GMShedViews.h"
#include "engine/base/Log.h"

using gmshed::addOnce;
using gmshed::beats;
using gmshed::sorted;

namespace {

// Compares neighbours only, which is enough because equality carries along the list. An empty list
// and a single card both give true, so callers have to check the size themselves.
bool allOneRank(const GMShedList& group)
{
    for (size_t i = 1; i < group.size(); ++i)
        if (group[i]->rank != group[i - 1]->rank) return false;
    return true;
}

bool holdsRank(const GMShedList& group, int rank)
{
    for (const GMShedCard* card : group)
        if (card->rank == rank) return true;
    return false;
}

}  // namespace

// ---- classification and beating ----

bool GMLogicTienLen::isValidSerikList(const GMShedList& group) const
{
    if (group.size() < 3) return false;
    if (holdsRank(group, kRankTwo) && group.size() != 13) return false;
    // Sorting makes the test independent of the order the cards were picked in. The step of
    // exactly one also rejects repeated ranks: ranks 0, 1, 1, 2 fail at the second 1.
    const GMShedList cards = sorted(group);
    for (size_t i = 1; i < cards.size(); ++i)
        if (cards[i]->rank != cards[i - 1]->rank + 1) return false;
    return true;
}

bool GMLogicTienLen::isValidSerikCoupleList(const GMShedList& group) const
{
    // Three pairs is the least, an odd count cannot be all pairs, and a two never belongs to
    // consecutive pairs.
    if (group.size() < 6 || group.size() % 2 != 0 || holdsRank(group, kRankTwo)) return false;
    const GMShedList cards = sorted(group);
    // Each step checks one pair and that the next pair starts one rank higher. Ranks 0 0 1 1 2 2
    // pass with i at 0 and 2, while 0 0 0 0 1 1 fail at once because the third card is still rank
    // 0.
    for (size_t i = 0; i + 2 < cards.size(); i += 2)
        if (cards[i]->rank != cards[i + 1]->rank || cards[i + 2]->rank != cards[i]->rank + 1) return false;
    // The loop stops before the last pair, having checked only its first card, so the pair itself
    // is tested here.
    return cards[cards.size() - 1]->rank == cards[cards.size() - 2]->rank;
}

int GMLogicTienLen::isValidGroup(const GMShedList& group) const
{
    if (group.size() == 1) return kGroupSingle;
    // An empty group also lands here, since allOneRank holds for it, and its size of 0 gives
    // kGroupNone. For two to four equal cards the size is the type code.
    if (allOneRank(group)) return group.size() >= 2 && group.size() <= 4 ? static_cast<int>(group.size()) : kGroupNone;
    if (group.size() < 3) return kGroupNone;
    if (isValidSerikList(group)) return kGroupSerik;
    if (isValidSerikCoupleList(group)) return kGroupCouple;
    return kGroupNone;
}

int GMLogicTienLen::getGroupType(const GMShedList& group) const
{
    // Five or more consecutive pairs keep the plain code 6; only six and eight cards get a code of
    // their own, because only those two lengths act as cuts.
    const int type = isValidGroup(group);
    if (type == kGroupCouple && group.size() == 6) return kGroupThreeCouple;
    if (type == kGroupCouple && group.size() == 8) return kGroupFourCouple;
    return type;
}

bool GMLogicTienLen::isValidTurn(const GMShedList& group) const
{
    return isValidGroup(group) > kGroupNone;
}

bool GMLogicTienLen::isValidFight(const GMShedList& mine, const GMShedList& tableGroup) const
{
    // With nothing on the table any valid group may lead.
    if (tableGroup.empty()) return isValidTurn(mine);
    if (mine.empty()) return false;
    const GMShedList my = sorted(mine);
    const GMShedList table = sorted(tableGroup);
    const int myType = isValidGroup(my);
    const int tableType = isValidGroup(table);
    // Groups of equal size are never cuts: the type must match and the highest card decides. A run
    // of six cards therefore does not beat three consecutive pairs, nor does a four of a kind beat
    // a run of four. Past this line the sizes differ and only cuts can win.
    if (my.size() == table.size()) return myType == tableType && beats(my.back(), table.back());

    const bool tableTwos = tableType <= kGroupPair && table.back()->rank == kRankTwo;
    const bool tableThreePairs = tableType == kGroupCouple && table.size() == 6;
    // A four of a kind cuts a single two, a pair of twos or three consecutive pairs. Three pairs
    // cut only a single two. Four pairs cut all that a four of a kind does, and the four of a kind
    // as well.
    if (myType == kGroupTuQuy) return tableTwos || tableThreePairs;
    if (myType == kGroupCouple && my.size() == 6) return table.size() == 1 && table[0]->rank == kRankTwo;
    if (myType == kGroupCouple && my.size() == 8) return tableTwos || tableThreePairs || tableType == kGroupTuQuy;
    return false;
}

GMShedList GMLogicTienLen::canFight(const GMShedList& tableGroup, const GMShedList& hand) const
{
    // An empty table gives an empty list, not the whole hand: there is nothing to beat, so a
    // caller must treat leading separately.
    if (tableGroup.empty()) return {};
    const GMShedMatrix matrix = buildCardMatrix(sorted(hand));
    GMShedList result;

    if (tableGroup.size() == 1) {
        const GMShedCard* table = tableGroup[0];
        // Below the two no cut applies, so each hand card is simply compared with the table card,
        // and the result keeps the hand's order.
        if (table->rank != kRankTwo) {
            for (GMShedCard* card : hand)
                if (beats(card, table)) addOnce(result, card);
            return result;
        }
        // Against a two, only twos of a higher suit win as singles; the cuts follow. Cards are
        // added once because one card can serve in several of these groups.
        for (int row = GMShedMatrix::kRows - 1; row >= 0; --row) {
            GMShedCard* two = matrix.at(row, kRankTwo);
            if (two && two->suit > table->suit) addOnce(result, two);
        }
        addOnce(result, canFightCouple(matrix, nullptr, 3));
        for (GMShedCard* card : canFightFourOfKind(matrix, nullptr)) {
            if (gmshed::contains(result, card)) continue;
            result.push_back(card);
            eng::log("warninggg!");
        }
        addOnce(result, canFightCouple(matrix, nullptr, 4));
        return result;
    }

    const GMShedList table = sorted(tableGroup);
    const GMShedCard* top = table.back();
    switch (getGroupType(table)) {
    case kGroupPair:
        // The search starts at the table's own rank, since a pair of that rank may still win on
        // its higher card. The last card of the rank decides; when it beats the table's top, any
        // other card of the rank can go with it, so the whole rank is listed.
        for (int rank = top->rank; rank <= kRankTwo; ++rank) {
            const GMShedList cards = matrix.cardsAt(rank);
            if (cards.size() >= 2 && beats(cards.back(), top)) addOnce(result, cards);
        }
        // Twos can also be cut, but a pair of them only by four consecutive pairs or a four of a
        // kind, not by three pairs.
        if (top->rank == kRankTwo) {
            addOnce(result, canFightCouple(matrix, nullptr, 4));
            addOnce(result, matrix.foursFrom(0));
        }
        break;
    case kGroupThree:
        for (int rank = top->rank; rank <= kRankTwo; ++rank)
            if (matrix.countAt(rank) >= 3) addOnce(result, matrix.cardsAt(rank));
        break;
    case kGroupTuQuy:
        addOnce(result, matrix.foursFrom(top->rank));
        addOnce(result, canFightCouple(matrix, nullptr, 4));
        break;
    case kGroupSerik:
        result = canFightSerik(matrix, table);
        break;
    case kGroupThreeCouple:
        // Only the three pairs have to beat the table's top card. Four pairs and fours of a kind
        // cut three pairs whatever their rank, so they are searched without a bound.
        addOnce(result, canFightCouple(matrix, top, 3));
        addOnce(result, canFightCouple(matrix, nullptr, 4));
        addOnce(result, canFightFourOfKind(matrix, nullptr));
        break;
    case kGroupFourCouple:
        // Windows may overlap; the playable cards are a set.
        addOnce(result, canFightCouple(matrix, top, 4));
        break;
    default:
        // Five or more consecutive pairs (type 6) are beaten by nothing listed here, although
        // isValidFight accepts a higher run of as many pairs.
        break;
    }
    return result;
}

GMShedMatrix GMLogicTienLen::buildCardMatrix(const GMShedList& cards) const
{
    return GMShedMatrix(cards, kMatrixWidth);
}

std::vector<GMShedList> GMLogicTienLen::buildPairList(const GMShedMatrix& matrix) const
{
    // Ranks are visited upward, so the list is in ascending order and two neighbours are
    // consecutive exactly when their ranks differ by one. Stopping at the ace keeps twos out of
    // all searches built on this list.
    std::vector<GMShedList> pairs;
    for (int rank = 0; rank <= kRankAce; ++rank) {
        GMShedList pair = matrix.pairAt(rank);
        if (!pair.empty()) pairs.push_back(std::move(pair));
    }
    return pairs;
}

GMShedList GMLogicTienLen::canFightFourOfKind(const GMShedMatrix& matrix, const GMShedCard* card) const
{
    return matrix.foursFrom(card ? card->rank : 0);
}

GMShedList GMLogicTienLen::canFightSerik(const GMShedMatrix& matrix, const GMShedList& tableRun) const
{
    if (tableRun.empty()) return {};
    // Only the highest card of the table's run matters, as the runs searched for have the same
    // length.
    const GMShedCard* top = sorted(tableRun).back();
    // Runs end at the ace at the highest.
    return matrix.runsFrom(static_cast<int>(tableRun.size()), kRankAce,
                           [top](const GMShedCard* last) { return beats(last, top); });
}

GMShedList GMLogicTienLen::canFightCouple(const GMShedMatrix& matrix, const GMShedCard* card, int pairs) const
{
    // Slides a window of the wanted number of pairs over the pair list. With pairs at ranks 0, 1,
    // 2, 4, 5, 6 and three wanted, the windows at 0-1-2 and 4-5-6 are kept, and those crossing the
    // gap at 3 are skipped.
    const std::vector<GMShedList> list = buildPairList(matrix);
    if (list.size() <= 2 || (list.size() == 3 && pairs == 4) || pairs < 1) return {};
    GMShedList result;
    for (size_t start = 0; start + static_cast<size_t>(pairs) <= list.size(); ++start) {
        bool consecutive = true;
        for (size_t i = start + 1; i < start + static_cast<size_t>(pairs); ++i)
            consecutive = consecutive && list[i][0]->rank == list[i - 1][0]->rank + 1;
        if (!consecutive) continue;
        // The first card of a pair is its higher suit, so this is the window's top card and the
        // one that must beat the given card.
        const GMShedCard* topPair = list[start + static_cast<size_t>(pairs) - 1][0];
        if (card && !beats(topPair, card)) continue;
        // Windows are appended without checking for repeats: pairs at ranks 0 to 3 with three
        // wanted list ranks 1 and 2 twice. canFight merges the result with addOnce for that
        // reason.
        for (size_t i = start; i < start + static_cast<size_t>(pairs); ++i)
            result.insert(result.end(), list[i].begin(), list[i].end());
    }
    if (result.empty()) return {};
    // The pair list carries only two cards of a rank, so a third or fourth card of that rank can
    // enter the result only here.
    matrix.addRankMates(result, false);
    return result;
}

GMShedList GMLogicTienLen::canFightThreeCouple(const GMShedMatrix& matrix, const GMShedCard* card) const
{
    return canFightCouple(matrix, card, 3);
}

GMShedList GMLogicTienLen::canFightFourCouple(const GMShedMatrix& matrix, const GMShedCard* card) const
{
    return canFightCouple(matrix, card, 4);
}

std::vector<GMShedList> GMLogicTienLen::getSortSolutions(const GMShedList& hand) const
{
    return {sorted(hand)};
}

// ---- suggestions ----

GMShedList GMLogicTienLen::findFightCard(GMShedCard* tapped, const GMShedList& clickable,
                                         const GMShedList& tableGroup, const GMShedList& selected) const
{
    // Without a tapped card or a table group there is nothing to complete. The matrix below holds
    // only the clickable cards, so the searches draw on those alone.
    if (!tapped || tableGroup.empty()) return {};
    const GMShedMatrix matrix = buildCardMatrix(clickable);
    // The four of the tapped rank, else consecutive pairs around it: three pairs (bounded by
    // `threeBound`) before four while fewer than six cards are selected, four before three after.
    auto fourThenPairs = [&](const GMShedCard* threeBound) {
        // The number of selected cards decides which length wins when both exist. With pairs at
        // ranks 1 to 4 and rank 2 tapped, fewer than six selected cards give ranks 2 to 4, while
        // six or more give all four pairs.
        const bool threeFirst = selected.size() < 6;
        GMShedList found = findFourOfKind(matrix, tapped, nullptr);
        if (found.empty())
            found = threeFirst ? findCouple(matrix, tapped, threeBound, 3) : findCouple(matrix, tapped, nullptr, 4);
        if (found.empty())
            found = threeFirst ? findCouple(matrix, tapped, nullptr, 4) : findCouple(matrix, tapped, threeBound, 3);
        return found;
    };

    if (tableGroup.size() == 1) {
        const GMShedCard* table = tableGroup[0];
        // Against a card other than a two, the tapped card is returned alone if it wins. Against a
        // two, a tapped two needs a higher suit, and any other tapped card is completed to a cut.
        if (table->rank != kRankTwo) return beats(tapped, table) ? GMShedList{tapped} : GMShedList{};
        if (tapped->rank == kRankTwo) return tapped->suit > table->suit ? GMShedList{tapped} : GMShedList{};
        return fourThenPairs(nullptr);
    }

    const GMShedList table = sorted(tableGroup);
    const GMShedCard* top = table.back();
    GMShedList found;
    switch (getGroupType(table)) {
    case kGroupTuQuy:
        // The four of a kind is bounded by the table's rank, but the four pairs are not, because
        // they cut any four of a kind.
        found = findFourOfKind(matrix, tapped, top);
        return found.empty() ? findCouple(matrix, tapped, nullptr, 4) : found;
    case kGroupPair:
        // Cuts are tried before the plain pair. When none is found, findPair turns down any tapped
        // card below the two, so only a tapped two can still give a pair.
        if (top->rank == kRankTwo) {
            found = findFourOfKind(matrix, tapped, nullptr);
            if (found.empty()) found = findCouple(matrix, tapped, nullptr, 4);
            if (!found.empty()) return found;
        }
        return findPair(matrix, tapped, top);
    case kGroupThree:
        return findThree(matrix, tapped, top);
    case kGroupSerik:
        return findSerik(matrix, tapped, table);
    case kGroupThreeCouple:
        return fourThenPairs(top);
    case kGroupFourCouple:
        return findCouple(matrix, tapped, top, 4);
    default:
        return {};
    }
}

GMShedList GMLogicTienLen::findFourOfKind(const GMShedMatrix& matrix, GMShedCard* card, const GMShedCard* bound) const
{
    return matrix.fourOf(card, bound);
}

GMShedList GMLogicTienLen::findThree(const GMShedMatrix& matrix, GMShedCard* card, const GMShedCard* bound) const
{
    return matrix.threeOf(card, bound);
}

GMShedList GMLogicTienLen::findPair(const GMShedMatrix& matrix, GMShedCard* card, const GMShedCard* bound) const
{
    // The bound is read at once, so it must not be null here.
    if (card->rank < bound->rank) return {};
    GMShedCard* partner = matrix.partnerOf(card);
    // A card without a mate comes back alone, so a result of one card is not a pair and a caller
    // has to allow for it.
    if (!partner) return {card};
    // The higher of the two cards decides. On the table's own rank its suit must not be lower than
    // the bound's: against a top suit of 2, suits 0 and 3 pass while 0 and 1 give nothing.
    const GMShedCard* top = gmshed::cardBefore(card, partner) ? partner : card;
    if (top->rank == bound->rank && top->suit < bound->suit) return {};
    return {card, partner};
}

GMShedList GMLogicTienLen::findCouple(const GMShedMatrix& matrix, GMShedCard* card, const GMShedCard* bound,
                                      int pairs) const
{
    // Grows a run of pairs from the tapped card's pair, upward first and then downward for what is
    // lacking. With pairs at 4, 5 and 6, tapping 5 for three pairs takes 6, stops at the missing
    // 7, then puts 4 in front. If 7 were paired too, the result would be 5, 6, 7.
    GMShedCard* partner = matrix.partnerOf(card);
    if (!partner || pairs < 1) return {};
    GMShedList list{card, partner};
    const size_t wanted = 2 * static_cast<size_t>(pairs);
    const GMShedCard* lastPairFirst = card;
    // Upward, each pair the higher suit first, up to the ace.
    for (int rank = card->rank + 1; rank <= kRankAce && list.size() < wanted; ++rank) {
        const GMShedList pair = matrix.pairAt(rank);
        if (pair.empty()) break;
        list.insert(list.end(), pair.begin(), pair.end());
        lastPairFirst = pair[0];
    }
    // Downward, each pair put in front the lower suit first; a gap ends with nothing.
    for (int rank = card->rank - 1; list.size() < wanted; --rank) {
        const GMShedList pair = matrix.pairAt(rank);
        if (pair.empty()) return {};
        list.insert(list.begin(), {pair[1], pair[0]});
    }
    if (bound && !beats(lastPairFirst, bound)) return {};
    return list;
}

GMShedList GMLogicTienLen::findSerik(const GMShedMatrix& matrix, GMShedCard* card, const GMShedList& tableRun) const
{
    if (tableRun.empty()) return {};
    // The run has to be as long as the table's and may not pass the ace.
    GMShedList list = matrix.runAround(card, tableRun.size(), kRankAce, false);
    if (list.empty()) return {};
    // The run's top card, when not the tapped one, is taken in the highest suit of its rank.
    GMShedCard* last = list.back();
    GMShedCard* highest = matrix.highestAt(last->rank);
    // The tapped card is recognised by pointer and is never swapped out, so the player's own
    // choice stays in the run.
    if (last != card && last->suit < GMShedMatrix::kRows && highest && highest->suit > last->suit) {
        eng::log("warrning");
        list.back() = highest;
    }
    // This test has to follow the swap, because it must judge the top card that is actually
    // returned.
    return beats(list.back(), sorted(tableRun).back()) ? list : GMShedList{};
}

GMShedList GMLogicTienLen::findAutoCards(const GMShedList& selected, const GMShedList&, const GMShedList& clickable) const
{
    // Completion works from exactly two selected cards and ignores the table group. Sorting them
    // first gives findFreeCards its lower and higher card in the right order.
    if (selected.size() != 2) return {};
    const GMShedList two = sorted(selected);
    return findFreeCards(two[0], two[1], buildCardMatrix(clickable), two[0]->rank != two[1]->rank);
}

GMShedList GMLogicTienLen::findFreeCards(GMShedCard* low, GMShedCard* high, const GMShedMatrix& matrix,
                                         bool ranksDiffer) const
{
    if (!ranksDiffer) {
        // Consecutive pairs from the selected pair up, else the selected rank's kind.
        GMShedList list{low, high};
        for (int rank = low->rank + 1; rank <= kRankAce; ++rank) {
            const GMShedList pair = matrix.pairAt(rank);
            if (pair.empty()) break;
            list.insert(list.end(), pair.begin(), pair.end());
        }
        // Six cards mean at least three consecutive pairs. A selected pair at rank 3 with pairs at
        // 4 and 5 returns all six; with only the pair at 4 the list stops at four cards and the
        // cards of rank 3 are offered instead.
        if (list.size() >= 6) return list;
        GMShedList kind{low, high};
        // The selected two are already in the list, so addOnce brings in only the remaining cards
        // of the rank.
        addOnce(kind, matrix.cardsAt(low->rank));
        return kind;
    }

    // Free runs end at the ace, so a two as the higher card can complete nothing.
    if (high->rank == kRankTwo) return {};
    GMShedList list = matrix.fillRun(low, high, kRankAce);
    // Only for neighbouring ranks can the top card be a filled one; with a wider selection the
    // higher selected card is meant to stay the top.
    if (high->rank == low->rank + 1 && list.size() >= 3) {
        // A run grown above the selection ends in the highest suit of its top rank.
        GMShedCard* last = list.back();
        GMShedCard* highest = matrix.highestAt(last->rank);
        if (last->suit < GMShedMatrix::kRows && highest && highest->suit > last->suit) list.back() = highest;
    }
    // Fewer than three cards are no run, and a list without the higher selected card would drop
    // part of the player's selection, so both give nothing.
    return list.size() >= 3 && gmshed::contains(list, high) ? list : GMShedList{};
}

GMShedList GMLogicTienLen::verifySelectedCard(const GMShedList& selected, const GMShedList& tableGroup) const
{
    // Narrowing applies only when leading with a selection that is not yet a group. Against a
    // table group the selection comes back unchanged, even if it cannot be played.
    if (!tableGroup.empty() || getGroupType(selected) != kGroupNone) return selected;
    const GMShedMatrix matrix = buildCardMatrix(selected);
    // The longest pattern goes first, since kind 1 is satisfied by a single pair and would hide
    // the others. Pairs at ranks 0, 1 and 2 plus a lone 7 fail for four, match for three, and lose
    // the 7. A run is looked for only when no pair was found.
    for (int kind : {4, 3, 1}) {
        GMShedList found = findCouple(matrix, kind);
        if (!found.empty()) return found;
    }
    return findSerik(matrix);
}

GMShedList GMLogicTienLen::findCouple(const GMShedMatrix& matrix, int kind) const
{
    const std::vector<GMShedList> pairs = buildPairList(matrix);
    if (kind == 1) return pairs.empty() ? GMShedList{} : pairs.front();
    if (kind != 3 && kind != 4) return {};
    // The count must match exactly: four pairs with a gap fail for 4 on the gap and for 3 on the
    // count, so verifySelectedCard falls back to the lowest pair.
    if (pairs.size() != static_cast<size_t>(kind)) return {};
    GMShedList cards;
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (i > 0 && pairs[i][0]->rank != pairs[i - 1][0]->rank + 1) return {};
        cards.insert(cards.end(), pairs[i].begin(), pairs[i].end());
    }
    return cards;
}

GMShedList GMLogicTienLen::findSerik(const GMShedMatrix& matrix) const
{
    return matrix.lowestRun();
}

// ---- over card nodes: each node read in Tien Len ranks from its card index ----

int GMLogicTienLen::isValidGroup(const CardList& group) const
{
    // The converted list is a GMShedList, so the inner call picks the light-card overload and does
    // not call itself. The other node versions work the same way.
    GMShedViews views(gmshed::tienLenRank);
    return isValidGroup(views.views(group));
}

int GMLogicTienLen::getGroupType(const CardList& group) const
{
    GMShedViews views(gmshed::tienLenRank);
    return getGroupType(views.views(group));
}

bool GMLogicTienLen::isValidTurn(const CardList& group) const
{
    GMShedViews views(gmshed::tienLenRank);
    return isValidTurn(views.views(group));
}

bool GMLogicTienLen::isValidFight(const CardList& mine, const CardList& tableGroup) const
{
    GMShedViews views(gmshed::tienLenRank);
    const GMShedList my = views.views(mine);
    return isValidFight(my, views.views(tableGroup));
}

GMLogicTienLen::CardList GMLogicTienLen::canFight(const CardList& tableGroup, const CardList& hand) const
{
    // Table and hand go through one views object, and the result must be turned back by that same
    // object, since the cards found are the ones it handed out.
    GMShedViews views(gmshed::tienLenRank);
    const GMShedList table = views.views(tableGroup);
    return views.nodes(canFight(table, views.views(hand)));
}

bool GMLogicTienLen::isValidSerikList(const CardList& group) const
{
    GMShedViews views(gmshed::tienLenRank);
    return isValidSerikList(views.views(group));
}

bool GMLogicTienLen::isValidSerikCoupleList(const CardList& group) const
{
    GMShedViews views(gmshed::tienLenRank);
    return isValidSerikCoupleList(views.views(group));
}

std::vector<GMLogicTienLen::CardList> GMLogicTienLen::getSortSolutions(const CardList& hand) const
{
    GMShedViews views(gmshed::tienLenRank);
    std::vector<CardList> solutions;
    for (const GMShedList& solution : getSortSolutions(views.views(hand))) solutions.push_back(views.nodes(solution));
    return solutions;
}

GMLogicTienLen::CardList GMLogicTienLen::findFightCard(GMSamCard* tapped, const CardList& clickable,
                                                       const CardList& tableGroup, const CardList& selected) const
{
    GMShedViews views(gmshed::tienLenRank);
    const GMShedList hand = views.views(clickable);
    const GMShedList table = views.views(tableGroup);
    const GMShedList chosen = views.views(selected);
    // The tapped node uses the same views as the hand, because findSerik tells the tapped card
    // from the others by pointer.
    return views.nodes(findFightCard(views.view(tapped), hand, table, chosen));
}

GMLogicTienLen::CardList GMLogicTienLen::findAutoCards(const CardList& selected, const CardList& tableGroup,
                                                       const CardList& clickable) const
{
    GMShedViews views(gmshed::tienLenRank);
    const GMShedList chosen = views.views(selected);
    const GMShedList table = views.views(tableGroup);
    return views.nodes(findAutoCards(chosen, table, views.views(clickable)));
}

GMLogicTienLen::CardList GMLogicTienLen::verifySelectedCard(const CardList& selected, const CardList& tableGroup) const
{
    GMShedViews views(gmshed::tienLenRank);
    const GMShedList chosen = views.views(selected);
    return views.nodes(verifySelectedCard(chosen, views.views(tableGroup)));
}
