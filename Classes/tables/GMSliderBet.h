// The raise slider of the Lieng table: picks an amount from a minimum to a maximum in steps of the
// minimum, shows it and reports every change. GMSliderBetBacay, the Ba Cay bet slider, is the same
// widget starting from the minimum.
#pragma once

#include "engine/scene/Node.h"

#include <functional>

class GMSliderFrame;
namespace eng {
class Label;
}

class GMSliderBet : public eng::Node
{
public:
    using Callback = std::function<void(double amount)>;

    static GMSliderBet* create();
    bool init() override;

    virtual Callback getCallbackSliderBet() const { return mCallback; }
    virtual void setCallbackSliderBet(Callback callback) { mCallback = std::move(callback); }

    // Sets the range (a minimum above the maximum becomes the maximum) and puts the slider back
    // to 0 percent without calling the call-back.
    void setRaiseMoney(double minimum, double maximum);
    // The slider's listener: a percent change recomputes the amount.
    void raiseChange(eng::Ref* slider, int eventType);
    // A new percent (the same one again changes nothing): minimum plus the raw amount rounded to
    // the minimum, capped at the maximum (the maximum at 100 percent); shown, then reported.
    void onRaiseChangePercent(float percent);
    // The amount rounded to a multiple of the minimum (halves to even); 0 below 1. Without a
    // positive minimum the amount stays as it is.
    virtual double roundNumber(double amount) const;

    double mCurrentMoney = 0;  // the chosen amount; the tables read it
    double getMaximum() const { return mMaxMoney; }
    double getMinimum() const { return mMinMoney; }
    GMSliderFrame* getSlider() const { return mSlider; }
    eng::Label* getAmountLabel() const { return mLbMoney; }

protected:
    GMSliderBet() = default;
    // The amount shown after setRaiseMoney: none at Lieng.
    virtual double startAmount() const { return 0; }
    // Ba Cay logs each step of the computation.
    virtual bool logsSteps() const { return false; }

private:
    void initUI();
    void showAmount();

    Callback mCallback;
    GMSliderFrame* mSlider = nullptr;
    eng::Label* mLbMoney = nullptr;
    float mLastPercent = 0;
    double mStepMoney = 0;
    double mMaxMoney = 0;
    double mMinMoney = 0;
};
