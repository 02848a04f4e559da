// The dealer of the three-card tables: a pool of cards, the deal of three cards to every seat in
// the hand (one per pass, 0.15 s apart), one hand per seat index (hand 0 is the local player's),
// the hands turned at the end, and hands rebuilt at once for a watcher or a player coming back.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/base/Vector.h"
#include "engine/scene/Node.h"

#include <functional>
#include <string>
#include <vector>

class GMBaCayCard;
class GMBaCayUser;

class GMCardInGameBaCay : public eng::Node
{
public:
    static constexpr int kHands = 9;
    static constexpr int kCardsPerHand = 3;
    static constexpr int kPoolSize = 53;
    static constexpr float kDealGap = 0.15f;
    static constexpr float kDealMove = 0.3f;
    static constexpr float kTurnDelay = 0.5f;

    static GMCardInGameBaCay* create();
    bool init() override;
    void onEnter() override;

    // ---- in slot order ----
    virtual std::function<void()> getCallbackAfterDealCard() const { return CallbackAfterDealCard; }
    virtual void setCallbackAfterDealCard(const std::function<void()>& callback) { CallbackAfterDealCard = callback; }
    virtual bool getIsGuest() const { return IsGuest; }
    virtual void setIsGuest(bool guest) { IsGuest = guest; }
    virtual bool getIsGameBacay() const { return IsGameBacay; }
    virtual void setIsGameBacay(bool bacay) { IsGameBacay = bacay; }

    void initListCard();
    GMBaCayCard* getCardFree() const;
    // The seats whose records are in this deal, in order, and my cards ("#"-separated).
    void setDealCard(const std::vector<GMBaCayUser*>& seats, const std::string& myCards);
    void dealCard();
    void giveNext(bool isMe, int hand, const eng::Vec2& position, int total);
    void doAfterDealCard();
    void resetCardEndGame();
    // My cover off every card of my hand.
    void latBai();
    void upBai(GMBaCayUser* seat);
    void showAllCardHandByUser(GMBaCayUser* seat, const std::string& cards);
    void onGuestConnect(GMBaCayUser* seat);
    void onMeReconnect(const std::vector<GMBaCayUser*>& seats, const std::string& myCards);
    // A copy of hand i; empty outside 0..8.
    std::vector<GMBaCayCard*> listCardHandByID(int i) const;
    std::vector<GMBaCayCard*> getCardHandsByIndex(int i) const { return listCardHandByID(i); }

    int getDealCount() const { return mDealCount; }
    const std::vector<std::string>& getMyCardIds() const { return mMyCardIds; }
    const eng::Vector<GMBaCayCard*>& getPool() const { return mPool; }

protected:
    GMCardInGameBaCay() = default;

private:
    static bool isMe(const GMBaCayUser* seat);
    static bool validHand(int i) { return i >= 0 && i < kHands; }
    // A free card put straight into hand i at `rest` + `step` × its place, without animation.
    GMBaCayCard* placeCard(int hand, const eng::Vec2& rest, float step, float scale);

    eng::Size mVisibleSize;
    eng::Vector<GMBaCayCard*> mHands[kHands];
    eng::Vector<GMBaCayCard*> mPool;
    eng::Vector<GMBaCayUser*> mDealList;
    std::vector<std::string> mMyCardIds;
    int mDealCount = 0;
    std::function<void()> CallbackAfterDealCard;
    bool IsGuest = false;
    bool IsGameBacay = false;
};
