// The floating Tai Xiu window (three dice, over or under): subscribes to "TAI_XUU" on the mini-game
// connection, follows the server's sessions (information "2100", updates "2140") with its own
// one-second betting clock and watchdog, and feeds the launcher's countdown badge.
#pragma once

#include "Classes/core/GMJsonMessage.h"
#include "Classes/minigames/BaseMiniGame.h"
#include "Classes/minigames/GMTaiXiuWindow.h"
#include "Classes/minigames/MiniRoundClock.h"
#include "Classes/minigames/TaiXiuHistory.h"
#include "Classes/minigames/TaiXiuKeypad.h"
#include "engine/scene/Sprite.h"

#include <string>
#include <vector>

class GMButtonFrame;
class GMButtonFrameWithLabel;
class GMButtonNumberTaiXiu;
class GMClippingText;
class GMMiniChat;

namespace eng {
class Label;
class LabelBMFont;
class Sprite;
}  // namespace eng

class TaiXiu : public BaseMiniGame, public GMTaiXiuWindow
{
public:
    static constexpr char kGameName[] = "TAI_XUU";
    static constexpr char kSheet[] = "vostral_tx.plist";
    static constexpr char kSheetAnimations[] = "vostral_tx_animations.plist";
    static constexpr char kBitmapFont[] = "fonts/so_VL.fnt";
    // A countdown this far (or further) from the server's seconds while betting means no updates
    // are arriving: the connection is treated as lost.
    static constexpr int kWatchdogSeconds = MiniRoundClock::kWatchdogSeconds;
    // Betting closes on the tick that leaves this many seconds or fewer.
    static constexpr int kLastBetSecond = 5;
    static constexpr int kTagBowlClose = 9001;
    static constexpr double kMinStake = 100;
    static constexpr size_t kMaxStakeDigits = TaiXiuKeypad::kMaxStakeDigits;
    static constexpr int kHistoryDots = TaiXiuHistory::kDots;
    static constexpr float kPeekOpenSeconds = 7.0f;
    static constexpr float kPeekDistance = 190.0f;
    static constexpr float kTossSeconds = 1.0f;
    // The panel's size where its picture is missing.
    static constexpr float kPanelWidth = 1030;
    static constexpr float kPanelHeight = 580;
    static constexpr int kTossFrames = 19;
    static constexpr const char* kNameKeypad = TaiXiuKeypad::kName;

    // Node names, for the launcher's tour and the tests.
    static constexpr char kNamePanel[] = "tx_panel";
    static constexpr char kNameTimer[] = "tx_timer";
    static constexpr char kNameSession[] = "tx_session";
    static constexpr char kNameWaitTime[] = "tx_wait_time";

    // Autoreleased and not initialised: the launcher calls init with its screen.
    static TaiXiu* make();
    // Puts the window's factory into the registry's mini-game slot of kNameMiniTaiXiu.
    static void registerInRegistry();

    // ---- BaseMiniGame ----
    void registerGMEvent(GMBaseScene* scene) override;
    void removeAllGMEvent(GMBaseScene* scene) override;
    // With "tx_ontop" on only hides the panel; otherwise unsubscribes and closes.
    void Close() override;
    void subscribeRequest() override;
    void updateMoneyFromGs(double money1, double money2) override;
    void loadFinish() override;
    void initLoadingPlist() override;

    // ---- GMTaiXiuWindow ----
    void forceClose() override;
    void runServerMess_Slide() override;
    void onGMEventClippingText() override;

    // ---- handlers ----
    void ResponseTaiXuINfo(const GMJsonMessage& message);
    void ResponseUpdateTaXuu(const GMJsonMessage& message);
    void ResponseBetTaiXuu(const GMJsonMessage& message);
    void ResponseResultTaiXiu(const GMJsonMessage& message);
    void ResponseprixeTaiXiu(const GMJsonMessage& message);
    void ResponseTaiXiuChat(const GMJsonMessage& message);
    void ResponseTaiXiuChatHistory(const GMJsonMessage& message);
    void ResponseRank(const GMJsonMessage& message);
    void ResponseHistory(const GMJsonMessage& message);
    void ResponseDetailRound(const GMJsonMessage& message);
    // A history dot: the round detail of its entry (an open detail only comes to the front).
    void cbLichSuPhien(eng::Node* dot);
    // The popup buttons "tx_btn1".."tx_btn4": guide, bet history, ranking, trend.
    void openPopupOfButton(int button);
    // Builds the chat panel and its toggle, and asks for the chat history.
    void initChatUI();

    // ---- betting ----
    // A tap on a side's button or amount field opens the keypad for that side.
    void showBgKey(eng::Node* tapped);
    void cbBtnOK();
    void switchRoom();

    // ---- result and history ----
    void tungXucXacXong();
    void doOpenDia(bool peek);
    void showResultNewAPI();
    void nhayTxtTaiXiu(bool tai);
    void runEffectMoney(double amount, bool money1);
    void updateLichSu();
    void togglePeek();

    void updateDisplayMyMoney();
    void showGMToast(const std::string& text);
    double getCurrentMoney() const;
    // Restarts the one-second clock: every action of the window stops, one tick is scheduled.
    void updateRunTime();
    void hideBgKey();
    void doCloseDia();

