// The result of the U test of the Phom rules: the kind of U and the card left over, if any.
#pragma once

#include "Classes/phom_maubinh/PhomCard2.h"
#include "engine/base/RefPtr.h"

enum GMGMUuType2 {
    kUuTypeNone = 0,  // no U
    kUuTypeU = 1,     // U
    kUuTypeDen = 11,  // U while holding three or more taken cards
};

class GMUuData2
{
public:
    virtual GMGMUuType2 getUType() const { return mUType; }
    virtual void setUType(GMGMUuType2 type) { mUType = type; }
    virtual PhomCard2* getCard() const { return mCard.get(); }
    virtual void setCard(PhomCard2* card) { mCard = card; }

    // The leftover card's index as the lay-down request carries it: 0 for none.
    int getCardServerValue() const { return mCard ? mCard->getServerValue() : 0; }

private:
    GMGMUuType2 mUType = kUuTypeNone;
    eng::RefPtr<PhomCard2> mCard;
};
