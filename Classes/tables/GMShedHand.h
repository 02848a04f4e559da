// The local player's hand at a shedding table (Tien Len, Sam) along the bottom of the table and
// the cards every player plays into the middle. It owns one card object per card, lays the dealt
// cards out in card order, lets the player pick cards with the rules completing and correcting the
// selection, tells the scene which selection is a legal play, and animates the deal and the plays.
// Each game gives its rules, its card spacing and its timings.
#pragma once

#include "Classes/tables/GMSamCard.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/base/Vector.h"
#include "engine/scene/Node.h"

#include <functional>
#include <string>
#include <vector>

class GMSamCard;
namespace eng {
class Event;
class Touch;
}  // namespace eng

class GMShedHand : public eng::Node
{
public:
    using CardList = eng::Vector<GMSamCard*>;
    static constexpr int kTagUnblock = 999;

    bool init() override;

    void initListCard(int n);
    void initGame(double userId) { mMyUserId = userId; }
    void updateDataTurn(double turnUserId, bool newRound, const std::vector<CardList>& groups);
    // The card object of an index; null for an index without one.
    GMSamCard* getCardByID(int index) const;
    void removeCardOnHandByID(int index);
    void actionDealCard(const std::vector<std::string>& indexes);
    // Played cards into the middle from the seat at a display index (-1: from the middle).
    void actionHitCardSam_me(int displayIndex, const std::vector<std::string>& indexes);
    // The selection when it is a legal play now, else empty.
    CardList checkCardFire() const;
    void actionSortCardInSamGame();
    void refreshCardOnHand(bool putDown);
    void refreshCardOnHand(float delay);
    void refreshCardOnHand();
    void normalAllCard();
    void dimSelfCardExcept(const CardList& keep);
    void dimCardFight();
    void clearCardNewRound();
    void noClickAllCard();
    void onResetGame();
    void blockTouchByTime(float seconds);
    void setCardClick(GMSamCard* card);
    void cardPressed(GMSamCard* card);
    eng::Vec2 getPosCardInCenter() const;
    // The x of hand slot i.
    float slotX(size_t i) const;
    // The card a release at a point of the hand's space hits, or null.
    GMSamCard* cardAt(const eng::Vec2& point) const;

    // ---- in slot order ----
    virtual std::function<void(bool)> getCallbackBtnHit() const { return mCallbackBtnHit; }
    virtual void setCallbackBtnHit(const std::function<void(bool)>& callback) { mCallbackBtnHit = callback; }
    virtual bool getMTouchEnabled() const { return MTouchEnabled; }
    virtual void setMTouchEnabled(bool enabled) { MTouchEnabled = enabled; }
    virtual bool getIsBaoSam() const { return IsBaoSam; }
    virtual void setIsBaoSam(bool value) { IsBaoSam = value; }

    const CardList& getHandCards() const { return mHandCards; }
    const CardList& getTableCards() const { return mTableCards; }
    const CardList& getCards() const { return mCards; }
    const eng::Vec2& getHitStartPoint(int displayIndex) const { return mHitStartPoints[displayIndex]; }

protected:
    struct Layout
    {
        float spacing;     // between neighbouring cards of the hand
        float slotsLeft;   // the first card lies this many spacings left of the middle
        float rowDy;       // the played row lies this far above the middle of the screen
        float dealBlock;   // taps wait this long after a deal
    };
    explicit GMShedHand(const Layout& layout);

    // ---- what the game's rules say ----
    virtual std::vector<CardList> sortSolutions(const CardList& cards) const = 0;
    // A legal lead in a fresh round; a legal answer to the table's group.
    virtual bool validLead(const CardList& picked) const = 0;
    virtual bool validFight(const CardList& picked, const CardList& group) const = 0;
    // The part of a selection that still forms a group; two cards completed to a group.
    virtual CardList verifySelected(const CardList& picked) const = 0;
    virtual CardList autoCards(const CardList& picked, const CardList& clickable) const = 0;
    // A group holding the tapped card that beats the table's group.
    virtual CardList fightCards(GMSamCard* tapped, const CardList& clickable, const CardList& group,
                                const CardList& picked) const = 0;
    // A card object made for an index, face down in the game's ranks.
    virtual void faceDown(GMSamCard* card, int index) const = 0;
    // One of the local player's own cards reached the middle.
    virtual void ownCardOnTable() {}

    CardList& tableCards() { return mTableCards; }

private:
    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);
    CardList selection();
    CardList undimmedHand() const;
    static CardList sameRank(const CardList& cards, const GMSamCard* card);
    void select(GMSamCard* card, bool selected);
    void handleTurnMeNewRound(const CardList& picked, GMSamCard* tapped, bool wasSelected);
    void handleTurnMeInRound(const CardList& picked, GMSamCard* tapped, bool wasSelected);
    eng::Vec2 restingPoint(size_t slot, GMSamCard* card) const;

    Layout mLayout;
    CardList mCards;        // children of the hand, one per index
    CardList mHandCards;
    CardList mTableCards;
    std::vector<CardList> mRoundGroups;
    std::vector<CardList> mSortSolutions;
    double mTurnUserId = 0;
    bool mNewRound = true;
    double mMyUserId = 0;
    int mTableZ = 0;
    eng::Size mVisibleSize;
    eng::Size mCardSize{120, 156};
    float mCardSpacing;
    float mHandY = 120;
    eng::Vec2 mHitStartPoints[4];
    bool MTouchEnabled = true;
    bool IsBaoSam = false;
    std::function<void(bool)> mCallbackBtnHit;
};
