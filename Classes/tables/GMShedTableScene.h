// What the two shedding tables (Tien Len and Sam) have in common: four seats with their card pools
// at fixed places, the display order of the seated players, the play and pass buttons with their
// bouncing arrows, the pictures of passes, cuts, wins and money, the messages about who sits at the
// table (create, sit down, leave, forced out, ready, settings, chat), the turn countdown, and the
// moves to the background and back. Each game adds its hand, its snapshot and its game flow.
#pragma once

#include "Classes/tables/GMBaseGameScene.h"
#include "Classes/tables/GMSamCard.h"
#include "Classes/tables/GMUserEndGame.h"
#include "engine/base/Vec2.h"
#include "engine/base/Vector.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class GMButtonFrame;
class GMJsonMessage;
class GMJsonMessageData;
class GMSamCard;
class GMShedHand;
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
    // The seats' cards draw over the seats: the cards a player still holds at the end are laid
    // out from 80 beside the seat's centre, where the seat's frame and avatar still reach.
    static constexpr int kZCards = 1;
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
    // End pictures (runEffectTypeWin); the last two are Sam's announcer who won or failed.
    enum EndPicture { kWin = 1, kLose = 2, kFrozen = 3, kSamDone = 5, kSamFailed = 6 };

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
    void refreshDisplayUser();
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
    // Play: the hand's legal selection is sent. Pass: only on the local player's own turn.
    void callbackBtnHitCard();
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
    // The snapshot of a table entered ("1105") and a turn ("1104").
    void onGMEventDataTableGuest(const GMJsonMessage& message);
    void onGMEventNextTURN(const GMJsonMessage& message);
    // The settings dialog's answer; `requestFlag` is the last field of a change request.
    void onSettingConfirmed(bool changed, bool twoPlayers, bool autoReady, bool requestFlag);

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
    const std::vector<eng::Vector<GMSamCard*>>& getRoundGroups() const { return mRoundGroups; }

protected:
    GMShedTableScene();

    // ---- what each game supplies ----
    // The local player's hand, made once on entering; it sets mHand.
    virtual void initCardHand() = 0;
    // A seat widget of the game.
    virtual GMTLUser* createSeat();
    // One player record of a snapshot ("1105") or a rejoin ("3"), its fields in the game's order,
    // and its flags as the game sets them (`first`: the host's record).
    virtual GMUserData readRecord(GMJsonMessageData& data, bool rejoin) const;
    virtual void settleRecord(GMUserData& user, bool first, bool rejoin) const;
    // The table's extra flag of a settings message.
    virtual void storeSettingFlag(bool flag) { mSettings[1] = !flag; }
    // A card another player gave up, face down.
    virtual void hideFace(GMSamCard* card, int index) const;
    virtual void onReset() = 0;
    // The zone a play request names.
    virtual int gameZone() const = 0;
    // The order of the cards of a play request.
    virtual void orderForSending(eng::Vector<GMSamCard*>&) const {}
    // The table's extra flag of a snapshot; whether the seats' card counts show.
    virtual void storeSnapshotFlag(bool flag) = 0;
    virtual bool countsShown() const = 0;
    // The hand's cards that can take part in beating the group.
    virtual eng::Vector<GMSamCard*> fightersOf(const eng::Vector<GMSamCard*>& group) const = 0;
    // Another seat's play reached the table.
    virtual void afterSeatPlayed(GMTLUser*) {}
    // Whether a refused chat line shows the server's text in a dialog.
    virtual bool showsRefusedChat() const { return true; }

    // Dims what cannot beat the table's last group; true when something can.
    bool dimWhatCannotFight();
    // The players of a deal ("#"-joined ids) in the game, the others waiting; the seats arranged.
    void seatTheDeal(const std::string& dealt);
    // The first steps of an end of game: buttons, countdown, counts and arrows hidden, the end
    // display on and the reset due.
    void beginEndDisplay();
    // The reset's steps both games take; false when the table was left.
    bool resetTable();
    // The parts of a rejoin ("3"); false when it was refused or too short (and handled).
    bool rejoinParts(const GMJsonMessage& message, std::vector<std::string>& parts);
    // The header, the player count and the seats of a rejoin.
    void rejoinSeats(const std::string& part, bool moneyType);
    // A running game rebuilt: the others' seats, and the own hand with the table's group, or the
    // backs of the first seat when the local player is not in the game.
    void restoreRunningGame(const std::vector<int>& own, const std::vector<int>& last);

    // The hand learns the local player's id.
    void handLearnsOwnId(double userId);
    // Whether the hand's selection is a legal play now; and putting the selection down.
    bool hasLegalSelection() const;
    void putDownSelection();
    // The hand's card objects of the indexes (unknown ones skipped).
    eng::Vector<GMSamCard*> handCards(const std::vector<int>& indexes) const;
    // A play of the seat: the cards into the middle, and for another player the backs it gave up.
    void playFromSeat(GMTLUser* seat, const std::vector<int>& indexes);
    // Backs at the card-count place of a seat in the game, flying in or at once.
    void dealBacks(GMTLUser* seat, int count, bool atOnce);
    // Runs `then` after `seconds` on the scene's clock.
    void later(float seconds, const std::function<void()>& then);
    static std::vector<std::string> indexTexts(const std::vector<int>& indexes);
    // The cards' indexes joined by "#".
    static std::string joinIndexes(const eng::Vector<GMSamCard*>& cards);
    static eng::Vec2 seatWorld(GMTLUser* seat);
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

    GMShedHand* mHand = nullptr;    // child of the scene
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
    std::vector<eng::Vector<GMSamCard*>> mRoundGroups;  // the groups of the running round, oldest first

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
