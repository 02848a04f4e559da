// The daily-bonus panel: the bar and the bright day card for given days, the reward texts with
// the exchange features on and off, a record count other than 8, and one claim request per tap.
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMDialogDailyBonus.h"
#include "PanelFixture.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include <vector>

namespace {

using paneltest::PanelFixture;
using paneltest::text;
using Record = GMDialogDailyBonus::GMDialogDailyBonusDATA;

// Days 1 to 5 give 1000·day of the second currency (day 4 also 5000 of the first), then the
// milestones with the days given.
std::vector<Record> records(int d1 = 10, int d2 = 20, int d3 = 30)
{
    // The order matters: five daily records, then the three milestones, eight in all, which is the
    // count setDATA accepts. The fields are the day, the amount of the first currency and the
    // amount of the second.
    return {{1, 0, 1000},        {2, 0, 2000},     {3, 0, 3000},   {4, 5000, 4000},
            {5, 0, 5000},        {d1, 0, 15000},   {d2, 20000, 25000}, {d3, 0, 1500000}};
}

// Opens the panel one layer above the dim layer and lets 0.3 seconds pass after show() before a
// test reads or taps it. No records are set yet; a test passes them through setDATA.
struct DailyBonus : PanelFixture
{
    GMDialogDailyBonus* open()
    {
        GMDialogDailyBonus* panel = GMDialogDailyBonus::create(screen);
        EXPECT_NE(panel, nullptr);
        screen->addChild(panel, kZoderShadowExtend + 1);
        panel->show();
        harness.advance(0.3);
        return panel;
    }
};

TEST_F(DailyBonus, BarSegmentsAndTheBrightDayCardFollowTheCurrentDay)
{
    struct Case
    {
        int day;
        int d1, d2, d3;
        float widths[3];
        int bright;  // day card 1..5 at full opacity, 0 for none
    };
    // A segment fills with the share of days passed between its two ends, the first one starting
    // at day 5. Day 7 gives (7 - 5) / (10 - 5) * 193 = 77.2, day 15 gives half of 222, and day 25
    // gives half of 258. Up to day 5 the bar stays empty.
    const Case cases[] = {
        {3, 10, 20, 30, {0, 0, 0}, 3},
        {0, 10, 20, 30, {0, 0, 0}, 0},
        {7, 10, 20, 30, {77.2f, 0, 0}, 0},
        {10, 10, 20, 30, {193, 0, 0}, 0},
        {15, 10, 20, 30, {193, 111, 0}, 0},
        {25, 10, 20, 30, {193, 222, 129}, 0},
        {35, 10, 20, 30, {193, 222, 258}, 0},
        // Milestones not above day 5 or not increasing: no division by zero, no negative width.
        {6, 5, 5, 4, {193, 222, 258}, 0},
    };
    // One panel goes through every case, so setDATA must also undo the previous one: day 0 has to
    // dim the card that day 3 lit.
    GMDialogDailyBonus* panel = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        panel->setDATA(c.day, records(c.d1, c.d2, c.d3));
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(panel->getSegment(k)->getContentSize().width, c.widths[k], 0.01f) << k;
            EXPECT_FLOAT_EQ(panel->getSegment(k)->getContentSize().height, 22);
        }
        for (int i = 0; i < 5; ++i) {
            // Cards count from 0 and days from 1; a bright value of 0 therefore matches no card.
            const uint8_t opacity = i + 1 == c.bright ? 255 : 150;
            EXPECT_EQ(panel->getDayPicture(i)->getOpacity(), opacity) << i;
            EXPECT_EQ(panel->getDayCaption(i)->getOpacity(), opacity) << i;
        }
    }
}

TEST_F(DailyBonus, RewardAndMilestoneTextsWithTheExchangeFeaturesOn)
{
    GMDialogDailyBonus* panel = open();
    EXPECT_TRUE(panel->getBtnTopUp()->isVisible());
    EXPECT_FLOAT_EQ(panel->getBtnClaim()->getPositionX(), 712.80f);

    panel->setDATA(3, records());
    // A reward in one currency is written out in full with a dot for thousands. With two
    // currencies, as on day 4, both are shortened, and the first currency leads.
    EXPECT_EQ(panel->getRewardLabel()->getString(), "3.000 " + text("mney_xu"));
    panel->setDATA(4, records());
    EXPECT_EQ(panel->getRewardLabel()->getString(),
              "5K " + text("mney_boom") + " + 4K " + text("mney_xu"));
    EXPECT_EQ(panel->getBtnClaim()->getOpacity(), 255);

    EXPECT_EQ(panel->getAmountLabel(0)->getString(), "15K");
    EXPECT_FALSE(panel->getFirstIcon(0)->isVisible()) << "milestone 1 gives no first currency";
    EXPECT_FLOAT_EQ(panel->getSecondIcon(0)->getPositionX(), 191.78f);
    // Milestones put the second currency in front, the reverse of the daily reward text: 25000 and
    // 20000 read "25K+20K".
    EXPECT_EQ(panel->getAmountLabel(1)->getString(), "25K+20K");
    EXPECT_TRUE(panel->getFirstIcon(1)->isVisible());
    EXPECT_FLOAT_EQ(panel->getSecondIcon(1)->getPositionX(), 402);
    EXPECT_EQ(panel->getAmountLabel(2)->getString(), "1.5M");
    EXPECT_EQ(panel->getDayLabel(2)->getString(), text("k9x_day") + " 30");
    EXPECT_EQ(panel->getDayLabel(2)->getOpacity(), 150);
}

