// One meld of the Phom rules: a run or a same-value meld over shared light cards. Lists of melds
// hold references, so a change to a meld's cards is seen through every list that holds it.
#pragma once

#include "Classes/phom_maubinh/PhomCard2.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"

using PhomCards2 = eng::Vector<PhomCard2*>;

enum GMCardListType2 {
    kListTypeSerik = 0,      // a run: three or more cards of one suit with consecutive values
    kListTypeSameValue = 1,  // three or four cards of one value
};

class GMPhomObject2 : public eng::Ref
{
public:
    // A new meld (autoreleased) with a copy of the card list.
    static GMPhomObject2* create(const PhomCards2& cards, GMCardListType2 type);
    ~GMPhomObject2() override = default;

    virtual int getId() const { return mId; }
    virtual void setId(int id) { mId = id; }
    virtual double getPlayerId() const { return mPlayerId; }
    virtual void setPlayerId(double playerId) { mPlayerId = playerId; }
    virtual GMCardListType2 getType() const { return mType; }
    virtual void setType(GMCardListType2 type) { mType = type; }
    virtual PhomCard2* getTakenCard() const { return mTakenCard.get(); }
    virtual void setTakenCard(PhomCard2* card) { mTakenCard = card; }

    PhomCards2& getCards() { return mCards; }
    const PhomCards2& getCards() const { return mCards; }
    bool holds(const PhomCard2* card) const;
    int takenCount() const;

private:
    GMPhomObject2() = default;

    int mId = 0;
    double mPlayerId = 0;
    // Melds built from a player's card groups carry no kind; only the searches set one.
    GMCardListType2 mType = kListTypeSerik;
    eng::RefPtr<PhomCard2> mTakenCard;
    PhomCards2 mCards;
};

using PhomMelds2 = eng::Vector<GMPhomObject2*>;
