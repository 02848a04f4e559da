// The abstract base of every table scene: the table header, the back button and back key with the
// leave rules, the settings panel (top-up, screen capture, chat, help, game settings), the ready
// or start button, the signal indicator, the handlers of the table-wide messages, invitations,
// the player card opened from a seat, the watchers, the returns to the lobby, and the hidden
// set-cards tool. Each game scene supplies the local player's seat and fills the table fields.
#pragma once

#include "Classes/account/GMUserInfoData.h"
#include "Classes/core/GMBaseScene.h"
#include "Classes/tables/GMUserData.h"

#include <string>
#include <vector>

class GMBaseChat;
class GMBaseUser;
class GMHukVangInGame2;
class GMButtonFrame;
class GMButtonFrameWithLabel;
namespace eng {
class Label;
class Sprite;
}  // namespace eng

class GMBaseGameScene : public GMBaseScene
{
public:
    // Registry slots: the windows the table opens.
    static constexpr char kPanelUserInfo[] = "GMUserInfoUI";
    static constexpr char kPanelHelp[] = "GMHelpUI2";
    static constexpr char kPanelTopUp[] = "DebugDidizi";
    static constexpr char kPanelStore[] = "GMInAppUI";
    // Node names of the table's own buttons.
    static constexpr char kNameBack[] = "table_back";
    static constexpr char kNameSettings[] = "table_settings";
    static constexpr char kNameSettingsPanel[] = "table_settings_panel";
    static constexpr char kNameReadyStart[] = "ready_start";
    static constexpr char kNameReadyOk[] = "ready_ok";
    static constexpr int kTagReadyPicture = 99;
    static constexpr float kPanelSeconds = 0.15f;
    // The five buttons of the settings panel, in panel order.
    enum class PanelButton { TopUp, Capture, Chat, Help, GameSetting };
    static constexpr const char* kPanelButtonNames[] = {"table_topup", "table_capture", "table_chat", "table_help",
                                                        "table_game_setting"};

    bool init() override;
    void onEnter() override;
    void onBackButtonKey() override;
    // The base registration first, so the handlers every screen has stay in force; a table scene
    // calls this first and then adds its own codes (the first registration of a code wins).
    void registerGMEvent() override;
    // A player at a table is shown no invitation.
    void onGMEventInviteMe(const GMJsonMessage&) override {}

    // ---- in slot order ----
    // Each game opens its own settings dialog.
    virtual void onGameSetting() {}
    virtual void onShowChatPopup();
    // The local player's seat, or null while the player has none.
    virtual GMBaseUser* GetmUserMe() = 0;
    virtual bool getEnableReadyButton() const { return EnableReadyButton; }
    virtual void setEnableReadyButton(bool enable) { EnableReadyButton = enable; }
    virtual bool getMeNotEnoughMoney() const { return MeNotEnoughMoney; }
    virtual void setMeNotEnoughMoney(bool value) { MeNotEnoughMoney = value; }
    // The reply to a time commit ("106").
    virtual void onEventGMCommitInGame(const GMJsonMessage& message);

    // ---- what the game scenes use ----
    // The table background and the two header lines; right after the base onEnter.
    void initTableGame();
    void disPlayTable(int number, double bet, bool moneyType);
    void disPlayTable2(double number);
    void showBtnReady(bool show, bool isStart);
    void callbackBtnReady();
    // Seat call-backs.
    void cbInvite(GMBaseUser* seat);
    void cbMySitDown();
    void cbInFo(GMBaseUser* seat);
    // What the player card of a seated player shows: the seat's money stands for both balances.
    static GMUserInfoData profileOf(const GMUserData& user);
    // Shows a window kept in `slot`: a dialog shows itself, a panel with a show call shows, any
    // other node is made visible.
    static void showWindow(eng::Node* window);
    // Binds the four seat call-backs above (stand-up stays the game's).
    void bindSeat(GMBaseUser* seat);
    void OwerKickedMe();
    void cbMeNotEnoughMoney();
    void removeUserObServer(double userId);
    void addGMEventUpdateDisPlayMoney();
    // Only while the set-cards mode is on: adds the set-cards tool for the match at kZoderShadow + 10,
    // hidden, and returns true. Otherwise, or while no tool is built, does nothing and returns false.
    bool setEnableDebugSetCards(double matchId);
    eng::Node* getDebugSetBai() const { return mDebugSetBai.get(); }
    void onShowHelpPopup();
    void onShowDidiziDialog();
    // Back to the lobby of the zone: the lobby from the registry's slot (given `onEnter` to run
    // once it has entered), the scene change, then the enter-zone request. False, with nothing
    // sent, while no lobby is registered.
    bool goToLobby(const std::function<void()>& onEnter = {});
    // The same, the lobby then showing the text of `key` as a toast.
    void goToLobbyWithToast(const char* key);
    // The same, the lobby then showing the text as a toast, or in a server dialog (none when empty).
    void goToLobbyShowing(const std::string& message, bool dialog = false);
    // The local player taken off the table: the lobby, showing what the leave reason says (2 not
    // started, 3 timed out, 4 the game under maintenance in a dialog; other reasons nothing).
    void leaveForReason(int reason);
    // The screen capture of the settings panel.
    void captureScreen();
    // The capture's file name: the whole millisecond count, so captures never share a name.
    static std::string captureFileName(double millis);

