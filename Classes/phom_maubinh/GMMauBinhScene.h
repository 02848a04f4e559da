// The Mau Binh table (zone 14): four seats, each player's 13 cards arranged into three chis (1 the
// back of five, 2 the middle of five, 3 the front of three) under a countdown, then compared chi
// by chi with every other player. The server deals, times, judges and settles; the table shows
// what it is sent, lets the local player swap cards by dragging one onto another, and sends the
// arrangement. There is no ready button: a deal starts with the server's "1108".
//
// Places are in the 1334 by 750 design space; the seats are children of the scene.
#pragma once

#include "Classes/betting/GMBettingTableKit.h"
#include "Classes/phom_maubinh/GMChiData.h"
#include "Classes/tables/GMBaseGameScene.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/base/Vector.h"

#include <functional>
#include <string>
#include <vector>

class GMButtonFrame;
class GMCard;
class GMJsonMessage;
class GMMauBinhUser;
namespace eng {
class Label;
class Layer;
class ProgressTimer;
class Sprite;
class Touch;
class Event;
namespace ui {
class Layout;
}
}  // namespace eng

// One player's row of the end of game.
struct GMUserBinhEndGame
{
    double userId = 0;
    double money = 0;     // after the game
    int units = 0;        // the result in chi (0 a draw)
    double change = 0;    // won (above 0) or lost
    bool mustLeave = false;
    int iOut = 0;         // above 0: removed at the clearing, the value is the leave reason
    int unused = 0;
    int specialCode = 0;  // the 13-card hand to show, or -1 for a fouled hand
    bool fouled = false;
    std::string cards;
};

class GMMauBinhScene : public GMBaseGameScene
{
public:
    static constexpr int kZone = 14;
    static constexpr int kSeats = 4;
    static constexpr float kResetDelay = 4.0f;
    static constexpr float kDealSettle = 1.5f;
    // Node names, for the tests and the tour.
    static constexpr char kNameSortDone[] = "binh_btn_sortdone";
    static constexpr char kNameReSort[] = "binh_btn_resort";
    static constexpr char kNameBaoBinh[] = "binh_btn_baobinh";
    static constexpr char kNameDescBox[] = "binh_desc_box";
    static constexpr char kNameOverlay[] = "binh_overlay";
    static constexpr char kNameBanner[] = "binh_banner";
    static constexpr const char* kDescEmpty[] = {"1. ------", "2. ------", "3. ------"};

    static GMMauBinhScene* create();
    static void registerInRegistry();
    ~GMMauBinhScene() override;

    // ---- in slot order ----
    void onEnter() override;
    bool init() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void registerGMEvent() override;
    void onGameSetting() override;
    GMBaseUser* GetmUserMe() override;
    virtual bool getIsTouch() const { return mIsTouch; }
    virtual void setIsTouch(bool touch) { mIsTouch = touch; }

    // ---- seats ----
    GMMauBinhUser* findUserbyID(double userId) const;
    GMMauBinhUser* findUserbyIndexArr(int place) const;
    int getNumberUser() const;
    void cbMySitDownSuccess();
    void cbUserStandup(GMBaseUser* seat);
    void addUser(const std::vector<GMUserData>& records);
    void resetAllUser();
    void refreshDisplayUser();
    void changeMAxUSer(int players);
    void switchOwnerTable(double userId);
    void resetDescriptionChi();
    void onReset();

    // ---- the deal and the arrangement ----
    bool onTouchBeganX2(eng::Touch* touch, eng::Event* event);
    void onTouchMovedX2(eng::Touch* touch, eng::Event* event);
    void onTouchEndedX2(eng::Touch* touch, eng::Event* event);
    void computeStrongCardList(bool special, bool relay);
    void showDescriptionChi(GMChiData chi1, GMChiData chi2, GMChiData chi3);
    void showLayoutSortcards(bool show);
    void showTextWillStart(bool show);
    void showTextTimeEnd(bool show, int seconds, float delay);
    // int(ms / 1000 - 5) of a server time, clamped to the int range; 0 (no countdown) for a
    // negative or NaN time.
    static int countdownSeconds(double millis);
    void cbBtnSortDone();
    void cbBtnReSort();
    void cbBtnBaoBinh();
    GMButtonFrame* createButtonUI(int style, const std::string& title, const std::function<void()>& callback);

