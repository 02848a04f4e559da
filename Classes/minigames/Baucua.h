// The floating Bau Cua window (six symbols, three dice): rooms 0-5 of "BAU_CUA" (0-2 money 1,
// 3-5 money 2; levels 1K, 10K, 100K), the round clock with its drift guard, stakes by chip taps
// with confirm, cancel and re-bet, the currency switch, the held result with its reveal, and the
// history strip.
#pragma once

#include "Classes/core/GMJsonMessage.h"
#include "Classes/minigames/BaseMiniGame.h"
#include "Classes/minigames/BaucuaHistoryStrip.h"
#include "Classes/minigames/MiniRoundClock.h"
#include "engine/scene/Sprite.h"

#include <string>
#include <vector>

// Keeps the state of a dice betting window around one number, the current room. That number splits
// into a level and a currency, and the pair picks the stake table that betting works on, so stakes
// in one room stay apart from those in another. Server answers come in as JSON messages through
// the Response handlers, while taps come in through the betting methods. A result message can be
// stored by value and replayed later through hooks put on the round clock. Widget pointers start
// null, so code that reaches them through the getters has to allow for that.
class GMButtonFrame;
class GMButtonFrameWithLabel;
class GMClippingText;
class GMMiniChat;

namespace eng {
class Label;
namespace ui {
class ListView;
}
}  // namespace eng

// One instance holds the stakes of six rooms at once; a room change selects another Table instead
// of needing another window.
class Baucua : public BaseMiniGame
{
public:
    static constexpr char kGameName[] = "BAU_CUA";
    static constexpr char kSheet[] = "vostral_bc.plist";
    static constexpr char kSheetAnimations[] = "zentor_bc_animations.plist";
    static constexpr char kKeyRoomMoney1[] = "RoomID_xeng";
    static constexpr char kKeyRoomMoney2[] = "RoomID_xu";
    static constexpr char kNameToast[] = "showGMToast_Taixiu";
    // Three levels times two currencies. The split in currencyOf and levelOf and the sizes of
    // mTables rest on the same 3 by 2 layout, so a new room count means changing them together.
    static constexpr int kRooms = 6;
    // Sizes the stake and widget arrays, whose indexes run 0..5, while symbol ids run 1..6. An id
    // has to be lowered by one before it indexes them, and the 0 that symbolOf gives for a bad
    // text must be caught first, or the index becomes -1.
    static constexpr int kSymbols = 6;
    static constexpr int kWatchdogSeconds = MiniRoundClock::kWatchdogSeconds;
    static constexpr int kLastTapSecond = 5;
    // Three texts make one result, so 150 / 3 = 50. A limit that is not a multiple of three would
    // cut a result apart.
    static constexpr size_t kDiceHistoryKept = 150;  // texts: the last 50 results
    static constexpr int kChips[6] = {1000, 10000, 50000, 100000, 500000, 1000000};
    // The stakes' colours: the own stakes yellow, a stake waiting for its confirmation red.
    static constexpr eng::Color3B kYellow{255, 230, 0};
    static constexpr eng::Color3B kRed{255, 40, 40};

    static Baucua* make();
    static void registerInRegistry();
    // Symbol 1..6 to its picture stem ("bc_huou" ... "bc_tom"); anything else to "".
    static std::string getNameItembyId(int id);
    // A symbol id "1".."6" as its number, anything else 0.
    static int symbolOf(const std::string& text);
    // Gives the second index of mTables. Room 2 gives 0 and room 3 gives 1.
    static int currencyOf(int room) { return room < 3 ? 0 : 1; }
    // Gives the first index of mTables. Room 4 gives 4 % 3 = 1, the same level as room 1 in the
    // other currency. The room must not be negative: -1 % 3 is -1 in C++, which would index before
    // the table.
    static int levelOf(int room) { return room % 3; }
    static const char* levelText(int room);

    // ---- BaseMiniGame ----
    void registerGMEvent(GMBaseScene* scene) override;
    void removeAllGMEvent(GMBaseScene* scene) override;
    void Close() override;
    void subscribeRequest() override;
    void updateMoneyFromGs(double money1, double money2) override;
    void loadFinish() override;
    void initLoadingPlist() override;

