/*
 * Builds the login-reward panel once in init and lets setDATA refill it. setDATA passes the last
 * three records to loadDataDay, which stores the milestone days and writes their amounts, and then
 * calls setCurrentDay, which lights a day card or sizes the bar from those stored days. The claim
 * button's opacity doubles as state: full opacity means there is a reward to claim today, and
 * onClaimTouch ignores touches at any other value. A claim sends the request and closes the panel
 * without waiting for an answer.
 */
#include "Classes/ui/GMDialogDailyBonus.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMSendData.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMButtonUtils.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMPanelFrame.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

const eng::Size kSize(1134, 653);
const eng::Vec2 kDayPictures[] = {{171.25f, 377.31f}, {356.21f, 377.31f}, {556.02f, 380.22f},
                                  {762.53f, 371.49f}, {965.28f, 375.86f}};
constexpr float kCaptionY = 297.0f;
constexpr float kCaptionX[] = {175.18f, 361.88f, 557.69f, 761.73f, 949.20f};
constexpr float kSegmentHeight = 22.0f;
// Left ends of the segments, measured inside the bar like the icon and bubble places below. Each
// full segment ends about where the next one starts: -1.52 + 193 = 191.48, close to 192.1.
constexpr float kSegmentX[] = {-1.52f, 192.1f, 412.81f};
constexpr float kSegmentY = 20.21f;
constexpr double kSegmentFull[] = {193, 222, 258};
constexpr float kIconY = 24.74f;
// When both currencies show, their icons stand 20 apart with the second currency on the left. The
// lone place is the midpoint: 181.78 and 201.78 give 191.78.
constexpr float kIconSecondX[] = {181.78f, 402.0f, 657.04f};
constexpr float kIconFirstX[] = {201.78f, 422.0f, 677.04f};
// Where the second-currency icon stands alone when a milestone gives no first currency.
constexpr float kIconAloneX[] = {191.78f, 412.0f, 667.04f};
constexpr float kBubbleX[] = {192.37f, 411.71f, 668.64f};
constexpr float kBubbleY = 62.44f;
const eng::Vec2 kAmountOnBubble(46.94f, 22.61f);
const eng::Vec2 kDayOnBubble(46.94f, -53.87f);
const eng::Vec2 kClaim(712.80f, 79.46f);
const eng::Vec2 kTopUp(413.40f, 79.46f);
constexpr uint8_t kDim = 150;

std::string text(const char* key) { return GMCommon::getInstance()->getStringforKey(key); }

// Asked anew at each use: a refill follows a change of this switch, while the button layout in
// initUI is settled once at creation.
bool exchangeOpen() { return GMCommon::getInstance()->getEnableChangeRevedoz(); }

// The filled part of a segment; milestones out of order (or not above day 5) give a full or empty
// segment rather than a division by zero or a negative width.
double fraction(double done, double span)
{
    if (span <= 0) return done >= 0 ? 1.0 : 0.0;
    // The clamp keeps a milestone already passed at full width: 5 days done over a span of 2 gives
    // 2.5, cut to 1.
    return std::clamp(done / span, 0.0, 1.0);
}

eng::Label* milestoneLabel()
{
    eng::Label* label = eng::Label::createWithTTF("", kFontSystem3Medium, 22);
    if (label) label->setTextColor(eng::Color4B(255, 165, 0, 255));
    return label;
}

}  // namespace

GMDialogDailyBonus::~GMDialogDailyBonus() = default;

GMDialogDailyBonus* GMDialogDailyBonus::create(GMBaseScene* scene)
{
    auto* panel = new GMDialogDailyBonus();
    return eng::autoreleaseIfInitialized(panel, panel->init(scene));
}