    // ---- the comparison and the end ----
    GMMauBinhUser* Get_FirstUserCompareChi() const;
    void changeCompareChiUser(std::vector<GMUserData>& records);
    void showChiType(bool won, GMMauBinhUser* seat, int type, float duration);
    void showChiWin(GMMauBinhUser* seat, int n);
    void showChiWin2(GMMauBinhUser* seat, int n);
    void showChiWin3(GMMauBinhUser* seat, int n) { showChiWin(seat, n); }
    void showSapHam(double userId, int amount);
    // int(amount / bet): 0 for a bet of 0 or less, clamped to the int range.
    static int chiUnits(double amount, double bet);
    // The time a chi is shown with n records, and the stagger of the reveals after the first.
    static float compareSeconds(size_t n);
    static float revealStep(size_t n);

    // ---- handlers ----
    void onGMEventEnterTableNew(const GMJsonMessage& message);
    void onGMEventDataTableGuest(const GMJsonMessage& message);
    void onGMEventReconnect(const GMJsonMessage& message);
    void onGMEventUserLeaveTable(const GMJsonMessage& message);
    void onGMEventUserSitDown(const GMJsonMessage& message);
    void onGMEventUserReady(const GMJsonMessage& message);
    void onGMEventForceOut(const GMJsonMessage& message);
    void onGMEventChangeSetting(const GMJsonMessage& message);
    void onGMEventChat(const GMJsonMessage& message);
    void onGMEventSTART_GAME(const GMJsonMessage& message);
    void onGMEventSORTDONE(const GMJsonMessage& message);
    void onGMEventBAOBINH(const GMJsonMessage& message);
    void onGMEventCOMPARE_CHI(const GMJsonMessage& message);
    void onGMEventSOSAPHAM(const GMJsonMessage& message);
    void onGMEventENDGAME(const GMJsonMessage& message);

