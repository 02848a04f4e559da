// The Sam table (zone 37): the shedding table with the local player's Sam hand and the course of
// a game of Sam: ten cards dealt, the announcement phase in which a player may announce Sam (to
// play out the whole hand unbeaten), the turns, the end of the game with its pictures and money,
// the reset for the next deal, and the rejoin snapshot that rebuilds a running game.
#pragma once

#include "Classes/tables/GMCardInGame.h"
#include "Classes/tables/GMShedTableScene.h"

#include <string>
#include <vector>

class GMSamUser;
namespace eng {
class ProgressTimer;
}  // namespace eng

class GMSamScene : public GMShedTableScene
{
public:
    static constexpr int kZone = 37;
    static constexpr int kHandCards = 10;
    static constexpr float kSamDealSeconds = 1.18f;
    // Node names, for the tests and the tour.
    static constexpr char kNameBtnBaoSam[] = "sam_btn_announce";
    static constexpr char kNameBtnHuySam[] = "sam_btn_decline";
    static constexpr char kNameBaoSamButton[] = "sam_announce_middle";

    static GMSamScene* create();
    static void registerInRegistry();
    ~GMSamScene() override;

    void onEnter() override;
    bool init() override;
    void registerGMEvent() override;
    void onGameSetting() override;

    // ---- the course of a game ----
    // Deals the own cards or the backs of the players in the deal.
    void runEffectdistributeCard(const std::vector<std::string>& ownCards);
    // The announcement buttons and the ring running for the seconds, for a dealt local player.
    void showBaoSam(float seconds);
    void callbackBtnBaoSam();
    void callbackBtnHuySam();
    void onReset() override;

    // ---- handlers ----
    void onGMEventReceiverListCards(const GMJsonMessage& message);
    void onGMEventBaoSam(const GMJsonMessage& message);
    void onGMEventENDGAME(const GMJsonMessage& message);
    void onGMEventReconnect(const GMJsonMessage& message);

    // ---- parts, for the tests ----
    GMCardInGame* getCardHand() const { return mCardHand; }
    GMSamUser* samSeat(double userId) const;
    GMButtonFrame* getBtnBaoSam() const { return mBtnBaoSam; }
    GMButtonFrame* getBtnHuySam() const { return mBtnHuySam; }
    GMButtonFrame* getBaoSamButton() const { return mBaoSamButton; }
    eng::ProgressTimer* getBaoSamTimer() const { return mBaoSamTimer; }
    double getSamUserId() const { return mSamUserId; }
    bool getSamAnnounced() const { return mSamAnnounced; }

    // Milliseconds of a message as whole seconds: negative gives 0, the int range bounds it.
    static int wholeSeconds(double millis);

protected:
    GMSamScene() = default;
    void initCardHand() override;
    GMTLUser* createSeat() override;
    GMUserData readRecord(GMJsonMessageData& data, bool rejoin) const override;
    void settleRecord(GMUserData& user, bool first, bool rejoin) const override;
    void storeSettingFlag(bool flag) override;
    void hideFace(GMSamCard* card, int index) const override;
    int gameZone() const override { return kZone; }
    void orderForSending(eng::Vector<GMSamCard*>& cards) const override;
    void storeSnapshotFlag(bool flag) override { mSettingFlag4 = flag; }
    bool countsShown() const override { return false; }
    eng::Vector<GMSamCard*> fightersOf(const eng::Vector<GMSamCard*>& group) const override;
    void afterSeatPlayed(GMTLUser* seat) override;
    // Sam lets a refused chat line pass unseen, as it does a refused join or leave.
    bool showsRefusedChat() const override { return false; }

private:
    void initButtonSam();
    void initBaoSamButton();
    void hideBaoSam();
    // The seat's end-of-game picture and reveal for its row.
    void showEndRow(GMTLUser* seat, const GMUserEndGame& row, GMTLUser* winner, int endType);

    GMCardInGame* mCardHand = nullptr;        // child of the scene
    GMButtonFrame* mBtnBaoSam = nullptr;
    GMButtonFrame* mBtnHuySam = nullptr;
    GMButtonFrame* mBaoSamButton = nullptr;   // the announce button in the middle of the table
    eng::ProgressTimer* mBaoSamTimer = nullptr;  // child of mBaoSamButton
    double mSamUserId = 0;
    // Somebody announced in this game; set by "1131" and "3", kept by the reset.
    bool mSamAnnounced = false;
};