    // ---- handlers ----
    void onGMEventListUserFree(const GMJsonMessage& message);
    void onReceiverUserInfo(const GMJsonMessage& message);
    void onQuickPlayResponse(const GMJsonMessage& message);
    void onGMEventInviteResponse(const GMJsonMessage& message);
    void onGMEventChangeMatchIndex(const GMJsonMessage& message);
    void onGMEventUpdateMyMoney(const GMJsonMessage& message);

    // ---- time-in-game rewards and the jackpot badge (GMBaseGameSceneRewards.cpp) ----
    static constexpr char kEventTimeInGameNextStep[] = "onGMEventTimeInGameNextStep";
    static constexpr char kPanelHukVangHelp[] = "GMHukVangHelp";
    static constexpr char kNameEventList[] = "table_event_list";
    static constexpr char kTimerTimeInGame[] = "updateTimeInGame";
    static constexpr char kTimerHukVangPots[] = "updateHukVangPots";
    void addEventListUI();
    void updateTimeInGame(float dt);
    void refreshDisplayTime();
    void startGameCommitTime();
    void gameOverCommitTime();
    // The game scenes call these when a deal starts and when its game ends.
    void doEventTimeStartGame();
    void doEventTimeGameOver();
    void updateHukVangPots(float dt);
    void onShowHukVangInfo();
    void onGMEventConfirmTimeInGame(const GMJsonMessage& message);
    void onGMEventTimeInGameNextStep(const GMJsonMessage& message);
    void onGMEventHukVangValue(const GMJsonMessage& message);
    void onGMEventHUKVANG_FIRE(const GMJsonMessage& message);
    void onGMEventHUKVANG_DETAIL(const GMJsonMessage& message);
    GMButtonFrame* getBtnEventList() const { return mBtnEventList; }
    eng::Node* getEventWindow() const { return mEventWindow.get(); }
    eng::Label* getLbTimeInGame() const { return mLbTimeInGame; }
    eng::Label* getLbNewGift() const { return mLbNewGift; }
    GMHukVangInGame2* getHukVang() const { return mHukVang; }
    eng::Node* getHukVangHelp() const { return mHukVangHelp.get(); }

    // ---- parts, for the game scenes and the tests ----
    GMButtonFrameWithLabel* getBtnReady() const { return mBtnReady; }
    GMButtonFrame* getBtnBack() const { return mBtnBack; }
    GMButtonFrame* getBtnSettings() const { return mBtnSettings; }
    GMButtonFrame* getPanelButton(PanelButton which) const { return mPanelButtons[static_cast<int>(which)]; }
    eng::Sprite* getSettingsPanel() const { return mSettingsPanel; }
    bool isSettingsPanelOpen() const;
    eng::Label* getLbTableName() const { return mLbTableName; }
    eng::Label* getLbTableNumber() const { return mLbTableNumber; }
    GMBaseChat* getChatPopup() const { return mChatPopup; }
    const std::vector<GMUserData>& getObservers() const { return mListObserver; }
    eng::Node* getUserInfoPanel() const { return mUserInfoPanel.get(); }

    double mOwnerId = 0;
    int mTableNumber = 0;
    double mSettingBet = 0;
    double mMatchId = 0;      // the server's id of the table; every table request carries it
    int mMaxPlayers = 0;
    std::string mTableText;
    bool mIsPlaying = false;
    double mBet = 100.0;
    bool mSettingFlag1 = false;
    bool mSettingFlag2 = false;
    bool mSettingFlag3 = true;
    bool mSettingFlag4 = false;
    int mLeaveState = -1;     // 1 while registered to leave at the end of the deal
    std::vector<GMUserData> mListObserver;  // watchers: players at the table without a seat
    bool mIsCountingTime = false;      // the seconds of this deal count
    bool mIsTimeEventStopped = false;  // the server stopped the time event: later deals do not count
    int m_nextTimeInGame = 0;          // target of the current step; 0 or less: none
    int mTimeInGameCount = -1;         // seconds counted; below 0 until the server's state arrives

protected:
    GMBaseGameScene() = default;

    // Closes the settings panel (after stopping what it runs).
    void closeSettingsPanel();
    // Whether the own seat holds only the money brought to the table: the balance outside changed
    // unseen while seated, so leaving asks the server for it again.
    virtual bool seatHoldsMoneyBrought() const { return false; }

    bool EnableReadyButton = false;
    bool MeNotEnoughMoney = false;
    eng::RefPtr<eng::Node> mDebugSetBai;

private:
    void addBackButton();
    void addSettingsPanel();
    void addReadyButton();
    void leaveOrReturn();
    // Steps of entering that the reward and jackpot switches govern.
    void addTableExtras();
    void registerExtrasEvents();

    GMBaseChat* mChatPopup = nullptr;  // child of the scene, made on first use
    GMButtonFrameWithLabel* mBtnReady = nullptr;
    GMButtonFrame* mBtnBack = nullptr;
    GMButtonFrame* mBtnSettings = nullptr;
    eng::Sprite* mSettingsPanel = nullptr;
    GMButtonFrame* mPanelButtons[5] = {};
    eng::Label* mLbTableName = nullptr;
    eng::Label* mLbTableNumber = nullptr;
    eng::RefPtr<eng::Node> mHelpPopup;
    eng::RefPtr<eng::Node> mTopUpPanel;
    eng::RefPtr<eng::Node> mUserInfoPanel;
    GMButtonFrame* mBtnEventList = nullptr;
    eng::Label* mLbTimeInGame = nullptr;
    eng::Label* mLbNewGift = nullptr;
    eng::RefPtr<eng::Node> mEventWindow;
    GMHukVangInGame2* mHukVang = nullptr;
    eng::RefPtr<eng::Node> mHukVangHelp;
};
