/*
 * Ties each card's face or back, drawn by the GMCard base, to the rank and suit that the rules
 * compare. Each index setter picks one rank system and keeps the index, so resetRanks can rebuild
 * the Sam rank from it later, whichever setter ran before.
 */
#include "Classes/tables/GMSamCard.h"

#include "Classes/tables/GMShedCard.h"

GMSamCard* GMSamCard::create()
{
    auto* card = new GMSamCard();
    if (card->init()) {
        card->autorelease();
        return card;
    }
    delete card;
    return nullptr;
}

bool GMSamCard::init()
{
    if (!GMCard::init()) return false;
    setIsDim(false);
    setClicked(false);
    return true;
}

void GMSamCard::reset()
{
    GMCard::reset();
    setClicked(false);
}

void GMSamCard::setDimCard(bool dim)
{
    enableShadown(dim);
    setIsDim(dim);
}

void GMSamCard::setIndexTL(int index)
{
    if (index <= 52) mSuit = (index - 1) / 13;
    mRank = gmshed::tienLenRank(index);
    mSourceIndex = index;
    setIndex(index);
}

void GMSamCard::setIndexHidenTL(int index)
{
    mSuit = index > 52 ? -1 : (index - 1) / 13 + 1;
    mRank = gmshed::tienLenRank(index);
    mSourceIndex = index;
    setIndexHidden(index);
}

void GMSamCard::setIndexSam(int index)
{
    // Index 14 gives suit 13 / 13 + 1 = 2 and ace-low rank 0.
    if (index <= 52) mSuit = (index - 1) / 13 + 1;
    mRank = gmshed::aceLowRank(index);
    mSourceIndex = index;
    setIndex(index);
}

void GMSamCard::setIndexHidenSam(int index)
{
    if (index <= 52) mSuit = (index - 1) / 13 + 1;
    mRank = gmshed::samRank(index);
    mSourceIndex = index;
    setIndexHidden(index);
}

void GMSamCard::resetRanks()
{
    mRank = gmshed::samRank(mSourceIndex);
}
