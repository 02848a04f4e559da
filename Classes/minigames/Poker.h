// The floating mini poker window ("MINI_POKER"): a five-reel card slot machine. Each spin stakes the
// bet of one of six rooms (three per currency); the server draws the five cards and answers with the
// prize and the new balance; the reels turn to the cards and the prize effect publishes the balance.
// An automatic mode keeps spinning; replies that come while the reels turn wait in a queue.
#pragma once

#include "Classes/core/GMJsonMessage.h"
#include "Classes/minigames/BaseMiniGame.h"

#include <deque>
#include <string>
#include <vector>

class GMButtonFrame;
class GMButtonFrameWithLabel;
class GMCheckBoxFrame;

namespace eng {
class Action;
class Label;
class Sprite;
namespace ui {
class Layout;
}
}  // namespace eng

class Poker : public BaseMiniGame
{
public:
    static constexpr char kGameName[] = "MINI_POKER";
    static constexpr char kSheet[] = "vostral_mpk.plist";
    static constexpr char kNameToast[] = "showGMToast_miniPoker";
    static constexpr int kBets[6] = {100, 1000, 10000, 1000, 10000, 100000};
    static constexpr int kColumns = 5;
    static constexpr int kSlots = 6;
    static constexpr float kColumnX[kColumns] = {50, 169, 289, 409, 530};
    static constexpr float kSlotStep = 121;
    static constexpr float kFirstSlotY = 63;
    static constexpr float kDropDistance = 615;
    static constexpr float kDropSeconds = 0.5f;
    static constexpr float kBounceSeconds = 0.15f;
    static constexpr float kColumnDelay = 0.25f;
    static constexpr float kLeverSeconds = 0.5f;
    static constexpr float kAnnounceDelay = 1.2f;
    static constexpr float kNextStepSeconds = 1.0f;
    static constexpr float kFastFactor = 5;
    static constexpr int kTagColumns = 7301;  // the column sequence on the window
    static constexpr int kTagNextStep = 7302; // the automatic step or the queued reply after a spin
    static constexpr char kNameBanner[] = "mpk_win_banner";
    static constexpr char kNameAmount[] = "mpk_win_amount";

    static Poker* make();
    static void registerInRegistry();
    // The card sheet's picture of a server card id 1..52 ("poker%d.png"), or "" outside.
    static std::string cardPicture(int id);

    // ---- BaseMiniGame ----
    void registerGMEvent(GMBaseScene* scene) override;
    void removeAllGMEvent(GMBaseScene* scene) override;
    void Close() override;
    void subscribeRequest() override;
    void updateMoneyFromGs(double money1, double money2) override;
    void loadFinish() override;
    void initLoadingPlist() override;

    // ---- handlers ----
    void ResponseMiniPoker(const GMJsonMessage& message);
    void ResponseUpdateMiniPokerPot(const GMJsonMessage& message);
    void ResponseGetPotMiniPoker(const GMJsonMessage& message);
    void ResponseRank(const GMJsonMessage& message);
    void ResponseHistory(const GMJsonMessage& message);

    // ---- the player's taps ----
    // Pulls the lever and sends a spin; false when nothing was sent (refused or not possible now).
    bool FunStartRotate();
    void FunAutoRotate();
    void FunChoiXengXu();
    void FunSelectRoom(int button);
    void FunGuild();
    void FunVinhDanh();
    void FunLSGD();

    // ---- the spin cycle and the reels ----
    void AutoNewGame();
    void ResetNewGame();
    void insertResultColum(const int ids[kColumns]);
    void CallRotate();
    void resetItemInColumMini();
    void runEffectWin(int code, double prize, bool money1);
    eng::Action* thongBao(const std::string& text, double prize, bool money1, int code);
    void updateDisplayMyMoney();
    void doEnActiButton(int room);
    void showGMToast(const std::string& text);
    // 5 while "Siêu Nhanh" is visible and ticked, else 1.
    float speedFactor() const;

    // ---- state, for the tour and the tests ----
    bool isAuto() const { return mIsAuto; }
    bool isSpinning() const { return mIsSpinning; }
    int getRoom() const { return mRoomIndex; }
    int getBet() const { return mBet; }
    bool isMoney1() const { return mIsMoney1; }
    size_t pendingResults() const { return mPendingResults.size(); }
    float getRowY() const { return mRowY; }
    eng::Sprite* getBody() const { return mBody; }
    eng::Sprite* getCard(int column, int slot) const;
    // The slot whose card rests in the visible row of a column after the last spin.
    int restingSlot() const { return mResultInSlotZero ? 5 : 0; }
    GMButtonFrame* getLever() const { return mSpinLever; }
    GMButtonFrame* getAutoButton() const { return mAutoButton; }
    GMCheckBoxFrame* getFastCheckBox() const { return mFastCheckBox; }
    GMButtonFrameWithLabel* getRoomButton(int i) const { return i >= 0 && i < 3 ? mRoomButtons[i] : nullptr; }
    GMButtonFrame* getCurrencyButton(bool money1) const { return money1 ? mMoney1Button : mMoney2Button; }
    eng::Label* getMoneyLabel() const { return mMoneyLabel; }
    eng::Label* getPotLabel() const { return mPotLabel; }
    double getShownMoney() const { return mShownMoney; }

protected:
    Poker() = default;

private:
    GMButtonFrame* createButton(const std::string& sheet, const std::string& frame, void (Poker::*handler)());
    // Whether the spin request can carry the player's user id.
    bool spinFits() const;
    // A spin that cannot be sent: the lever comes back, the automatic mode stops, the player is told.
    void refuseSpin();
    bool sendSpin();
    void stopAuto();
    void dropColumn(int column);
    void bounce(eng::Sprite* card, int step, int column);
    void scheduleNextStep();
    void setCurrencyLook();

    eng::Sprite* mBody = nullptr;
    GMButtonFrame* mSpinLever = nullptr;
    eng::Sprite* mLeverSprite = nullptr;
    GMButtonFrame* mAutoButton = nullptr;
    GMCheckBoxFrame* mFastCheckBox = nullptr;
    GMButtonFrameWithLabel* mRoomButtons[3] = {};
    GMButtonFrame* mMoney1Button = nullptr;
    GMButtonFrame* mMoney2Button = nullptr;
    eng::Sprite* mCurrencyOnMark = nullptr;
    eng::Sprite* mCurrencyOffMark = nullptr;
    eng::Label* mMoneyLabel = nullptr;
    eng::Sprite* mMoneyCoinIcon = nullptr;
    double mShownMoney = 0;
    eng::Label* mPotLabel = nullptr;
    eng::Sprite* mPotCoinIcon = nullptr;
    double mPotValue = 0;
    std::vector<std::string> mPotList;
    eng::Label* mAnnounceLabel = nullptr;
    bool mIsAuto = false;
    bool mIsSpinning = false;
    int mRoomIndex = 0;
    int mBet = 100;
    int mStakedBet = 100;
    bool mIsMoney1 = true;
    std::deque<GMJsonMessage> mPendingResults;

    eng::ui::Layout* mReelWindow = nullptr;
    eng::Sprite* mCardSprites[kColumns][kSlots] = {};
    bool mResultInSlotZero = false;
    float mRowY = 0;
};