    // ---- parts, for the tests and the tour ----
    const std::vector<GMMauBinhUser*>& getSeats() const { return mSeats; }
    const std::vector<GMMauBinhUser*>& getSeated() const { return mSeated; }
    const std::vector<GMMauBinhUser*>& getLeavers() const { return mLeavers; }
    GMMauBinhUser* getUserMe() const { return mUserMe; }
    const std::string& getOwnCards() const { return mOwnCards; }
    bool getCompareFlag() const { return mCompare; }
    bool getFouled() const { return mFouled; }
    bool getSpecialDeclared() const { return mSpecialDeclared; }
    bool getTwoPlayers() const { return mTableSwitches.empty() ? false : bool(mTableSwitches[0]); }
    GMCard* getPickedCard() const { return mPicked.get(); }
    GMCard* getDropTarget() const { return mTarget.get(); }
    eng::Label* getDescLabel(int chi) const { return chi >= 1 && chi <= 3 ? mDescLabels[chi - 1] : nullptr; }
    eng::Sprite* getDescBox() const { return mDescBox; }
    eng::Sprite* getFouledWarning() const { return mFouledWarning; }
    GMButtonFrame* getBtnSortDone() const { return mBtnSortDone; }
    GMButtonFrame* getBtnReSort() const { return mBtnReSort; }
    GMButtonFrame* getBtnBaoBinh() const { return mBtnBaoBinh; }
    eng::Sprite* getStartText() const { return mStart->getPicture(); }
    eng::ProgressTimer* getStartRing() const { return mStart->getRing(); }
    eng::Label* getStartLabel() const { return mStart->getLabel(); }
    eng::Sprite* getTimeHolder() const { return mTimeHolder; }
    eng::ProgressTimer* getTimeRing() const { return mTimeRing; }
    eng::Label* getTimeLabel() const { return mTimeLabel; }
    eng::Node* getEffects() const { return mEffects; }
    eng::ui::Layout* getOverlay() const { return mOverlay; }
    const eng::Vec2& seatPlace(int place) const { return mSeatPlaces[place]; }
    const eng::Vec2& cardPlace(int place) const { return mCardPlaces[place]; }
    const eng::Vec2& resultPlace(int place) const { return mResultPlaces[place]; }
    const eng::Vec2& chiTypePlace(int place) const { return mChiTypePlaces[place]; }
    const eng::Vec2& centre() const { return mCentre; }

protected:
    GMMauBinhScene() = default;

private:
    bool isMe(double userId) const;
    bool meInDeal() const;
    void buildPlaces();
    void buildSeats();
    void buildNodes();
    void returnToLobbyAfterTable();
    // The player records of "1105" (rejoin false) and "3".
    std::vector<GMUserData> readPlayers(const std::string& part, bool rejoin, bool dealRunning);
    // Restores the local arrangement after "3".
    void restoreArrangement(bool sorted, double remainingMillis);
    // Stops and forgets a drag in progress; `stop` stops the picked card's actions too.
    void dropDrag(bool stop);
    // The own cards in getAllCards order, joined by "#".
    std::string ownCardsText() const;
    // Ends the drag, hides the buttons and the countdowns: the comparison or the end has begun.
    void hideArrangement();
    void showBanner(const std::string& frame, float seconds);
    void clearGameState();
    void afterDealSettles();
    static std::vector<std::string> cardValues(const std::string& text);

    std::string mOwnCards;
    GMMauBinhUser* mUserMe = nullptr;
    std::vector<GMMauBinhUser*> mSeats;
    std::vector<GMMauBinhUser*> mSeated;
    std::vector<GMMauBinhUser*> mLeavers;
    eng::Vec2 mSeatPlaces[kSeats];
    eng::Vec2 mCardPlaces[kSeats];
    eng::Vec2 mResultPlaces[kSeats];
    eng::Vec2 mChiTypePlaces[kSeats];
    bool mCompare = false;
    eng::RefPtr<GMCard> mPicked;
    eng::RefPtr<GMCard> mTarget;
    int mPickedZOrder = 0;
    eng::Label* mDescLabels[3] = {};
    bool mFouled = false;
    eng::Sprite* mFouledWarning = nullptr;
    eng::Vec2 mCentre;
    GMButtonFrame* mBtnSortDone = nullptr;
    GMButtonFrame* mBtnReSort = nullptr;
    GMButtonFrame* mBtnBaoBinh = nullptr;
    eng::Sprite* mDescBox = nullptr;
    GMStartCountdown* mStart = nullptr;
    eng::Sprite* mTimeHolder = nullptr;
    eng::ProgressTimer* mTimeRing = nullptr;
    eng::Label* mTimeLabel = nullptr;
    bool mSpecialDeclared = false;
    std::vector<char> mTableSwitches;
    eng::Node* mEffects = nullptr;
    eng::ui::Layout* mOverlay = nullptr;
    bool mIsTouch = false;
    // The local scoop and sweep sums of "121009".
    int mMyScoop = 0;
    int mMySweep = 0;
    // The comparison of the chi on show: the first-compared seat, its chi type, the special seat.
    GMMauBinhUser* mCompareFirst = nullptr;
    int mCompareFirstType = 0;
    GMMauBinhUser* mCompareSpecial = nullptr;
    // The front chi as the description last read it.
    int mLastFrontType = 0;
    eng::Vector<GMCard*> mLastFront;
    // The clearing sent the player to the lobby.
    bool mLeaving = false;
    // The local player was in the deal the background cleared.
    bool mRejoinOnForeground = false;
};
