// The Texas hold'em table (zone 15): nine seats (or five at the host's choice) around a table
// layer centred on the screen, each with its bet stack, two hole cards and a status picture; the
// board of five, the pots, the dealer button, the action buttons with the raise bar, the
// pre-action boxes, the start countdown and the buy-in popup. The server deals, judges and
// settles; the table shows what it is sent, works out for its own buttons what the local player
// must call and may raise, and sends his choices.
#pragma once

#include "Classes/betting/GMUserPokerData.h"
#include "Classes/tables/GMBaseGameScene.h"

#include <string>
#include <vector>

class AvaPokerComp;
class CustomImageView;
class GMButtonFrame;
class GMButtonFrameWithLabel;
class GMCard;
class GMStartCountdown;
class PokerRaiseBar;
class PopupPokerGetChip;
namespace eng {
class Label;
class Sprite;
}  // namespace eng

class PokerScene : public GMBaseGameScene
{
public:
    static constexpr int kZone = 15;
    static constexpr int kSeats = 9;
    static constexpr int kBoardCards = 5;
    static constexpr int kPots = 9;
    // Action types of "2000" and of a player's last action.
    static constexpr int kBetFold = -1;
    static constexpr int kBetCall = 0;
    static constexpr int kBetRaise = 1;
    static constexpr int kBetCheck = 2;
    static constexpr int kBetAllIn = 3;
    static constexpr float kResetDelay = 7.0f;
    static constexpr float kDealLead = 1.75f;     // the deal's last stretch, in which the first turn comes
    static constexpr int kRestoredTurnSeconds = 20;
    static constexpr int kGrey = 150;
    static constexpr int kNoRaise = 155;
    // Tags of the scene's delayed steps.
    static constexpr int kTagFirstTurn = 5501;
    static constexpr int kTagReset = 5502;
    // Status pictures: tag 100 at rest, the background child's tag.
    static constexpr int kTagStatusRest = 100;
    static constexpr int kTagStatusPlate = 99;
    // The five-seat places, and those hidden in five-seat mode.
    static constexpr int kFivePlaces[5] = {0, 2, 4, 5, 7};
    static constexpr int kHiddenInFive[4] = {1, 3, 6, 8};
    // Node names, for the tests and the tour.
    static constexpr char kNameLayer[] = "poker_layer";
    static constexpr char kNameFold[] = "poker_btn_fold";
    static constexpr char kNameCheck[] = "poker_btn_check";
    static constexpr char kNameCall[] = "poker_btn_call";
    static constexpr char kNameRaise[] = "poker_btn_raise";
    static constexpr char kNameCheckFold[] = "poker_cb_check_fold";
    static constexpr char kNameCallAny[] = "poker_cb_call_any";
    static constexpr char kNamePot[] = "txt_total_pot";
    static constexpr char kNamePotBox[] = "poker_pot_box";
    static constexpr char kNamePotLabel[] = "poker_pot";
    static constexpr char kNameCountdown[] = "poker_countdown";
    static constexpr char kNameDealer[] = "poker_dealer";
    static constexpr char kNameBottomBar[] = "poker_bottom_bar";
    static constexpr char kNameRaiseBar[] = "poker_raise_bar";
    static constexpr char kNameBuyIn[] = "poker_buy_in";
    static constexpr char kNameMoneyEffect[] = "runEffectMoney";
    static constexpr char kNameLight[] = "poker_light";
    static constexpr char kNameFlyingChip[] = "poker_flying_chip";

    static PokerScene* create();
    static void registerInRegistry();
    ~PokerScene() override;

    // ---- in slot order ----
    void onEnter() override;
    bool init() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void registerGMEvent() override;
    void onGameSetting() override;
    GMBaseUser* GetmUserMe() override;
    virtual bool getIsOut() const { return IsOut; }
    virtual void setIsOut(bool value) { IsOut = value; }

    // ---- seats and their arrangement ----
    AvaPokerComp* findUserbyID(const std::vector<AvaPokerComp*>& seats, double userId) const;
    AvaPokerComp* findUserbyID(double userId) const { return findUserbyID(allSeats, userId); }
    AvaPokerComp* findUserbyIndexArr(int place) const;
    int getNumberUser() const;
    void refreshDisplayUser();
    // Two seats exchange their places (a place outside the table keeps the other's position).
    void swapPlaces(AvaPokerComp* a, AvaPokerComp* b);
    void changeMAxUSer(int maxPlayers);
    void sendPokerTableSetting(bool apply, bool fiveSeats);
    void addUser(const std::vector<GMUserPokerData>& records);
    void resetAllUser();
    void onMySitDownSuccess();
    void showTextWait(bool show, const std::string& text = "");
    void cbMySitDown();
    void cbUserStandup(GMBaseUser* seat);
    void onAgreeGetChip();
    void returnToLobbyIfTableEmpty();
    bool isMe(double userId) const;

