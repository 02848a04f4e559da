// What the two shedding tables (Tien Len and Sam) have in common: four seats with their card pools
// at fixed places, the display order of the seated players, the play and pass buttons with their
// bouncing arrows, the pictures of passes, cuts, wins and money, the messages about who sits at the
// table (create, sit down, leave, forced out, ready, settings, chat), the turn countdown, and the
// moves to the background and back. Each game adds its hand, its snapshot and its game flow.
#pragma once

#include "Classes/tables/GMBaseGameScene.h"
#include "Classes/tables/GMUserEndGame.h"
#include "engine/base/Vec2.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class GMButtonFrame;
class GMJsonMessage;
class GMTLUser;
namespace eng {
class Sprite;
}  // namespace eng

class GMShedTableScene : public GMBaseGameScene, private GMUserEndGame::Seats
{
public:
    static constexpr int kSeats = 4;
    static constexpr float kTurnSeconds = 18.0f;
    static constexpr float kResetDelay = 4.0f;
    static constexpr float kDealSeconds = 0.92f;
    static constexpr int kZEffects = 888;
    static constexpr int kTagEndChild = 888;
    static constexpr uint8_t kOpacityOn = 255;
    static constexpr uint8_t kOpacityDim = 150;
    // A button takes no touch below this opacity.
    static constexpr uint8_t kOpacityTouchable = 200;
    // Node names, for the tests and the tour.
    static constexpr char kNameBtnFire[] = "shed_btn_fire";
    static constexpr char kNameBtnPass[] = "shed_btn_pass";
    static constexpr char kNameArrowFire[] = "shed_arrow_fire";
    static constexpr char kNameArrowPass[] = "shed_arrow_pass";
    static constexpr char kNameMoney[] = "runEffectMoney";
    static constexpr char kNameCardLayer[] = "shed_card_layer";
    static constexpr char kNameEffectLayer[] = "shed_effect_layer";
    // End pictures (runEffectTypeWin).
    enum EndPicture { kWin = 1, kLose = 2, kFrozen = 3 };

    ~GMShedTableScene() override;

    // ---- in slot order ----
    void onEnter() override;
    bool init() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch*, eng::Event*) override {}
    void registerGMEvent() override;
    GMBaseUser* GetmUserMe() override;
    virtual bool getIsTouch() const { return IsTouch; }
    virtual void setIsTouch(bool value) { IsTouch = value; }
    virtual bool getCannotFight() const { return CannotFight; }
    virtual void setCannotFight(bool value) { CannotFight = value; }
    virtual bool getHidenPoker() const { return mSettings[1]; }
    virtual void setHidenPoker(bool value) { mSettings[1] = value; }
    void setMeNotEnoughMoney(bool value) override { GMBaseGameScene::setMeNotEnoughMoney(value); }

    // ---- seats ----
    GMTLUser* findUserbyID(const std::vector<GMTLUser*>& list, double userId) const;
    GMTLUser* findUserbyIndexArr(int index) const;
    // The first seat that shows nobody.
    GMTLUser* freeSeat() const;
    int getNumberUser() const;
    int getNumberUserReady() const;
    void addUser(const std::vector<GMUserData>& records);
    void resetAllUser();
    // The display order of the seated players: the local player first, those out of the running
    // game last, one of them between two players in the game.
    std::vector<GMTLUser*> smartSortUser() const;
    void refreshDisplayUser();
    void swap2UserPhom(GMTLUser* a, GMTLUser* b);
    void changeMAxUSer(int players);
    void switchOwnerTable(double userId);
    void cbUserStandup(GMBaseUser* seat);
    void cbMySitDownSuccess();
    // The player records of a snapshot ("1105", "3"): the first is the host.
    std::vector<GMUserData> readPlayers(const std::string& part, bool rejoin);
    // The card-count place of a display index, in the card layer's space.
    eng::Vec2 cardCountPoint(int displayIndex) const;
    const eng::Vec2& seatPosition(int displayIndex) const { return mSeatPositions[displayIndex]; }

    // ---- buttons and arrows ----
    GMButtonFrame* createButton(int picture, const std::string& label, const std::function<void()>& action);
    void initButtonUI();
    void showArrowDanhBai(bool show);
    void showArrowBoLuot(bool show);
    void refreshButtonUI();
    void hideActionButtons();
    // Play: the game's legal selection is sent. Pass: only on the local player's own turn.
    virtual void callbackBtnHitCard() = 0;
    void callbackBtnBo();
    // The turn countdown and the local player's controls.
    void onTurn(double userId, float seconds);

    // ---- pictures ----
    void actionBoLuot(GMTLUser* seat);
    void showSpecialEffect(int groupType);
    void runEffectMoney(GMTLUser* seat, double amount);
    void runEffectTypeWin(int type, const eng::Vec2& point);
    void runEffectLightWin(GMTLUser* seat);
    void showSpecialTypeWin(int type, const eng::Vec2& point);

    // ---- the end of a game, shared steps ----
    // Reads the rows of a "1114" and stores each row's money on its seat; `perRow` shows the
    // game's pictures for a row whose seat was found. Then the seats lacking money are listed.
    void applyEndRows(const std::string& part,
                      const std::function<void(GMTLUser* seat, const GMUserEndGame& row)>& perRow);
    // The reset's seat steps: the seats to clear (the local player among them goes to the lobby:
    // returns false), the waiting players seated, the display order, the host mark and the ready
    // or start button.
    bool resetSeats();

    // ---- handlers ----
    void onGMEventEnterTableNew(const GMJsonMessage& message);
    void onGMEventUserLeaveTable(const GMJsonMessage& message);
    void onGMEventUserSitDown(const GMJsonMessage& message);
    void onGMEventUserReady(const GMJsonMessage& message);
    void onGMEventForceOut(const GMJsonMessage& message);
    void onGMEventChangeSetting(const GMJsonMessage& message);
    void onGMEventChat(const GMJsonMessage& message);
    // The settings dialog's answer.
    void onSettingConfirmed(bool changed, bool twoPlayers, bool hideCounts, bool autoReady);

    // ---- parts, for the game flow and the tests ----
    const std::vector<GMTLUser*>& getSeats() const { return mSeats; }
    const std::vector<GMTLUser*>& getSeatedUsers() const { return mSeatedUsers; }
    const std::vector<GMTLUser*>& getUsersToClear() const { return mUsersToClear; }
    GMTLUser* getUserMe() const { return mUserMe; }
    GMButtonFrame* getBtnFire() const { return mBtnFire; }
    GMButtonFrame* getBtnBoLuot() const { return mBtnBoLuot; }
    eng::Sprite* getArrowDanhBai() const { return mArrowDanhBai; }
    eng::Sprite* getArrowBoLuot() const { return mArrowBoLuot; }
    eng::Node* getCardLayer() const { return mCardLayer; }
    eng::Node* getEffectLayer() const { return mEffectLayer; }
    double getCurrentTurnId() const { return mCurrentTurnId; }
    double getPreviousTurnId() const { return mPreviousTurnId; }
    double getNextTurnId() const { return mNextTurnId; }
    bool getGameEnded() const { return mGameEnded; }
    bool getNewRound() const { return mNewRound; }
    bool getSetting(int which) const { return mSettings[which]; }
    const std::vector<GMUserData>& getWaitingPlayers() const { return mWaitingPlayers; }

