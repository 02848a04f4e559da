/*
 * Shows the jackpot and a countdown that follows the campaign from state to state. startUpdateTime
 * works out the state and the time left from the clock and the four campaign fields, changeState
 * puts them on the label, and a one-second timer runs updateTime until the count ends and
 * startUpdateTime is asked again. The campaign fields must be set before that first call, and
 * build must have made the labels.
 */
#include "Classes/tables/GMHukVangInGame2.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMSupport.h"
#include "Classes/screens/GMHukVang.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/ImageView.h"

GMHukVangInGame2::GMHukVangInGame2()
    : mColorPlain(eng::Color4B::WHITE), mColorOpen(33, 236, 33, 255), mColorWaiting(eng::Color4B::YELLOW)
{
}

GMHukVangInGame2* GMHukVangInGame2::create()
{
    GMHukVangInGame2* badge = createButton<GMHukVangInGame2>(kKeyGameData, "data_hukvang2.png", kKeyGameData,
                                                             "data_hukvang2.png");
    return badge && badge->build() ? badge : nullptr;
}

bool GMHukVangInGame2::build()
{
    // Does not call the base build, so the plain badge's plate and position are not applied here.
    setEnableSound(false);
    eng::Sprite* timePlate = GMDialogParts::sprite(kKeyGameData, "res_time_hukvang.png");
    timePlate->setPosition(67.48f, 33.08f);
    addChild(timePlate);
    mTimeLabel = GMDialogParts::label("", kFontSystem3Medium, 18);
    mTimeLabel->setPosition(timePlate->getContentSize().width / 2, timePlate->getContentSize().height / 2);
    timePlate->addChild(mTimeLabel);

    eng::ui::ImageView* valuePlate = eng::ui::ImageView::create();
    if (!valuePlate) return false;
    // A missing picture leaves the plate without a texture but does not stop the build.
    if (eng::SpriteFrame* frame = GMImageManager::getInstance()->spriteFrame(kKeyGameData, "res_time_hukvang.png"))
        valuePlate->loadTexture(frame);
    valuePlate->setScale9Enabled(true);
    valuePlate->setContentSize(eng::Size(110, 20));
    valuePlate->setPosition(eng::Vec2(67.48f, 13.74f));
    addChild(valuePlate);
    mValueLabel = GMDialogParts::label("", kFontSystem3Medium, 19);
    mValueLabel->setTextColor(eng::Color4B::YELLOW);
    // The middle of the 110 x 20 plate; change both together.
    mValueLabel->setPosition(55, 10);
    valuePlate->addChild(mValueLabel);

    static constexpr int kJackpotZones[] = {4, 5, 9, 10, 11, 14, 15, 37};
    const int zone = GMCommon::getInstance()->mMe.mZoneID;
    bool tableZone = false;
    for (int z : kJackpotZones) tableZone = tableZone || z == zone;
    // A table in one of the listed zones gets the fixed place; other zones start at the origin.
    setPosition(tableZone ? eng::Vec2(69.35f, 620.12f) : eng::Vec2(0, 0));
    GMSupport::addEffectLight(this, eng::Vec2(56.69f, 90.62f));
    return true;
}

void GMHukVangInGame2::setValue(double value)
{
    // The base keeps the number for getValue, while the label holds its formatted text.
    GMHukVangInGame::setValue(value);
    mValueLabel->setString(GMCommon::addDot(value));
}

void GMHukVangInGame2::startUpdateTime()
{
    // Widened to 64 bits before the multiplication, as milliseconds since 1970 do not fit in 32.
    const int64_t now = static_cast<int64_t>(GMCommon::getTimeSecs1970()) * 1000;
    int64_t left = 0;
    const int state = GMHukVang::windowState(mStartTime, mEndTime, mStartHour, mEndHour, now, left);
    if (state == GMHukVang::kInvalid) {
        setVisible(false);
        return;
    }
    if (state == GMHukVang::kOver) {
        mState = GMHukVang::kOver;
        mRemaining = 0;
        // Stops the countdown for good, unless startUpdateTime is called again with new times.
        unschedule(kTimerKey);
        setVisible(false);
        return;
    }
    // Text and colour are set before the badge is made visible, so it does not appear with an old
    // count.
    changeState(state, left);
    setVisible(true);
    if (GMCommon::getInstance()->getEnableChangeRevedoz()) {
        // Dropping the old timer first keeps a single one running, as this method is called again
        // from updateTime.
        unschedule(kTimerKey);
        schedule([this](float dt) { updateTime(dt); }, 1.0f, kTimerKey);
    }
}

void GMHukVangInGame2::changeState(int state, int64_t milliseconds)
{
    // Whole seconds, with the rest dropped: 90500 ms gives 90.
    mRemaining = milliseconds / 1000;
    mState = state;
    if (state == GMHukVang::kBeforeWindow || state == GMHukVang::kAfterWindow)
        mTimeLabel->setTextColor(mColorWaiting);
    else if (state == GMHukVang::kInWindow)
        mTimeLabel->setTextColor(mColorOpen);
    else
        mTimeLabel->setTextColor(mColorPlain);
    refreshTimeCount(mRemaining);
}

void GMHukVangInGame2::refreshTimeCount(int64_t seconds) { mTimeLabel->setString(GMHukVang::formatCount(seconds)); }

void GMHukVangInGame2::updateTime(float)
{
    --mRemaining;
    refreshTimeCount(mRemaining);
    // A count at 1 falls to 0, shows that, and then takes the next state from the clock, which
    // also corrects any drift of the timer.
    if (mRemaining <= 0) startUpdateTime();
}