    // ---- state, for the launcher's tour and the tests ----
    int getRoom() const { return mRoom; }
    bool isMoney1Room() const { return mMoney1Room; }
    double getCurrentSession() const { return mCurrentSession; }
    int getCountdown() const { return mClock.mCountdown; }
    int getServerSeconds() const { return mClock.mServerSeconds; }
    bool isClockRestartPending() const { return mClock.mStopped; }
    double getShownBalance() const { return mShownBalance; }
    eng::Node* getPanel() const { return mPanel; }
    eng::Node* getBowl() const { return mBowl; }
    eng::Node* getBowlRest() const { return mBowlRest; }
    eng::LabelBMFont* getTimerLabel() const { return mTimerLabel; }
    eng::Label* getSessionLabel() const { return mSessionLabel; }
    eng::Label* getWaitLabel() const { return mWaitLabel; }
    eng::Label* getPotLabel(bool tai) const { return tai ? mPotTai : mPotXiu; }
    eng::Label* getCountLabel(bool tai) const { return tai ? mCountTai : mCountXiu; }
    eng::Label* getBalanceLabel() const { return mBalanceLabel; }
    GMButtonFrameWithLabel* getAmountField(bool tai) const { return tai ? mAmountTai : mAmountXiu; }
    GMButtonFrame* getSideButton(bool tai) const { return tai ? mButtonTai : mButtonXiu; }
    GMButtonFrame* getCurrencyButton() const { return mCurrencyButton; }
    GMClippingText* getBanner() const { return mBanner; }
    TaiXiuKeypad* getKeypad() const { return mKeypad; }
    eng::Label* getOwnBetLabel(bool tai) const { return tai ? mOwnBetTai : mOwnBetXiu; }
    bool isResultWaiting() const { return mResultWaiting; }
    bool isPeekMode() const { return mPeekMode; }
    int getResultTotal() const { return mResultTotal; }
    eng::Sprite* getDie(int i) const { return i >= 0 && i < 3 ? mDice[i] : nullptr; }
    eng::Sprite* getTossSprite() const { return mTossSprite; }
    eng::Label* getTotalLabel() const { return mTotalLabel; }
    const TaiXiuHistory& getHistory() const { return mHistory; }
    GMButtonFrame* getPeekToggle() const { return mPeekToggle; }
    GMMiniChat* getChat() const { return mChat; }
    GMButtonFrame* getChatToggle() const { return mChatToggle; }

    // "#" and the session id as a whole number (ids past 2^31 stay whole).
    static std::string sessionText(double session);
    // Dot separators below 999999999, the short form from there on.
    static std::string balanceText(double balance);

protected:
    TaiXiu() = default;

private:
    // The round clock's hooks: the replay of a held result and what each counted second shows.
    void attachClock();
    void setBetControls(bool enabled);
    void setSideEnabled(bool tai, bool enabled);
    void pulse(eng::Node* node);
    void showPot(bool tai, double pot, int count, int seconds, bool bettingOpen);
    void setLauncherTime(int seconds);
    void buildWindow();
    void readHistory(const std::string& text);
    void showDiceFrames(const int dice[3], bool visible);
    void openPeekedBowl(float seconds);
    void afterOpening();
    void addTouchBowl();
    std::string unitWord() const;

    // Game state (values after construction).
    int mRoom = 0;
    bool mMoney1Room = true;
    double mSession1 = 0;
    double mSession2 = 0;
    double mCurrentSession = 0;
    int mInfoSeconds = 0;
    MiniRoundClock mClock;
    bool mBettingOpen = false;
    bool mResultWaiting = false;
    GMJsonMessage mStoredResult{""};
    double mLastPot[2] = {0, 0};    // [0] Tai, [1] Xiu
    int mLastCount[2] = {0, 0};
    int mUnchanged[2] = {0, 0};
    double mShownBalance = 0;
    double mPendingPrize1 = 0;
    double mPendingPrize2 = 0;
    double mOwnBets[4] = {0, 0, 0, 0};  // Tai and Xiu in money 1, Tai and Xiu in money 2
    bool mPeekMode = false;
    int mResultTai = 0;
    int mResultTotal = 0;
    TaiXiuHistory mHistory;

    // Widgets: plain references to nodes below the main panel, which the window owns.
    eng::Sprite* mPanel = nullptr;
    GMClippingText* mBanner = nullptr;
    eng::Sprite* mBowlArea = nullptr;
    eng::Sprite* mBowl = nullptr;
    eng::Sprite* mBowlRest = nullptr;
    eng::LabelBMFont* mTimerLabel = nullptr;
    eng::Label* mPotTai = nullptr;
    eng::Label* mPotXiu = nullptr;
    eng::Sprite* mCoinFrame = nullptr;
    eng::Sprite* mCoinIcon = nullptr;
    eng::Label* mBalanceLabel = nullptr;
    eng::Label* mCountTai = nullptr;
    eng::Label* mCountXiu = nullptr;
    GMButtonFrame* mPeekToggle = nullptr;
    GMButtonFrameWithLabel* mAmountTai = nullptr;
    GMButtonFrameWithLabel* mAmountXiu = nullptr;
    eng::Label* mOwnBetTai = nullptr;
    eng::Label* mOwnBetXiu = nullptr;
    eng::Label* mSessionLabel = nullptr;
    eng::Sprite* mWaitBackground = nullptr;
    eng::Label* mWaitLabel = nullptr;
    eng::Sprite* mTotalBackground = nullptr;
    eng::Label* mTotalLabel = nullptr;
    eng::Node* mDiceStage = nullptr;
    eng::Sprite* mTossSprite = nullptr;
    eng::Sprite* mDice[3] = {nullptr, nullptr, nullptr};
    GMButtonFrame* mCurrencyButton = nullptr;
    eng::Sprite* mCurrencyMark = nullptr;
    eng::Sprite* mWinEffect = nullptr;
    GMButtonFrame* mButtonTai = nullptr;
    GMButtonFrame* mButtonXiu = nullptr;
    TaiXiuKeypad* mKeypad = nullptr;
    GMMiniChat* mChat = nullptr;
    GMButtonFrame* mChatToggle = nullptr;
};
