// The Lieng table (zone 9): nine three-card seats around a table layer centred on the screen, the
// dealer, the bet frames, the pot box, the action buttons with the raise slider, the pre-action
// boxes, the start countdown, the buy-in box and the open-cards box; the seating messages, the
// betting round, the pictures and money effects, the card opening, the end of a game and the
// reset. The server deals, judges and settles; the table shows what it is sent and sends the
// local player's choices.
#pragma once

#include "Classes/tables/GMBaseGameScene.h"

#include <string>
#include <vector>

class GMBaCayUser;
class GMButtonFrame;
class GMCardInGameBaCay;
class GMCheckBoxFrame;
class GMFrameBet;
class GMLiengGetChip;
class GMLiengPopupOpenCard;
class GMSliderBet;
class GMStartCountdown;
namespace eng {
class Label;
class ProgressTimer;
class Sprite;
}  // namespace eng

class GMLiengScene : public GMBaseGameScene
{
public:
    static constexpr int kZone = 9;
    static constexpr int kSeats = 9;
    // Betting action types as the messages carry them.
    static constexpr int kBetFold = -1;
    static constexpr int kBetCall = 0;
    static constexpr int kBetRaise = 1;
    static constexpr int kBetAllIn = 3;
    static constexpr int kBetNhuong = 10;
    static constexpr float kResetDelay = 5.0f;
    static constexpr float kChipOutDelay = 2.0f;
    static constexpr float kTurnSeconds = 20.0f;
    static constexpr float kDealBlockSeconds = 1.75f;
    static constexpr float kPreActionDelay = 1.0f;
    static constexpr int kDimmed = 150;
    // Action tags.
    static constexpr int kTagBlockTouch = 4521;
    static constexpr int kTagReset = 4522;
    static constexpr int kTagPreAction = 4523;
    // Node names, for the tests and the tour.
    static constexpr char kNameLayer[] = "lieng_layer";
    static constexpr char kNameLatBai[] = "lieng_btn_latbai";
    static constexpr char kNameTo[] = "lieng_btn_to";
    static constexpr char kNameTheo[] = "lieng_btn_theo";
    static constexpr char kNameUp[] = "lieng_btn_up";
    static constexpr char kNameAlwaysFold[] = "lieng_cb_fold";
    static constexpr char kNameAlwaysCall[] = "lieng_cb_call";
    static constexpr char kNamePot[] = "txt_total_pot";
    static constexpr char kNamePotBox[] = "lieng_pot_box";
    static constexpr char kNameCountdown[] = "lieng_countdown";
    static constexpr char kNamePoint[] = "lieng_point";
    static constexpr char kNameStatus[] = "lieng_status";
    static constexpr char kNameMoneyEffect[] = "runEffectMoney";
    static constexpr char kNameLight[] = "lieng_light";
    static constexpr char kNameGetChip[] = "lieng_getchip";
    static constexpr char kNameOpenCard[] = "lieng_open_card";

    static GMLiengScene* create();
    static void registerInRegistry();
    ~GMLiengScene() override;