    // ---- handlers ----
    void ResponseBauCuaInfo(const GMJsonMessage& message);
    void ResponseUpdateBauCua(const GMJsonMessage& message);
    void ResponseResultBauCua(const GMJsonMessage& message);
    void ResponseBetBauCua(const GMJsonMessage& message);
    void ResponsePrixeBauCua(const GMJsonMessage& message);
    void onGMEventClippingText(const GMJsonMessage& message);
    void ResponseBaucuaChat(const GMJsonMessage& message);
    void ResponseBaucuaChatHistory(const GMJsonMessage& message);
    void ResponseRank(const GMJsonMessage& message);
    void ResponseHistory(const GMJsonMessage& message);
    // The popup buttons "bc_btn1".."bc_btn4": guide, bet history, ranking, trend.
    void openPopupOfButton(int button);
    void showBauCuaTrendPopup();

    // ---- betting ----
    void tapSymbol(int symbol);
    void chooseChip(int index);
    void xacNhan();
    void xoa();
    void datLai();
    void reset();
    void onBauCuaCurrencyToggle();
    void showStatus(int room);
    void showMoneyBet(int room, const std::vector<std::string>& stakes);
    // The six pending stakes as whole numbers joined by "," (no narrowing).
    std::string stakesText() const;

    // ---- result ----
    void doOpenDia(bool peek);
    void doCloseDia();
    void loadHistory(const std::vector<std::string>& dice);
    void insertHistory(const std::string& a, const std::string& b, const std::string& c);
    void updateRunTime();
    void updateDisplayMyMoney();
    void showGMToast(const std::string& text);
    void togglePeek();

    // ---- state, for the tour and the tests ----
    double getSession() const { return mSession; }
    int getRoom() const { return mRoomIndex; }
    const std::string& getLevelText() const { return mLevelText; }
    bool isMoney1() const { return mIsMoney1; }
    // Read straight from the clock, so there is no second copy of the countdown to keep in step.
    int getCountDown() const { return mClock.mCountdown; }
    bool isBetting() const { return mIsBetting; }
    bool hasHeldResult() const { return mHasHeldResult; }
    int getChipValue() const { return mChipValue; }
    // Returns a reference to the live list, so a caller that wants to compare before and after a
    // change must take a copy.
    const std::vector<std::string>& getDiceHistory() const { return mDiceHistory; }
    double shownStake(int symbol) const;
    eng::Sprite* getBoard() const { return mBoard; }
    eng::Label* getSessionLabel() const { return mSessionLabel; }
    eng::Label* getTimerLabel() const { return mTimerLabel; }
    eng::Label* getMoneyLabel() const { return mMoneyLabel; }
    eng::Label* getMyBetLabel(int symbol) const;
    eng::Label* getTotalBetLabel(int symbol) const;
    GMButtonFrame* getSymbolButton(int symbol) const;
    // Null means either an index outside 0..5 or a button that has not been set yet.
    GMButtonFrame* getChipButton(int index) const { return index >= 0 && index < 6 ? mChipButtons[index] : nullptr; }
    GMButtonFrameWithLabel* getConfirmButton() const { return mConfirmButton; }
    GMButtonFrameWithLabel* getCancelButton() const { return mCancelButton; }
    GMButtonFrameWithLabel* getRebetButton() const { return mRebetButton; }
    GMButtonFrame* getCurrencyButton() const { return mCurrencyButton; }
    eng::Sprite* getBowl() const { return mBowl; }
    eng::Sprite* getDie(int i) const { return i >= 0 && i < 3 ? mDice[i] : nullptr; }
    eng::Sprite* getX2Badge() const { return mX2Badge; }
    eng::ui::ListView* getHistoryList() const { return mHistoryStrip.results(); }
    eng::ui::ListView* getStatsList() const { return mHistoryStrip.counts(); }
    GMMiniChat* getChat() const { return mChat; }
    GMClippingText* getBanner() const { return mBanner; }

protected:
    // Protected, so outside code gets a window through make(). Construction only sets the defaults
    // below and creates no widgets.
    Baucua() = default;

private:
    // The stakes of one room, one slot for each symbol, starting at zero. They are doubles because
    // an int would overflow: 2148 taps of the 1000000 chip make 2148000000, above the 32-bit limit
    // of 2147483647, while a double holds whole numbers exactly up to 2^53.
    struct Table
    {
        double pending[kSymbols] = {};
        double lastSent[kSymbols] = {};
        double shown[kSymbols] = {};
    };
    // Looks the room up at the moment of the call. A reference kept across a change of mRoomIndex
    // still points at the old room's stakes, so call it again after a switch. Room 5 resolves to
    // mTables[2][1].
    Table& table() { return mTables[levelOf(mRoomIndex)][currencyOf(mRoomIndex)]; }
    const Table& table() const { return mTables[levelOf(mRoomIndex)][currencyOf(mRoomIndex)]; }
    double balance() const;
    // The round clock's hooks: the replay of a held result and what each counted second shows.
    void attachClock();
    void buildBoard();
    void buildBetting();
    void buildChat();
    void highlightChip(int index);
    void showMyBets(bool yellow);
    void changeRoomTo(int room);
    void tungXucXacXong();
    void showResultNewAPI();
    void stopEffects();

