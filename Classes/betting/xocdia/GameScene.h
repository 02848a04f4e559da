// The Xoc Dia table (zone 10): a table scene of the card-table framework that owns the table view,
// applies every Xoc Dia message to the model and the view, runs the round clock (shaking, betting,
// closed, result), checks and sends the player's stakes, and carries the host's part: registering,
// refusing a side, selling a door, and the other players' purchases. It builds its own Xoc Dia
// requests.
#pragma once

#include "Classes/betting/xocdia/GameDispatcher.h"
#include "Classes/betting/xocdia/GameLogic.h"
#include "Classes/tables/GMBaseGameScene.h"

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace xocdia {

class GameView;

class GameScene : public GMBaseGameScene, public GameDispatcher
{
public:
    static constexpr int kZone = 10;
    static constexpr int kMaxHostActions = 2;
    static constexpr int kShakeSeconds = 3;
    static constexpr double kEvenOddCapBets = 100;
    static constexpr double kSideCapBets = 20;
    static constexpr int kReturnDelay = 1;
    static constexpr int kSettleDelay = 5;
    static constexpr int kMaxSeconds = 3600;

    static GameScene* create();
    static void registerInRegistry();

    // ---- in slot order ----
    void onEnter() override;
    bool init() override;
    void onBackButtonKey() override;
    void onGMEventInviteMe(const GMJsonMessage&) override {}
    void registerGMEvent() override;
    void onGameSetting() override;
    void onShowChatPopup() override;
    GMBaseUser* GetmUserMe() override;

    // ---- what the view asks ----
    void handleBet(int door, double chip) override;
    void handleRegisterHost() override;
    void handleResignHost() override;
    void handleRefuseBet(int side) override;
    void handleBanBet(int door) override;
    void handleMuaBet(double amount) override;
    void handleOpenChatPopup() override;
    void handleInvite() override;
    void handleUserInfo(double userId) override;
    void handleCancelBet() override;
    void handleDoubleBet() override;
    void handleBetAgain() override;
    void handleBetAgainX2() override;
    void handleRequestListPlayer() override;
    void showUserInfo(GMBaseUser* seat) { cbInFo(seat); }

    // ---- the round ----
    void runGame(bool newRound);
    void startRound();
    void startBet();
    void endBet();
    void changeHost(double id);
    // w white faces, g the door whose stakes are partly given back.
    void showResults(int whiteFaces, int givenBackDoor, const std::map<double, std::pair<double, double>>& results);
    void showReturnBet();
    void settle();
    // The local checks of a stake: enough money, and the cap of the door.
    bool canBet(int door, double amount);
    // The cap notice: the text with its "%s" replaced by the cap in dot groups (no format is run).
    static std::string capNotice(const std::string& format, double cap);
    void leaveTable();

    // ---- requests ----
    void sendBetRequest(double amount, int door);
    void sendRefuseBetRequest(int side);
    void sendBanBetRequest(int door);
    void sendMuaBetRequest(double amount);
    void sendCancelBet();
    void sendDoubleBet();
    void sendRegisterHostRequest();
    void sendResignHostRequest();
    void sendHistories();

    // ---- handlers ----
    void onGMEventEnterTableNew(const GMJsonMessage& message);
    void onGMEventDataTableGuest(const GMJsonMessage& message);
    void onGMEventReconnect(const GMJsonMessage& message);
    void onGMEventUserBet(const GMJsonMessage& message);
    void onGMEventUpdatePot(const GMJsonMessage& message);
    void onGMEventEndRound(const GMJsonMessage& message);
    void onGMEventUserSitDown(const GMJsonMessage& message);
    void onGMEventRegisterHost(const GMJsonMessage& message);
    void onGMEventRefuseBet(const GMJsonMessage& message);
    void onGMEventBanBet(const GMJsonMessage& message);
    void onGMEventMuaBet(const GMJsonMessage& message);
    void onGMEventUserLeaveTable(const GMJsonMessage& message);
    void onGMEventChat(const GMJsonMessage& message);
    void onGMEventRequestHistory(const GMJsonMessage& message);
    void onGMEventTransHistory(const GMJsonMessage& message);
    void onGMEventCancelBet(const GMJsonMessage& message);
    void onGMEventUpdateMyMoney(const GMJsonMessage& message);
    void onGMEventListPlayer(const GMJsonMessage& message);

    // ---- what the tests read ----
    GameView* getView() const { return mView; }
    int getRoundState() const { return mRoundState; }
    bool getLeaveRegistered() const { return mLeaveRegistered; }
    bool getBetThisRound() const { return mBetThisRound; }
    bool getTooPoorToStay() const { return mTooPoorToStay; }
    double getHostId() const { return mHostId; }
    double getNextHostId() const { return mNextHostId; }
    int getHostActions() const { return mHostActions; }
    double getMinBet() const { return mMinBet; }
    int getBetTime() const { return mBetTime; }
    int getWaitTime() const { return mWaitTime; }
    const std::vector<double>& getPendingRemovals() const { return mPendingRemovals; }
    const std::array<bool, kCoins>& getCoins() const { return mCoins; }

protected:
    GameScene() = default;

private:
    struct Snapshot;
    void applySnapshot(const Snapshot& snapshot, bool rejoin);
    void setUpTable();
    void addPlayer(const User& user);
    void removePlayer(double id);
    void removePending();
    bool isMe(double id) const;
    double myMoney() const;
    void setMyRecordMoney(double money);
    void applyStake(double id, double amount, int door);
    void refuseSide(const std::array<int, 3>& doors, const std::map<double, std::array<double, 3>>& stakes,
                    bool notice, bool animate);
    void putUpForSale(double amount, int door, bool notice);
    void showDoorTotals();
    void notice(const std::string& key);
    void stopTimers();
    void repeatBets(bool doubled);
    void sendXocDia(const char* code, const std::function<void(GMJsonMessage&)>& fill);

    GameView* mView = nullptr;
    eng::Node* mClock = nullptr;  // the round clock's delays run on it
    std::vector<double> mPendingRemovals;
    std::map<double, std::pair<double, double>> mLastResults;
    bool mBetThisRound = false;
    bool mTooPoorToStay = false;
    bool mLeaveRegistered = false;
    std::array<bool, kCoins> mCoins{};
    double mNextHostId = -1;
    double mPreviousNextHostId = -1;
    double mEvenOddCap = 0;
    double mSideCap = 0;
    int mRoundState = 0;
    int mReturnDoor = -1;
    int mHostActions = 0;
    double mMinBet = 0;
    bool mMoneyType = true;
    int mBetTime = 0;
    int mWaitTime = 0;
    int mElapsed = 0;
    double mHostId = -1;
    int mResultCode = -1;
};

}  // namespace xocdia
