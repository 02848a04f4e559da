// The bet widgets of the betting tables: the chip counting to a new amount, and the two sliders
// choosing an amount between a minimum and a maximum in steps of the minimum.
#include "Classes/core/GMCommon.h"
#include "Classes/tables/GMFrameBet.h"
#include "Classes/tables/GMSliderBet.h"
#include "Classes/tables/GMSliderBetBacay.h"
#include "Classes/ui/GMSliderFrame.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestHarness.h"
#include "engine/text/Label.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class BetWidgets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scene = eng::Scene::create();
        harness.enterScene(scene);
    }
    eng::TestHarness harness;
    eng::Scene* scene = nullptr;
};

// What the label shows at each tenth of a second from now, for the given count.
std::vector<std::string> countSteps(eng::TestHarness& harness, GMFrameBet* chip, int steps)
{
    std::vector<std::string> shown;
    for (int i = 0; i < steps; ++i) {
        harness.advance(0.1);
        shown.push_back(chip->getAmountLabel()->getString());
    }
    return shown;
}

TEST_F(BetWidgets, TheChipCountsInFiveStepsAndANewAmountTakesOverFromWhereTheCountStands)
{
    GMFrameBet* chip = GMFrameBet::create();
    scene->addChild(chip);
    EXPECT_EQ(chip->getAmountLabel()->getString(), "");
    chip->setValueBet(1000);
    const std::vector<std::string> up = {GMCommon::convertMoney(200), GMCommon::convertMoney(400),
                                         GMCommon::convertMoney(600), GMCommon::convertMoney(800),
                                         GMCommon::convertMoney(1000)};
    EXPECT_EQ(countSteps(harness, chip, 5), up);
    EXPECT_EQ(chip->getShownAmount(), 1000);

    // A lower amount counts down, from the amount itself rather than its short text.
    chip->setValueBet(1500);
    countSteps(harness, chip, 5);
    EXPECT_EQ(chip->getAmountLabel()->getString(), GMCommon::convertMoney(1500));
    chip->setValueBet(500);
    EXPECT_EQ(countSteps(harness, chip, 1), std::vector<std::string>{GMCommon::convertMoney(1300)});

    // Mid-count, a new amount starts from the shown 1300 and only its own steps run.
    chip->setValueBet(2300);
    const std::vector<std::string> second = {GMCommon::convertMoney(1500), GMCommon::convertMoney(1700),
                                             GMCommon::convertMoney(1900), GMCommon::convertMoney(2100),
                                             GMCommon::convertMoney(2300)};
    EXPECT_EQ(countSteps(harness, chip, 5), second);
    harness.advance(1.0);
    EXPECT_EQ(chip->getAmountLabel()->getString(), GMCommon::convertMoney(2300)) << "no step of the old count";
}

TEST_F(BetWidgets, TheChipSitsRightOfTheAmountForSeatsOneToFour)
{
    GMFrameBet* chip = GMFrameBet::create();
    for (int seat : {0, 1, 4, 5, -1}) {
        SCOPED_TRACE(seat);
        chip->initWithIndex(seat);
        const bool right = seat >= 1 && seat <= 4;
        EXPECT_EQ(chip->getChip()->getPosition().x > chip->getAmountLabel()->getPosition().x, right);
    }
}

TEST_F(BetWidgets, BothSlidersPickAmountsInStepsOfTheMinimum)
{
    struct Case
    {
        double minimum, maximum;
        float percent;
        double amount;
    };
    const Case cases[] = {
        {100, 1000, 50, 500},   // raw 450: 4.5 rounds to the even 4
        {100, 1000, 1, 100},    // raw 9: 0.09 rounds to 0
        {100, 1000, 100, 1000}, // the maximum at 100 percent
        {100, 1000, 70, 700},   // raw 630: 6.3 rounds to 6
        {500, 300, 30, 300},    // the minimum becomes the maximum
        {500, 300, 100, 300},
        {0, 1000, 37, 370},     // no minimum: the raw amount, within the range
        {-50, 1000, 100, 1000},
    };
    for (bool bacay : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(bacay ? "ba cay " : "lieng ") + std::to_string(c.minimum) + "-" +
                         std::to_string(c.maximum) + " at " + std::to_string(c.percent));
            GMSliderBet* slider = bacay ? GMSliderBetBacay::create() : GMSliderBet::create();
            ASSERT_TRUE(slider);
            EXPECT_FALSE(slider->isVisible());
            std::vector<double> reported;
            slider->setCallbackSliderBet([&](double amount) { reported.push_back(amount); });
            slider->setRaiseMoney(c.minimum, c.maximum);
            EXPECT_TRUE(reported.empty()) << "a reset reports nothing";
            slider->getSlider()->setPercent(int(c.percent));
            slider->onRaiseChangePercent(c.percent);
            EXPECT_EQ(slider->mCurrentMoney, c.amount);
            EXPECT_EQ(slider->getAmountLabel()->getString(), GMCommon::convertMoney(c.amount));
            EXPECT_EQ(reported, std::vector<double>{c.amount});
            slider->onRaiseChangePercent(c.percent);
            EXPECT_EQ(reported.size(), 1u) << "the same percent again calls nothing";
        }
    }
}

TEST_F(BetWidgets, AfterANewRangeLiengShowsNothingBaCayTheMinimumAndTheLastPercentCountsAgain)
{
    GMSliderBet* lieng = GMSliderBet::create();
    GMSliderBetBacay* bacay = GMSliderBetBacay::create();
    for (GMSliderBet* slider : {lieng, static_cast<GMSliderBet*>(bacay)}) {
        int calls = 0;
        slider->setCallbackSliderBet([&](double) { ++calls; });
        slider->setRaiseMoney(100, 1000);
        slider->getSlider()->setPercent(50);
        slider->onRaiseChangePercent(50);
        slider->setRaiseMoney(200, 2000);
        const double start = slider == lieng ? 0 : 200;
        EXPECT_EQ(slider->mCurrentMoney, start);
        EXPECT_EQ(slider->getAmountLabel()->getString(), GMCommon::convertMoney(start));
        EXPECT_EQ(slider->getSlider()->getPercent(), 0);
        // Dragging back to the percent handled before the reset updates the amount.
        slider->getSlider()->setPercent(50);
        slider->raiseChange(slider->getSlider(), int(eng::ui::Slider::EventType::ON_PERCENTAGE_CHANGED));
        EXPECT_EQ(slider->mCurrentMoney, 1000) << "200 + 900 rounded to 200s (4.5 to even 4)";
        EXPECT_EQ(calls, 2);
        // Other slider events are not a change.
        slider->raiseChange(slider->getSlider(), int(eng::ui::Slider::EventType::ON_SLIDEBALL_UP));
        EXPECT_EQ(calls, 2);
    }
}

}  // namespace
