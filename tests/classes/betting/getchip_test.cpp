// The buy-in box of the Lieng and Poker tables: its range from the zone's multiples of the table
// bet and the balance, the slider's amounts, the refusals, and what its confirm does to the
// class-wide minimum bet.
#include "Classes/betting/GMLiengGetChip.h"
#include "Classes/betting/PopupPokerGetChip.h"
#include "Classes/core/GMCommon.h"
#include "Classes/screens/GMSelectGame.h"
#include "Classes/ui/GMCheckBoxFrame.h"
#include "Classes/ui/GMSliderFrame.h"
#include "engine/text/Label.h"
#include "support/TableHarness.h"
#include "support/TestTableScene.h"

#include <gtest/gtest.h>

namespace {

using testsupport::TableHarness;
using testsupport::TestTableScene;

// Fixture for the buy-in box on a started table harness. The box is added to the scene, and the
// tests reopen that same box, so each opening has to work out its figures afresh.
class GetChipBox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(table.start());
        table.enter(TestTableScene::create());
        // The zone picks the multiples of the table bet that bound the range, so it has to be set
        // before a test opens the box.
        GMCommon::getInstance()->mMe.mZoneID = 9;
        box = GMLiengGetChip::create();
        table.scene()->addChild(box);
    }
    // Both minimums are static and outlive the box. Back at 0, a value left by one test can't let
    // the next one open a box without setting its own.
    void TearDown() override
    {
        GMLiengGetChip::lminMoney = 0;
        PopupPokerGetChip::lMinMoney = 0;
    }
    // Puts the whole balance in the first purse and empties the second, so an amount read from the
    // wrong purse would show up as 0.
    static void balance(double money)
    {
        GM_ME_Data& me = GMCommon::getInstance()->mMe;
        me.mMoneyType = 1;
        me.mMoney1 = money;
        me.mMoney2 = 0;
    }

    TableHarness table;
    GMLiengGetChip* box = nullptr;
};

TEST_F(GetChipBox, TheZoneMultiplesOfTheBetAndTheBalanceSetTheRangeTheStepAndTheOpeningAmount)
{
    // The figures below rest on these multiples: with a bet of 1,000 the range is 10 x 1,000 =
    // 10,000 to 100 x 1,000 = 100,000. If the zone's multiples change, the test stops here.
    ASSERT_EQ(GMSelectGame::GetkMinZoneByID(9), 10);
    ASSERT_EQ(GMSelectGame::GetkMaxZoneByID(9), 100);
    struct Case
    {
        double balance, min, max, step, opening;
    };
    // The step is a hundredth of the range and the box opens at 50 steps. For the second row,
    // (50,000 - 10,000) / 100 = 400, and 50 x 400 = 20,000 above the minimum gives 30,000.
    const Case cases[] = {
        {1000000, 10000, 100000, 900, 55000},  // 10,000 + round(45,000)
        {50000, 10000, 50000, 400, 30000},     // the balance lowers the maximum
        {10050, 10000, 10050, 0, 10000},       // a range under 100: step 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.balance);
        balance(c.balance);
        GMLiengGetChip::lminMoney = 1000;
        ASSERT_TRUE(box->showGetChipBox(true));
        EXPECT_EQ(box->amountMin, c.min);
        EXPECT_EQ(box->amountMax, c.max);
        EXPECT_EQ(box->amountStep, c.step);
        EXPECT_EQ(box->amountValue, c.opening);
        EXPECT_EQ(box->getSlider()->getPercent(), 50);
        EXPECT_EQ(box->getLbAmount()->getString(), GMCommon::convertMoney(c.opening));
        EXPECT_EQ(box->getLbMax()->getString(), GMCommon::convertMoney(c.max));
        EXPECT_TRUE(box->isVisible());
    }
}

