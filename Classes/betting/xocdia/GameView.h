// The Xoc Dia table as the player sees it: the dish with the bowl and the four coins, the six bet
// boxes with their rates and amounts, the chips flying on and off them, the chip buttons, the
// betting timer, the notices, the road of past results with its counters, the seats (the player,
// the host and the list of the others), the host's and the trading buttons, bet again, and the
// amount bar. It turns touches into calls of its dispatcher (the scene) and never talks to the
// server.
#pragma once

#include "Classes/betting/xocdia/GameLogic.h"
#include "engine/scene/Layer.h"

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

class GMBaseUser;
class GMButtonFrameWithLabel;
class GMImageViewFrame;
namespace eng {
class Label;
class ProgressTimer;
class Scale9Sprite;
class Sprite;
class Touch;
class Event;
namespace ui {
class ListView;
}
}  // namespace eng

namespace xocdia {

class GameDispatcher;
class RaiseBar;
class XocDiaUserItem;

class GameView : public eng::Layer
{
public:
    static constexpr int kPoolSize = 300;
    static constexpr float kChipFadeSeconds = 0.1f;
    static constexpr float kChipMoveSeconds = 0.35f;
    static constexpr float kChipSoundLock = 0.5f;
    static constexpr float kOpenDelay = 3.0f;
    static constexpr float kWinnerDelay = 2.0f;
    static constexpr int kRoadStepMax = 16;  // columns on the road panel
    // Node names, for the scene, the tests and the tour.
    static constexpr char kNameNotice[] = "noticeBg";
    static constexpr char kNameNoticeLabel[] = "labelNotice";
    static constexpr char kNameMoneyBadge[] = "runEffectMoney";
    static constexpr char kNameDealer[] = "xd_dealer";
    static constexpr char kNameBowl[] = "xd_bowl";
    static constexpr char kNameTimer[] = "xd_timer_label";
    // Where chips of a player without a visible list item come from and go to.
    static constexpr float kOffListX = 1050, kOffListY = 325;

    enum class Btn { Register, Resign, RefuseEven, RefuseOdd, SellEven, SellOdd, Buy, BetAgain, Double, Count };
    static constexpr const char* kButtonNames[] = {"xd_btn_register", "xd_btn_resign", "xd_btn_refuse_even",
                                                   "xd_btn_refuse_odd", "xd_btn_ban_even", "xd_btn_ban_odd",
                                                   "xd_btn_mua", "xd_btn_bet_again", "xd_btn_double"};

    // Winners and losers of a round: user id to (net gain, amount given back).
    using Results = std::map<double, std::pair<double, double>>;
    using Coins = std::array<bool, kCoins>;  // true: the red face

    static GameView* create();
    bool init() override;

    void setGameDispatcher(GameDispatcher* dispatcher) { mDispatcher = dispatcher; }
    void setTableMinmoney(double money) { mTableMinMoney = money; }
    double getTableMinmoney() const { return mTableMinMoney; }
    // Five values (another count is ignored), written on the chip buttons in the short form.
    void setChipValues(const std::vector<double>& values);
    // "(1:2)", "(1:10)", "(1:2.6)".
    void setBetRates(const std::array<float, kDoors>& rates);
    static std::string rateText(float rate);
    // An amount label: nothing for 0 or less, dot groups below 100000, the short form from there.
    static std::string amountText(double amount);

    // ---- the round ----
    void startNewRound();
    void startBet();
    void endBet();
    void stopBetTimer();
    void runBetTimer(int elapsed, int betTime, int unused = 0);
    void shuffleDice();
    void showResult(const Coins& coins, const Results& results);
    void showWinner(const Results& results);

