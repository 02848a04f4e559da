/*
 * Keeps one amount, mRaise, that two inputs can set: the slider through raiseChange and the quick
 * buttons through callbackButton. Either way the listener hears whether the amount is above 0 and
 * the label is redrawn. setRaiseMoney has to supply the limits first, as the slider step, the
 * button amounts and their availability all come from them. The last slider percentage and the
 * selected button are remembered so that repeated events change nothing.
 */
#include "Classes/betting/PokerRaiseBar.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "Classes/ui/GMSliderFrame.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include <cmath>
#include <string>

namespace {

const eng::Vec2 kButtonPlaces[PokerRaiseBar::kButtons] = {
    {67, 73.37f}, {70.26f, 156.9f}, {71.72f, 239.49f}, {71.3f, 321.99f}, {67.91f, 404.53f}};

std::string frameOf(int tag, bool pressed)
{
    return "pk_raise_" + std::to_string(tag) + (pressed ? "b.png" : "a.png");
}

}  // namespace

PokerRaiseBar* PokerRaiseBar::create()
{
    auto* bar = new PokerRaiseBar();
    return eng::autoreleaseIfInitialized(bar, bar->init());
}

bool PokerRaiseBar::init()
{
    if (!eng::Node::init()) return false;
    initUI();
    setVisible(false);
    GMCommon::autoScaleNode(this);
    return true;
}

void PokerRaiseBar::initUI()
{
    GMImageViewFrame* frame = GMImageViewFrame::create(kKeyPoker, "bg_scroll_right.png");
    frame->setTouchEnabled(true);
    // The anchor is the lower right corner, so a bar placed at the right edge of the screen
    // extends left and up from there.
    frame->setAnchorPoint(eng::Vec2(1.0f, 0.0f));
    addChild(frame);

    eng::Sprite* moneyBg = GMDialogParts::sprite(kKeyPoker, "poker_bkg_red.png");
    moneyBg->setPosition(eng::Vec2(38.88f, 592.53f));
    frame->addChild(moneyBg, 1);
    mLabel = GMDialogParts::label(GMCommon::convertMoney(0), kFontSystem3Bold, 36);
    mLabel->setTextColor(eng::Color4B(255, 224, 102, 250));
    mLabel->setPosition(eng::Vec2(80, 56));
    moneyBg->addChild(mLabel);

    eng::Sprite* raiseBg = GMDialogParts::sprite(kKeyPoker, "poker_bg_raise.png");
    // The slider is a horizontal one; as a child of this turned plate it stands upright, and its
    // position is given in the plate's unturned coordinates.
    raiseBg->setRotation(-90);
    raiseBg->setPosition(eng::Vec2(177.21f, 353.29f));
    frame->addChild(raiseBg, 1);
    mSlider = GMSliderFrame::create();
    mSlider->GMloadBarTexture(kKeyPoker, "poker_fill_bar_x2.png");
    mSlider->GMloadSlidBallTextures(kKeyPoker, "poker_roll_hand2.png", "poker_roll_hand2.png");
    mSlider->GMloadProgressBarTexture(kKeyPoker, "poker_fill_bar_x1.png");
    mSlider->setPosition(eng::Vec2(303.79f, 67.28f));
    mSlider->addEventListener([this](eng::Ref* s, eng::ui::Slider::EventType t) { raiseChange(s, int(t)); });
    raiseBg->addChild(mSlider);

    eng::Sprite* panel = GMDialogParts::sprite(kKeyPoker, "pk_bg_rasie.png");
    panel->setPosition(eng::Vec2(271.81f, 323.25f));
    frame->addChild(panel, 1);
    for (int tag = 1; tag <= kButtons; ++tag) {
        GMButtonFrame* button = GMButtonFrame::create(kKeyPoker, frameOf(tag, false), kKeyPoker, frameOf(tag, true));
        if (!button) continue;
        button->setTag(tag);
        button->setName("pk_raise_" + std::to_string(tag));
        button->setPosition(kButtonPlaces[tag - 1]);
        button->addTouchEventListener([this, button, tag](eng::Ref*, eng::ui::Widget::TouchEventType t) {
            // Unavailable buttons are only dimmed to kGrey (150) and still receive touches, so the
            // opacity is what blocks them here.
            if (button->getOpacity() < 200) return;
            using T = eng::ui::Widget::TouchEventType;
            button->setScale(t == T::BEGAN || t == T::MOVED ? 1.1f : 1.0f);
            if (t != T::ENDED) return;
            // Choosing an amount calls the owner's listener, which might release the bar before
            // callbackButton returns.
            eng::RefPtr<PokerRaiseBar> keep(this);
            callbackButton(tag);
        });
        panel->addChild(button);
        mButtons[tag - 1] = button;
    }
}

void PokerRaiseBar::tell()
{
    if (mOnEnable) mOnEnable(mRaise > 0);
}

void PokerRaiseBar::showAmount() { mLabel->setString(GMCommon::convertMoney(mRaise)); }

double PokerRaiseBar::roundNumber(double amount) const
{
    // Without a positive minimum there is no unit to round to, and the division is avoided. With a
    // minimum of 100, 250 becomes 200 and 350 becomes 400.
    if (!(mMin > 0)) return amount;
    return std::nearbyint(amount / mMin) * mMin;  // halves to the even multiple
}