    // ---- in slot order ----
    void onEnter() override;
    bool init() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch*, eng::Event*) override {}
    void onTouchMoved(eng::Touch*, eng::Event*) override {}
    void registerGMEvent() override;
    void onGameSetting() override;
    GMBaseUser* GetmUserMe() override;
    virtual bool getIsTouch() const { return IsTouch; }
    virtual void setIsTouch(bool value) { IsTouch = value; }
    virtual bool getAlwaysFold() const { return AlwaysFold; }
    virtual void setAlwaysFold(bool value) { AlwaysFold = value; }
    virtual bool getAlwaysCall() const { return AlwaysCall; }
    virtual void setAlwaysCall(bool value) { AlwaysCall = value; }
    virtual bool getIsOut() const { return IsOut; }
    virtual void setIsOut(bool value) { IsOut = value; }
    virtual bool getFirstTurn() const { return FirstTurn; }
    virtual void setFirstTurn(bool value) { FirstTurn = value; }
    virtual bool getRegisterOut() const { return RegisterOut; }
    virtual void setRegisterOut(bool value) { RegisterOut = value; }
    virtual bool getIsGetChipEndGame() const { return IsGetChipEndGame; }
    virtual void setIsGetChipEndGame(bool value) { IsGetChipEndGame = value; }

    // ---- seats ----
    // The seat showing the player; none for an id of 0 or less.
    GMBaCayUser* findUserbyID(double userId) const;
    GMBaCayUser* findUserbyIndexArr(int place) const;
    int getNumberUser() const;
    int getNumberUserReady() const;
    int getNumberUserPlaying() const;
    eng::Vec2 getPosDealCard(int place) const;
    // The order the seated players are shown in, me first.
    void refreshDisplayUser();
    void switchOwnerTable(double userId);
    void showTextWait(bool show);
    void resetAllUser();
    void addUser(const std::vector<GMUserData>& records);
    void cbMySitDown();
    void cbMySitDownSuccess();
    void cbUserStandup(GMBaseUser* seat);
    void onAgreeGetChip();
    bool isMe(double userId) const;

    // ---- the betting round ----
    void initButtonUI();
    void createCheckbox();
    void hidenUI();
    void myTurn(double amountToCall, double unused = 0);
    void callbackAfterDealCard();
    void callbackSliderBet(double amount);
    void callbackBtnTheo();
    void callbackBtnTo();
    void callbackBtnBo();
    void blockTouchByTime(float seconds);
    // The most I may raise by, or a negative value when no raise is possible.
    double raiseMaximum(double amountToCall) const;

    // ---- pictures and money effects ----
    void showPoint(GMBaCayUser* seat, int value);
    void showStatus(GMBaCayUser* seat, int type);
    void runEffectChipIn(GMBaCayUser* seat, double amount, int type);
    void runUpdateMoneyCenterPot(eng::Label* label, double pot);
    void setValueBetUser(GMBaCayUser* seat, double amount);
    void runEffectMoney(double change, const eng::Vec2& position);
    void runEffectLightWin(GMBaCayUser* seat);

    // ---- card opening ----
    void callbackBtnLatBai();
    void callback_LatBai(int cardIndex, int position);

    // ---- the end and the reset ----
    void onReset();
    void runEffectChipOut();

    // ---- handlers ----
    void onGMEventEnterTableNew(const GMJsonMessage& message);
    void onGMEventDataTableGuest(const GMJsonMessage& message);
    void onGMEventUserLeaveTable(const GMJsonMessage& message);
    void onGMEventUserSitDown(const GMJsonMessage& message);
    void onGMEventUserReady(const GMJsonMessage& message);
    void onGMEventSTARTGAME(const GMJsonMessage& message);
    void onGMEventENDGAME(const GMJsonMessage& message);
    void onGMEventReconnect(const GMJsonMessage& message);
    void onGMEventLatBai(const GMJsonMessage& message);
    void onGMEventBET(const GMJsonMessage& message);
    void onGMEventSaveMoney(const GMJsonMessage& message);
    void onGMEventForceOut(const GMJsonMessage& message);
    void onGMEventChat(const GMJsonMessage& message);

    // ---- parts and state, for the game flow and the tests ----
    eng::Node* getTableLayer() const { return tableLayer; }
    const std::vector<GMBaCayUser*>& getAllSeats() const { return allSeats; }
    const std::vector<GMBaCayUser*>& getSeatedUsers() const { return seatedUsers; }
    const std::vector<GMBaCayUser*>& getLeavingUsers() const { return leavingUsers; }
    GMBaCayUser* getMySeat() const { return mUserMe; }
    GMFrameBet* getBetFrame(int place) const;
    GMCardInGameBaCay* getDealer() const { return mDealer; }
    GMLiengGetChip* getGetChip() const { return mGetChip; }
    GMLiengPopupOpenCard* getOpenCard() const { return mOpenCard; }
    GMSliderBet* getSlider() const { return mSlider; }
    GMButtonFrame* getBtnLatBai() const { return btnLatBai; }
    GMButtonFrame* getBtnTo() const { return btnTo; }
    GMButtonFrame* getBtnTheo() const { return btnTheo; }
    GMButtonFrame* getBtnUp() const { return btnUp; }
    GMCheckBoxFrame* getCbAlwaysFold() const { return cbAlwaysFold; }
    GMCheckBoxFrame* getCbAlwaysCall() const { return cbAlwaysCall; }
    eng::Sprite* getPotBox() const { return potBox; }
    eng::Label* getPotLabel() const { return potLabel; }
    double getPotValue() const { return mPotValue; }
    eng::Sprite* getCountdown() const;
    eng::Label* getCountdownLabel() const;
    const std::vector<eng::Node*>& getTableSprites() const { return tableSprites; }
    const eng::Vec2& seatPlace(int place) const { return seatPlaces[place]; }
    std::string getCallLabel() const;
    double lIdOwner = -1;
    double lCurTurn = 0;
    double lastBetMoney = 0;
    double lastRaise = 0;
    double lIdWinner = 0;
    std::string myCards;
    std::vector<std::string> myCardList;
    int myPoint = -1;
    bool endPending = false;
    std::vector<int> openedCards;  // indexes of my cards turned face up, at most two