bool GMDialogDailyBonus::init(GMBaseScene* scene)
{
    // Calls the message box's init rather than GMDialogExtend's, so the large panel's texture,
    // size and corner button are not set up; the frame and close button made below take their
    // place. Showing and closing still come from GMDialogExtend.
    if (!GMDialog::init(scene)) return false;
    GMPanelFrame::framePanel(this, kSize, text("popup_tanthu_title"), eng::Vec2(567, 630.45f));
    setEnableConfirmButton(false);
    setPosition(667, 360);
    GMPanelFrame::addInnerBackground(this, eng::Vec2(31.32f, 28.27f), eng::Size(1070, 527));
    // The former button has to leave the panel before the member is reassigned, since the member
    // is the handle used to reach it.
    if (mBtnNo) mBtnNo->removeFromParent();
    mBtnNo = GMPanelFrame::createCloseButton(eng::Vec2(1117.32f, 633.38f), [this] { forceCloseWithCallBack(); });
    if (mBtnNo) addChild(mBtnNo.get());
    initUI();
    return true;
}

// Goes straight to the engine widget, so an onEnter of a dialog class in between would not run for
// this panel.
void GMDialogDailyBonus::onEnter() { eng::ui::Widget::onEnter(); }

void GMDialogDailyBonus::initUI()
{
    // Index i stands for day i + 1 in both vectors; setCurrentDay relies on this when it looks up
    // day - 1.
    for (int i = 0; i < kDays; ++i) {
        eng::Sprite* picture = GMDialogParts::sprite(kKeyGameData, "d_sys_x" + std::to_string(i + 1) + ".png");
        picture->setPosition(kDayPictures[i]);
        addChild(picture);
        mDayPictures.pushBack(picture);
        eng::Sprite* caption = GMDialogParts::sprite(kKeyGameData, "d_sys_day" + std::to_string(i + 1) + ".png");
        caption->setPosition(kCaptionX[i], kCaptionY);
        addChild(caption);
        mDayCaptions.pushBack(caption);
    }

    GMButtonUtils* buttons = GMButtonUtils::getInstance();
    GMCommon* common = GMCommon::getInstance();
    mBtnClaim = buttons->createWithTitle2(2, common->getRevedozForKey("k9xevent_ingame_ok"));
    if (mBtnClaim) {
        mBtnClaim->setPosition(kClaim);
        mBtnClaim->setCascadeOpacityEnabled(true);
        // Listens to the raw touch events because onClaimTouch scales the button itself and has to
        // ignore touches while it is dimmed.
        mBtnClaim->addTouchEventListener(
            [this](eng::Ref*, eng::ui::Widget::TouchEventType type) { onClaimTouch(type); });
        addChild(mBtnClaim.get());
    }
    mBtnTopUp = buttons->createWithTitle2(3, common->getRevedozForKey("DIDIZI_btn_ok"));
    if (mBtnTopUp) {
        mBtnTopUp->setPosition(kTopUp);
        // mCbDidizi is read at the moment of the press, so it can be set after the panel is
        // created.
        GMDialogParts::onPress(mBtnTopUp.get(), [this] {
            if (mCbDidizi) mCbDidizi();
            // At once and without the closing hook: the panel dim layer stays for the top-up panel.
            setVisible(false);
        });
        addChild(mBtnTopUp.get());
    }

    mLbReward = eng::Label::createWithTTF("", kFontSystem3Bold, 34);
    if (mLbReward) {
        mLbReward->setTextColor(eng::Color4B(255, 255, 0, 255));
        mLbReward->enableOutline(eng::Color4B(55, 5, 120, 255), 2);
        mLbReward->setPosition(567.11f, 478.52f);
        addChild(mLbReward.get());
    }

    eng::Sprite* bar = GMDialogParts::sprite(kKeyGameData, "d_sys_line1.png");
    bar->setPosition(565.64f, 206);
    addChild(bar);
    eng::SpriteFrame* segmentFrame = GMImageManager::getInstance()->spriteFrame(kKeyGameData, "d_sys_line2.png");
    for (int k = 0; k < kMilestones; ++k) {
        // An empty sprite stands in for a missing frame, because setCurrentDay resizes the
        // segments without a null check.
        mSegments[k] = segmentFrame ? eng::Scale9Sprite::createWithSpriteFrame(segmentFrame) : eng::Scale9Sprite::create();
        mSegments[k]->setContentSize(eng::Size(static_cast<float>(kSegmentFull[k]), kSegmentHeight));
        // Anchored at the middle of the left edge, so a change of width moves only the right end
        // and the bar grows rightwards.
        mSegments[k]->setAnchorPoint(eng::Vec2(0, 0.5f));
        mSegments[k]->setPosition(kSegmentX[k], kSegmentY);
        bar->addChild(mSegments[k].get());

        mIconsSecond[k] = GMDialogParts::sprite(kKeyGameData, "data_money2.png");
        mIconsSecond[k]->setPosition(kIconSecondX[k], kIconY);
        bar->addChild(mIconsSecond[k].get());
        mIconsFirst[k] = GMDialogParts::sprite(kKeyGameData, "data_money1.png");
        mIconsFirst[k]->setPosition(kIconFirstX[k], kIconY);
        bar->addChild(mIconsFirst[k].get());

        eng::Sprite* bubble = GMDialogParts::sprite(kKeyGameData, "d_sys_mess.png");
        bubble->setPosition(kBubbleX[k], kBubbleY);
        bar->addChild(bubble);
        mLbAmounts[k] = milestoneLabel();
        mLbDays[k] = milestoneLabel();
        if (mLbAmounts[k]) {
            mLbAmounts[k]->setPosition(kAmountOnBubble);
            bubble->addChild(mLbAmounts[k].get());
        }
        if (mLbDays[k]) {
            mLbDays[k]->setPosition(kDayOnBubble);
            mLbDays[k]->setOpacity(kDim);
            bubble->addChild(mLbDays[k].get());
        }
    }

    // With the exchange closed there is no top-up button, so the claim button moves to the middle,
    // 1134 / 2 = 567.
    if (!exchangeOpen()) {
        if (mBtnTopUp) mBtnTopUp->setVisible(false);
        if (mBtnClaim) mBtnClaim->setPositionX(kSize.width / 2);
    }
    GMCommon::autoScaleNode(this);
}

