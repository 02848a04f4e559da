// The buy-in box of the Lieng and Poker tables: the player picks the money he brings to the table
// between the zone's minimum and maximum multiples of the table bet (the maximum lowered to his
// balance), for sitting down (with the automatic top-up switch) or for a top-up. The two tables
// each keep their own class-wide minimum bet and differ in one refusal text.
#pragma once

#include "Classes/ui/GMImageViewFrame.h"

#include <functional>

class GMButtonFrameWithLabel;
class GMCheckBoxFrame;
class GMSliderFrame;
namespace eng {
class Label;
class Sprite;
}  // namespace eng

class GMGetChipBox : public GMImageViewFrame
{
public:
    static constexpr float kShowSeconds = 0.25f;

    bool init() override;

    // ---- in slot order ----
    virtual std::function<void()> getCallBackOnClose() const { return mCallBackOnClose; }
    virtual void setCallBackOnClose(const std::function<void()>& callback) { mCallBackOnClose = callback; }
    virtual std::function<void()> getCallBackOnAgree() const { return mCallBackOnAgree; }
    virtual void setCallBackOnAgree(const std::function<void()>& callback) { mCallBackOnAgree = callback; }

    // Opens the box for a buy-in (true) or a top-up (false). False, with the box left closed, when
    // the balance does not reach the minimum amount (a toast says so) or when no minimum bet was
    // set (the table has already said so).
    bool showGetChipBox(bool buyIn);
    // The slider's listener; only a change of percent counts.
    void getChipChange(eng::Ref* slider, int eventType);
    // The amount for a slider position, kept within [amountMin, amountMax].
    void onPercent(int percent);
    // The nearest multiple of the minimum bet, halves to the even multiple.
    double roundNumber(double amount) const;

    // The two buttons, as a tap on them ends.
    void onClose();
    void onAgree();

    // The class-wide minimum bet of the table this box belongs to.
    virtual double& sharedMinimum() const = 0;

    bool isBuyIn = true;
    double amountMin = 0;
    double amountMax = 0;
    double amountStep = 0;
    double amountValue = 0;
    double getMinimumBet() const { return mMinimumBet; }

    // The parts, for the tables and the tests.
    GMCheckBoxFrame* getCbAutoTopUp() const { return cbAutoTopUp; }
    bool isAutoTopUp() const;
    GMSliderFrame* getSlider() const { return mSlider; }
    eng::Label* getLbAmount() const { return mLbAmount; }
    eng::Label* getLbMin() const { return mLbMin; }
    eng::Label* getLbMax() const { return mLbMax; }
    eng::Label* getLbTitle() const { return mLbTitle; }
    eng::Label* getLbNotice() const { return mLbNotice; }
    GMButtonFrameWithLabel* getBtnAgree() const { return mBtnAgree; }
    GMButtonFrameWithLabel* getBtnClose() const { return mBtnClose; }

protected:
    GMGetChipBox() = default;
    // The text key of the refusal when the balance is short.
    virtual const char* refusalKey() const { return "txt_notice_not_enough"; }

private:
    void initUI();
    void showAmounts();
    void layout(float labelsY, float sliderY);

    std::function<void()> mCallBackOnClose, mCallBackOnAgree;
    double mMinimumBet = 0;
    int mLastPercent = 0;
    GMCheckBoxFrame* cbAutoTopUp = nullptr;
    GMSliderFrame* mSlider = nullptr;
    eng::Sprite* mSliderBg = nullptr;
    eng::Label* mLbAmount = nullptr;
    eng::Label* mLbMin = nullptr;
    eng::Label* mLbMax = nullptr;
    eng::Label* mLbTitle = nullptr;
    eng::Label* mLbNotice = nullptr;
    GMButtonFrameWithLabel* mBtnAgree = nullptr;
    GMButtonFrameWithLabel* mBtnClose = nullptr;
};