void PokerRaiseBar::setRaiseMoney(double minimum, double maximum, double lastRaise, double pot)
{
    mSlider->setPercent(0);
    mRaise = 0;
    if (mOnEnable) mOnEnable(false);
    mMin = minimum;
    mMax = maximum;
    mLastRaise = lastRaise;
    mPot = pot;
    eng::log("pCurrentPOT : %.0f", pot);
    // The last raise is lifted to the minimum as given, before that minimum is capped by the
    // maximum. With minimum 200, maximum 150 and last raise 50, mLastRaise becomes 200, mMin 150
    // and mStep 0.
    if (mLastRaise < mMin) mLastRaise = mMin;
    eng::log("Min: %.0f, Max: %.0f, lastRaise: %.0f", mMin, mMax, mLastRaise);
    if (mMin > mMax) mMin = mMax;
    mStep = (mMax - mMin) / 100;
    mLastPercent = 0;
    mLabel->setString(GMCommon::convertMoney(0));
    onActivVecButton();
    // Dropping the selection lets the same button be chosen again under the new limits;
    // callbackButton ignores a tag that is already selected.
    callbackButton(-1);
}

double PokerRaiseBar::buttonAmount(int tag) const
{
    switch (tag) {
    case 1: return mMin;
    case 2: return 2 * mLastRaise;
    case 3: return 3 * mLastRaise;
    case 4: return mPot;
    case 5: return mMax;
    default: return 0;
    }
}

bool PokerRaiseBar::buttonAvailable(int tag) const
{
    if (tag == 5) return true;
    // When the minimum reaches the maximum, going all the way is the one choice left, so button 5
    // alone stays available.
    if (!(mMin < mMax)) return false;
    switch (tag) {
    case 1: return mMin > 0 && std::floor(mMax / mMin) >= 1;
    // Asks whether the multiple fits under the maximum: with maximum 1000 and last raise 400 the
    // quotient 2.5 floors to 2, so twice is offered and three times is not.
    case 2: return mLastRaise > 0 && std::floor(mMax / mLastRaise) >= 2;
    case 3: return mLastRaise > 0 && std::floor(mMax / mLastRaise) >= 3;
    case 4: return !(mMax < mPot);
    default: return false;
    }
}

void PokerRaiseBar::onActivVecButton()
{
    for (int tag = 1; tag <= kButtons; ++tag) {
        GMButtonFrame* button = mButtons[tag - 1];
        if (!button) continue;
        const bool available = buttonAvailable(tag);
        button->setOpacity(available ? 255 : kGrey);
        button->setColor(available ? eng::Color3B::WHITE : eng::Color3B(127, 127, 127));
    }
}

void PokerRaiseBar::callbackButton(int tag)
{
    if (tag == mSelected) return;
    for (int t = 1; t <= kButtons; ++t) {
        GMButtonFrame* button = mButtons[t - 1];
        if (!button) continue;
        // The chosen button shows its pressed picture as its normal one.
        const bool chosen = t == tag;
        button->loadFrameTextureNormal(kKeyPoker, frameOf(t, chosen));
        button->loadFrameTexturePressed(kKeyPoker, frameOf(t, !chosen));
    }
    mSelected = tag;
    // Tag -1 falls outside this range, so clearing the highlight leaves the amount as it is.
    if (tag >= 1 && tag <= kButtons) onButtonChangeRaise(float(buttonAmount(tag)));
}

void PokerRaiseBar::onButtonChangeRaise(double amount)
{
    mRaise = amount;
    // A step of 0 would divide by zero, so it counts as the full slider, like an amount at the
    // maximum.
    const int percent = amount >= mMax || !(mStep > 0) ? 100 : int(std::floor(amount / mStep));
    mSlider->setPercent(percent);
    // Remembering the position protects the exact amount. With minimum 100 and maximum 1000 the
    // step is 9, and a button worth 250 puts the slider at 27; an event repeating 27 is ignored,
    // where recalculating would give 243, rounded to 200.
    mLastPercent = mSlider->getPercent();
    tell();
    showAmount();
}

void PokerRaiseBar::raiseChange(eng::Ref* slider, int eventType)
{
    if (eventType != int(eng::ui::Slider::EventType::ON_PERCENTAGE_CHANGED)) return;
    auto* frame = dynamic_cast<eng::ui::Slider*>(slider);
    if (!frame) return;
    onRaiseChangePercent(frame->getPercent());
    // The slider's amount is taken first; then the highlight goes, as the amount no longer comes
    // from a button.
    callbackButton(-1);
}

void PokerRaiseBar::onRaiseChangePercent(int percent)
{
    if (percent == mLastPercent) return;
    mLastPercent = percent;
    // The top end gives the maximum itself, even if it is no multiple of the minimum. Low
    // positions can round to nothing: with step 9 and minimum 100, 5 percent is 45, which becomes
    // 0 and is reported as no raise.
    mRaise = percent >= 100 ? mMax : roundNumber(percent * mStep);
    tell();
    showAmount();
}
