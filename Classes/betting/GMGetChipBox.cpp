/*
 * Works out the money range a player may bring to a table, lets a slider pick from it, and reports
 * the result through two call-backs. showGetChipBox must run before the slider or the buttons mean
 * anything: it checks the shared minimum bet and the balance, and fixes the range and the step.
 * From then on slider events pass through getChipChange to onPercent, which keeps amountValue and
 * its label in step. A confirm hides the box, runs the agree call-back and then the close one,
 * while the close button runs just the latter. The owner reads amountValue itself, as neither
 * call-back carries it.
 */
#include "Classes/betting/GMGetChipBox.h"

#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/screens/GMSelectGame.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMButtonUtils.h"
#include "Classes/ui/GMCheckBoxFrame.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMPanelFrame.h"
#include "Classes/ui/GMSliderFrame.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include <algorithm>
#include <cmath>

namespace {

const eng::Size kBoxSize(904, 585);
// A top-up hides the switch and its notice, so its labels and slider sit 40 lower than those of a
// buy-in.
constexpr float kBuyInLabelsY = 387.5f, kBuyInSliderY = 306.19f;
constexpr float kTopUpLabelsY = 347.5f, kTopUpSliderY = 266.19f;
constexpr float kLabelInset = 40.0f;
const eng::Color4B kPale(255, 240, 160, 255);

eng::Color4B color(const GMColor4B& c) { return eng::Color4B(c.r, c.g, c.b, c.a); }

}  // namespace

bool GMGetChipBox::init()
{
    // The parts are built only on a base that came up; a false here makes create() fail as well.
    if (!GMImageViewFrame::init()) return false;
    initUI();
    return true;
}

void GMGetChipBox::initUI()
{
    GMCommon* common = GMCommon::getInstance();
    loadTexture("loading/load_sys_dialog4.png");
    // Turned off before the size is set, so that the box keeps kBoxSize and not the size of its
    // texture.
    ignoreContentAdaptWithSize(false);
    setContentSize(kBoxSize);
    setPosition(eng::Vec2(667, 360));
    setTouchEnabled(true);  // the box takes the touches that fall on it
    const float width = kBoxSize.width;

    GMPanelFrame::addInnerBackground(this, eng::Vec2(33.81f, 105.27f), eng::Size(840, 395));

    mBtnClose = GMButtonFrameWithLabel::create(kKeySysDialog, "sys_close2.png", kKeySysDialog, "sys_close2.png");
    if (mBtnClose) {
        mBtnClose->setName("getchip_close");
        mBtnClose->setPosition(eng::Vec2(891.63f, 562.98f));
        GMDialogParts::onPress(mBtnClose, [this] { onClose(); });
        addChild(mBtnClose, 2);
    }
    mBtnAgree = GMButtonUtils::getInstance()->createConfirm2();
    if (mBtnAgree) {
        mBtnAgree->setName("getchip_agree");
        mBtnAgree->setPosition(eng::Vec2(width / 2, 54.17f));
        GMDialogParts::onPress(mBtnAgree, [this] { onAgree(); });
        addChild(mBtnAgree, 2);
    }

    eng::Sprite* plate = GMDialogParts::sprite(kKeySysDialog, "sys_title_com.png");
    plate->setPosition(eng::Vec2(width / 2, 567.94f));
    addChild(plate, 99);
    mLbTitle = GMDialogParts::label(common->getStringforKey("txt_notice_getchip_title"), kFontSystem3Bold, 30);
    mLbTitle->setName("getchip_title");
    mLbTitle->setPosition(eng::Vec2(247.77f, 29.09f));
    plate->addChild(mLbTitle);

    mSliderBg = GMDialogParts::sprite(kKeyPoker, "poker_fill2.png");
    addChild(mSliderBg, 1);
    mSlider = GMSliderFrame::create();
    mSlider->GMloadBarTexture(kKeyPoker, "poker_fill_bar2.png");
    mSlider->GMloadSlidBallTextures(kKeyPoker, "poker_roll_hand.png", "poker_roll_hand.png");
    mSlider->GMloadProgressBarTexture(kKeyPoker, "poker_fill_bar.png");
    mSlider->setName("getchip_slider");
    mSlider->addEventListener([this](eng::Ref* slider, eng::ui::Slider::EventType type) { getChipChange(slider, int(type)); });
    // The slider is a child of its background, which is why layout places it in the background's
    // own coordinates and moving the background moves both.
    mSliderBg->addChild(mSlider);

    mLbAmount = GMDialogParts::label("", kFontSystem3Bold, 40);
    mLbAmount->setName("getchip_amount");
    mLbAmount->setTextColor(color(kColorMoneyWin));
    mLbAmount->enableOutline(eng::Color4B::BLACK, 2);
    addChild(mLbAmount, 2);
    mLbMin = GMDialogParts::label("", kFontSystem3Bold, 30);
    mLbMax = GMDialogParts::label("", kFontSystem3Bold, 30);
    mLbMin->setName("getchip_min");
    mLbMax->setName("getchip_max");
    for (eng::Label* label : {mLbMin, mLbMax}) {
        label->setTextColor(kPale);
        label->enableOutline(eng::Color4B::BLACK, 1);
        addChild(label, 2);
    }

    cbAutoTopUp = GMCheckBoxFrame::create(kKeyRes, "remember1.png", kKeyRes, "remember2.png");
    cbAutoTopUp->setName("getchip_auto_topup");
    // The switch starts on. Later openings only show or hide it, so the player's last choice stays
    // for as long as the box lives.
    cbAutoTopUp->setSelected(true);
    addChild(cbAutoTopUp, 2);
    const std::string notice = common->getEnableChangeRevedoz() ? common->getRevedozForKey("poker_notice_get_chip")
                                                                : common->getStringforKey("poker_notice_get_chip");
    mLbNotice = GMDialogParts::label(notice, kFontSystem3Medium, 30);
    mLbNotice->setName("getchip_notice");
    mLbNotice->setTextColor(kPale);
    mLbNotice->setAnchorPoint(eng::Vec2(0, 0.5f));
    addChild(mLbNotice, 2);

    // A first layout, so that the parts have places before any opening; showGetChipBox lays them
    // out again for its mode.
    layout(kBuyInLabelsY, kBuyInSliderY);
    setVisible(false);
}