    // ---- stakes ----
    // A stake the server confirmed: a chip flies from the bettor to the door.
    void bet(int door, double amount, double userId);
    // A snapshot's stake: the chip lies on the box at once.
    void setChipsIn(double userId, double amount, int door);
    void updateBetMoney(int door, double ownStake, double total);
    void cancelBet(double userId, const DoorAmounts& stakes);
    void refuseBetAndReturnMoney(int door, const std::map<double, double>& stakes, bool animate);
    void moveChipsOut(double userId, int door, float delay);
    void moveAllChipsOutWithBox(double userId, int door);
    void moveChipsOutWithBox(double userId, int door, double givenBack, double stake);
    void moveAllChipsOut(double userId);
    // How many of n chips go back for `givenBack` of `stake`.
    static int chipsGivenBack(int chips, double givenBack, double stake);
    void showMuaBet(int door, double amount);
    void setMyMuaMoney(int door, double amount);

    // ---- the road ----
    void addResult(int code);
    void updateHistories(const std::vector<int>& codes);

    // ---- seats and host ----
    void prepareHost(double nextHostId);
    void setHost(double id, const std::string& avatar, const std::string& name, double money);
    void addUser(double id, const std::string& avatar, const std::string& name, double money);
    void removeUser(double id);
    void updateUserMoney(double id, double money);
    void updateUserMoney(const std::map<double, double>& moneys);
    void showChatMessage(double id, const std::string& text);
    void showNotice(const std::string& text);
    void showSmallNotice(const std::string& text);

    // ---- touches ----
    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);
    // The bet rules of a touch on the box of the door: a notice or the dispatcher's handleBet.
    void touchBox(int door);
    void touchChip(int index);
    void pressButton(Btn which);

    // ---- what the scene and the tests read ----
    int getViewState() const { return mViewState; }
    int getSelectedChip() const { return mSelectedChip; }
    double getMyMoney() const { return mMyMoney; }
    int getViewSoldDoor() const { return mViewSoldDoor; }
    const std::vector<int>& getRefusedDoors() const { return mRefusedDoors; }
    bool getBetAgainPending() const { return mBetAgainPending; }
    const std::array<int, 5>& getRoadCounts() const { return mRoadCounts; }
    // The six counter labels' texts in panel order.
    std::vector<std::string> roadCounterTexts() const;
    // Each drawn road dot: its column, its row and its red faces, in drawing order.
    struct Dot
    {
        int column = 0;
        int row = 0;
        int red = 0;
        bool operator==(const Dot&) const = default;
    };
    const std::vector<Dot>& getRoadDots() const { return mDots; }
    const std::vector<eng::Sprite*>& getChipsOf(double userId) const;
    const std::vector<eng::Sprite*>& getPool() const { return mPool; }
    int getSecondsLeft() const { return mSecondsLeft; }
    GMButtonFrameWithLabel* getButton(Btn which) const { return mButtons[static_cast<int>(which)]; }
    GMImageViewFrame* getChipButton(int i) const { return mChipButtons[i]; }
    GMImageViewFrame* getBox(int door) const { return mBoxes[door]; }
    eng::Label* getRateLabel(int door) const { return mRateLabels[door]; }
    eng::Label* getTotalLabel(int door) const { return mTotalLabels[door]; }
    eng::Label* getOwnLabel(int door) const { return mOwnLabels[door]; }
    eng::Label* getBuyLabel(int door) const { return mBuyLabels[door]; }
    eng::Node* getRefusedMark(int door) const { return mRefusedMarks[door]; }
    eng::Node* getSaleMark(int door) const { return mSaleMarks[door]; }
    eng::Sprite* getLight(int door) const { return mLights[door]; }
    eng::Sprite* getCoin(int i) const { return mCoins[i]; }
    eng::Sprite* getBowl() const { return mBowl; }
    eng::Sprite* getDealer() const { return mDealer; }
    GMBaseUser* getMySeat() const { return mMySeat; }
    GMBaseUser* getHostSeat() const { return mHostSeat; }
    XocDiaUserItem* getItem(double userId) const;
    eng::ui::ListView* getUserList() const { return mUserList; }
    RaiseBar* getRaiseBar() const { return mRaiseBar; }
    bool knows(double userId) const { return mViewUsers.count(userId) != 0; }
    // Where a player's chips and bubbles go, in the view's space.
    eng::Vec2 positionOf(double userId) const;

protected:
    GameView() = default;

private:
    void buildTable();
    void buildBoxes();
    void buildChips();
    void buildTimerAndNotice();
    void buildRoad();
    void buildSeats();
    void buildButtons();
    GMButtonFrameWithLabel* createButtonUI(const std::string& caption, bool yellow, const std::function<void()>& action);
    void showButton(Btn which, bool show);
    bool isShowing(Btn which) const;
    bool isMe(double userId) const;
    bool iAmHost() const;
    bool tradingOpen() const;
    void offerSell();
    void moveChipsIn(double userId, double amount, int door, bool fly);
    eng::Sprite* takeChip();
    eng::Vec2 randomPointOn(int door);
    void playChipSound();
    void selectChip(int index);
    void refreshChipLook();
    void runMoneyBadge(double userId, double amount);
    void runEffectLightWin(double userId);
    void openBowl();
    void drawDot(int column, int row, int red);
    void refreshCounters();
    void setSlotParams(double id, const std::string& avatar, const std::string& name, double money);
    void addListItem(double id, const std::string& avatar, const std::string& name, double money);
    void removeListItem(double id);

