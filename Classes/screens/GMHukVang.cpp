/*
 * Turns a campaign's start, end and daily hours into a state and a countdown on the badge's label.
 * refreshDisplay reads the clock, lets windowState pick the state and the time left, and hands
 * both to changeState, which colours and fills the label. A one-second timer then counts down
 * locally through updateTime, and the clock is read again only when the count runs out, which
 * moves the badge on to its next state. The time and hour fields must be written before
 * refreshDisplay is called.
 */
#include "Classes/screens/GMHukVang.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/GMSupport.h"
#include "engine/text/Label.h"

namespace {

// Server times far beyond any real date (or infinite) are held at about 146 million years, where
// every difference still fits 64 bits; NaN is no time at all.
constexpr double kTimeLimit = 4611686018427387904.0;  // 2^62

bool toMillis(double value, int64_t& out)
{
    // NaN fails both comparisons below and would reach the cast, and casting NaN or an
    // out-of-range double to an integer is undefined, so it is turned away first.
    if (std::isnan(value)) return false;
    if (value > kTimeLimit) value = kTimeLimit;
    if (value < -kTimeLimit) value = -kTimeLimit;
    out = static_cast<int64_t>(value);
    return true;
}

}  // namespace

GMHukVang::GMHukVang()
    : mColorBeforeStart(eng::Color4B::WHITE), mColorInWindow(33, 236, 33, 255), mColorWaiting(eng::Color4B::YELLOW)
{
}

GMHukVang* GMHukVang::create()
{
    auto* badge = new GMHukVang();
    return eng::autoreleaseIfInitialized(badge, badge->init());
}

bool GMHukVang::init()
{
    GMImageManager* images = Singleton<GMImageManager>::getInstance();
    eng::SpriteFrame* frame = images->spriteFrame(kKeyGameData, "data_hukvang.png");
    // The sprite's own init, then the frame: initWithSpriteFrame would call this init again.
    if (!eng::Sprite::init()) return false;
    if (frame) setSpriteFrame(frame);

    eng::Sprite* plate = images->sprite(kKeyGameData, "res_time_hukvang.png");
    // An empty sprite stands in for a missing plate picture, so the label still has a parent to
    // sit on.
    if (!plate) plate = eng::Sprite::create();
    plate->setPosition(45, 16);
    addChild(plate);

    mTimeLabel = eng::Label::createWithTTF("", kFontSystem3Bold, 16);
    if (!mTimeLabel) return false;
    mTimeLabel->setTextColor(mColorWaiting);
    const eng::Size& plateSize = plate->getContentSize();
    mTimeLabel->setPosition(plateSize.width / 2, plateSize.height / 2);
    plate->addChild(mTimeLabel);

    GMSupport::addEffectLight(this, eng::Vec2(56.56f, 72.7f));
    return true;
}

int GMHukVang::windowState(double startTime, double endTime, int firstHour, int lastHour, int64_t nowMillis,
                           int64_t& leftMillis)
{
    // Cleared up front so that the invalid and over results report 0 left.
    leftMillis = 0;
    int64_t start = 0, end = 0;
    const bool timesValid = toMillis(startTime, start) && toMillis(endTime, end);
    if (!timesValid || start > end || firstHour >= lastHour) return kInvalid;
    if (nowMillis < start) {
        leftMillis = start - nowMillis;
        return kBeforeStart;
    }
    if (nowMillis >= end) return kOver;
    // The time of day inside the period, counted from the period's start. A modulo rather than
    // repeated subtraction: a start years in the past must not cost a loop per day.
    const int64_t d = (nowMillis - start) % kDayMillis;
    // The hours count from the start's time of day, not from midnight. With hours 2 to 5 and a
    // clock 27 h after the start, d is 3 h, so the window is open with 2 h left.
    const int64_t h1 = static_cast<int64_t>(firstHour) * 3600000;
    const int64_t h2 = static_cast<int64_t>(lastHour) * 3600000;
    if (d < h1) {
        leftMillis = h1 - d;
        return kBeforeWindow;
    }
    if (d < h2) {
        leftMillis = h2 - d;
        return kInWindow;
    }
    // The next day's window is announced only while more than a full day of the period remains.
    // With d at 6 h and a first hour of 2, the wait is 24 - 6 + 2 = 20 h.
    if (nowMillis + kDayMillis < end) {
        leftMillis = kDayMillis - d + h1;
        return kAfterWindow;
    }
    return kOver;
}

bool GMHukVang::refreshDisplay()
{
    const int64_t now = static_cast<int64_t>(GMCommon::getTimeSecs1970()) * 1000;
    int64_t left = 0;
    const int state = windowState(mStartTime, mEndTime, mFirstHour, mLastHour, now, left);
    if (state == kInvalid) {
        setVisible(false);
        return false;
    }
    if (state == kOver) {
        mState = kOver;
        mSecondsLeft = 0;
        stopTimer();
        setVisible(false);
        return false;
    }
    changeState(state, left);
    setVisible(true);
    if (Singleton<GMSupport>::getInstance()->IsEnalbeDThuong()) {
        // Dropping the old timer first leaves a single one under the key however often the display
        // is refreshed.
        stopTimer();
        schedule([this](float dt) { updateTime(dt); }, 1.0f, kTimerKey);
    }
    return true;
}

void GMHukVang::changeState(int state, int64_t milliseconds)
{
    mSecondsLeft = milliseconds / 1000;
    mState = state;
    if (state == kBeforeStart) mTimeLabel->setTextColor(mColorBeforeStart);
    else if (state == kInWindow) mTimeLabel->setTextColor(mColorInWindow);
    else mTimeLabel->setTextColor(mColorWaiting);
    refreshTimeCount(mSecondsLeft);
}

std::string GMHukVang::formatCount(int64_t s)
{
    if (s < 0) s = 0;
    // Whole days are folded into the hours: 93784 s is 1 day, 2 h, 3 min and 4 s, and gives
    // "26:03:04".
    const int64_t hours = (s % 86400) / 3600 + (s / 86400) * 24;
    char text[48];
    std::snprintf(text, sizeof text, "%02" PRId64 ":%02d:%02d", hours, static_cast<int>((s % 3600) / 60),
                  static_cast<int>(s % 60));
    return text;
}

void GMHukVang::refreshTimeCount(int64_t seconds) { mTimeLabel->setString(formatCount(seconds)); }

void GMHukVang::updateTime(float)
{
    --mSecondsLeft;
    refreshTimeCount(mSecondsLeft);
    // A remainder below one second starts at 0 and reaches -1 here, hence the test for zero or
    // less and the clamp in formatCount.
    if (mSecondsLeft <= 0) refreshDisplay();
}

void GMHukVang::stopTimer() { unschedule(kTimerKey); }
