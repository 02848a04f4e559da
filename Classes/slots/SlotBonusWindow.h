// The frame the bonus pick games and the double-up share: a full-screen dimmed panel that takes
// every touch, the large dialog with its title and money label, the win banner, the boxes the
// player opens, and the money label's counting. The pick games add the once-a-second countdown.
#pragma once

#include "Classes/slots/SlotBonusRules.h"
#include "engine/ui/Layout.h"

#include <functional>
#include <string>
#include <vector>

class GMButtonFrame;
namespace eng {
class Label;
namespace ui {
class ImageView;
}
}  // namespace eng

class SlotBonusWindow : public eng::ui::Layout
{
public:
    eng::Label* getMoneyLabel() const { return mMoneyLabel; }
    eng::Label* getCountdownLabel() const { return mCountdownLabel; }
    eng::Node* getBanner() const { return mBanner; }
    eng::Label* getBannerLabel() const { return mBannerLabel; }
    double getShownAmount() const { return mShown; }

    // The money label counts from the shown amount to shown + amount in 0.5 s.
    void addMoneyHuk(double amount);
    // The money label counts to the target when it differs from the shown amount.
    void setMoneyHuk();
    // The countdown label shows n seconds while n is above 0.
    void setCountTime(int seconds);
    // Once a second for the window's life, shown or hidden.
    void update1s(float seconds);

    // A box's pictures: the closed one (tag 0, no children) or the opened one (tag 1).
    static void closeBox(GMButtonFrame* box);
    static void openBox(GMButtonFrame* box);
    // A picture of the slot sheet at the box's centre.
    static void putPicture(eng::Node* box, const std::string& frame);
    // The amount with dot separators in the box's lower quarter.
    static void putAmount(eng::Node* box, double amount);
    // Outlined text at `height` (a fraction of the box's height) across the box's middle.
    static void putLabel(eng::Node* box, const std::string& text, float size, float height);

protected:
    SlotBonusWindow() = default;
    // The panel, dialog, title and banner (its label at `bannerFontSize`); the countdown label and
    // the once-a-second clock when `countdown`.
    bool initWindow(float bannerFontSize, bool countdown);
    // A closed box on `board` at `at`; a completed tap calls `onTap` unless `locked()` says no.
    GMButtonFrame* makeBox(eng::Node* board, const eng::Vec2& at, std::function<bool()> locked,
                           std::function<void(GMButtonFrame*)> onTap);
    // Opens the window on a new bonus: banner hidden, money label at 0, actions stopped.
    void openWindow();
    // The banner shows `text`; 2.5 s later the window hides and `then` runs.
    void closeWithBanner(const std::string& text, std::function<void()> then);
    // The countdown stops on every pick; the idle seconds start again.
    void pickMade();

    // Something is left to reveal (the countdown only moves then).
    virtual bool remaining() const { return false; }
    virtual void showEndGame() {}

    eng::ui::ImageView* mDialog = nullptr;
    eng::Label* mMoneyLabel = nullptr;
    eng::Label* mCountdownLabel = nullptr;
    eng::Node* mBanner = nullptr;
    eng::Label* mBannerLabel = nullptr;
    double mShown = 0;
    double mTarget = 0;
    SlotBonusRules::Countdown mCountdown;
    float mW = 976;
    float mH = 703;
};

// What the three pick games share beyond the frame: the finish call-back, the two boards (the
// second hidden) and the countdown started when a bonus opens.
class SlotPickGame : public SlotBonusWindow
{
public:
    const std::function<void()>& getCallbackFinish() const { return mFinish; }
    void setCallbackFinish(std::function<void()> finish) { mFinish = std::move(finish); }
    eng::Node* getBoardOne() const { return mBoard1; }
    eng::Node* getBoardTwo() const { return mBoard2; }

protected:
    SlotPickGame() = default;
    // The frame, the countdown and both boards.
    bool initPickGame();
    // The board to pick from shows, the boards unlock and the 15 s countdown starts.
    void startPicking();
    // Hides the window and runs the finish call-back.
    void finish();

    std::function<void()> mFinish;
    eng::Node* mBoard1 = nullptr;
    eng::Node* mBoard2 = nullptr;
    bool mLock1 = true;
    bool mLock2 = true;
};
