// The full-screen slot's spin reply read into a value, what it books against the balance and the
// bet's free spins, and how long each result is held.
#include "Classes/core/GMSeparators.h"
#include "Classes/slots/SlotSpinResult.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds spin replies as separator-joined text, reads them back into SlotSpinResult and checks the
// values, the booking and the hold time that follow from them. A field's meaning lies in its
// place, and parse and parseFloating use different orders, so even an empty field has to be
// written. The two readers also treat bad input differently: parse turns a bad number into 0 and
// keeps the rest, while parseFloating gives up the whole reply. The booking and hold tests skip
// the text and set the result's fields directly.
std::string fields(std::initializer_list<std::string> parts)
{
    std::string text;
    bool first = true;
    for (const std::string& part : parts) {
        // A flag, not an empty text, decides on the separator, so an empty first part keeps its
        // place: {"", "a"} gives the separator followed by a.
        text += (first ? "" : SEPERATOR_ELEMENT) + part;
        first = false;
    }
    return text;
}

const std::string kSymbols = "1,2,3,4,5,6,0,1,2,3,4,5,6,0,1";

TEST(SlotSpinResult, TheThirteenFieldsAreReadAndBadNumbersReadAsNothing)
{
    // The lines field holds three records. 1,x,100 stays although x is no number, 4,5 is dropped,
    // and so 3,0,400 becomes lines[1].
    const SlotSpinResult r = SlotSpinResult::parse(
        fields({"0", kSymbols, "1,x,100;4,5;3,0,400", "1", "750000", "5", "2000", "5000", "1", "0", "0", "", "0"}), 20);
    EXPECT_EQ(r.symbols.size(), 15u);
    ASSERT_EQ(r.lines.size(), 2u) << "the record of two parts is skipped";
    EXPECT_EQ(r.lines[1].id, 3);
    EXPECT_EQ(r.winClass, 1);
    EXPECT_DOUBLE_EQ(r.jackpot, 750000);
    EXPECT_EQ(r.freeSpinsLeft, 5);
    EXPECT_DOUBLE_EQ(r.charged, 2000);
    EXPECT_DOUBLE_EQ(r.won, 5000);
    EXPECT_EQ(r.doubleUp, 1);
    EXPECT_TRUE(r.bonus.empty());

    // Each field fails on its own: win class 7, free spins -3, charge inf and win -5 all read as
    // 0, while the bonus text in the same reply is kept.
    const SlotSpinResult bad =
        SlotSpinResult::parse(fields({"nan", "1,2", "", "7", "nan", "-3", "inf", "-5", "x", "", "", "1|2", "nan"}), 20);
    EXPECT_EQ(bad.winClass, 0);
    EXPECT_DOUBLE_EQ(bad.jackpot, 0);
    EXPECT_EQ(bad.freeSpinsLeft, 0);
    EXPECT_DOUBLE_EQ(bad.charged, 0);
    EXPECT_DOUBLE_EQ(bad.won, 0);
    EXPECT_EQ(bad.bonus, "1|2");
    EXPECT_DOUBLE_EQ(bad.bonusWin, 0);
    EXPECT_TRUE(SlotSpinResult::parse("", 20).symbols.empty());
}

