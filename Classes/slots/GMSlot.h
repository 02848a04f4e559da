// The full-screen five-reel slot machine in its five themes (game ids 61 to 65), on the main game
// connection: subscribes to its game and room, shows the player's money, the room's jackpot and
// the chosen paylines, and lets the player spin (real, trial, automatic, fast), change the room and
// so the bet, choose paylines, open the settings and leave to game selection. It drives its reel
// set as the reel set's GMSlotDelegate.
#pragma once

#include "Classes/core/GMBaseScene.h"
#include "Classes/slots/GMSlotDelegate.h"
#include "Classes/slots/SlotBonusRules.h"
#include "Classes/slots/SlotEffectRunner.h"
#include "Classes/slots/SlotPot.h"
#include "Classes/slots/SlotSceneRules.h"
#include "Classes/slots/SlotSpinResult.h"

#include <functional>
#include <string>
#include <vector>

class GMButtonFrame;
class GMImageViewFrame;
class GMRolller;
class SlotChatPopup;
class SlotChonDongPopup;
class SlotHuongDanPopup;
class SlotListPopup;
class SlotMiniGame61;
class SlotMiniGame63;
class SlotMiniGame64;
class SlotX2Game63;
namespace eng {
class Label;
class LabelBMFont;
class Layer;
}  // namespace eng

class GMSlot : public GMBaseScene, public GMSlotDelegate
{
public:
    static GMSlot* createLanQuePhuong();
    static GMSlot* createSparta();
    static GMSlot* createTienGioi();
    static GMSlot* createAladin();
    static GMSlot* createChuaDao();
    // The theme of a game id 61 to 65 (null for another id or a failed init).
    static GMSlot* createForGame(int game);
    // Zones 61 to 65 open their theme.
    static void registerInRegistry();

    bool init() override;
    void onEnter() override;
    void onBackButtonKey() override;
    void registerGMEvent() override;

    // GMSlotDelegate
    float showResult() override;
    void updateButtonStateSpin(bool enable, bool autoSpin) override;
    bool hasMiniGame() override;
    int getGameAsset() const override { return mGameAssetOwn; }
    void setGameAsset(int asset) override { mGameAssetOwn = asset; }

    virtual void onGameSetting();
    virtual eng::Layer* getLayerSlot() const { return mLayer; }

    int getFreeSpin() const;
    void updateFreeSpinByBet(double bet, int count);
    void forceSetLines(const std::vector<int>& ids);
    void setModeSpin(bool) {}
    void initSpine() {}

    // Controls, as their buttons run them.
    void onTrialToggle();
    void onLineButton();
    void onSpinButton();
    void onAutoSpinToggle();
    void onFastToggle();
    void onX2Button();
    void onRoomUp();
    void onRoomDown();
    // The side buttons: a new ranking or history list each time, the paytable made once, the chat.
    void onRankingButton();
    void onHistoryButton();
    void onHelpButton();
    void onChatButton();

    // Jackpot poll: a negative time asks at once; the clock asks again every 2 s.
    void updateHuvang1s(float seconds);
    void updateJackValues(double value, bool animate);

    // Win effects and the free-spin display.
    void showWinMoneyEffect(double win);
    void showThangLonEffect(double win);
    void showSieuLonEffect(double win);
    void showNoHuEffect(double win);
    void showFreeSpinEffect(int count);
    void showFreeSpinNumber(int count);
    // The bonus picture, then the theme's pick game with the bonus text.
    void showBonusEffect61();
    void showBonusEffect63();
    void showBonusEffect64();

    // Handlers.
    void onGMEventUpdateMoney(const GMJsonMessage& message);
    void onGMEventQuay(const GMJsonMessage& message);
    void onGMEventUpdateHu(const GMJsonMessage& message);
    void onGMEventX2Win(const GMJsonMessage& message);
    void onGMEventRoomSubscribe(const GMJsonMessage& message);
    void onGMEventChat(const GMJsonMessage& message);
    void onGMEventLichSuChat(const GMJsonMessage& message);