    // ---- the hand ----
    void onTurn(double userId, int seconds);
    void refreshButtonUI();
    void disableButtonUI();
    void hideWaitingButton();
    void verifyWaitingAction();
    double findMinCallNextPlayer() const;
    double findMaxCanRaise() const;
    void callbackBtnFold();
    void callbackBtnCheck();
    void callbackBtnCall();
    void callbackBtnRaise();
    void callbackCBCheckFold();
    void callbackCBCall();
    void togglePreActionCheckbox(GMButtonFrame* box);
    void runEffectDealCard(const std::string& myCards);
    void setState(double place, int type);
    void resetState(bool all);
    void displayPotMoney(int place, double shown, double added);
    void runEffectMoney(eng::Label* label, double amount);
    void processChauRia(const std::vector<GMUserPokerData>& records);
    void showAllCardsChauRia();

    // ---- streets, pots, showdown and the reset ----
    void displayListPotCenter(const std::string& pots);
    void createPotCenter(int pot, double amount, bool delayed);
    void dealComonCards(const std::string& cards, bool atOnce, int first);
    static std::string getTypeOfHand(int type);
    void showTypeHandOfPlayer(int place, int type);
    void runEffectChipIn(bool endOfHand);
    void runEffectMoneyWin(int place, const std::string& pots);
    void runEffectMoneyOfPlayer(int place, double amount);
    void runEffectLightWin(AvaPokerComp* seat);
    void openCardsOfPlayer(double userId, const std::string& cards, bool atOnce);
    void showStrongestCard(int place, const std::string& cards);
    void clearTable();

    // ---- handlers ----
    void onGMEventSaveMoney(const GMJsonMessage& message);
    void onGMEventEnterTableNew(const GMJsonMessage& message);
    void onGMEventUserLeaveTable(const GMJsonMessage& message);
    void onGMEventUserSitDown(const GMJsonMessage& message);
    void onGMEventStartGame(const GMJsonMessage& message);
    void onGMEventDataTableGuest(const GMJsonMessage& message);
    void onGMEventEndGame(const GMJsonMessage& message);
    void onGMEventBet(const GMJsonMessage& message);
    void onGMEventGetPoker(const GMJsonMessage& message);
    void onGMEventReconnect(const GMJsonMessage& message);
    void onGMEventForceOut(const GMJsonMessage& message);
    void onGMEventChangeSetting(const GMJsonMessage& message);
    void onGMEventChat(const GMJsonMessage& message);

    // ---- parts and state, for the game flow and the tests ----
    eng::Node* getTableLayer() const { return tableLayer; }
    const std::vector<AvaPokerComp*>& getAllSeats() const { return allSeats; }
    const std::vector<AvaPokerComp*>& getSeatedUsers() const { return seatedUsers; }
    const std::vector<AvaPokerComp*>& getLeavingUsers() const { return leavingUsers; }
    AvaPokerComp* getMySeat() const { return mUserMe; }
    CustomImageView* getBetStack(int place) const;
    GMCard* getCommunityCard(int k) const;
    GMCard* getHoleCard(int place, int r) const;
    eng::Sprite* getStatusPicture(int place) const;
    eng::Sprite* getHandTypePicture(int place) const;
    const std::vector<eng::Label*>& getPotLabels() const { return potLabels; }
    eng::Sprite* getPotBox() const { return potBox; }
    eng::Label* getPotLabel() const { return potLabel; }
    double getPotShown() const { return mPotShown; }
    eng::Sprite* getDealerButton() const { return dealerButton; }
    GMStartCountdown* getStartCountdown() const { return startCountdown; }
    eng::Node* getBottomBar() const { return bottomBar; }
    GMButtonFrameWithLabel* getBtnFold() const { return btnFold; }
    GMButtonFrameWithLabel* getBtnCheck() const { return btnCheck; }
    GMButtonFrameWithLabel* getBtnCall() const { return btnCall; }
    GMButtonFrameWithLabel* getBtnRaise() const { return btnRaise; }
    GMButtonFrame* getCbCheckFold() const { return cbCheckFold; }
    GMButtonFrame* getCbCallAny() const { return cbCallAny; }
    PokerRaiseBar* getRaiseBar() const { return raiseBar; }
    PopupPokerGetChip* getBuyInPopup() const { return buyInPopup; }
    const eng::Vec2& seatPlace(int place) const { return seatPlaces[place]; }
    const eng::Vec2& potPlace(int pot) const { return potPlaces[pot]; }
    static eng::Vec2 boardPlace(int k);

