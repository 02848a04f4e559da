// The pot-hour badge at fixed instants: its states, colours and counts, counts beyond the 32-bit
// millisecond range, periods that started decades ago, bad periods, and its one-second count.
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMSupport.h"
#include "Classes/screens/GMHukVang.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestHarness.h"
#include "engine/text/Label.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Puts a GMHukVang badge into a scene, sets the harness clock to a chosen instant and checks what
// the badge makes of it. The order matters: the clock and the badge's four period fields must be
// set before refreshDisplay(), which works out the state, text and colour and returns whether a
// count is running. Instants and period limits are in milliseconds, the daily window in whole
// hours. The reward feature is shared through GMCommon, so the fixture turns it on for each case
// and off afterwards.
constexpr int64_t kHour = 3600000;
constexpr int64_t kDay = 24 * kHour;
// An exact multiple of kDay (20454 days), so a period starting at 0 has its day boundaries at this
// same midnight.
constexpr int64_t kMidnight = 1767225600000LL;  // day D, 00:00

const eng::Color4B kWhite(255, 255, 255, 255);
const eng::Color4B kGreen(33, 236, 33, 255);
const eng::Color4B kYellow = eng::Color4B::YELLOW;

struct HukVang : ::testing::Test
{
    eng::TestHarness harness;
    eng::Scene* scene = eng::Scene::create();

    void SetUp() override
    {
        harness.enterScene(scene);
        rewardFeature(true);
    }
    void TearDown() override { rewardFeature(false); }

    // Clears the two further exchange conditions along with setting the flag, so the outcome does
    // not depend on values left by another test.
    static void rewardFeature(bool on)
    {
        GMCommon* common = GMCommon::getInstance();
        common->setEnableChangeRevedoz(on);
        common->mExchangeNeedsActivation = false;
        common->mExchangeGamesRequired = 0;
    }

    // Only stores the period; nothing is computed until the caller runs refreshDisplay(). The
    // limits are doubles, which lets rows pass infinity and not-a-number.
    GMHukVang* badge(double start, double end, int first, int last)
    {
        GMHukVang* b = GMHukVang::create();
        EXPECT_NE(b, nullptr);
        b->mStartTime = start;
        b->mEndTime = end;
        b->mFirstHour = first;
        b->mLastHour = last;
        scene->addChild(b);
        return b;
    }
};

TEST_F(HukVang, StatesColoursAndCountsAtFixedInstants)
{
    struct Row
    {
        const char* what;
        double start, end;
        int first, last;
        int64_t now;
        // 0 is before the period, 1 before the day's window, 2 inside it and 3 after it with
        // another day to come.
        int state;  // 4: hidden
        const char* text;
        eng::Color4B colour;
    };
    const double d = static_cast<double>(kMidnight);
    // State 0 counts to the start of the period, not to the first window, and hours are not folded
    // into days: 49 hours stay "49:00:00". State 2 counts to the window's end, so 21:30 gives 30
    // minutes to 22:00. State 3 counts to the next day's first hour: from 23:00 to 20:00 is 21
    // hours.
    const Row rows[] = {
        {"before the window", d, d + 3 * kDay, 20, 22, kMidnight + 19 * kHour, 1, "01:00:00", kYellow},
        {"inside the window", d, d + 3 * kDay, 20, 22, kMidnight + 21 * kHour + kHour / 2, 2, "00:30:00", kGreen},
        {"after, another day to come", d, d + 3 * kDay, 20, 22, kMidnight + 23 * kHour, 3, "21:00:00", kYellow},
        {"after, on the last day", d, d + 3 * kDay, 20, 22, kMidnight + 2 * kDay + 23 * kHour, 4, "", kYellow},
        {"period over", d, d + 3 * kDay, 20, 22, kMidnight + 3 * kDay, 4, "", kYellow},
        {"before the start, over a day", d, d + 3 * kDay, 20, 22, kMidnight - 49 * kHour, 0, "49:00:00", kWhite},
        // Beyond 2^31 ms (24.8 days): a 32-bit count would turn negative here.
        {"start in 30 days", d + 30 * kDay, d + 40 * kDay, 20, 22, kMidnight, 0, "720:00:00", kWhite},
        {"start in 100000 days", d + 100000.0 * kDay, d + 100001.0 * kDay, 20, 22, kMidnight, 0, "2400000:00:00",
         kWhite},
        // A period that began in 1970: the time of day still comes out right, without a loop per day.
        {"started in 1970", 0, d + 3 * kDay, 20, 22, kMidnight + 21 * kHour, 2, "01:00:00", kGreen},
        {"started 10^6 days ago", d - 1e6 * kDay, d + kDay, 1, 2, kMidnight + kHour / 2, 1, "00:30:00", kYellow},
        // Exactly one day into the period is the day's first moment.
        {"one whole day in", d, d + 3 * kDay, 0, 2, kMidnight + kDay, 2, "02:00:00", kGreen},
        {"endless period", d, std::numeric_limits<double>::infinity(), 20, 22, kMidnight + 23 * kHour, 3,
         "21:00:00", kYellow},
        {"first hour not below last", d, d + 3 * kDay, 22, 22, kMidnight + 19 * kHour, 4, "", kYellow},
        {"start after end", d + kDay, d, 20, 22, kMidnight - kDay, 4, "", kYellow},
        {"start not a number", std::nan(""), d + kDay, 20, 22, kMidnight, 4, "", kYellow},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        harness.clock().setWallMillis(r.now);
        GMHukVang* b = badge(r.start, r.end, r.first, r.last);
        const bool counting = b->refreshDisplay();
        EXPECT_EQ(counting, r.state != 4);
        EXPECT_EQ(b->isVisible(), r.state != 4);
        // A hidden badge is checked by return value and visibility alone, since 4 is this table's
        // own marker.
        if (r.state != 4) {
            EXPECT_EQ(b->getState(), r.state);
            EXPECT_EQ(b->getTimeLabel()->getString(), r.text);
            EXPECT_EQ(b->getTimeLabel()->getTextColor(), r.colour);
        }
    }
}

