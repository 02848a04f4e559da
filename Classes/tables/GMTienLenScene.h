// The Tien Len table (zone 5): the shedding table with the local player's Tien Len hand, the
// table snapshot, and the course of a game: the deal, the plays, passes and cuts with the rules
// guiding the player's picks, the end of the game with its pictures and money, the reset for the
// next deal, and the rejoin snapshot that rebuilds a running game.
#pragma once

#include "Classes/core/GMConstants.h"
#include "Classes/tables/GMCardInGameTLMN.h"
#include "Classes/tables/GMShedTableScene.h"

#include <string>
#include <vector>

class GMTienLenScene : public GMShedTableScene
{
public:
    static constexpr int kZone = 5;
    // The first turn after a deal: the thinking time less the deal.
    static constexpr float kFirstTurnSeconds = kTimeThinkingPhom - kDealSeconds;

    static GMTienLenScene* create();
    static void registerInRegistry();
    ~GMTienLenScene() override;

    void registerGMEvent() override;
    void onGameSetting() override;

    // ---- the local player's actions ----
    void callbackBtnHitCard() override;
    // Deals the own cards or the backs; returns the deal time.
    float runEffectdistributeCard(const std::vector<std::string>& ownCards, double firstTurnId, int count);
    void onReset() override;

    // ---- handlers ----
    void onGMEventDataTableGuest(const GMJsonMessage& message);
    void onGMEventReceiverListCards(const GMJsonMessage& message);
    void onGMEventNextTURN(const GMJsonMessage& message);
    void onGMEventENDGAME(const GMJsonMessage& message);
    void onGMEventReconnect(const GMJsonMessage& message);

    GMCardInGameTLMN* getCardHand() const { return mCardHand; }
    const std::vector<GMCardInGameTLMN::CardList>& getRoundGroups() const { return mRoundGroups; }

protected:
    GMTienLenScene() = default;
    void initCardHand() override;
    void handLearnsOwnId(double userId) override;
    bool hasLegalSelection() const override;
    void putDownSelection() override;

private:
    // The cards of a "#"-joined text as the hand's card objects (unknown indexes skipped).
    GMCardInGameTLMN::CardList handCards(const std::vector<int>& indexes) const;
    // A play of the seat: the cards into the middle, and for another player the backs it gave up.
    void playFromSeat(GMTLUser* seat, const std::vector<int>& indexes);
    // Dims what cannot beat the table's last group; true when something can.
    bool dimWhatCannotFight();
    // Backs at the card-count place of every player in the game other than the local one.
    void dealBacks(GMTLUser* seat, int count, bool atOnce);

    GMCardInGameTLMN* mCardHand = nullptr;  // child of the scene
    std::vector<GMCardInGameTLMN::CardList> mRoundGroups;
};