    double lIdOwner = -1;
    bool endPending = false;
    bool mustLeave = false;
    bool fiveSeatMode = false;
    int turnSeconds = 0;
    double currentTurnId = -1;
    double streetBet = 0;
    double minCallNextPlayer = 0;
    double lastRaise = 0;
    double potTotal = 0;
    int dealtCommunityCount = 0;
    // The restore values of "1105" and "3".
    double restoreDealer = 0, restoreSmallBlind = 0, restoreBigBlind = 0, restoreTurn = 0, restorePot = 0;
    std::string restoreBoard, betShowAllMoney;

protected:
    PokerScene() = default;
    bool seatHoldsMoneyBrought() const override { return true; }

private:
    void buildSeats();
    void initButtonUI();
    void initListCheckBox();
    void initPotOfPlayers();
    void initCardCenterDesk();
    void initStateOfPlayers();
    GMButtonFrameWithLabel* createButtonFire(const std::string& text, const std::function<void()>& callback);
    // A pre-action box with its text beside it, to its right or to its left.
    GMButtonFrame* createCheckbox(const std::string& text, bool textOnTheRight, const std::function<void()>& callback);
    void setBoxState(GMButtonFrame* box, bool set);
    bool isSet(GMButtonFrame* box) const;
    void showDealer(AvaPokerComp* seat);
    std::vector<GMUserPokerData> readGuestPlayers(const std::string& part);
    std::vector<GMUserPokerData> readRejoinPlayers(const std::string& part);
    void standUp(AvaPokerComp* seat);
    void takeOutOfSeated(AvaPokerComp* seat);
    AvaPokerComp* firstEmptySeat() const;
    void cancelFirstTurn();
    void resetAllCards();
    eng::Vec2 seatPosition(const AvaPokerComp* seat) const;
    static int placeOf(const AvaPokerComp* seat);
    double balance() const;
    std::string keyText(const char* key) const;

    bool IsOut = false;
    bool mTopUpPending = false;  // the buy-in popup is open for a top-up at the reset

    eng::Node* tableLayer = nullptr;
    std::vector<AvaPokerComp*> allSeats;  // children of the table layer, in creation order
    std::vector<AvaPokerComp*> seatedUsers;
    std::vector<AvaPokerComp*> leavingUsers;
    AvaPokerComp* mUserMe = nullptr;
    eng::Vec2 seatPlaces[kSeats];
    eng::Vec2 cardPlaces[kSeats];
    eng::Vec2 stackPlaces[kSeats];
    eng::Vec2 potPlaces[kPots];
    eng::Vec2 deckPoint;
    CustomImageView* betStacks[kSeats] = {};
    GMCard* communityCards[kBoardCards] = {};
    GMCard* holeCards[2 * kSeats] = {};
    eng::Sprite* statusPictures[kSeats] = {};
    eng::Sprite* handTypePictures[kSeats] = {};
    std::vector<eng::Label*> potLabels;  // children of the table layer
    size_t potsListed = 0;               // entries of the last pots text
    eng::Sprite* potBox = nullptr;
    eng::Label* potLabel = nullptr;
    double mPotShown = 0;  // what the total pot label shows
    eng::Sprite* dealerButton = nullptr;
    GMStartCountdown* startCountdown = nullptr;
    eng::Node* bottomBar = nullptr;
    GMButtonFrameWithLabel* btnFold = nullptr;
    GMButtonFrameWithLabel* btnCheck = nullptr;
    GMButtonFrameWithLabel* btnCall = nullptr;
    GMButtonFrameWithLabel* btnRaise = nullptr;
    std::vector<GMButtonFrameWithLabel*> actionButtons;
    GMButtonFrame* cbCheckFold = nullptr;
    GMButtonFrame* cbCallAny = nullptr;
    PokerRaiseBar* raiseBar = nullptr;
    PopupPokerGetChip* buyInPopup = nullptr;
};