TEST_F(GetChipBox, SliderAmountsAreMultiplesOfTheBetInsideTheRangeWithTheMaximumAtTheTop)
{
    struct Case
    {
        double balance;
        int percent;
        double amount;
    };
    // The distance above the minimum is rounded to whole bets: at 1 %, 900 becomes 1,000. The
    // maximum is the exception and is offered as it is, even when it is no multiple, as with
    // 10,050. In the last row 10,000 + 2,000 = 12,000 exceeds 11,600, so the maximum is taken.
    const Case cases[] = {
        {1000000, 100, 100000}, {1000000, 1, 11000},  // 10,000 + round(900)
        {1000000, 0, 10000},    {10050, 99, 10000},   // step 0: the minimum below 100 %
        {10050, 100, 10050},    {11600, 95, 11600},   // step 16: round(1520) = 2000 would pass the balance
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.balance << " at " << c.percent << " %");
        balance(c.balance);
        GMLiengGetChip::lminMoney = 1000;
        ASSERT_TRUE(box->showGetChipBox(true));
        box->onPercent(c.percent);
        EXPECT_EQ(box->amountValue, c.amount);
        EXPECT_EQ(box->getLbAmount()->getString(), GMCommon::convertMoney(c.amount));
        EXPECT_LE(box->amountValue, box->amountMax);
        EXPECT_GE(box->amountValue, box->amountMin);
    }
}

TEST_F(GetChipBox, ShortBalanceAndMissingMinimumLeaveTheBoxClosed)
{
    // One short of the 10 x 1,000 the zone asks for.
    balance(9999);
    GMLiengGetChip::lminMoney = 1000;
    EXPECT_FALSE(box->showGetChipBox(true));
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(table.toast(), GMCommon::getInstance()->getStringforKey("txt_notice_not_enough"));

    // With no minimum bet every amount is 0 and the rounding would divide by it: refused.
    balance(1000000);
    GMLiengGetChip::lminMoney = 0;
    EXPECT_FALSE(box->showGetChipBox(true));
    EXPECT_FALSE(box->isVisible());

    // Poker's top-up says it in its own words; its buy-in as Lieng does.
    auto* poker = PopupPokerGetChip::create();
    table.scene()->addChild(poker);
    balance(9999);
    PopupPokerGetChip::lMinMoney = 1000;
    GMCommon::getInstance()->mMe.mZoneID = 15;
    // The argument tells a top-up (false) from a buy-in (true); here it decides only which refusal
    // text is shown.
    EXPECT_FALSE(poker->showGetChipBox(false));
    EXPECT_EQ(table.toast(), GMCommon::getInstance()->getStringforKey("txt_notice_not_enough_to_save"));
    EXPECT_FALSE(poker->showGetChipBox(true));
    EXPECT_EQ(table.toast(), GMCommon::getInstance()->getStringforKey("txt_notice_not_enough"));
    EXPECT_EQ(GMLiengGetChip::lminMoney, 0);  // each table keeps its own minimum
    EXPECT_EQ(PopupPokerGetChip::lMinMoney, 1000);
}

TEST_F(GetChipBox, ConfirmClearsTheSharedMinimumOnlyWithACallBackAndCloseRunsAfterIt)
{
    balance(1000000);
    GMLiengGetChip::lminMoney = 1000;
    ASSERT_TRUE(box->showGetChipBox(true));
    std::vector<std::string> calls;
    box->setCallBackOnClose([&] { calls.push_back("close"); });
    // Without a confirm call-back, agreeing still closes the box and runs the close call-back. The
    // minimum it leaves at 1,000 is what lets the next opening succeed without setting it again.
    box->onAgree();
    EXPECT_EQ(GMLiengGetChip::lminMoney, 1000) << "no confirm call-back: the minimum stays";
    EXPECT_EQ(calls, std::vector<std::string>{"close"});
    EXPECT_FALSE(box->isVisible());

    ASSERT_TRUE(box->showGetChipBox(false));
    EXPECT_FALSE(box->getCbAutoTopUp()->isVisible()) << "a top-up offers no automatic top-up";
    EXPECT_EQ(box->getLbTitle()->getString(), GMCommon::getInstance()->getStringforKey("txt_notice_save_money"));
    // Starts at a value the minimum never takes here, so reading 0 later proves that the call-back
    // ran.
    double minimumSeen = -1;
    box->setCallBackOnAgree([&] {
        minimumSeen = GMLiengGetChip::lminMoney;
        calls.push_back("agree");
    });
    box->onAgree();
    // The shared minimum is already cleared when the confirm call-back runs, so a call-back that
    // needs the bet has to take it from getMinimumBet().
    EXPECT_EQ(minimumSeen, 0);
    // The first "close" is from the earlier confirm. The close call-back stays set across openings
    // and runs after "agree".
    EXPECT_EQ(calls, (std::vector<std::string>{"close", "agree", "close"}));
    EXPECT_EQ(box->getMinimumBet(), 1000) << "the box keeps the opening's minimum";
    EXPECT_TRUE(box->isAutoTopUp()) << "selected from the start";
}

}  // namespace