void GMDialogDailyBonus::setDATA(int currentDay, const std::vector<GMDialogDailyBonusDATA>& records)
{
    // Any other count leaves the panel as it was. The milestones are taken by position, so they
    // must be the records at 5, 6 and 7.
    if (records.size() != kRecordCount) return;
    const GMDialogDailyBonusDATA& m1 = records[5];
    const GMDialogDailyBonusDATA& m2 = records[6];
    const GMDialogDailyBonusDATA& m3 = records[7];
    loadDataDay(m1.day, m1.money1, m1.money2, m2.day, m2.money1, m2.money2, m3.day, m3.money1, m3.money2);
    // Must follow loadDataDay: the bar is measured against the milestone days stored there.
    setCurrentDay(currentDay);
    if (!mLbReward) return;
    // A bare amount taken by position, which remains only if no record carries today's number; a
    // match below overwrites it.
    if (currentDay >= 1 && currentDay <= kDays) mLbReward->setString(GMCommon::addDot(records[currentDay - 1].money2));

    // Searches all eight records by day number, so a milestone day has its reward too. If two
    // records share the day, the later one wins.
    const GMDialogDailyBonusDATA* today = nullptr;
    for (const GMDialogDailyBonusDATA& record : records)
        if (record.day == currentDay) today = &record;
    if (!today) {
        if (mBtnClaim) mBtnClaim->setOpacity(kDim);
        return;
    }
    if (today->money1 > 0 && exchangeOpen())
        mLbReward->setString(GMCommon::convertMoney(today->money1) + " " + text("mney_boom") + " + " +
                             GMCommon::convertMoney(today->money2) + " " + text("mney_xu"));
    else
        mLbReward->setString(GMCommon::addDot(today->money2) + " " + text("mney_xu"));
    // Undoes the dimming that an earlier refill without a reward may have left, which also makes
    // the button respond again.
    if (mBtnClaim) mBtnClaim->setOpacity(255);
}

