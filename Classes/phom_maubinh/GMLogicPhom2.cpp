// The meld search and its parts, over light cards.
#include "Classes/phom_maubinh/GMLogicPhom2.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace {

// Brings equal values together for findPhomByValue; filterPhom also uses it to put a returned card
// back in its place within a run.
void sortByValueThenSuit(PhomCards2& cards)
{
    std::stable_sort(cards.data().begin(), cards.data().end(), [](const PhomCard2* a, const PhomCard2* b) {
        return a->getValue() != b->getValue() ? a->getValue() < b->getValue() : a->getSuit() < b->getSuit();
    });
}

// Brings the cards of one suit together in ascending order, so a run shows up as neighbours.
void sortBySuitThenValue(PhomCards2& cards)
{
    std::stable_sort(cards.data().begin(), cards.data().end(), [](const PhomCard2* a, const PhomCard2* b) {
        return a->getSuit() != b->getSuit() ? a->getSuit() < b->getSuit() : a->getValue() < b->getValue();
    });
}

bool anyMeldHolds(const PhomMelds2& melds, const PhomCard2* card)
{
    return std::any_of(melds.begin(), melds.end(), [card](const GMPhomObject2* m) { return m->holds(card); });
}

int totalCards(const PhomMelds2& melds)
{
    int total = 0;
    for (const GMPhomObject2* meld : melds) total += static_cast<int>(meld->getCards().size());
    return total;
}

// More melds wins, then more cards in them; a full tie goes to the first list.
const PhomMelds2& better(const PhomMelds2& first, const PhomMelds2& second)
{
    // Two melds of three beat one meld of five. With two melds on both sides, seven cards beat
    // six. The result refers to one of the arguments and is valid only as long as that list is.
    if (first.size() != second.size()) return first.size() > second.size() ? first : second;
    return totalCards(second) > totalCards(first) ? second : first;
}

void append(PhomMelds2& to, const PhomMelds2& from)
{
    for (GMPhomObject2* meld : from) to.pushBack(meld);
}

}  // namespace

// ---- small helpers ----

PhomCard2* GMLogicPhom2::findPhomCard2ByIndex(const PhomCards2& cards, int serverValue) const
{
    // The first match wins; a value not in the list gives nullptr.
    for (PhomCard2* card : cards)
        if (card->getServerValue() == serverValue) return card;
    return nullptr;
}

PhomCards2 GMLogicPhom2::getTakenCard(const PhomCards2& cards) const
{
    PhomCards2 taken;
    for (PhomCard2* card : cards)
        if (card->isTaken()) taken.pushBack(card);
    return taken;
}

void GMLogicPhom2::resetLock(const PhomCards2& cards) const
{
    // Locks live on the cards themselves and lockCard only ever sets them, so a new search has to
    // start by clearing those of the last one.
    for (PhomCard2* card : cards) card->setLocked(false);
}

PhomCards2 GMLogicPhom2::subVec(const PhomCards2& cards, int from, int to) const
{
    PhomCards2 out;
    // The range is half open and clamped to the list: from 3 to 9 on five cards gives the cards at
    // 3 and 4, and a range that ends before it starts gives an empty list.
    from = std::max(from, 0);
    to = std::min(to, static_cast<int>(cards.size()));
    for (int i = from; i < to; ++i) out.pushBack(cards[static_cast<size_t>(i)]);
    return out;
}

void GMLogicPhom2::logCardPhom2(const std::string& label, const PhomCards2& cards) const
{
    // Checked first so that no text is built when logging is off.
    if (!eng::Log::isEnabled()) return;
    std::string line = label + " : ";
    for (const PhomCard2* card : cards) line += card->getNamePhomCard2() + " |";
    eng::Log::write(line);
}

void GMLogicPhom2::logMelds(const char* label, const PhomMelds2& melds) const
{
    if (!eng::Log::isEnabled()) return;
    for (const GMPhomObject2* meld : melds) logCardPhom2(label, meld->getCards());
}

// ---- meld tests ----

bool GMLogicPhom2::isSerikCardList(const PhomCards2& cards) const
{
    // Works on a sorted copy, so the caller's order does not matter and is not changed. Lists of
    // no card or one card pass, which is why checkSerikKZX tests the size first.
    PhomCards2 sorted = cards;
    sortBySuitThenValue(sorted);
    for (size_t i = 1; i < sorted.size(); ++i)
        if (sorted[i]->getValue() != sorted[i - 1]->getValue() + 1) return false;
    return true;
}

