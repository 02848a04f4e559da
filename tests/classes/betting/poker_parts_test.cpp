// The Poker table's parts: the bet stack's chip pile, the seat's money during a hand, the raise
// bar's limits, quick buttons and slider, and the two requests of its own.
#include "Classes/betting/AvaPokerComp.h"
#include "Classes/betting/CustomImageView.h"
#include "Classes/betting/PokerRaiseBar.h"
#include "Classes/betting/PokerRequest.h"
#include "Classes/core/GMCommon.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMSliderFrame.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "support/TableHarness.h"
#include "support/TestTableScene.h"

#include <gtest/gtest.h>

namespace {

using testsupport::SentRequest;
using testsupport::TableHarness;

// Drives the Poker table's small widgets directly inside a bare test scene, without a running
// hand: values go in through their setters and the labels, levels and opacities are read back. The
// last test checks the outgoing side, comparing what the request object hands to the harness field
// by field.
class PokerParts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(table.start());
        table.enter(testsupport::TestTableScene::create());
        // Reading the sent list also empties it, so this drops whatever starting and entering
        // produced, and the request test can compare the whole list.
        table.sent();
    }
    TableHarness table;
};

TEST_F(PokerParts, TheChipPileFollowsTheMultipleOfTheBet)
{
    CustomImageView* stack = CustomImageView::create();
    table.scene()->addChild(stack);
    // With a unit of 100 the pile grows at 5, 10 and 50 times the unit: 499 is 4.99 units and
    // stays at 1, 500 gives 2. The closing 700 brings the pile back down from 4 and leaves it at 2
    // for the check after the loop.
    const std::pair<double, int> cases[] = {{0, 1}, {499, 1}, {500, 2}, {999, 2}, {1000, 3}, {4999, 3}, {5000, 4}, {700, 2}};
    for (const auto& [amount, level] : cases) {
        stack->setMoney(amount, 100);
        EXPECT_EQ(stack->getChipLevel(), level) << amount;
        EXPECT_EQ(stack->getAmountLabel()->getString(), GMCommon::convertMoney(amount));
        EXPECT_EQ(stack->getDisplayValue(), amount);
    }
    // Cleared without a unit: the amount shows, the pile stays.
    stack->setMoney(0, 0);
    EXPECT_EQ(stack->getAmountLabel()->getString(), GMCommon::convertMoney(0));
    EXPECT_EQ(stack->getChipLevel(), 2);
}

TEST_F(PokerParts, TheSeatShowsItsMoneyLessWhatWasPutIn)
{
    AvaPokerComp* seat = AvaPokerComp::create();
    table.scene()->addChild(seat);
    GMUserPokerData record;
    record.userId = 31;
    record.name = "player31";
    record.lMoney = 5000;
    record.bObserver = true;
    seat->onUserSitdownSuccess(record);
    EXPECT_TRUE(seat->getGMUserData().waiting) << "an observer waits";
    EXPECT_FALSE(seat->getGMUserData().inDeal);
    // The argument is the total put in, taken off the record's money: 5000 - 1200 = 3800.
    seat->setMoneyChange(1200);
    EXPECT_EQ(seat->getLbMoney()->getString(), GMCommon::convertMoney(3800));
    seat->getGMUserData().money = 9000;  // new money from a top-up
    seat->setMoneyChange(0);
    EXPECT_EQ(seat->getCurrMoney(), 9000);
    seat->folded = true;
    seat->reset();
    EXPECT_FALSE(seat->folded);
    EXPECT_EQ(seat->getLastRecord().userId, 0);
}