TEST(SlotSpinResult, AFloatingReplyOfNineSymbolsIsReadWholeOrNotAtAll)
{
    // Counted from 0, field 3 holds the symbols, followed by the lines, win class, jackpot, charge
    // and win. The record 7,0 lacks its third part and is skipped.
    const SlotSpinResult r = SlotSpinResult::parseFloating(
        fields({"20", "0", "0", "1,2,3,4,4,4,5,0,2", "3,0,500;7,0", "3", "1234567", "2000", "900000", "0", "0"}), 20);
    EXPECT_EQ(r.symbols, (std::vector<int>{1, 2, 3, 4, 4, 4, 5, 0, 2}));
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0].id, 3);
    EXPECT_DOUBLE_EQ(r.lines[0].money, 500);
    EXPECT_EQ(r.winClass, 3);
    EXPECT_DOUBLE_EQ(r.jackpot, 1234567);
    EXPECT_DOUBLE_EQ(r.charged, 2000);
    EXPECT_DOUBLE_EQ(r.won, 900000);

    // Unreadable: nothing of it may be booked.
    const std::vector<std::vector<std::string>> bad = {
        {"20", "0", "0", "1,2,3,4,4,4,5,0", "", "0", "100", "2000", "0"},
        {"20", "0", "0", "1,2,3,4,4,4,5,0,2,1", "", "0", "100", "2000", "0"},
        {"20", "0", "0", "1,2,3,4,4,4,5,0,2", "", "0", "nan", "2000", "0"},
        {"20", "0", "0", "1,2,3,4,4,4,5,0,2", "", "0", "100", "inf", "0"},
        {"20", "0", "0", "1,2,3,4,4,4,5,0,2", "", "0", "100", "2000", "-inf"},
        {"20"},
    };
    for (const auto& parts : bad) {
        std::string text;
        // Testing for an empty text is enough here because every row starts with "20".
        for (const std::string& part : parts) text += (text.empty() ? "" : SEPERATOR_ELEMENT) + part;
        const SlotSpinResult none = SlotSpinResult::parseFloating(text, 20);
        // Symbols and charge are checked together, since several rows carry a readable charge of
        // 2000 that must not survive the rejection.
        EXPECT_TRUE(none.symbols.empty()) << text;
        EXPECT_DOUBLE_EQ(none.charged, 0) << text;
    }
}

TEST(SlotSpinResult, RealSpinsPayWhatTheServerChargedAndFreeSpinsCountDown)
{
    struct Case
    {
        bool trial;
        int before;
        double charged;
        int left;
        double balance;
        bool changed;
        // Shown is the count before the spin less the one just used, never below 0. Won is what
        // the reply leaves above that, and stored is the reply's own count: 3 before and 5 left
        // give 2 shown, 5 - 2 = 3 won and 5 stored.
        int shown, won, stored;
    } cases[] = {
        {false, 0, 2000, 0, 8000, true, 0, 0, 0},
        {false, 3, 0, 5, 10000, false, 2, 3, 5},
        {false, 3, 2000, 2, 8000, true, 2, 0, 2},  // charged although a free spin was left
        {true, 0, 2000, 0, 10000, false, 0, 0, 0},
        {true, 2, 0, 1, 10000, false, 1, 0, 1},
        {false, 1, 0, 0, 10000, false, 0, 0, 0},
        {false, 0, 25000, 0, 0, true, 0, 0, 0},  // a charge above the balance empties it, no debt
    };
    for (const Case& c : cases) {
        SlotSpinResult r;
        r.charged = c.charged;
        r.freeSpinsLeft = c.left;
        // Every row starts from a balance of 10000: a real charge of 2000 leaves 8000, while the
        // same charge on a trial spin leaves 10000 and reports no change.
        const auto b = r.book(c.trial, c.before, 10000);
        SCOPED_TRACE(std::to_string(c.trial) + " " + std::to_string(c.before));
        EXPECT_DOUBLE_EQ(b.balance, c.balance);
        EXPECT_EQ(b.balanceChanged, c.changed);
        EXPECT_EQ(b.freeSpinsShown, c.shown);
        EXPECT_EQ(b.freeSpinsWon, c.won);
        EXPECT_EQ(b.freeSpinsStored, c.stored);
    }
}

TEST(SlotSpinResult, HoldsByWinClassAndForABonus)
{
    SlotSpinResult r;
    const float holds[] = {1.0f, 3.0f, 3.0f, 5.0f};
    for (int c = 0; c < 4; ++c) {
        r.winClass = c;
        EXPECT_FLOAT_EQ(r.hold(), holds[c]) << c;
    }
    // The loop leaves the win class at 3, so this shows that the bonus takes precedence over the 5
    // second hold.
    r.bonus = "x";
    EXPECT_FLOAT_EQ(r.hold(), 2.5f) << "a jackpot with a bonus";
}

}  // namespace