protected:
    GMLiengScene() = default;
    bool seatHoldsMoneyBrought() const override { return true; }

private:
    void buildSeats();
    GMButtonFrame* createButton(int style, const std::string& text, const std::function<void()>& callback);
    void showCheckboxes(bool show);
    bool myTurnNow() const;
    // Back to the lobby; `then` runs once the lobby has entered.
    void backToLobby(const std::function<void()>& then = {});
    void backToLobbyWithToast(const std::string& text);
    void failedEnterTable(const GMJsonMessage& message, bool sendLeave);
    std::vector<GMUserData> readPlayers(const std::string& part, bool rejoin);
    // The first free seat in display order, or null.
    GMBaCayUser* freeSeatInOrder() const;
    // Another player gone now ("1103", "1116"): his seat emptied, or he stops watching. True
    // when he had a seat.
    bool playerGone(double userId);
    void addLeaving(GMBaCayUser* seat);
    eng::Vec2 seatPosition(GMBaCayUser* seat) const;
    void restoreRunningGame(bool rejoin, double pot, float turnSeconds);
    double balance() const;

    bool IsTouch = true;
    bool AlwaysFold = false;
    bool AlwaysCall = false;
    bool IsOut = false;
    bool FirstTurn = true;
    bool RegisterOut = false;
    bool IsGetChipEndGame = false;

    eng::Node* tableLayer = nullptr;
    std::vector<GMBaCayUser*> allSeats;      // children of the table layer
    std::vector<GMBaCayUser*> seatedUsers;
    std::vector<GMBaCayUser*> leavingUsers;
    GMBaCayUser* mUserMe = nullptr;
    std::vector<eng::Node*> tableSprites;    // children of the table layer until removed
    eng::Vec2 seatPlaces[kSeats];
    eng::Vec2 betPlaces[kSeats];
    GMFrameBet* betFrames[kSeats] = {};
    GMCardInGameBaCay* mDealer = nullptr;
    GMLiengGetChip* mGetChip = nullptr;
    GMLiengPopupOpenCard* mOpenCard = nullptr;
    GMSliderBet* mSlider = nullptr;
    std::vector<GMButtonFrame*> mButtons;
    GMButtonFrame* btnLatBai = nullptr;
    GMButtonFrame* btnTo = nullptr;
    GMButtonFrame* btnTheo = nullptr;
    GMButtonFrame* btnUp = nullptr;
    GMCheckBoxFrame* cbAlwaysFold = nullptr;
    GMCheckBoxFrame* cbAlwaysCall = nullptr;
    eng::Sprite* potBox = nullptr;
    eng::Label* potLabel = nullptr;
    double mPotValue = 0;
    GMStartCountdown* mCountdown = nullptr;
    bool mSitDownBuyIn = false;
};