TEST_F(PokerParts, TheRaiseBarsLimitsQuickButtonsAndSlider)
{
    PokerRaiseBar* bar = PokerRaiseBar::create();
    table.scene()->addChild(bar);
    std::vector<bool> enabled;
    bar->setCallBackOnEnable([&](bool on) { enabled.push_back(on); });

    // Minimum 100 and maximum 1000 leave 900 between them, nine steps of 100. The callback reports
    // false at once, because no amount has been picked yet.
    bar->setRaiseMoney(100, 1000, 0, 250);
    EXPECT_EQ(bar->getStep(), 9);
    EXPECT_EQ(bar->getLastRaise(), 100);
    EXPECT_EQ(enabled, std::vector<bool>{false});
    // By tag: the minimum, twice and three times the minimum, the pot of 250, and the maximum.
    const double amounts[] = {100, 200, 300, 250, 1000};
    for (int tag = 1; tag <= 5; ++tag) {
        EXPECT_EQ(bar->getButton(tag)->getOpacity(), 255) << tag;
        bar->callbackButton(tag);
        EXPECT_EQ(bar->getRaiseMoney(), amounts[tag - 1]) << tag;
        EXPECT_EQ(bar->getSelected(), tag);
    }
    // Button 5, then the slider: deselected, the slider's amount.
    bar->getSlider()->setPercent(50);
    // The event is delivered by hand. Half of the 900 is 450, a tie between 400 and 500, and the
    // even hundred wins. The ends are not computed this way: 100 percent gives the full maximum of
    // 1000, and 0 percent gives 0 instead of the minimum.
    bar->raiseChange(bar->getSlider(), int(eng::ui::Slider::EventType::ON_PERCENTAGE_CHANGED));
    EXPECT_EQ(bar->getSelected(), -1);
    EXPECT_EQ(bar->getRaiseMoney(), 400) << "round(450) to the even multiple";
    bar->onRaiseChangePercent(100);
    EXPECT_EQ(bar->getRaiseMoney(), 1000);
    bar->onRaiseChangePercent(0);
    EXPECT_EQ(bar->getRaiseMoney(), 0);
    EXPECT_FALSE(enabled.back()) << "an amount of 0 keeps the raise off";

    struct Grey
    {
        double min, max, pot;
        std::vector<int> grey;
    };
    // A maximum of 150 cannot cover 200 or 300, so 2 and 3 go grey; a pot of 100 still fits, while
    // 400 does not. In the last case the minimum of 500 exceeds the maximum, and just button 5
    // stays usable.
    const Grey cases[] = {{100, 150, 100, {2, 3}}, {100, 150, 400, {2, 3, 4}}, {500, 300, 0, {1, 2, 3, 4}}};
    for (const Grey& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << "/" << c.max << " pot " << c.pot);
        bar->setRaiseMoney(c.min, c.max, 0, c.pot);
        for (int tag = 1; tag <= 5; ++tag) {
            const bool grey = std::find(c.grey.begin(), c.grey.end(), tag) != c.grey.end();
            EXPECT_EQ(bar->getButton(tag)->getOpacity(), grey ? PokerRaiseBar::kGrey : 255) << tag;
        }
    }
    // The minimum was lowered from 500 to the maximum of 300, which leaves no range to step
    // through.
    EXPECT_EQ(bar->getMinimum(), 300);
    EXPECT_EQ(bar->getStep(), 0);
    bar->callbackButton(5);
    EXPECT_EQ(bar->getRaiseMoney(), 300);
    // A grey button takes no touch.
    const double before = bar->getRaiseMoney();
    bar->setVisible(true);
    table.tapNode(bar->getButton(1));
    EXPECT_EQ(bar->getRaiseMoney(), before);
}

TEST_F(PokerParts, TheBetAndBringMoneyRequests)
{
    PokerRequest* request = PokerRequest::getInstance();
    // Amounts of -1 and 0 must go out unchanged, as their own values, not be dropped as empty
    // bets.
    request->requestBet(PokerRequest::kZone, 77, -1);
    request->requestBet(PokerRequest::kZone, 77, 0);
    request->requestBet(PokerRequest::kZone, 77, 400);
    request->requestBringMoney(77, 20000);
    EXPECT_EQ(table.sent(), (std::vector<SentRequest>{{"2000", {"15", "77", "-1"}},
                                                      {"2000", {"15", "77", "0"}},
                                                      {"2000", {"15", "77", "400"}},
                                                      {"121010", {"77", "20000"}}}));
}

}  // namespace