void GMGetChipBox::layout(float labelsY, float sliderY)
{
    const float centre = kBoxSize.width / 2;
    mSliderBg->setPosition(eng::Vec2(centre, sliderY));
    const eng::Size bg = mSliderBg->getContentSize();
    mSlider->setPosition(eng::Vec2(bg.width / 2, bg.height / 2));
    // The limit labels stand kLabelInset inside the ends of the slider background. With a
    // background 640 wide, centre is 452, left is 452 - 320 + 40 = 172 and right is 732; the
    // switch then lands at 452 - 210 = 242 and its notice at 317.
    const float left = centre - bg.width / 2 + kLabelInset, right = centre + bg.width / 2 - kLabelInset;
    mLbAmount->setPosition(eng::Vec2(centre, labelsY));
    mLbMin->setPosition(eng::Vec2(left, labelsY));
    mLbMax->setPosition(eng::Vec2(right, labelsY));
    // Three quarters of the way from the centre to the left label.
    const float boxX = centre + 0.75f * (left - centre);
    cbAutoTopUp->setPosition(eng::Vec2(boxX, 186.31f));
    mLbNotice->setPosition(eng::Vec2(boxX + 75, 186.31f));
}

// False until initUI has made the switch. A top-up merely hides it, so the answer is then still
// the last selection.
bool GMGetChipBox::isAutoTopUp() const { return cbAutoTopUp && cbAutoTopUp->isSelected(); }

double GMGetChipBox::roundNumber(double amount) const
{
    // With no minimum bet there is nothing to round to, and the division below would be by zero.
    // With a minimum of 500, 1250 gives 2.5 and so 1000, while 1750 gives 3.5 and so 2000.
    if (!(mMinimumBet > 0)) return amount;
    return std::nearbyint(amount / mMinimumBet) * mMinimumBet;  // the default mode rounds halves to even
}

