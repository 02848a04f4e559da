// The raise control of the Poker table: an upward slider with the chosen amount above it and five
// quick buttons (the minimum, twice and three times the last raise, the pot, the maximum). The
// amount is what the player adds on top of the call, in multiples of the minimum.
#pragma once

#include "engine/scene/Node.h"

#include <functional>

class GMButtonFrame;
class GMSliderFrame;
namespace eng {
class Label;
}

class PokerRaiseBar : public eng::Node
{
public:
    static constexpr int kButtons = 5;
    static constexpr int kGrey = 150;

    static PokerRaiseBar* create();
    bool init() override;

    // ---- in slot order ----
    virtual std::function<void(bool)> getCallBackOnEnable() const { return mOnEnable; }
    virtual void setCallBackOnEnable(const std::function<void(bool)>& callback) { mOnEnable = callback; }
    virtual double getRaiseMoney() const { return mRaise; }

    // New limits; the choice goes back to nothing.
    void setRaiseMoney(double minimum, double maximum, double lastRaise, double pot);
    double roundNumber(double amount) const;
    void onRaiseChangePercent(int percent);
    void onButtonChangeRaise(double amount);
    // Highlights quick button `tag` (1 to 5; -1: none) and takes its amount.
    void callbackButton(int tag);
    void onActivVecButton();
    void raiseChange(eng::Ref* slider, int eventType);

    // The amount of quick button `tag` and whether it is available.
    double buttonAmount(int tag) const;
    bool buttonAvailable(int tag) const;
    GMButtonFrame* getButton(int tag) const { return tag >= 1 && tag <= kButtons ? mButtons[tag - 1] : nullptr; }
    GMSliderFrame* getSlider() const { return mSlider; }
    eng::Label* getAmountLabel() const { return mLabel; }
    int getSelected() const { return mSelected; }
    double getStep() const { return mStep; }
    double getMinimum() const { return mMin; }
    double getLastRaise() const { return mLastRaise; }

protected:
    PokerRaiseBar() = default;

private:
    void initUI();
    void showAmount();
    void tell();

    std::function<void(bool)> mOnEnable;
    GMButtonFrame* mButtons[kButtons] = {};
    int mSelected = -1;
    GMSliderFrame* mSlider = nullptr;
    eng::Label* mLabel = nullptr;
    int mLastPercent = 0;
    double mStep = 0, mRaise = 0, mMax = 0, mMin = 0, mLastRaise = 0, mPot = 0;
};