TEST_F(HukVang, OverPeriodStopsTheCountAndHides)
{
    harness.clock().setWallMillis(kMidnight + 19 * kHour);
    GMHukVang* b = badge(kMidnight, kMidnight + 3 * kDay, 20, 22);
    ASSERT_TRUE(b->refreshDisplay());
    // Confirms that the timer runs first, so its absence at the end shows that the refresh removed
    // it.
    EXPECT_TRUE(b->isScheduled(GMHukVang::kTimerKey));
    b->mEndTime = kMidnight;  // the server ended the period
    EXPECT_FALSE(b->refreshDisplay());
    EXPECT_EQ(b->getState(), GMHukVang::kOver);
    EXPECT_EQ(b->getSecondsLeft(), 0);
    EXPECT_FALSE(b->isVisible());
    EXPECT_FALSE(b->isScheduled(GMHukVang::kTimerKey));
}

TEST_F(HukVang, CountsEverySecondAndMovesOnAtZero)
{
    // Three seconds before the window closes at 22:00, so the count can be followed through zero.
    harness.clock().setWallMillis(kMidnight + 22 * kHour - 3000);
    GMHukVang* b = badge(kMidnight, kMidnight + 3 * kDay, 20, 22);
    ASSERT_TRUE(b->refreshDisplay());
    EXPECT_EQ(b->getTimeLabel()->getString(), "00:00:03");
    harness.advance(1.0);
    EXPECT_EQ(b->getTimeLabel()->getString(), "00:00:02");
    harness.advance(2.0);
    // The window closed: on to tomorrow's first hour.
    EXPECT_EQ(b->getState(), GMHukVang::kAfterWindow);
    // From 22:00 to 20:00 the next day is 22 hours.
    EXPECT_EQ(b->getTimeLabel()->getString(), "22:00:00");
    EXPECT_EQ(b->getTimeLabel()->getTextColor(), kYellow);
}

TEST_F(HukVang, WithoutTheRewardFeatureTheCountStands)
{
    // Overrides what SetUp switched on, and does so before the badge exists.
    rewardFeature(false);
    harness.clock().setWallMillis(kMidnight + 19 * kHour);
    GMHukVang* b = badge(kMidnight, kMidnight + 3 * kDay, 20, 22);
    ASSERT_TRUE(b->refreshDisplay());
    harness.advance(2.0);
    // 19:00 to 20:00 is one hour; a running count would read "00:59:58" after these two seconds.
    EXPECT_EQ(b->getTimeLabel()->getString(), "01:00:00");
    EXPECT_TRUE(b->isVisible());
}

}  // namespace
