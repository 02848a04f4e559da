/*
 * Turns the position of a slider into an amount of money between two limits. setRaiseMoney fixes
 * the range and the value of one percent; after that each drag passes through raiseChange to
 * onRaiseChangePercent, which rounds, caps, shows and reports the amount. The range must be set
 * before the slider is used, because until then both limits are 0.
 */
#include "Classes/tables/GMSliderBet.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "Classes/ui/GMSliderFrame.h"
#include "engine/base/Log.h"
#include "engine/text/Label.h"

#include <cmath>

// The node is handed to autorelease only after init succeeds, so a caller who wants to keep it
// must add it to a parent or retain it; a failed one is deleted here and null is returned.
GMSliderBet* GMSliderBet::create()
{
    auto* node = new GMSliderBet();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool GMSliderBet::init()
{
    if (!eng::Node::init()) return false;
    initUI();
    // The slider starts hidden, so the table has to show it when a bet is due.
    setVisible(false);
    GMCommon::autoScaleNode(this);
    return true;
}

void GMSliderBet::initUI()
{
    auto* frame = GMImageViewFrame::create(kKeyPoker, "bg_scroll_right.png");
    frame->setTouchEnabled(true);
    frame->setAnchorPoint(eng::Vec2(1.0f, 0.0f));
    frame->setPosition(eng::Vec2::ZERO);
    addChild(frame);

    // A missing image gives an empty sprite instead of null, so the positions and children set
    // below still work.
    auto sprite = [](const char* name) {
        eng::Sprite* s = GMImageManager::getInstance()->sprite(kKeyPoker, name);
        return s ? s : eng::Sprite::create();
    };
    eng::Sprite* moneyBg = sprite("poker_bkg_red.png");
    moneyBg->setPosition(eng::Vec2(78.88f, 592.53f));
    frame->addChild(moneyBg, 1);
    mLbMoney = eng::Label::createWithTTF("", kFontSystem3Bold, 36);
    mLbMoney->setTextColor(eng::Color4B(255, 224, 102, 250));
    mLbMoney->setPosition(eng::Vec2(80, 56));
    moneyBg->addChild(mLbMoney);

    eng::Sprite* raiseBg = sprite("poker_bg_raise.png");
    // The slider is a child of this turned background, so it turns with it, and its position is
    // measured along the turned axes.
    raiseBg->setRotation(-90);
    raiseBg->setPosition(eng::Vec2(217.21f, 353.29f));
    frame->addChild(raiseBg, 1);
    mSlider = GMSliderFrame::create();
    mSlider->GMloadBarTexture(kKeyPoker, "poker_fill_bar_x2.png");
    mSlider->GMloadProgressBarTexture(kKeyPoker, "poker_fill_bar_x1.png");
    mSlider->GMloadSlidBallTextures(kKeyPoker, "poker_roll_hand2.png", "poker_roll_hand2.png");
    mSlider->setPosition(eng::Vec2(303.79f, 67.28f));
    mSlider->addEventListener([this](eng::Ref* slider, eng::ui::Slider::EventType type) { raiseChange(slider, int(type)); });
    raiseBg->addChild(mSlider);
}

void GMSliderBet::showAmount() { mLbMoney->setString(GMCommon::convertMoney(mCurrentMoney)); }

void GMSliderBet::setRaiseMoney(double minimum, double maximum)
{
    mSlider->setPercent(0);
    mMaxMoney = maximum;
    mMinMoney = minimum;
    eng::log("Min: %1.0f, Max: %1.0f", minimum, maximum);
    if (mMinMoney > mMaxMoney) mMinMoney = mMaxMoney;
    // One percent of the range, taken after the minimum was corrected: 100 to 1100 gives 10 per
    // percent. A minimum of 500 with a maximum of 200 becomes 200 to 200, with a step of 0.
    mStepMoney = (mMaxMoney - mMinMoney) / 100;
    // Both sliders start over from 0 percent, so a drag back to the percent handled before the
    // reset still moves the amount.
    mLastPercent = 0;
    if (logsSteps()) eng::log("onePerMoney: %f", mStepMoney);
    mCurrentMoney = startAmount();
    showAmount();
}

void GMSliderBet::raiseChange(eng::Ref* slider, int eventType)
{
    // Other slider events, such as press and release, carry no new percent and are ignored.
    if (eventType != int(eng::ui::Slider::EventType::ON_PERCENTAGE_CHANGED)) return;
    auto* frame = dynamic_cast<eng::ui::Slider*>(slider);
    if (!frame) return;
    if (logsSteps()) eng::log("percent: %f", float(frame->getPercent()));
    onRaiseChangePercent(float(frame->getPercent()));
}

// With a minimum of 100, an amount of 250 is 2.5 times and gives 200, while 350 is 3.5 times and
// gives 400.
double GMSliderBet::roundNumber(double amount) const
{
    if (amount < 1) return 0;
    if (!(mMinMoney > 0)) return amount;
    const double times = amount / mMinMoney;
    const double rounded = std::nearbyint(times) * mMinMoney;  // the default mode rounds halves to even
    if (logsSteps()) {
        eng::log("boiSo : %f", times);
        eng::log("money : %f", rounded);
    }
    return rounded;
}

void GMSliderBet::onRaiseChangePercent(float percent)
{
    // Repeated events for the same percent stop here, so the call-back hears of each position
    // once.
    if (percent == mLastPercent) return;
    if (logsSteps()) eng::log("currPer: %f", mLastPercent);
    mLastPercent = percent;
    const double raw = percent * mStepMoney;
    if (logsSteps()) eng::log("rMoney: %f", raw);
    // From 100 to 1100, 37 percent is 370 raw, rounded to 400, which makes 500.
    mCurrentMoney = mMinMoney + roundNumber(raw);
    // Rounding can miss the maximum on both sides. From 300 to 800, 95 percent is 475, rounded to
    // 600, and the sum of 900 is cut to 800. From 300 to 1000, 100 percent would round 700 to 600
    // and stop at 900, so the end of the slider is set to the maximum directly.
    if (mSlider->getPercent() >= 100 || mCurrentMoney > mMaxMoney) mCurrentMoney = mMaxMoney;
    if (logsSteps()) {
        eng::log("moneyRound: %f", mCurrentMoney);
        eng::log("raiseMoney: %f", mCurrentMoney);
    }
    showAmount();
    if (mCallback) mCallback(mCurrentMoney);
}
