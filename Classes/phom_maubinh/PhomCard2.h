// A light card of the Phom rules: the card index with the value and suit it gives, and the taken
// and locked flags a meld search reads and writes. It is no card node; every list built from one
// hand shares the same objects, so a lock set through one list is seen through all of them.
#pragma once

#include "engine/base/Ref.h"

#include <string>

class PhomCard2 : public eng::Ref
{
public:
    // A new card (autoreleased) with the taken flag clear.
    static PhomCard2* create(int serverValue);
    ~PhomCard2() override = default;

    // Stores the card index and, for 1..52, the value (1 the ace .. 13 the king) and suit
    // (1 spades, 2 clubs, 3 diamonds, 4 hearts) it gives.
    void setServerValue(int serverValue);
    int getServerValue() const { return mServerValue; }
    int getValue() const { return mValue; }
    int getSuit() const { return mSuit; }

    bool isTaken() const { return mTaken; }
    void setTaken(bool taken) { mTaken = taken; }
    bool isLocked() const { return mLocked; }
    void setLocked(bool locked) { mLocked = locked; }

    // The value in decimal followed by "BICH", "TEP", "RO" or "CO": "7BICH" for the seven of spades.
    std::string getNamePhomCard2() const;

private:
    PhomCard2() = default;

    bool mTaken = false;
    bool mLocked = false;
    int mServerValue = -1;
    int mValue = -1;
    int mSuit = -1;
};
