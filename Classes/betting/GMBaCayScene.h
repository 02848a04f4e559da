// The Ba Cay table (zone 11): nine three-card seats around a banker, their bet chips, the start
// countdown, the dealer, the bet controls and the pot; the seating messages (new table, snapshot,
// sit down, leave, forced out, chat), the order of play, the background rules, the hand from the
// bets to the results and the reset between hands, the rejoin of a running hand, the banker's
// sale and the side bets (ke cua, danh bien duels, the chicken pot).
#pragma once

#include "Classes/betting/GMBettingTableKit.h"
#include "Classes/tables/GMBaseGameScene.h"
#include "Classes/tables/GMUserData.h"
#include "Classes/tables/GMUserEndGame.h"
#include "engine/base/Vec2.h"

#include <string>
#include <vector>

class GMBaCayUser;
class GMButtonFrame;
class GMCardInGameBaCay;
class GMFrameBet;
class GMLayerDanhBien;
class GMSliderBetBacay;
namespace eng {
class Label;
class ProgressTimer;
class Sprite;
}  // namespace eng

class GMBaCayScene : public GMBaseGameScene, private GMUserEndGame::Seats
{
public:
    static constexpr int kZone = 11;
    static constexpr int kSeats = 9;
    static constexpr int kTagTouchLock = 999;
    static constexpr char kNameLatBai[] = "bacay_lat_bai";
    static constexpr char kNameDatCuoc[] = "bacay_dat_cuoc";
    static constexpr char kNameGopGa[] = "bacay_gop_ga";
    static constexpr char kNameDanhBien[] = "bacay_danh_bien";
    static constexpr char kNamePot[] = "txt_total_pot";
    static constexpr char kNameSettingsDialog[] = "bacay_settings";
    static constexpr char kNameBuyBankDialog[] = "muachuong_dialog";
    static constexpr char kNameKeepBankDialog[] = "nhanchuong_dialog";
    static constexpr char kNamePoint[] = "bacay_point";
    static constexpr char kNameMoneyEffect[] = "runEffectMoney";
    static constexpr char kNameLight[] = "bacay_light";
    static constexpr char kNameChip[] = "bacay_chip";
    static constexpr char kNameKeCuaMark[] = "bacay_kecua";
    static constexpr char kNameAnGa[] = "bacay_anga";
    static constexpr float kTouchLockSeconds = 1.75f;
    static constexpr float kLatBaiDelay = 0.5f;
    static constexpr float kResetDelay = 4.0f;
    static constexpr float kKeepBankDelay = 3.0f;
    static constexpr int kTagReset = 1114;
    static constexpr int kTagBetTimeout = 2000;

    // The table bet the lobby writes before it opens a Ba Cay table.
    static double lmoneyTable;

    static GMBaCayScene* create();
    static void registerInRegistry();

    bool init() override;
    void onEnter() override;
    void registerGMEvent() override;
    void onGameSetting() override;
    GMBaseUser* GetmUserMe() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // ---- in slot order ----
    virtual bool getIsTouch() const { return IsTouch; }
    virtual void setIsTouch(bool on) { IsTouch = on; }
    virtual bool getIsOut() const { return IsOut; }
    virtual void setIsOut(bool on) { IsOut = on; }
    virtual bool getIsDatCuoc() const { return IsDatCuoc; }
    virtual void setIsDatCuoc(bool on) { IsDatCuoc = on; }
    virtual bool getRegisterOut() const { return RegisterOut; }
    virtual void setRegisterOut(bool on) { RegisterOut = on; }

    // ---- seating ----
    void onGMEventEnterTableNew(const GMJsonMessage& message);
    void onGMEventDataTableGuest(const GMJsonMessage& message);
    void onGMEventUserLeaveTable(const GMJsonMessage& message);
    void onGMEventUserSitDown(const GMJsonMessage& message);
    void onGMEventChat(const GMJsonMessage& message);
    void onGMEventForceOut(const GMJsonMessage& message);
    void cbUserStandup(GMBaseUser* seat);
    void switchOwnerTable(double id);
    // Puts the seats of the order of play at their places, the local player at place 0.
    void refreshDisplayUser();
    // The reset after a hand.
    void onReset();
    // The start countdown (8 to 0) between hands; only with a seat.
    void showTextWait(bool on);
    void blockTouchByTime(float seconds);

