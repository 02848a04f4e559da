// The seat of the Tien Len table: the common seat plus a pool of card objects on the scene's card
// layer, from which it shows the backs dealt to the player, the badge with the count of cards
// still held, the cards played this round, and the remaining cards face up at the end of a game.
#pragma once

#include "Classes/tables/GMBaseUser.h"
#include "engine/base/Vec2.h"

#include <string>
#include <vector>

class GMSamCard;
namespace eng {
class Label;
class Sprite;
}  // namespace eng

class GMTLUser : public GMBaseUser
{
public:
    static constexpr int kPoolCards = 20;
    // A card count from the server is never more than a hand.
    static constexpr int kMaxHandCards = 13;

    static GMTLUser* create();
    bool init() override;
    void resetCardEndGame() override;

    void createPoolCardWithTarget(eng::Node* target, int count);
    GMSamCard* addGMCardToPool();
    // The first hidden pool card, or a new one when every card is in use.
    GMSamCard* getCardFreedom();
    void initNumOfCard(const eng::Vec2& point);
    void showNumOfCardHand(bool show, const eng::Vec2& point);
    void showAllCardHand(bool show);
    // The most cards a player holds in this game.
    virtual int maxHandCards() const { return kMaxHandCards; }
    // Backs dealt to the point (the count clamped to 0..maxHandCards), flying in or at once.
    void runEffectdistributeCards(int count, const eng::Vec2& point);
    void runEffectdistributeCards_Guest(int count, const eng::Vec2& point);
    // One back less (nothing without a card); the badge shows the new count.
    void eraseCardHand(GMSamCard* card);
    void pushbackCardFire(GMSamCard* card);
    void resetCardEndTurn();
    void changeToPosition(const eng::Vec2& point);
    // The remaining cards ("#"-joined indexes, read by the tables' card reader) face up beside
    // the point, a point of the scene.
    void showCardEndGame(const std::string& cards, const eng::Vec2& point);
    void sortCardsHandEndGame_noAction(int displayIndex, const eng::Vec2& point, const std::vector<GMSamCard*>& cards);
    void resetPool();
    virtual void showCardsObserver();
    void onUserStandUpNotResetCards();

    const std::vector<GMSamCard*>& getPool() const { return mPool; }
    const std::vector<GMSamCard*>& getHandCards() const { return mHandCards; }
    const std::vector<GMSamCard*>& getFireCards() const { return mFireCards; }
    eng::Sprite* getCountBadge() const { return mCountBadge; }
    eng::Label* getCountLabel() const { return mCountLabel; }

protected:
    GMTLUser() = default;
    // The wait between two dealt backs.
    virtual float dealStep() const { return 0.04f; }
    // A revealed card's face.
    virtual void showFace(GMSamCard* card, int index);

private:
    void distribute(int count, const eng::Vec2& point, float duration);
    static void idle(GMSamCard* card);

    eng::Node* mTarget = nullptr;          // the scene's card layer, which outlives the seats' use of it
    std::vector<GMSamCard*> mPool;         // children of mTarget
    std::vector<GMSamCard*> mHandCards;
    std::vector<GMSamCard*> mFireCards;
    eng::Sprite* mCountBadge = nullptr;    // child of mTarget
    eng::Label* mCountLabel = nullptr;     // child of the badge
};