bool GMLogicPhom2::checkSerikKZX(const PhomCards2& cards) const
{
    if (cards.size() < 3) return false;
    // A run may hold at most one taken card. This limit is what makes splitLongPhom try several
    // cuts of the same run.
    long taken = std::count_if(cards.begin(), cards.end(), [](const PhomCard2* c) { return c->isTaken(); });
    return taken <= 1 && isSerikCardList(cards);
}

bool GMLogicPhom2::checkSerikKZXVec(const PhomMelds2& melds) const
{
    // all_of is true for an empty list, but here an empty list stands for a split that failed, so
    // it has to give false.
    if (melds.empty()) return false;
    return std::all_of(melds.begin(), melds.end(), [this](const GMPhomObject2* m) { return checkSerikKZX(m->getCards()); });
}

bool GMLogicPhom2::checkValidPhom(const GMPhomObject2* meld) const
{
    // A set is judged by its size alone: the finder grouped it by value, and losing a card cannot
    // change that. Its taken cards are counted in validPhomList instead.
    if (meld->getType() == kListTypeSameValue) return meld->getCards().size() >= 3;
    return checkSerikKZX(meld->getCards());
}

bool GMLogicPhom2::validPhomList(const PhomMelds2& melds, const PhomCards2& takenCards) const
{
    // Without taken cards there is nothing to satisfy, so even an empty list of melds is valid.
    if (takenCards.empty()) return true;
    // Two conditions: no meld holds two taken cards, and each taken card lies in some meld. With
    // taken cards present, an empty list of melds therefore fails.
    for (const GMPhomObject2* meld : melds)
        if (meld->takenCount() >= 2) return false;
    return std::all_of(takenCards.begin(), takenCards.end(),
                       [&melds](const PhomCard2* card) { return anyMeldHolds(melds, card); });
}

// ---- finders ----

PhomMelds2 GMLogicPhom2::findPhomByValue(const PhomCards2& cards) const
{
    PhomMelds2 melds;
    if (cards.empty()) return melds;
    PhomCards2 sorted = cards;
    sortByValueThenSuit(sorted);
    PhomCards2 group;
    // Ends the current group, turning it into a meld only from three cards on. With 5 5 5 7 7 the
    // fives become a meld and the sevens are dropped.
    auto close = [&]() {
        if (group.size() >= 3) melds.pushBack(GMPhomObject2::create(group, kListTypeSameValue));
        group.clear();
    };
    for (PhomCard2* card : sorted) {
        if (!group.empty() && card->getValue() != group.back()->getValue()) close();
        group.pushBack(card);
    }
    // The last group has no following card to end it, so it is closed here.
    close();
    return melds;
}

PhomMelds2 GMLogicPhom2::findPhomByType(const PhomCards2& cards) const
{
    PhomMelds2 melds;
    if (cards.empty()) return melds;
    PhomCards2 sorted = cards;
    sortBySuitThenValue(sorted);
    PhomCards2 group;
    auto close = [&]() {
        if (group.size() >= 3) melds.pushBack(GMPhomObject2::create(group, kListTypeSerik));
        group.clear();
    };
    for (PhomCard2* card : sorted) {
        if (!group.empty()) {
            const PhomCard2* last = group.back();
            // A change of suit or a gap in value ends the run: 3 4 5 7 of one suit gives 3 4 5 and
            // leaves the 7 alone.
            if (card->getSuit() != last->getSuit() || card->getValue() != last->getValue() + 1) close();
        }
        group.pushBack(card);
    }
    close();
    return melds;
}

// Locks the cards a meld cannot spare. getRestCard offers the unlocked ones to the second finder,
// so this decides which cards may end up in two melds at once. The places are positions in the
// list, so a run must be in ascending order.
void GMLogicPhom2::lockCard(GMPhomObject2* meld) const
{
    PhomCards2& cards = meld->getCards();
    const size_t n = cards.size();
    auto lock = [&cards](std::initializer_list<size_t> places) {
        for (size_t place : places) cards[place]->setLocked(true);
    };
    // A meld of three breaks with the loss of any card, so all of them are locked.
    if (n <= 3) {
        for (PhomCard2* card : cards) card->setLocked(true);
        return;
    }
    // A set of four can spare any one card, so none is singled out.
    if (meld->getType() == kListTypeSameValue) return;
    if (n == 4) {
        // A run of four can lose either end and still be a run of three; losing an inner card
        // would break it.
        lock({1, 2});
    } else if (n == 5) {
        int lastTaken = -1;
        for (size_t i = 0; i < n; ++i)
            if (cards[i]->isTaken()) lastTaken = static_cast<int>(i);
        // The middle card of five belongs to each run of three within it: in 4 5 6 7 8 the 6 is in
        // 4 5 6, 5 6 7 and 6 7 8. A taken card near one end also locks the inner card on its side.
        // With several taken cards the last one decides.
        if (lastTaken < 0) lock({2});
        else if (lastTaken <= 1) lock({1, 2});
        else if (lastTaken >= 3) lock({2, 3});
        // a taken middle card locks nothing
    }
    // runs of six or more lock nothing
}