protected:
    GMShedTableScene();

    // ---- what each game supplies ----
    // The local player's hand, made once on entering.
    virtual void initCardHand() = 0;
    // The hand learns the local player's id.
    virtual void handLearnsOwnId(double userId) = 0;
    // Whether the hand's selection is a legal play now; and putting the selection down.
    virtual bool hasLegalSelection() const = 0;
    virtual void putDownSelection() = 0;
    virtual void onReset() = 0;
    // The game's settings dialog.
    void onGameSetting() override = 0;

    bool isMe(double userId) const;
    bool meInGame() const;
    // Goes to the lobby and sends the leave request for this table.
    void leaveToLobby();
    void storeLockedMoney() const;
    // Shows the ready (or start) button or sends the ready request, for a seated non-host.
    void readyOrAutoReady();
    // With auto-ready on and every other seated player ready, the host starts.
    void autoStartIfEveryoneReady();
    // A seat made into a player record the way the messages say: the chosen flags.
    static void markSeat(GMTLUser* seat, bool inGame, bool waiting, bool ready);
    void eraseSeated(GMTLUser* seat);
    // Another player left or was forced out: their seat is emptied (a watcher removed), the host
    // changes and the leave sound plays.
    void playerGone(double userId, double newHost, bool keepCards);

    std::vector<GMTLUser*> mSeats;  // children of the scene, created once
    eng::Vec2 mSeatPositions[kSeats];
    eng::Vec2 mCardCountPositions[kSeats];
    GMTLUser* mUserMe = nullptr;
    GMButtonFrame* mBtnFire = nullptr;
    GMButtonFrame* mBtnBoLuot = nullptr;
    std::vector<GMButtonFrame*> mButtons;
    double mCurrentTurnId = -1;
    double mPreviousTurnId = -1;
    double mNextTurnId = -1;
    bool mGameEnded = false;
    bool mNewRound = true;
    eng::Node* mCardLayer = nullptr;
    eng::Node* mEffectLayer = nullptr;
    std::vector<GMTLUser*> mSeatedUsers;
    std::vector<GMTLUser*> mUsersToClear;
    bool mSettings[3] = {false, false, false};  // two players, card counts hidden, auto-ready
    eng::Sprite* mArrowDanhBai = nullptr;
    eng::Sprite* mArrowBoLuot = nullptr;
    bool IsTouch = false;
    bool CannotFight = false;
    std::vector<GMUserData> mWaitingPlayers;  // arrived while every seat was taken

private:
    // GMUserEndGame::Seats over the seat widgets.
    int findSeat(double userId) override;
    int seatCount() const override { return kSeats; }
    bool isOwnSeat(int seat) const override;
    void storeSeatResult(int seat, double money, bool notEnoughMoney) override;
    bool seatLacksMoney(int seat) const override;
    void setSeatLeaveReason(int seat, int reason) override;
    void addSeatToClear(int seat) override;

    void buildSeats();
    void showArrow(eng::Sprite* arrow, GMButtonFrame* button, bool show);
};
