// The bonus texts read into what each pick reveals, the game a bonus opens per theme, the idle
// countdown and the double-up turn.
#include "Classes/slots/SlotBonusRules.h"

#include <gtest/gtest.h>

namespace {

using SlotBonusRules::Game;

TEST(SlotBonusRules, TheBoardOfTwentyFourReadsItsOutcomesAndCountsThePlays)
{
    // Records are parted by semicolons, and the number after the bar is the multiplier. The second
    // field is the type and the fourth the money. With "bad" dropped, the record starting with 3
    // moves up to index 2. Two of the three outcomes carry money, 5000 and 20000, which makes two
    // plays.
    const auto bonus = SlotBonusRules::parse61("1,210,0,0;2,220,1,5000;bad;3,201,1,20000|2");
    ASSERT_TRUE(bonus.playable());
    ASSERT_EQ(bonus.outcomes.size(), 3u) << "the record of one part is skipped";
    EXPECT_EQ(bonus.outcomes[0].type, 210);
    EXPECT_DOUBLE_EQ(bonus.outcomes[2].money, 20000);
    EXPECT_EQ(bonus.plays, 2) << "outcomes with money";
    EXPECT_EQ(bonus.multiplier, 2);
    EXPECT_EQ(SlotBonusRules::pictureOfType(210), 0);
    EXPECT_EQ(SlotBonusRules::pictureOfType(202), 3);
    // A type without a picture of its own falls back to picture 4.
    EXPECT_EQ(SlotBonusRules::pictureOfType(999), 4);
}

TEST(SlotBonusRules, TheBoardOfTwelveReadsValuesMultipliersAndTheChosenOne)
{
    // The third field of each record is its value, and kStopValue is appended after the last one.
    // Behind the bar come the multipliers, then a colon and the zero-based index of the chosen
    // one: index 1 of 1.5, 2, 3 is 2.
    const auto bonus = SlotBonusRules::parse63("1,1,1000;x;2,1,2000|1.5,2,3:1");
    ASSERT_TRUE(bonus.playable());
    EXPECT_EQ(bonus.values, (std::vector<double>{1000, 2000, SlotBonusRules::kStopValue}));
    EXPECT_EQ(bonus.multipliers, (std::vector<float>{1.5f, 2.0f, 3.0f}));
    EXPECT_EQ(bonus.chosen, 1);
    EXPECT_EQ(SlotBonusRules::multiplierText(bonus.multipliers[1]), "x2.0");
    // The chosen multiplier is left out and the others keep their order.
    EXPECT_EQ(SlotBonusRules::otherMultipliers(bonus), (std::vector<float>{1.5f, 3.0f}));
    EXPECT_EQ(SlotBonusRules::parse63("1,1,5|2,3:7").chosen, 0) << "outside the list";
    // The offsets are whole steps around position 0, with one step to the left: four multipliers
    // stand at -1, 0, 1 and 2.
    const int four[] = {-1, 0, 1, 2};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(SlotBonusRules::multiplierOffset(k, 4), four[k]);
    EXPECT_EQ(SlotBonusRules::multiplierOffset(0, 3), -1);
}

// Texts with nothing to reveal: the window must close at once, not wait for ever.
TEST(SlotBonusRules, TextsWithNothingToRevealAreNotPlayable)
{
    // In turn: nothing at all, no multiplier part, a second bar, no records, and records too short
    // to read.
    for (const char* text : {"", "1,220,1,50", "a|b|c", "|2", "x;y|2"})
        EXPECT_FALSE(SlotBonusRules::parse61(text).playable()) << text;
    // A board needs at least one readable value, one multiplier and a chosen index. The last text
    // shows that the appended stop value does not count as a value.
    for (const char* text : {"", "1,1,50", "|1.5:0", "1,1,50|", "1,1,50|1.5,2", "1,1,50|:0", "x|1.5:0"})
        EXPECT_FALSE(SlotBonusRules::parse63(text).playable()) << text;
}

TEST(SlotBonusRules, EachThemeOpensItsGameAndTheLaterThemesChooseByPrefix)
{
    // Themes 61 to 63 have a fixed game and pass the text on whole. Themes 64 and 65 read a number
    // before a single dollar sign and pass on what follows it; a missing or unknown number, or a
    // second dollar sign, opens nothing.
    struct Case
    {
        int theme;
        const char* bonus;
        Game game;
        const char* data;
    } cases[] = {
        {61, "a|1", Game::Board24, "a|1"},
        {62, "a|1", Game::Board24, "a|1"},
        {63, "a|b", Game::Board12, "a|b"},
        {64, "1$a|b", Game::Board12, "a|b"},
        {65, "2$a|b", Game::Ladder, "a|b"},
        {64, "3$a|1", Game::Board24, "a|1"},
        {64, "4$a|b", Game::None, ""},
        {65, "0$a|b", Game::None, ""},
        {64, "a|b", Game::None, ""},
        {64, "1$a$b", Game::None, ""},
        {65, "12$a", Game::None, ""},
        {61, "", Game::None, ""},
    };
    for (const Case& c : cases) {
        const auto choice = SlotBonusRules::choose(c.theme, c.bonus);
        EXPECT_EQ(choice.game, c.game) << c.theme << " " << c.bonus;
        if (c.game != Game::None) {
            EXPECT_EQ(choice.data, c.data) << c.theme << " " << c.bonus;
        }
    }
}

TEST(SlotBonusRules, TheCountdownRunsFifteenSecondsAndRestartsAfterFiveIdleOnes)
{
    // Each tick is one second, and its argument tells whether anything is left to reveal. The tick
    // returns true when the time runs out: 14 ticks leave 1 second and the 15th ends it.
    SlotBonusRules::Countdown clock;
    clock.start();
    for (int i = 0; i < 14; ++i) ASSERT_FALSE(clock.tick(true));
    EXPECT_EQ(clock.seconds(), 1);
    EXPECT_TRUE(clock.tick(true)) << "15 s after the start the rest is revealed";
    EXPECT_FALSE(clock.running());

    clock.start();
    // This tick takes the clock to 14, so the 15 read after the restart proves a full new run, not
    // a resumed one. The tap stops the clock, four ticks leave it stopped, and the fifth restarts
    // it without using up a second.
    clock.tick(true);
    clock.tap();
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(clock.tick(true));
    EXPECT_FALSE(clock.running());
    clock.tick(true);
    EXPECT_TRUE(clock.running()) << "5 idle seconds after a pick";
    EXPECT_EQ(clock.seconds(), 15);
    for (int i = 0; i < 30; ++i) EXPECT_FALSE(clock.tick(false)) << "nothing left: it does not move";
    EXPECT_EQ(clock.seconds(), 15);
}

TEST(SlotBonusRules, ADoubleUpBoxEndsTheTurnOnALossOrWhenNoneIsLeft)
{
    // An amount of zero or less is a loss and ends the turn whatever is left. A win ends it once
    // `left` is zero or below. The buttons stay enabled just when the turn goes on.
    struct Case
    {
        double amount;
        int left;
        bool lost, ends, buttons;
    } cases[] = {
        {20000, 2, false, false, true},
        {0, 2, true, true, false},
        {-5, 2, true, true, false},
        {40000, 0, false, true, false},
        {40000, -1, false, true, false},
    };
    for (const Case& c : cases) {
        const auto opened = SlotBonusRules::openX2(c.amount, c.left);
        EXPECT_EQ(opened.lost, c.lost) << c.amount << " " << c.left;
        EXPECT_EQ(opened.ends, c.ends) << c.amount << " " << c.left;
        EXPECT_EQ(opened.enableButtons, c.buttons) << c.amount << " " << c.left;
    }
}

}  // namespace