PhomCards2 GMLogicPhom2::getRestCard(const PhomMelds2& melds, const PhomCards2& cards) const
{
    PhomCards2 rest;
    // The spare cards come from melds that still hold them, so a meld found in this list can share
    // cards with an earlier one. filterPhom settles who keeps them.
    for (const GMPhomObject2* meld : melds)
        for (PhomCard2* card : meld->getCards())
            if (!card->isLocked()) rest.pushBack(card);
    for (PhomCard2* card : cards)
        if (!anyMeldHolds(melds, card)) rest.pushBack(card);
    return rest;
}

PhomMelds2 GMLogicPhom2::findPhomValuePrefer(const PhomCards2& cards) const
{
    // Sets come first and runs are built from what they can spare: with four fives and the 6 and 7
    // of hearts, the five of hearts is unlocked and also forms 5 6 7. Both melds hold it until
    // filterPhom takes it out of the set.
    PhomMelds2 melds = findPhomByValue(cards);
    for (GMPhomObject2* meld : melds) lockCard(meld);
    append(melds, findPhomByType(getRestCard(melds, cards)));
    return melds;
}

PhomMelds2 GMLogicPhom2::findPhomTypePrefer(const PhomCards2& cards) const
{
    PhomMelds2 melds = findPhomByType(cards);
    for (GMPhomObject2* meld : melds) lockCard(meld);
    append(melds, findPhomByValue(getRestCard(melds, cards)));
    return melds;
}

// ---- splitting and filtering ----

PhomMelds2 GMLogicPhom2::splitLongPhom(GMPhomObject2* meld, int mode) const
{
    const PhomCards2& cards = meld->getCards();
    const int n = static_cast<int>(cards.size());
    // A short meld comes back as the same object, not a copy, so later changes to it show in each
    // list that holds it.
    if (n <= 5) return PhomMelds2{meld};

    auto piece = [&](int from, int to) { return GMPhomObject2::create(subVec(cards, from, to), kListTypeSerik); };
    // Pieces of the given sizes, in card order, when every one passes the run test.
    auto cut = [&](std::initializer_list<int> sizes) {
        PhomMelds2 pieces;
        int from = 0;
        for (int size : sizes) {
            GMPhomObject2* p = piece(from, from + size);
            // One piece with too few cards or two taken cards rejects the whole cut, and the empty
            // list tells the caller to try another.
            if (!checkSerikKZX(p->getCards())) return PhomMelds2();
            pieces.pushBack(p);
            from += size;
        }
        return pieces;
    };

    if (n == 6) return cut({3, 3});
    if (n == 7 || n == 8) {
        if (mode != 0 && mode != 1) return {};
        // The mode only changes which head length is tried first. Seven cards split as 3 + 4 in
        // mode 0 and as 4 + 3 in mode 1; a head of five would leave two and fails. Eight cards
        // split as 3 + 5 or 4 + 4, then 5 + 3.
        const int heads[2][3] = {{3, 4, 5}, {4, 3, 5}};
        for (int head : heads[mode]) {
            PhomMelds2 pieces = cut({head, n - head});
            if (!pieces.empty()) return pieces;
        }
        return {};
    }
    if (n == 9) {
        // Three melds are worth more than two in better, so the even cut is tried first.
        PhomMelds2 pieces = cut({3, 3, 3});
        if (pieces.empty()) pieces = cut({4, 5});
        if (pieces.empty()) pieces = cut({5, 4});
        return pieces;
    }
    if (mode != 0 && mode != 1) return {};
    // Ten or more: a head of three or four with the rest split again, or a head of five with the
    // rest whole.
    const int heads[2][3] = {{3, 4, 5}, {4, 3, 5}};
    // The first head whose rest also passes is used. Ten cards in mode 0 give a head of three and
    // a rest of seven, which splits again into 3 + 4, so the result is 3, 3 and 4. Each call
    // shortens the run by at least three cards, so the recursion ends.
    for (int head : heads[mode]) {
        GMPhomObject2* first = piece(0, head);
        if (!checkSerikKZX(first->getCards())) continue;
        GMPhomObject2* rest = piece(head, n);
        PhomMelds2 tail;
        if (head == 5) {
            if (checkSerikKZX(rest->getCards())) tail.pushBack(rest);
        } else {
            tail = splitLongPhom(rest, mode);
            // A rest that could not be split is an empty list and fails this test, which moves the
            // search on to the next head.
            if (!checkSerikKZXVec(tail)) tail.clear();
        }
        if (tail.empty()) continue;
        PhomMelds2 pieces{first};
        append(pieces, tail);
        return pieces;
    }
    return {};
}

