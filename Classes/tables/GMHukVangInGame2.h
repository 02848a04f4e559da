// The jackpot badge the tables create: the zone's jackpot and a countdown through the jackpot's
// campaign and its daily window (the pot-hour badge's arithmetic), hidden when the campaign's
// times are inconsistent or it is over.
#pragma once

#include "Classes/tables/GMHukVangInGame.h"
#include "engine/base/Color.h"

class GMHukVangInGame2 : public GMHukVangInGame
{
public:
    static constexpr char kTimerKey[] = "GMHukVangInGame2_updateTime";

    static GMHukVangInGame2* create();

    void setValue(double value) override;
    // Where the campaign stands now: the state, its countdown and the badge's visibility.
    void startUpdateTime() override;
    void changeState(int state, int64_t milliseconds) override;
    void refreshTimeCount(int64_t seconds);
    void updateTime(float dt);

    // Written from the jackpot detail ("113"), then startUpdateTime.
    double mStartTime = 0;  // ms since 1970
    double mEndTime = 0;    // ms since 1970
    int mStartHour = 0;
    int mEndHour = 0;

    int getState() const { return mState; }
    int64_t getRemaining() const { return mRemaining; }
    eng::Label* getTimeLabel() const { return mTimeLabel; }
    eng::Label* getValueLabel() const { return mValueLabel; }

protected:
    friend class GMButtonFrame;
    GMHukVangInGame2();
    bool build() override;

private:
    eng::Label* mTimeLabel = nullptr;
    int mState = 4;
    eng::Color4B mColorPlain;
    eng::Color4B mColorOpen;
    eng::Color4B mColorWaiting;
    eng::Label* mValueLabel = nullptr;
    int64_t mRemaining = 0;  // seconds
};
