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
    // Deals the own cards or the backs; returns the deal time.
    float runEffectdistributeCard(const std::vector<std::string>& ownCards, double firstTurnId, int count);
    void onReset() override;

    // ---- handlers ----
    void onGMEventReceiverListCards(const GMJsonMessage& message);
    void onGMEventENDGAME(const GMJsonMessage& message);
    void onGMEventReconnect(const GMJsonMessage& message);

    GMCardInGameTLMN* getCardHand() const { return mCardHand; }

protected:
    GMTienLenScene() = default;
    void initCardHand() override;
    int gameZone() const override { return kZone; }
    void storeSnapshotFlag(bool flag) override;
    bool countsShown() const override { return mSettingFlag3; }
    eng::Vector<GMSamCard*> fightersOf(const eng::Vector<GMSamCard*>& group) const override;

private:
    GMCardInGameTLMN* mCardHand = nullptr;  // child of the scene
};