PhomMelds2 GMLogicPhom2::splitLongPhom(const PhomMelds2& melds, const PhomCards2&, int mode) const
{
    PhomMelds2 out;
    // A run for which no cut passes adds nothing to the result.
    for (GMPhomObject2* meld : melds) append(out, splitLongPhom(meld, mode));
    return out;
}

PhomCard2* GMLogicPhom2::getSharedCard(const GMPhomObject2* a, const GMPhomObject2* b) const
{
    const PhomCards2& cards = b->getCards();
    // Searched from the back, so when several cards are shared the one latest in b is given. Only
    // one card is returned per call.
    for (auto it = cards.data().rbegin(); it != cards.data().rend(); ++it)
        if (a->holds(*it)) return *it;
    return nullptr;
}

PhomMelds2 GMLogicPhom2::filterPhom(const PhomMelds2& melds, const PhomCards2&) const
{
    PhomMelds2 out;
    if (melds.empty()) return out;
    // Gives the shared card back to `owner` (in value order) and takes it from `other`.
    auto giveBack = [](GMPhomObject2* owner, GMPhomObject2* other, PhomCard2* card) {
        // Holds the card while it changes lists, so it cannot be freed between the steps.
        eng::RefPtr<PhomCard2> keep(card);
        owner->getCards().pushBack(card);
        sortByValueThenSuit(owner->getCards());
        other->getCards().eraseObject(card);
    };

    if (melds.size() <= 2) {
        GMPhomObject2* first = melds[0];
        // The list keeps the meld object, so what the steps below add to or remove from it shows
        // in the result too.
        out.pushBack(first);
        if (melds.size() == 1) return out;
        GMPhomObject2* second = melds[1];
        eng::RefPtr<PhomCard2> shared(getSharedCard(first, second));
        if (!shared) {
            out.pushBack(second);
            return out;
        }
        // The first meld tries to do without the card. If that breaks either meld, the card goes
        // back and the second has to do without it, staying in the result only if it still stands.
        first->getCards().eraseObject(shared);
        if (checkValidPhom(first) && checkValidPhom(second)) {
            out.pushBack(second);
            return out;
        }
        giveBack(first, second, shared);
        if (checkValidPhom(first) && checkValidPhom(second)) out.pushBack(second);
        return out;
    }

    // Each meld is judged when its turn comes, after the earlier melds took back what they could
    // not spare: a later meld that lost a card but still stands (a set of four, a run losing an
    // end) is kept, one the loss broke is left out.
    for (size_t i = 0; i < melds.size(); ++i) {
        GMPhomObject2* meld = melds[i];
        // A meld accepted here stays valid: each later loss either leaves it standing or is undone
        // by giveBack.
        if (checkValidPhom(meld)) out.pushBack(meld);
        for (size_t j = i + 1; j < melds.size(); ++j) {
            GMPhomObject2* later = melds[j];
            eng::RefPtr<PhomCard2> shared(getSharedCard(meld, later));
            if (!shared) continue;
            // Take the run 4 5 6 7 followed by three fours and three sevens that use its ends. It
            // spares the 4 and becomes 5 6 7. Sparing the 7 as well would leave two cards, so it
            // takes the 7 back, and the sevens, down to two, are left out at their turn.
            meld->getCards().eraseObject(shared);
            if (checkValidPhom(meld) && checkValidPhom(later)) continue;
            giveBack(meld, later, shared);
        }
    }
    return out;
}

