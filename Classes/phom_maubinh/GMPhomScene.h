// The Phom table (zone 4): four seats with their card pools, the deck card, the action buttons,
// the display order of the seats, the host mark and the table settings, and the messages that
// seat players and set the table. The root node sits at the scene's centre; every table place is
// given in design coordinates less (640, 360).
#pragma once

#include "Classes/phom_maubinh/GMLogicPhom2.h"
#include "Classes/tables/GMBaseGameScene.h"

#include <string>
#include <vector>

class GMButtonPhom;
class GMCard;
class GMPhomUser;
class GMJsonMessage;
namespace eng {
class Label;
class Sprite;
}  // namespace eng

// One planned send of a card onto a laid meld. The target id stays a double from the seat to the
// request: ids above 2^31 - 1 must still name the right player.
struct GMDataPhomGui
{
    double targetId = 0;
    int card = 0;
    int meld = 0;
};

// One row of the end-of-game list.
struct GMUserPhomEndGame
{
    double userId = 0;
    int rankValue = 0;
    std::string cards;
    double moneyChange = 0;
    double newMoney = 0;
    bool notEnoughMoney = false;
    int leaveReason = 0;
    bool winner = false;
};

class GMPhomScene : public GMBaseGameScene
{
public:
    static constexpr int kZone = 4;
    static constexpr int kSeats = 4;
    static constexpr int kTagBlockTouch = 999;
    static constexpr float kResetDelay = 5.5f;
    // Node names, for the tests and the tour.
    static constexpr char kNameRoot[] = "phom_root";
    static constexpr char kNameDeck[] = "phom_deck";
    static constexpr char kNameDeckCount[] = "phom_deck_count";
    // The buttons in list order, and their title keys.
    enum class Btn { Sort, Fire, Draw, Eat, DownPhom, GuiPhom, Uu, WaitUuTron, Count };
    static constexpr const char* kButtonTitles[] = {"mBtnSortCard", "mBtnFire",   "mBtnReceiverCard", "mBtnEat",
                                                    "mBtnDownPhom", "mBtnGuiPhom", "mBtnUu",           "mBtnWaitUuTron"};

    static GMPhomScene* create();
    static void registerInRegistry();
    ~GMPhomScene() override;

    // ---- in slot order ----
    void onEnter() override;
    bool init() override;
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void registerGMEvent() override;
    void onGameSetting() override;
    GMBaseUser* GetmUserMe() override;
    virtual bool getIsTouch() const { return mIsTouch; }
    virtual void setIsTouch(bool touch) { mIsTouch = touch; }

    void blockTouchByTime(float seconds);

    // ---- seats ----
    GMPhomUser* findUserbyID(const std::vector<GMPhomUser*>& list, double userId) const;
    GMPhomUser* findUserbyIndexArr(int place) const;
    int getNumberUser() const;
    int getNumberUserReady() const;
    int getNumberUserPlaying() const;
    void addUser(const std::vector<GMUserData>& records);
    void cbMySitDownSuccess();
    void cbUserStandup(GMBaseUser* seat);
    void refreshDisplayUser();
    void changeMAxUSer(int players);
    void switchOwnerTable(double userId);
    void autoStartIfReady();
    void onPhomSettingChanged(bool changed, bool solo, bool taiGui, bool autoReady);

    // ---- the deck, the arrows and the buttons ----
    void initCardHand();
    void updateLbCardsBOC();
    void showArrowBocBai(const eng::Vec2& pos, bool show);
    void showArrowAnBai(const eng::Vec2& pos, bool show);
    GMButtonPhom* createButtonUI(const std::string& title, const std::function<void()>& callback);
    void initButtonUI();
    void autoSortBtnUI();
    void hideAllButtons();
    // The local hand's meld groups, found by the rules and mapped back to the hand's cards.
    void me_updatePhomCard();

