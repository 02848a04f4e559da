// The floating three-by-three slot machines (game 20, the farm, and game 21, the diamond eggs): a
// draggable window over any screen carrying the launcher, with 20 fixed paylines to choose from,
// three rooms (bets 100, 1000, 10000) each with its pot, single, automatic and fast spins, and its
// line choice, history, honours and help popups. It speaks only to the mini-game server ("220" to
// "224"); the launcher routes the replies to it. It drives its reel set as its GMSlotDelegate.
#pragma once

#include "Classes/minigames/BaseMiniGame.h"
#include "Classes/minigames/GMMiniSlotWindow.h"
#include "Classes/slots/GMSlotDelegate.h"
#include "Classes/slots/SlotEffectRunner.h"
#include "Classes/slots/SlotPot.h"
#include "Classes/slots/SlotSpinResult.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

class GMButtonFrame;
class GMRolller;
class SlotChonDongPopup;
class SlotHuongDanPopup;
class SlotListPopup;
namespace eng {
class Label;
class Sprite;
}  // namespace eng

class GMMiniSlot : public BaseMiniGame, public GMSlotDelegate, public GMMiniSlotWindow
{
public:
    static constexpr std::array<double, 3> kBets = {100, 1000, 10000};
    static constexpr float kPotPollSeconds = SlotPot::kPollSeconds;
    static constexpr float kToastSeconds = 2.5f;
    static constexpr char kNameToast[] = "gm_toast";

    // What tells the two machines apart.
    struct Theme
    {
        int game;
        const char* windowName;
        const char* sheet;
        const char* prefix;  // of every picture: "nongtrai_" or "tps_"
        eng::Vec2 backgroundAt;
    };
    static const Theme& farm();      // game 20
    static const Theme& diamonds();  // game 21

    // Not initialised: the launcher calls init with its screen.
    static GMMiniSlot* make(const Theme& theme);
    // Both windows' factories under their names.
    static void registerInRegistry();

    // ---- BaseMiniGame ----
    void registerGMEvent(GMBaseScene*) override {}
    void removeAllGMEvent(GMBaseScene*) override {}
    void subscribeRequest() override;
    void loadFinish() override;
    void initLoadingPlist() override;

    // ---- GMSlotDelegate ----
    float showResult() override;
    void updateButtonStateSpin(bool enable, bool autoSpin) override;
    bool hasMiniGame() override { return false; }

    // ---- GMMiniSlotWindow: the launcher's "220", "221" and "224" ----
    void onGMEventSubscribe(const std::string& jackpots, double money) override;
    void onGMEventQuay(bool success, const std::string& fields) override;
    void onGMEventUpdateHu(const std::string& jackpots) override;

    // ---- the player's taps ----
    void onSpinButton();
    void onAutoSpinToggle();
    void onFastToggle();
    void onRoom(int room);
    void onLineButton();
    void onHistoryButton();
    void onHonoursButton();
    void onHelpButton();

    // Pot polling: a negative time asks at once, then every 2 s of frames.
    void updateHuvang1s(float seconds);
    void updateJackValues(double value, bool animate);
    void showGMToast(const std::string& text);

    // For the tests and the tour.
    const Theme& getTheme() const { return mTheme; }
    GMRolller* getRolller() const { return mRolller; }
    eng::Sprite* getBackground() const { return mBackground; }
    GMButtonFrame* getSpinButton() const { return mSpinButton; }
    GMButtonFrame* getAutoSpinButton() const { return mAutoSpinButton; }
    GMButtonFrame* getFastButton() const { return mFastButton; }
    GMButtonFrame* getRoomButton(int room) const { return room >= 0 && room < 3 ? mRoomButtons[room] : nullptr; }
    eng::Label* getRoomLabel(int room) const { return room >= 0 && room < 3 ? mRoomLabels[room] : nullptr; }
    GMButtonFrame* getLineButton() const { return mLineButton; }
    GMButtonFrame* getQuitButton() const { return mQuitButton; }
    GMButtonFrame* getHistoryButton() const { return mHistoryButton; }
    GMButtonFrame* getHonoursButton() const { return mHonoursButton; }
    GMButtonFrame* getHelpButton() const { return mHelpButton; }
    eng::Label* getPotLabel() const { return mPotLabel; }
    eng::Label* getLineCountLabel() const { return mLineCountLabel; }
    SlotChonDongPopup* getLinePopup() const { return mLinePopup; }
    SlotHuongDanPopup* getHelpPopup() const { return mHelpPopup; }
    // The open history or honours list (null when none is open).
    SlotListPopup* getListPopup() const;
    // 0 win, 1 jackpot, 2 big win, 3 super win.
    eng::Sprite* getEffect(int which) const { return which >= 0 && which < 4 ? mEffects[which] : nullptr; }
    const std::array<double, 3>& getRoomPots() const { return mRoomPots; }
    double getShownPot() const { return mShownPot; }

protected:
    explicit GMMiniSlot(const Theme& theme) : mTheme(theme) {}

private:
    std::string picture(const char* name) const { return std::string(mTheme.prefix) + name; }
    GMButtonFrame* zoomButton(const char* name, const eng::Vec2& at, void (GMMiniSlot::*action)());
    GMButtonFrame* pressButton(const char* name, const eng::Vec2& at, void (GMMiniSlot::*action)());
    eng::Label* buttonLabel(GMButtonFrame* button, const std::string& text, float size, const eng::Color4B& outline);
    void initRoller();
    void initEffect();
    // A refused or unreadable spin: the toast, the spin button back, auto spin off.
    void refusedSpin(const std::string& reason, bool askBalance);
    void autoSpinOff();
    // Reads "a,b,c" into the room pots; false (nothing changed) for another number of parts.
    bool readPots(const std::string& jackpots);
    void runEffect(eng::Sprite* effect, double won, const SlotEffectRunner::Steps& steps);
    void openList(bool history);

    Theme mTheme;
    eng::Sprite* mBackground = nullptr;
    GMButtonFrame* mSpinButton = nullptr;
    GMButtonFrame* mAutoSpinButton = nullptr;
    GMButtonFrame* mFastButton = nullptr;
    GMButtonFrame* mRoomButtons[3] = {};
    GMButtonFrame* mLineButton = nullptr;
    GMButtonFrame* mQuitButton = nullptr;
    GMButtonFrame* mHistoryButton = nullptr;
    GMButtonFrame* mHonoursButton = nullptr;
    GMButtonFrame* mHelpButton = nullptr;
    eng::Label* mAutoLabel = nullptr;
    eng::Label* mFastLabel = nullptr;
    eng::Label* mRoomLabels[3] = {};
    eng::Label* mLineCountLabel = nullptr;
    eng::Label* mPotLabel = nullptr;
    GMRolller* mRolller = nullptr;
    SlotChonDongPopup* mLinePopup = nullptr;
    SlotHuongDanPopup* mHelpPopup = nullptr;
    eng::Sprite* mEffects[4] = {};  // win, jackpot, big win, super win
    std::array<double, 3> mRoomPots = {0, 0, 0};
    double mShownPot = 0;
    SlotPot mPot;
    int mWinClass = 0;
    int mSpinRoom = 0;  // the room the spin under way was sent in
};