    // Round state.
    double mSession = 0;
    // Must stay within 0..5, since table() indexes with it unchecked.
    int mRoomIndex = 0;
    // Matches the starting room 0 and has to be renewed when the level changes.
    std::string mLevelText = "1K";
    // Repeats what currencyOf(mRoomIndex) says, true for rooms 0-2. table() goes by the room
    // alone, so changing only this flag would leave the stakes of the other currency in use.
    bool mIsMoney1 = true;
    std::vector<std::string> mDiceHistory;
    bool mIsBetting = false;
    std::string mLastDice;
    std::string mLastPrize;
    // Starts as kChips[0], in line with mChipIndex 0; the two must change together.
    int mChipValue = 1000;
    int mChipIndex = 0;
    // Tells whether mHeldResult counts. The message object exists from construction on, so its
    // presence proves nothing.
    bool mHasHeldResult = false;
    // A copy held by value, because handlers receive their message by reference and cannot rely on
    // it after they return.
    GMJsonMessage mHeldResult{""};
    MiniRoundClock mClock;
    // The sizes run the other way round from mTables: the first index ends at 1 and the second at
    // 2. Using the level first would go out of range at level 2. mBetAccepted has the same shape.
    double mPendingTotal[2][3] = {};
    double mPrizeMoney1 = 0;
    double mPrizeMoney2 = 0;
    bool mBetAccepted[2][3] = {};
    // Two entries for six rooms, so rooms share a flag here, unlike mBetAccepted with its six.
    bool mRebetDone[2] = {};
    // Indexed by level first, then currency, as table() does.
    Table mTables[3][2];
    bool mPeekMode = false;
    double mShownMoney = 0;

    // Widgets below the board.
    eng::Sprite* mBoard = nullptr;
    GMButtonFrame* mSymbolButtons[kSymbols] = {};
    eng::Label* mTotalBetLabels[kSymbols] = {};
    eng::Label* mMyBetLabels[kSymbols] = {};
    eng::Label* mSessionLabel = nullptr;
    eng::Label* mTimerLabel = nullptr;
    eng::Sprite* mTimerBg = nullptr;
    eng::Sprite* mBowlBase = nullptr;
    eng::Sprite* mBowlStill = nullptr;
    eng::Sprite* mDice[3] = {};
    eng::Sprite* mShakeSprite = nullptr;
    eng::Sprite* mBowl = nullptr;
    eng::Sprite* mBowlRest = nullptr;
    eng::Sprite* mBowlTimerBg = nullptr;
    eng::Label* mBowlTimerLabel = nullptr;
    eng::Label* mMoneyLabel = nullptr;
    eng::Sprite* mCoinIcon = nullptr;
    eng::Sprite* mKeyPanel = nullptr;
    GMButtonFrameWithLabel* mRebetButton = nullptr;
    GMButtonFrameWithLabel* mConfirmButton = nullptr;
    GMButtonFrameWithLabel* mCancelButton = nullptr;
    GMButtonFrame* mCurrencyButton = nullptr;
    GMButtonFrame* mChipButtons[6] = {};
    GMButtonFrame* mPeekButton = nullptr;
    eng::Sprite* mX2Badge = nullptr;
    // Held by value, so it lives exactly as long as the window; getHistoryList and getStatsList
    // pass on the lists it keeps.
    BaucuaHistoryStrip mHistoryStrip;
    GMClippingText* mBanner = nullptr;
    GMMiniChat* mChat = nullptr;
    GMButtonFrame* mChatButton = nullptr;
};