    // ---- the deal and the turns ----
    void onTurn(double nextId, float seconds);
    float runEffectdistributeCard(const std::vector<int>& ownCards, double starterId);
    void fireCard(GMPhomUser* seat, int index);
    void fireCardMe(GMCard* card);
    void receiverCard(GMPhomUser* seat);
    void receiverCardMe(int index);
    void eattingCard(GMPhomUser* seat);
    void eattingCardMe();
    void downPhom(int place, const std::string& melds, int uType, int leftover);
    void downPhomMe(int uType, const std::string& melds);
    std::vector<GMPhomUser*> getCircleUsers() const;
    GMPhomUser* getUserPre(GMPhomUser* seat) const;
    bool checkAutoMoveCardFire() const;
    void moveCardWhenAnPhom();
    // After a snapshot or rejoin during a deal: the last discard, the turn ids and the discard piles.
    void restoreTurn(double currentTurnId);
    void showULayDownEffect(GMPhomUser* seat, int uType, int leftover);

    // ---- the local player's actions ----
    void refreshButtonUI();
    bool checkHaBai() const;
    bool IsBackTurn() const;
    void autoFireCardBackTurn();
    void callbackBtnXepBai();
    void callbackBtnFire();
    void callbackBtnReceiverCard();
    void callbackBtnEat();
    void callbackBtnDownPhom();
    void callbackBtnGuiPhom();
    void callbackBtnUu();
    void callbackBtnWaitUuTron();
    void doShowBtnU();
    void doShowBtnGuiBai();
    void checkGuiPhom();
    std::vector<GMDataPhomGui> processGuiPhom(const GMCards& cards) const;
    void me_SortCardsHand();
    bool checkCardFire(GMCard* card);
    GMCard* GetCurrentCard() const;
    void doTouchCardFire(GMCard* card);
    void doTouchCardHaPhom(GMCard* card);
    void doTouchCardGuiPhom(GMCard* card);
    const std::vector<GMDataPhomGui>& getSendPlan() const { return mSendPlan; }
    GMCard* getSelectedCard() const { return mSelectedCard.get(); }
    GMCard* getLastDiscard() const { return mLastDiscard.get(); }

    // ---- the end of the game ----
    void onGMEventENDGAME(const GMJsonMessage& message);
    void processDataEndGame(const std::vector<GMUserPhomEndGame>& rows);
    void cbDataEndGame(std::vector<GMUserPhomEndGame> rows, const GMUserPhomEndGame& winner, int endType);
    void runEffectTypeWin(GMPhomUser* seat, int code, const eng::Vec2& worldPoint);
    void runEffectLightWin(GMPhomUser* seat);
    void runEffectMoney(GMPhomUser* seat, double amount);
    void runEffectScoreEndGame(GMPhomUser* seat, int points, const eng::Vec2& tablePoint);
    void showUWinEffect(int leftover, int endType, GMPhomUser* seat);
    void onReset();
    bool getEndDisplay() const { return mEndDisplay; }
    bool getUFlag() const { return mUFlag; }

    // ---- handlers ----
    void onGMEventReceiverListCards(const GMJsonMessage& message);
    void onGMEventNextTURN(const GMJsonMessage& message);
    void onGMEventBOCBAI(const GMJsonMessage& message);
    void onGMEventANBAI(const GMJsonMessage& message);
    void onGMEventHAPHOM(const GMJsonMessage& message);
    void onGMEventGUIPHOM(const GMJsonMessage& message);
    void onGMEventEnterTableNew(const GMJsonMessage& message);
    void onGMEventDataTableGuest(const GMJsonMessage& message);
    void onGMEventReconnect(const GMJsonMessage& message);
    void onGMEventUserLeaveTable(const GMJsonMessage& message);
    void onGMEventUserSitDown(const GMJsonMessage& message);
    void onGMEventUserReady(const GMJsonMessage& message);
    void onGMEventForceOut(const GMJsonMessage& message);
    void onGMEventChangeSetting(const GMJsonMessage& message);
    void onGMEventChat(const GMJsonMessage& message);