// ---- the search ----

PhomMelds2 GMLogicPhom2::findPhom(const PhomCards2& cards)
{
    resetLock(cards);
    PhomMelds2 a = findPhomValuePrefer(cards);
    logMelds("findPhomValuePrefer", a);

    resetLock(cards);
    PhomMelds2 b = findPhomTypePrefer(cards);
    logMelds("findPhomTypePrefer", b);

    PhomMelds2 c = b;  // the same meld objects: filtering b below changes what c holds
    PhomCards2 taken = getTakenCard(cards);

    a = splitLongPhom(a, taken, 0);
    logMelds("vpList::splitLongPhom", a);
    b = splitLongPhom(b, taken, 0);
    // Mode 1 tries heads of four before heads of three, which can separate taken cards that the
    // first cut leaves together.
    c = splitLongPhom(c, taken, 1);

    a = filterPhom(a, cards);
    logMelds("findPhomValuePrefer_fill", a);
    b = filterPhom(b, cards);
    logMelds("findPhomTypePrefer_fill", b);
    c = filterPhom(c, cards);
    logMelds("findPhomTypePrefer_fill_1", c);

    PhomMelds2 result;
    if (a.empty() && b.empty() && c.empty()) return result;

    const bool aValid = validPhomList(a, taken);
    const bool bValid = validPhomList(b, taken);
    const bool cValid = validPhomList(c, taken);
    // The third proposal counts only when the second is not valid. Without taken cards all three
    // are valid, so the choice is between a and b, and a wins a full tie.
    if (bValid) result = aValid ? better(a, b) : b;
    else if (cValid) result = aValid ? better(a, c) : c;
    else if (aValid) result = a;
    else result = takenCardFallback(a, b, c, cards, taken);

    logMelds("result --- ", result);
    return result;
}

PhomMelds2 GMLogicPhom2::takenCardFallback(const PhomMelds2& a, const PhomMelds2& b, const PhomMelds2& c,
                                           const PhomCards2& cards, const PhomCards2& takenCards)
{
    // Each meld belongs to the first taken card (in hand order) that it holds.
    std::vector<GMPhomObject2*> candidates;
    // The order matters twice: equally long melds are decided in favour of the earlier one, so b
    // goes before c and c before a.
    for (const PhomMelds2* list : {&b, &c, &a})
        candidates.insert(candidates.end(), list->begin(), list->end());
    std::vector<std::vector<GMPhomObject2*>> claimed(takenCards.size());
    for (size_t t = 0; t < takenCards.size(); ++t) {
        for (auto it = candidates.begin(); it != candidates.end();) {
            if ((*it)->holds(takenCards[t])) {
                claimed[t].push_back(*it);
                // A claimed meld leaves the candidates, so it is listed under one taken card even
                // when it holds several.
                it = candidates.erase(it);
            } else {
                ++it;
            }
        }
    }

    std::vector<size_t> visit(takenCards.size());
    for (size_t t = 0; t < visit.size(); ++t) visit[t] = t;
    // The taken cards are served by ascending server value, not in hand order. Earlier ones choose
    // first and can shrink the melds left for later ones.
    std::stable_sort(visit.begin(), visit.end(), [&takenCards](size_t x, size_t y) {
        return takenCards[x]->getServerValue() < takenCards[y]->getServerValue();
    });

    PhomCards2 pool = cards;
    PhomMelds2 result;
    for (size_t t : visit) {
        GMPhomObject2* pick = nullptr;
        // The longest meld that is still valid is picked. Validity is tested again here because
        // earlier picks may have removed cards from it.
        for (GMPhomObject2* meld : claimed[t])
            if (checkValidPhom(meld) && (!pick || meld->getCards().size() > pick->getCards().size())) pick = meld;
        // One taken card without a meld makes the whole answer empty; no partial result is given.
        if (!pick) return PhomMelds2();
        result.pushBack(pick);
        const PhomCards2 picked = pick->getCards();
        for (PhomCard2* card : picked) {
            // A picked card leaves both the pool and the melds of the other taken cards, so no
            // card is used twice.
            pool.eraseObject(card);
            for (size_t other = 0; other < claimed.size(); ++other) {
                if (other == t) continue;
                for (GMPhomObject2* meld : claimed[other]) meld->getCards().eraseObject(card);
            }
        }
    }
    // What is left holds no taken card, so this second search cannot come back here.
    append(result, findPhom(pool));
    return result;
}