    // ---- the hand (GMBaCaySceneHand.cpp) ----
    // Points of a "#"-separated three-card hand, for display: -1 unless exactly three distinct
    // cards 1..52; 1 to 10 the sum rule; 11 a ten whose lowest card is the ace of kind 4; 12 three
    // of one number; 13 a run of one kind.
    static int caculatePointOfCards(const std::string& cards);
    void callbackSliderBet(double value);
    void callbackBtnDatCuoc();
    void callbackBtnLatBai();
    // A card of my hand was peeled.
    void cbNanbaiSuccess();
    void onGMEventSTARTGAME(const GMJsonMessage& message);
    void onGMEventBET(const GMJsonMessage& message);
    // The bet controls of a new hand for a player in it who is not the banker.
    void openBetPhase();
    // The most a player may bet: five table bets, the banker's money shared among the other
    // players of the hand, the player's own money; 0 when nobody can be bet against.
    static double maxBet(double tableBet, double bankerMoney, int playersInHand, double ownMoney);
    void setValueBetUser(GMBaCayUser* seat, double amount);
    // ---- the deal, the end and the rejoin (GMBaCaySceneCycle.cpp) ----
    void onGMEventReceiverListCards(const GMJsonMessage& message);
    void onGMEventLatBai(const GMJsonMessage& message);
    void onGMEventENDGAME(const GMJsonMessage& message);
    void onGMEventReconnect(const GMJsonMessage& message);
    // The reset before a rejoin snapshot: the leave registration, the leave list's seats, the
    // waiting records and the seats' bets stay.
    void onResetReconnect();
    void cbAfterDealCard();
    // The points' mark over a seat for a few seconds: 1 to 10 as a number, 11 to 13 a picture.
    void showPoint(GMBaCayUser* seat, int points);
    void runEffectMoney(double amount, const eng::Vec2& position);
    void runEffectLightWin(GMBaCayUser* seat);
    void onGMEventBanChuong(const GMJsonMessage& message);
    void onGMEventMuaChuong(const GMJsonMessage& message);
    // The offer to sell the banker role just received; closing it sells.
    void showNhanChuong(double bankerId);

    // ---- side bets (GMBaCaySceneSideBets.cpp) ----
    void callbackBtnKeCua(GMButtonFrame* button);
    void onBtnDanhBien();
    void callbackBtnBien_1(GMButtonFrame* button);
    void callbackBtnBien_2(GMButtonFrame* button);
    void callbackBtnDanhGa();
    void onGMEventKeCua(const GMJsonMessage& message);
    void onGMEventDanhBien(const GMJsonMessage& message);
    void onGMEventDatGa(const GMJsonMessage& message);
    // The ke-cua mark on a seat the player bet on.
    void showKeCua(GMBaCayUser* seat);
    void showGa(bool on, float seconds);
    // Counts the pot label from the last total shown to `total` in five steps 0.1 s apart.
    void runUpdateMoneyCenterPot(eng::Label* label, double total);
    void runEffectChipIn(GMBaCayUser* seat);
    void runEffectChipOut(GMBaCayUser* seat);
    void runEffectAnGa(const eng::Vec2& position);

    int getBetTime() const { return mBetTime; }
    int getPeelCount() const { return mPeelCount; }
    double getChosenBet() const { return mChosenBet; }

    // ---- lookups ----
    GMBaCayUser* findUserbyID(double userId) const;
    GMBaCayUser* findUserbyIndexArr(int index) const;
    int getNumberUser() const;
    int getNumberUserReady() const;
    int getNumberUserPlaying() const;
    static eng::Vec2 seatPosition(int index);
    static eng::Vec2 getPosDealCard(int index) { return seatPosition(index) + eng::Vec2(70, 10); }

    // ---- parts, for the hands and the tests ----
    double BankerId = -1;
    const std::vector<GMBaCayUser*>& getPlayList() const { return mPlayList; }
    const std::vector<GMBaCayUser*>& getSeats() const { return mSeats; }
    GMBaCayUser* getUserMe() const { return mUserMe; }
    GMFrameBet* getBetChip(int index) const;
    GMCardInGameBaCay* getDealer() const { return mDealer; }
    GMSliderBetBacay* getSlider() const { return mSlider; }
    GMButtonFrame* getBtnLatBai() const { return mBtnLatBai; }
    GMButtonFrame* getBtnDatCuoc() const { return mBtnDatCuoc; }
    GMButtonFrame* getBtnGopGa() const { return mBtnGopGa; }
    GMButtonFrame* getBtnDanhBien() const { return mBtnDanhBien; }
    eng::Node* getTableLayer() const { return mTableLayer; }
    eng::Node* getCountdown() const { return mCountdown; }
    eng::Label* getCountdownLabel() const { return mCountdown ? mCountdown->getLabel() : nullptr; }
    eng::Node* getPotPanel() const { return mPotPanel; }
    bool isResetPending() const { return mResetPending; }
    GMLayerDanhBien* getSideBetLayer() const { return mSideBetLayer; }
    double getPotTotal() const { return mPotTotal; }
    const std::vector<eng::Node*>& getTableChips() const { return mTableChips; }
    const std::vector<eng::Node*>& getKeCuaMarks() const { return mKeCuaMarks; }
    const std::vector<GMBaCayUser*>& getLeaveList() const { return mLeaveList; }
    const std::string& getMyCards() const { return mMyCards; }
    bool isBetPhaseOpen() const { return mBetPhaseOpen; }

protected:
    GMBaCayScene() = default;

private:
    void initCardHand();
    void initButtonUI();
    GMButtonFrame* createButton(int picture, const std::string& text, const std::function<void()>& onClick);
    // GMUserEndGame::Seats over the seat widgets, addressed by their place in mSeats.
    int findSeat(double userId) override;
    int seatCount() const override { return int(mSeats.size()); }
    bool isOwnSeat(int seat) const override;
    void storeSeatResult(int seat, double money, bool notEnoughMoney) override;
    bool seatLacksMoney(int seat) const override;
    void setSeatLeaveReason(int seat, int reason) override;
    void addSeatToClear(int seat) override;
    void setMeNotEnoughMoney(bool value) override { GMBaseGameScene::setMeNotEnoughMoney(value); }

