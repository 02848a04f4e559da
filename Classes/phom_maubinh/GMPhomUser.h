// The seat of the Phom table: the common seat plus what a Phom player has on the table (hand,
// discards, taken cards, laid melds, the MOM mark), a pool of reusable card nodes on the table's
// root node and a node for the seat's effects. The scene moves cards between the lists; the seat
// keeps them, lays them out and rebuilds them from the snapshot texts.
#pragma once

#include "Classes/phom_maubinh/GMLogicPhom2.h"
#include "Classes/tables/GMBaseUser.h"
#include "engine/base/RefPtr.h"

#include <string>
#include <vector>

class GMCard;
namespace eng {
class Sprite;
}

class GMPhomUser : public GMBaseUser
{
public:
    static constexpr int kPoolSize = 20;

    static GMPhomUser* create();
    bool init() override;

    // ---- in slot order ----
    void onUserStandUp() override;
    void resetCardEndGame() override;
    virtual bool getMOM() const { return MOM; }
    virtual eng::Node* getRootNodeEffects() const { return mRootNodeEffects; }
    virtual void setRootNodeEffects(eng::Node* node) { mRootNodeEffects = node; }

    void setMOM(bool mom);
    eng::Sprite* getMomMark() const { return mMomMark; }
    // Where result pictures over the seat go, in the world.
    eng::Vec2 getPositioneEffectTypeWin() const;

    // ---- the pool ----
    void createPoolCardWithTarget(eng::Node* parent, int count);
    GMCard* addGMCardToPool();
    // The first hidden pool card (shown, plain), or a new one.
    GMCard* getCardFreedom();
    void resetPool();
    const GMCards& getPool() const { return mPool; }

    // ---- the lists ----
    void pushbackCardHand(GMCard* card);
    void pushbackCardFire(GMCard* card);
    void pushbackCardEat(GMCard* card);
    void eraseCardHand(GMCard* card);
    void eraseCardFire(GMCard* card);
    void eraseCardEat(GMCard* card);
    GMCard* getCardFireEnd() const { return mCardsFire.back(); }
    int sizeOfCardsFire() const { return static_cast<int>(mCardsFire.size()); }
    void hiddenCardsEat();
    GMCard* me_FindCardHand(int index) const;
    GMCard* findCardEated(const std::string& index) const;
    bool checkInVecPhomHa(const std::string& index) const;

    GMCards& getCardsHand() { return mCardsHand; }
    GMCards& getCardsFire() { return mCardsFire; }
    GMCards& getCardsEat() { return mCardsEat; }
    GMCardGroups& getPhomGroups() { return mPhomGroups; }
    GMCardGroups& getPhomHa() { return mPhomHa; }

    // Drawing-order bases of the discards and the laid melds at this seat's screen place.
    int getZOrderCardFire() const;
    int getZOrderCardPhom() const;

    // ---- layout ----
    void sortCardsFire(const eng::Vec2& pos);
    void me_sortCardsFire(const eng::Vec2& pos);
    void sortCardsEat(const eng::Vec2& pos);
    void sortCardsPhomHa(const eng::Vec2& pos, float delay);
    void me_sortCardsPhomHa(const eng::Vec2& pos, float delay);
    void GuestSetCardsEat(const eng::Vec2& pos);
    void GuestSetCardsFire(const eng::Vec2& pos);
    void GuestSetCardsPhomHa(const eng::Vec2& pos);

    // ---- the deal ----
    void runEffectdistributeCardsForMe(const std::vector<int>& cards);
    void runEffectdistributeCards(int count, const eng::Vec2& pos);

    // ---- snapshots ----
    void showCardsObserver();
    void me_BuildCardsHandReconnect(const std::vector<int>& cards);
    void me_BuildCardsEat_Fire_Phom_Reconnect(const eng::Vec2& takenPos, const eng::Vec2& firePos,
                                              const eng::Vec2& phomPos);
    void changeToPosition(const eng::Vec2& handPos, const eng::Vec2& takenPos, const eng::Vec2& firePos,
                          const eng::Vec2& phomPos);

    // ---- the end of the game ----
    void showCardEndGame(const std::string& cards, const eng::Vec2& pos);
    static int getScoreCardsHand(const std::string& cards);
    int getCardsWhenUuEndGame(const std::string& cards) const;
    void onUserStandUpNotResetCards();

protected:
    GMPhomUser() = default;

private:
    // A free pool card showing `index` (face up), or null for an index outside 1..52.
    GMCard* freeCardWithIndex(int index);
    // The laid melds of the meld text (only when it is longer than 4 characters); a taken card of
    // an index is reused, else a free pool card. Used by both snapshots.
    void buildPhomHaFromText(const std::string& text);
    void sortPhomHa(const eng::Vec2& pos, float delay, bool mine);

    bool MOM = false;
    eng::Node* mRootNodeEffects = nullptr;  // a child of the table's root node, as the seat is
    GMCards mCardsHand;
    GMCards mCardsFire;
    GMCards mCardsEat;
    GMCardGroups mPhomGroups;
    GMCardGroups mPhomHa;
    GMCards mPool;
    eng::Sprite* mMomMark = nullptr;
    eng::Node* mPoolParent = nullptr;  // the table's root node, which holds the seat too
};