    GameDispatcher* mDispatcher = nullptr;
    int mViewState = -1;
    int mViewSoldDoor = -1;
    std::vector<int> mRefusedDoors;
    int mSelectedChip = 0;
    std::array<double, kChips> mChipAmounts{};
    double mMyMoney = 0;
    bool mBetAgainPending = false;
    bool mChipSoundReady = true;
    Coins mShownCoins{};
    std::array<int, 5> mRoadCounts{};
    int mLastRoadCode = -1;
    std::vector<Dot> mDots;
    double mTableMinMoney = 0;
    int mSecondsLeft = 0;
    std::map<double, bool> mViewUsers;
    std::map<double, std::vector<eng::Sprite*>> mTableChips;
    std::vector<eng::Sprite*> mPool;
    int mChipZ = 0;

    eng::Node* mTable = nullptr;
    eng::Sprite* mDish = nullptr;
    eng::Sprite* mBowl = nullptr;
    eng::Sprite* mShakeDish = nullptr;
    eng::Sprite* mCoins[kCoins] = {};
    eng::Sprite* mDealer = nullptr;
    GMImageViewFrame* mBoxes[kDoors] = {};
    eng::Sprite* mLights[kDoors] = {};
    eng::Label* mRateLabels[kDoors] = {};
    eng::Label* mTotalLabels[kDoors] = {};
    eng::Label* mOwnLabels[kDoors] = {};
    eng::Label* mBuyLabels[kDoors] = {};
    eng::Node* mRefusedMarks[kDoors] = {};
    eng::Node* mSaleMarks[kDoors] = {};
    eng::Node* mChipLayer = nullptr;
    GMImageViewFrame* mChipButtons[kChips] = {};
    eng::Label* mChipLabels[kChips] = {};
    eng::Sprite* mChipMarker = nullptr;
    eng::Sprite* mTimerBg = nullptr;
    eng::ProgressTimer* mTimerProgress = nullptr;
    eng::Label* mTimerLabel = nullptr;
    eng::Node* mNotice = nullptr;
    eng::Label* mNoticeLabel = nullptr;
    eng::Node* mRoadPanel = nullptr;
    eng::Node* mDotLayer = nullptr;
    std::vector<eng::Sprite*> mDotSprites;
    eng::Label* mCounterLabels[6] = {};
    GMBaseUser* mMySeat = nullptr;
    GMBaseUser* mHostSeat = nullptr;
    eng::ui::ListView* mUserList = nullptr;
    std::map<double, XocDiaUserItem*> mItems;
    GMButtonFrameWithLabel* mButtons[static_cast<int>(Btn::Count)] = {};
    RaiseBar* mRaiseBar = nullptr;
    bool mBuyOpen = false;
};

}  // namespace xocdia