TEST_F(DailyBonus, WithTheExchangeFeaturesOffOnlyTheSecondCurrencyShowsAndClaimIsCentred)
{
    // Has to come before open(), because the top-up button and the place of the claim button are
    // already settled before any records are set. The base fixture has switched the features on.
    GMCommon::getInstance()->setEnableChangeRevedoz(false);
    GMDialogDailyBonus* panel = open();
    EXPECT_FALSE(panel->getBtnTopUp()->isVisible());
    EXPECT_FLOAT_EQ(panel->getBtnClaim()->getPositionX(), 567);

    // Day 4 also carries 5000 of the first currency. With that left out, one currency remains and
    // the text returns to the full form, "4.000" instead of "4K".
    panel->setDATA(4, records());
    EXPECT_EQ(panel->getRewardLabel()->getString(), "4.000 " + text("mney_xu"));
    EXPECT_EQ(panel->getAmountLabel(1)->getString(), "25K");
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(panel->getFirstIcon(k)->isVisible()) << k;
    EXPECT_FLOAT_EQ(panel->getSecondIcon(1)->getPositionX(), 412);
}

TEST_F(DailyBonus, ARecordCountOtherThanEightLeavesThePanelAsItWas)
{
    GMDialogDailyBonus* panel = open();
    for (size_t count : {0u, 7u, 9u}) {
        std::vector<Record> list = records();
        // The list is cut short or filled up with a record for day 3, the current day, so a ninth
        // record that got through would have a reward to show.
        list.resize(count, Record{3, 0, 999});
        panel->setDATA(3, list);
        SCOPED_TRACE(count);
        EXPECT_EQ(panel->getRewardLabel()->getString(), "");
        EXPECT_EQ(panel->getAmountLabel(0)->getString(), "");
        // These are the values of a panel without records: cards at full opacity and the last
        // segment at its full 258. Applying day 3 would have dimmed this card to 150 and emptied
        // the segment.
        EXPECT_EQ(panel->getDayPicture(0)->getOpacity(), 255);
        EXPECT_FLOAT_EQ(panel->getSegment(2)->getContentSize().width, 258);
        EXPECT_EQ(panel->getBtnClaim()->getOpacity(), 255);
    }
}

TEST_F(DailyBonus, TopUpCallsItsOpenerAndHidesThePanelAtOnce)
{
    GMDialogDailyBonus* panel = open();
    int opened = 0;
    panel->setCbDidizi([&] { ++opened; });
    tap(panel->getBtnTopUp());
    EXPECT_EQ(opened, 1);
    // No time is advanced after the tap, so the panel must be hidden within the tap itself and not
    // at the end of a closing animation.
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(screen->getShadowLayerExtend()->isVisible()) << "the dim layer stays for the top-up panel";
}

struct DailyBonusClaim : DailyBonus
{
    void SetUp() override
    {
        // The base goes first because connecting both servers runs on the harness it has prepared.
        // On the way out the order is reversed.
        DailyBonus::SetUp();
        ASSERT_TRUE(servers.start());
        ASSERT_TRUE(servers.connectBoth(harness));
    }
    void TearDown() override
    {
        servers.stop();
        DailyBonus::TearDown();
    }

    int claimsReceived()
    {
        // Counts over the whole life of the server, so a second claim shows as 2 even after the
        // panel has been reopened.
        int n = 0;
        for (const auto& packet : servers.main.received())
            if (packet.command == "101") ++n;
        return n;
    }

    testsupport::LoopbackGameServers servers;
};

TEST_F(DailyBonusClaim, OneTapSendsOneClaimAndClosesADayWithoutRewardIgnoresTaps)
{
    GMDialogDailyBonus* panel = open();
    panel->setDATA(2, records());
    tap(panel->getBtnClaim());
    tap(panel->getBtnClaim());  // during the pop-out
    ASSERT_TRUE(harness.runUntil([&] { return claimsReceived() >= 1; }));
    // This wait is meant to run out: it gives a second claim 0.3 seconds to arrive, and false
    // means that none did.
    EXPECT_FALSE(harness.runUntil([&] { return claimsReceived() >= 2; }, 0.3));
    harness.advance(0.3);
    EXPECT_FALSE(panel->isVisible());

    panel->show();
    harness.advance(0.3);
    std::vector<Record> noToday = records();
    // Index 1 is the record of day 2. With its day set to 0, no record matches the current day, so
    // the claim button dims to 150 and a tap neither sends a claim nor closes the panel.
    noToday[1].day = 0;  // nothing for day 2
    panel->setDATA(2, noToday);
    EXPECT_EQ(panel->getBtnClaim()->getOpacity(), 150);
    tap(panel->getBtnClaim());
    harness.advance(0.3);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(harness.runUntil([&] { return claimsReceived() >= 2; }, 0.3));
}

}  // namespace