void GMDialogDailyBonus::loadDataDay(int d1, double first1, double second1, int d2, double first2, double second2,
                                     int d3, double first3, double second3)
{
    // Kept for setCurrentDay. After a direct call to this method the bar still shows the old days
    // until setCurrentDay runs again.
    mMilestoneDays = {d1, d2, d3};
    const double first[] = {first1, first2, first3};
    const double second[] = {second1, second2, second3};
    for (int k = 0; k < kMilestones; ++k) {
        std::string amount = GMCommon::convertMoney(second[k]);
        const bool both = first[k] > 0 && exchangeOpen();
        // A refill may bring back the first currency a former one had not.
        mIconsFirst[k]->setVisible(both);
        mIconsSecond[k]->setPositionX(both ? kIconSecondX[k] : kIconAloneX[k]);
        // The second currency comes first in the text, matching the order of the icons.
        if (both) amount += "+" + GMCommon::convertMoney(first[k]);
        if (mLbAmounts[k]) mLbAmounts[k]->setString(amount);
        if (mLbDays[k]) {
            char day[128];
            // A day text too long for the buffer is cut off, still properly terminated.
            std::snprintf(day, sizeof day, "%s %d", text("k9x_day").c_str(), mMilestoneDays[k]);
            mLbDays[k]->setString(day);
        }
    }
}

void GMDialogDailyBonus::setCurrentDay(int day)
{
    // Everything is dimmed first, so a repeated call leaves at most one day lit. Past day 5, or
    // below day 1, no card is lit.
    for (eng::Sprite* picture : mDayPictures) picture->setOpacity(kDim);
    for (eng::Sprite* caption : mDayCaptions) caption->setOpacity(kDim);
    // Starting from zero empties the segments not yet reached, including any filled by an earlier
    // call.
    double widths[kMilestones] = {0, 0, 0};
    if (day >= 1 && day <= kDays) {
        mDayPictures.at(day - 1)->setOpacity(255);
        mDayCaptions.at(day - 1)->setOpacity(255);
    } else if (day > kDays) {
        // Each segment spans from the milestone before it (day 5 for the first) to its own.
        int from = kDays;
        // With milestones 7, 14 and 30 on day 10, the first segment is full (193), the second gets
        // 222 * 3 / 7, about 95, and the third stays at 0.
        for (int k = 0; k < kMilestones; ++k) {
            widths[k] = kSegmentFull[k] * fraction(day - from, mMilestoneDays[k] - from);
            // A day that falls exactly on a milestone fills that segment and stops here, leaving
            // the next one empty.
            if (day <= mMilestoneDays[k]) break;
            from = mMilestoneDays[k];
        }
    }
    for (int k = 0; k < kMilestones; ++k)
        mSegments[k]->setContentSize(eng::Size(static_cast<float>(widths[k]), kSegmentHeight));
}

void GMDialogDailyBonus::Close() { forceCloseWithCallBack(); }

void GMDialogDailyBonus::onClaimTouch(eng::ui::Widget::TouchEventType type)
{
    // A dimmed claim button (no reward today) takes no part in touches at all.
    if (!mBtnClaim || mBtnClaim->getOpacity() != 255) return;
    // A second tap while the panel pops out would claim twice.
    if (isClosing()) return;
    switch (type) {
    case eng::ui::Widget::TouchEventType::BEGAN:
        mBtnClaim->setScale(1.05f);
        break;
    case eng::ui::Widget::TouchEventType::ENDED: {
        // Holds the panel until the last line of this case, whatever the request or the close does
        // to its other owners.
        eng::RefPtr<GMDialogDailyBonus> keep(this);
        GMSendData::getInstance()->getNhantienhangngay();
        mBtnClaim->setScale(1.0f);
        Close();
        break;
    }
    // Any event other than a press or a release over the button, a move included, puts the normal
    // size back without claiming.
    default:
        mBtnClaim->setScale(1.0f);
        break;
    }
}
