/*
 * Creates melds and answers questions about them by scanning the card list on each call, so
 * results follow edits made through getCards.
 */
#include "Classes/phom_maubinh/GMPhomObject2.h"

#include <algorithm>

GMPhomObject2* GMPhomObject2::create(const PhomCards2& cards, GMCardListType2 type)
{
    auto* meld = new GMPhomObject2();
    meld->mCards = cards;
    meld->mType = type;
    meld->autorelease();
    return meld;
}

bool GMPhomObject2::holds(const PhomCard2* card) const
{
    // Compares pointers, so another object of equal value does not match.
    return std::find(mCards.begin(), mCards.end(), card) != mCards.end();
}

int GMPhomObject2::takenCount() const
{
    return static_cast<int>(std::count_if(mCards.begin(), mCards.end(), [](PhomCard2* c) { return c->isTaken(); }));
}
