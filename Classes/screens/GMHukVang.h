// The pot-hour badge: counts down to a game's pot period, to today's pot window, through the
// window or to tomorrow's window, and hides itself once the period is over.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Color.h"
#include "engine/scene/Sprite.h"

namespace eng {
class Label;
}

class GMHukVang : public eng::Sprite
{
public:
    static constexpr int64_t kDayMillis = 86400000;
    static constexpr char kTimerKey[] = "GMHukVang_updateTime";

    enum State { kInvalid = -1, kBeforeStart = 0, kBeforeWindow = 1, kInWindow = 2, kAfterWindow = 3, kOver = 4 };

    static GMHukVang* create();
    using eng::Sprite::init;
    bool init() override;

    // True while the badge counts; false when it hid itself.
    bool refreshDisplay();
    void changeState(int state, int64_t milliseconds);
    void refreshTimeCount(int64_t seconds);
    void updateTime(float dt);

    // Where `nowMillis` falls in a campaign from `startTime` to `endTime` (ms since 1970) whose daily
    // window runs from `firstHour` to `lastHour` after the start's time of day: the state, with the
    // milliseconds left to its end in `leftMillis` (0 when over). kInvalid for inconsistent times or
    // hours. Server doubles are clamped into 64 bits first, and NaN is inconsistent.
    static int windowState(double startTime, double endTime, int firstHour, int lastHour, int64_t nowMillis,
                           int64_t& leftMillis);
    // "HH:MM:SS" with the hours running past 24 for counts of more than a day.
    static std::string formatCount(int64_t seconds);

    eng::Label* getTimeLabel() const { return mTimeLabel; }
    int getState() const { return mState; }
    int64_t getSecondsLeft() const { return mSecondsLeft; }

    // Written by the screens from the pot-hour messages, then refreshDisplay.
    double mStartTime = 0;  // ms since 1970
    double mEndTime = 0;    // ms since 1970
    int mFirstHour = 0;
    int mLastHour = 0;
    double mFifthValue = 0;  // sent by the server, not shown

protected:
    GMHukVang();

private:
    void stopTimer();

    eng::Label* mTimeLabel = nullptr;  // child of the time plate
    int64_t mSecondsLeft = 0;
    int mState = kOver;
    eng::Color4B mColorBeforeStart;
    eng::Color4B mColorInWindow;
    eng::Color4B mColorWaiting;
};
