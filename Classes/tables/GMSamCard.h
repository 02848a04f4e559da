// The card node of Tien Len and Sam: a GMCard that also carries what the rules compare (a rank in
// one of the four rank systems, a suit 1..4 and the card index both came from) and the dimmed and
// selected flags of the player's hand.
#pragma once

#include "Classes/tables/GMCard.h"

class GMSamCard : public GMCard
{
public:
    static GMSamCard* create();
    ~GMSamCard() override = default;
    bool init() override;

    // Greys the face or shows it normally, and keeps the flag.
    void setDimCard(bool dim);

    // Face up in Tien Len ranks with suits 0..3: such cards are only shown (the Tien Len seat),
    // never handed to the rules. An index above 52 leaves the suit as it was.
    void setIndexTL(int index);
    // Face down in Tien Len ranks, suit 1..4 (-1 for an index above 52).
    void setIndexHidenTL(int index);
    // Face up in ace-low ranks; an index above 52 leaves the suit as it was.
    void setIndexSam(int index);
    // Face down in Sam ranks; an index above 52 leaves the suit as it was.
    void setIndexHidenSam(int index);
    // Back to the Sam rank of the card's index; suit, index and face untouched.
    void resetRanks();

    int getRank() const { return mRank; }
    void setRank(int rank) { mRank = rank; }
    int getSuit() const { return mSuit; }
    int getSourceIndex() const { return mSourceIndex; }

    // ---- in slot order ----
    virtual bool getIsDim() const { return mIsDim; }
    virtual void setIsDim(bool dim) { mIsDim = dim; }
    virtual bool getClicked() const { return mClicked; }
    virtual void setClicked(bool clicked) { mClicked = clicked; }
    // GMCard::reset, then deselected; the dimmed flag and the rank fields stay.
    virtual void reset();

protected:
    GMSamCard() = default;

private:
    bool mIsDim = false;
    bool mClicked = false;
    int mRank = 0;
    int mSuit = 0;
    int mSourceIndex = 0;
};