bool GMGetChipBox::showGetChipBox(bool buyIn)
{
    // Set before the checks, so the mode and the texts are already those of the new request even
    // when the box is then refused.
    isBuyIn = buyIn;
    GMCommon* common = GMCommon::getInstance();
    mLbNotice->setVisible(buyIn);
    cbAutoTopUp->setVisible(buyIn);
    mLbTitle->setString(common->getStringforKey(buyIn ? "txt_notice_getchip_title" : "txt_notice_save_money"));
    if (buyIn)
        layout(kBuyInLabelsY, kBuyInSliderY);
    else
        layout(kTopUpLabelsY, kTopUpSliderY);

    // The money type picks which of the two balances counts, both for the refusal and for the
    // upper limit.
    const GM_ME_Data& me = common->mMe;
    const double balance = me.mMoneyType ? me.mMoney1 : me.mMoney2;
    // Without a minimum bet every amount would be 0 and the rounding would divide by it.
    const double minimum = sharedMinimum();
    if (!(minimum > 0)) {
        eng::log("GMGetChipBox: no minimum bet, box not opened");
        return false;
    }
    const int zone = me.mZoneID;
    const double low = minimum * GMSelectGame::GetkMinZoneByID(zone);
    // A balance equal to the lowest amount still opens the box, with a range of that single
    // amount.
    if (low > balance) {
        if (auto* screen = dynamic_cast<GMBaseScene*>(eng::Director::getInstance()->getRunningScene()))
            screen->showGMToast(common->getStringforKey(refusalKey()));
        return false;
    }
    // A copy of the shared value, which onAgree clears; rounding and getMinimumBet go on working
    // from the copy.
    mMinimumBet = minimum;
    amountMin = low;
    amountMax = std::min(minimum * GMSelectGame::GetkMaxZoneByID(zone), balance);
    // Rounded down, so 100 steps never pass the maximum. From 10000 to 55000 the step is 450; a
    // range under 100 gives a step of 0, and every position short of the end then means the
    // minimum.
    amountStep = std::floor((amountMax - amountMin) / 100);
    // Set ahead of the slider, so a change event for 50 is ignored by onPercent and the amount is
    // worked out here instead.
    mLastPercent = 50;
    mSlider->setPercent(50);
    // With a range of 10000 to 55000 and a minimum bet of 1000, half way is 50 × 450 = 22500,
    // which rounds to 22000 and gives 32000. The upper bound is never below the lower one, as
    // std::clamp requires.
    amountValue = std::clamp(amountMin + roundNumber(50 * amountStep), amountMin, std::max(amountMin, amountMax));
    showAmounts();
    GMCommon::createActionShowPopup(this, kShowSeconds);
    return true;
}

void GMGetChipBox::showAmounts()
{
    mLbAmount->setString(GMCommon::convertMoney(amountValue));
    mLbMin->setString(GMCommon::convertMoney(amountMin));
    mLbMax->setString(GMCommon::convertMoney(amountMax));
}

void GMGetChipBox::getChipChange(eng::Ref* slider, int eventType)
{
    if (eventType != int(eng::ui::Slider::EventType::ON_PERCENTAGE_CHANGED)) return;
    auto* frame = dynamic_cast<eng::ui::Slider*>(slider);
    if (frame) onPercent(frame->getPercent());
}

void GMGetChipBox::onPercent(int percent)
{
    // A repeated event for the same percent would only set the same text again.
    if (percent == mLastPercent) return;
    mLastPercent = percent;
    // The rounding to the minimum bet can pass the balance: keep the amount inside the range.
    if (percent >= 100)
        amountValue = amountMax;
    else
        amountValue = std::clamp(amountMin + roundNumber(percent * amountStep), amountMin, std::max(amountMin, amountMax));
    mLbAmount->setString(GMCommon::convertMoney(amountValue));
}

void GMGetChipBox::onClose()
{
    setVisible(false);
    if (mCallBackOnClose) mCallBackOnClose();
}

void GMGetChipBox::onAgree()
{
    setVisible(false);
    if (mCallBackOnAgree) {
        // Cleared before the call-back, so whatever the call-back opens next must set its own
        // minimum. The amount and the box's copy of the bet stay readable.
        sharedMinimum() = 0;
        // The call-back may close the table and with it this box.
        eng::RefPtr<GMGetChipBox> keep(this);
        mCallBackOnAgree();
        if (mCallBackOnClose) mCallBackOnClose();
        return;
    }
    // With no agree call-back the confirm is a plain close, and the shared minimum keeps its
    // value.
    if (mCallBackOnClose) mCallBackOnClose();
}