    // For the tests and the tour.
    GMRolller* getRolller() const { return mRolller; }
    // A room change sent and not yet answered.
    bool isRoomChangeInFlight() const { return mRoomBefore != getRoomIndex(); }
    SlotChonDongPopup* getLinePopup() const { return mLinePopup; }
    SlotChatPopup* getChatPopup() const { return mChatPopup; }
    SlotHuongDanPopup* getHelpPopup() const { return mHelpPopup; }
    // The open history or ranking list (null when none is open).
    SlotListPopup* getListPopup() const;
    eng::Label* getMoneyLabel() const { return mMoneyLabel; }
    eng::Label* getBetLabel() const { return mBetLabel; }
    eng::Label* getLineCountLabel() const { return mLineCountLabel; }
    eng::Label* getTrialLabel() const { return mTrialLabel; }
    eng::LabelBMFont* getJackpotLabel() const { return mJackpotLabel; }
    eng::LabelBMFont* getTotalBetLabel() const { return mTotalBetLabel; }
    eng::LabelBMFont* getWinLabel() const { return mWinLabel; }
    GMButtonFrame* getSpinButton() const { return mSpinButton; }
    GMButtonFrame* getAutoSpinButton() const { return mAutoSpinButton; }
    GMButtonFrame* getFastButton() const { return mFastButton; }
    GMButtonFrame* getX2Button() const { return mX2Button; }
    GMButtonFrame* getRoomUpButton() const { return mRoomUp; }
    GMButtonFrame* getRoomDownButton() const { return mRoomDown; }
    GMButtonFrame* getTrialButton() const { return mTrialButton; }
    GMButtonFrame* getLineButton() const { return mLineButton; }
    GMButtonFrame* getBackButton() const { return mBackButton; }
    GMButtonFrame* getMenuButton() const { return mMenuButton; }
    bool getIsTrial() const { return mTrial; }
    eng::LabelBMFont* getSmallWinLabel() const { return mSmallWin; }
    eng::Node* getFreeSpinBadge() const { return mFreeSpinBadge; }
    eng::Node* getFreeSpinEffect() const { return mFreeSpinEffect; }
    eng::Node* getBonusEffect() const { return mBonusEffect; }
    SlotMiniGame61* getMiniGame61() const { return mMini61; }
    SlotMiniGame63* getMiniGame63() const { return mMini63; }
    SlotMiniGame64* getMiniGame64() const { return mMini64; }
    SlotX2Game63* getX2Game() const { return mX2; }
    // 0 jackpot, 1 big win, 2 super win: the class picture (its dim panel is its parent's parent).
    eng::Node* getClassEffect(int which) const { return which >= 0 && which < 3 ? mClassEffects[which] : nullptr; }
    const SlotSpinResult& getLastResult() const { return mResult; }
    const std::vector<SlotSceneRules::FreeSpinData>& getFreeSpins() const { return mFreeSpins; }

protected:
    GMSlot() = default;

private:
    SlotSceneRules::State controlState() const;
    // The toast of a refusal; true when the control may run.
    bool allowed(SlotSceneRules::Control control);
    void changeRoom(int room);
    // The spin button back and auto spin off after a refused spin.
    void refusedSpin();
    void showRoom(int room);
    void showTotalBet();
    void showMoney();
    void initRoller();
    void initEffects();
    // A class picture's animation: its dim panel shown, scale 0 to 1 in 0.2 s, then the steps.
    void runClassEffect(eng::Node* picture, double win, const SlotEffectRunner::Steps& steps);
    // After a result without bonus game, or when a bonus ends: win label, double-up, money.
    void finishResult(double shownWin);
    // The bonus picture's animation, then `open`.
    void runBonusEffect(std::function<void()> open);
    void initBonusGames();
    // A bonus game ended: win + bonus win, the balance asked for, auto spin goes on.
    void onBonusFinish();
    // A double-up ended with the final amount.
    void onX2Finish(double amount);
    void buildLayout();
    GMButtonFrame* button(const char* frame, eng::Node* parent, const eng::Vec2& at, void (GMSlot::*action)());
    // A picture of the theme's sheet placed in its parent.
    static eng::Node* themePicture(const char* name, eng::Node* parent, const eng::Vec2& at);
    // The theme's picture list and table of lines.
    std::vector<std::string> symbolNames() const;

    eng::Layer* mLayer = nullptr;
    GMImageViewFrame* mBackground = nullptr;
    eng::Node* mHeader = nullptr;
    eng::Node* mBottom = nullptr;
    GMRolller* mRolller = nullptr;
    SlotChonDongPopup* mLinePopup = nullptr;
    SlotChatPopup* mChatPopup = nullptr;
    SlotHuongDanPopup* mHelpPopup = nullptr;
    std::vector<SlotSceneRules::FreeSpinData> mFreeSpins;
    GMButtonFrame* mSpinButton = nullptr;
    GMButtonFrame* mAutoSpinButton = nullptr;
    GMButtonFrame* mFastButton = nullptr;
    GMButtonFrame* mX2Button = nullptr;
    GMButtonFrame* mTrialButton = nullptr;
    GMButtonFrame* mLineButton = nullptr;
    GMButtonFrame* mRoomUp = nullptr;
    GMButtonFrame* mRoomDown = nullptr;
    GMButtonFrame* mBackButton = nullptr;
    GMButtonFrame* mMenuButton = nullptr;
    eng::Label* mTrialLabel = nullptr;
    eng::Label* mLineCountLabel = nullptr;
    eng::Label* mMoneyLabel = nullptr;
    eng::Label* mBetLabel = nullptr;
    eng::LabelBMFont* mJackpotLabel = nullptr;
    eng::LabelBMFont* mTotalBetLabel = nullptr;
    eng::LabelBMFont* mWinLabel = nullptr;
    int mWinClass = 0;
    SlotSpinResult mResult;
    int mFreeSpinsWon = 0;
    eng::Node* mClassEffects[3] = {};  // jackpot, big win, super win
    eng::LabelBMFont* mSmallWin = nullptr;
    eng::Node* mFreeSpinEffect = nullptr;
    eng::Node* mFreeSpinBadge = nullptr;
    SlotPot mPot;
    double mCharged = 0;
    bool mTrial = false;
    std::string mBonusText;
    SlotBonusRules::Choice mBonus;  // the pick game the last result opens
    bool mBonusPlaying = false;     // from a result with a bonus until its game ends
    eng::Node* mBonusEffect = nullptr;
    SlotMiniGame61* mMini61 = nullptr;
    SlotMiniGame63* mMini63 = nullptr;
    SlotMiniGame64* mMini64 = nullptr;
    SlotX2Game63* mX2 = nullptr;
    double mBonusWin = 0;
    int mRoomBefore = 1;  // the room a "1002" in flight left, restored when it is refused
    int mGameAssetOwn = 0;
};