    // The table's number, bet and money type on the header and in the shared record.
    void applyTableHead(bool moneyType, bool playing);
    // The snapshot's records in seat widgets 0, 1, ... in order, the banker first; the play list
    // rebuilt and the arrangement refreshed.
    void fillSeats(const std::vector<GMUserData>& records);
    // The first part of the reset after a hand, shared with the one before a rejoin.
    void resetTable(bool keepRegisterOut);
    // The seats' side-bet marks, chips and cards cleared for a new hand.
    void resetSeats(bool keepBets);
    // The bet phase after a rejoin, `remaining` ms left.
    void reopenBetPhase(int remaining);
    // The bet phase is over: my minimum bet when I had not bet, then every bet control hidden.
    void closeBetPhase(bool autoBet);
    void hideBetControls();
    // The seat's money lowered by a stake, counted on its label.
    void chargeSeat(GMBaCayUser* seat, double amount);
    // The danh-bien button dimmed and the ke-cua buttons hidden once my money is below the bet.
    void lockSideBetsWhenShort(bool hideGopGa);
    bool meBanker() const;
    void callbackBtnBien(GMButtonFrame* button, double amount);
    // The local player took a seat: dialogs closed, the empty seats' invite marks refreshed.
    void cbMySitDownSuccess();
    void refreshInviteMarks();
    // A seated player leaves or is sent out: the seat is emptied, cards left as they lie.
    // Another player gone now ("1103", "1116"): his seat emptied, or he stops watching. True
    // when he had a seat.
    bool playerGone(double userId);
    void hideCountdownWhenAlone();
    bool meInHand() const;
    GMBaCayUser* firstEmptySeat() const;
    void removeFromPlayList(GMBaCayUser* seat);
    void hideAllButtons();

    bool IsTouch = false;
    bool IsOut = false;
    bool IsDatCuoc = false;
    bool RegisterOut = false;

    GMBaCayUser* mUserMe = nullptr;
    std::vector<GMBaCayUser*> mSeats;     // index order at creation; children of the table layer
    std::vector<GMBaCayUser*> mPlayList;  // the order of play
    std::vector<GMBaCayUser*> mLeaveList;
    std::vector<GMFrameBet*> mBetChips;
    std::vector<eng::Node*> mTableChips;
    std::vector<eng::Node*> mKeCuaMarks;
    std::vector<GMButtonFrame*> mButtons;
    GMButtonFrame* mBtnLatBai = nullptr;
    GMButtonFrame* mBtnDatCuoc = nullptr;
    GMButtonFrame* mBtnGopGa = nullptr;
    GMButtonFrame* mBtnDanhBien = nullptr;
    GMSliderBetBacay* mSlider = nullptr;
    eng::Node* mPotPanel = nullptr;
    eng::Label* mLbPot = nullptr;
    double mPotTotal = 0;
    double mPotShown = 0;  // the total the pot label last counted to
    GMStartCountdown* mCountdown = nullptr;
    eng::Node* mTableLayer = nullptr;
    GMCardInGameBaCay* mDealer = nullptr;
    GMLayerDanhBien* mSideBetLayer = nullptr;  // holds the seats' duel buttons
    int mBetTime = 0;
    int mBetTime2 = 0;
    double mChosenBet = 0;
    int mPeelCount = 0;
    bool mResetPending = false;
    bool mBetPhaseOpen = false;
    std::string mMyCards;  // my cards of the hand, "#"-separated
};