    // ---- parts, for the game flow and the tests ----
    eng::Node* getRootNode() const { return mRootNode; }
    const std::vector<GMPhomUser*>& getSeats() const { return mSeats; }
    const std::vector<GMPhomUser*>& getDealList() const { return mDealList; }
    GMPhomUser* getUserMe() const { return mUserMe; }
    GMButtonPhom* getButton(Btn which) const { return mButtons[static_cast<int>(which)]; }
    GMCard* getDeckCard() const { return mDeckCard; }
    eng::Label* getDeckCountLabel() const { return mLbDeckCount; }
    eng::Sprite* getArrowBocBai() const { return mArrowBocBai; }
    eng::Sprite* getArrowAnBai() const { return mArrowAnBai; }
    GMCards& getHandList() { return mHandList; }
    int getDeckCount() const { return mDeckCount; }
    double getCurrentTurnId() const { return mCurrentTurnId; }
    bool getSoloMode() const { return mSoloMode; }
    bool getTaiGui() const { return mTaiGui; }
    bool getAutoReady() const { return mAutoReady; }
    const eng::Vec2& seatPlace(int place) const { return mSeatPlaces[place]; }
    const eng::Vec2& cardSourcePlace(int place) const { return mCardSourcePlaces[place]; }
    const eng::Vec2& takenPlace(int place) const { return mTakenPlaces[place]; }
    const eng::Vec2& firePlace(int place) const { return mFirePlaces[place]; }
    const eng::Vec2& phomPlace(int place) const { return mPhomPlaces[place]; }

protected:
    GMPhomScene() = default;

private:
    void registerPlayEvents();
    void closeUOffer();
    void buildPlaces();
    void buildSeats();
    bool isMe(double userId) const;
    // The player records of "1105" and "3" (the first is the host).
    std::vector<GMUserData> readPlayers(const std::string& part, bool rejoin);
    // The deck count and every other seat's cards of a deal in progress.
    void showDealInProgress(const char* logFormat);
    void returnToLobbyAfterTable();
    void setDeckCount(int count);
    int discardsInDeal() const;
    GMPhomUser* seatOfTurn() const;
    void deselectAll(const GMCards& cards);
    void layoutDiscards(GMPhomUser* seat);

    eng::Node* mRootNode = nullptr;
    std::vector<GMPhomUser*> mSeats;     // children of the root node, in place order at creation
    GMPhomUser* mUserMe = nullptr;
    std::vector<GMPhomUser*> mDealList;
    std::vector<GMPhomUser*> mLeaverList;
    GMCards mHandList;
    GMCards mDownSelection;
    GMCards mGuiSelection;
    std::vector<GMDataPhomGui> mSendPlan;
    eng::RefPtr<GMCard> mSelectedCard;
    eng::RefPtr<GMCard> mLastDiscard;
    double mCurrentTurnId = -1;
    double mPreviousTurnId = -1;
    int mSentCount = 0;
    int mDeckCount = 52;
    bool mUFlag = false;
    bool mEndDisplay = false;
    bool mIsTouch = true;
    bool mSoloMode = false;
    bool mTaiGui = true;
    bool mAutoReady = false;
    std::vector<GMButtonPhom*> mButtonList;    // titled buttons, children of the scene
    GMButtonPhom* mButtons[static_cast<int>(Btn::Count)] = {};
    GMCard* mDeckCard = nullptr;
    eng::Label* mLbDeckCount = nullptr;
    eng::Sprite* mArrowBocBai = nullptr;
    eng::Sprite* mArrowAnBai = nullptr;
    eng::Vec2 mSeatPlaces[kSeats];
    eng::Vec2 mCardSourcePlaces[kSeats];
    eng::Vec2 mTakenPlaces[kSeats];
    eng::Vec2 mFirePlaces[kSeats];
    eng::Vec2 mPhomPlaces[kSeats];
};
