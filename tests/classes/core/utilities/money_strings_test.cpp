// Money formatting, string splitting and replacing, and the conversions every screen uses.
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMMoneyText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

namespace {

struct MoneyCase
{
    double amount;
    const char* shortForm;  // convertMoney
};

// Up to two decimals are shown, cut and not rounded, and a trailing zero is dropped: 1234567 gives
// 1.23M, 1500 gives 1.5K and 5000 has no decimals at all. Past the last unit a K goes in front of
// it, so 1e18, which is 1000Q, reads 1KQ.
TEST(Money, ConvertMoneyTable)
{
    const MoneyCase cases[] = {
        {0, "0"},
        {999, "999"},
        {999.6, "1000"},  // below 1000 it is "%.0f", which rounds up to four digits
        {1000, "1K"},
        {1500, "1.5K"},
        {1050, "1.05K"},
        {1005, "1.0K"},  // a rest too small for both digits still shows ".0"
        {5000, "5K"},
        {999999, "999.99K"},  // 10^6 - 1: truncated, never rounded up to 1000K
        {1e6, "1M"},
        {1234567, "1.23M"},
        {-2500, "-2.5K"},
        {2.5e9, "2.5B"},
        {7e12, "7T"},
        {1e15, "1Q"},
        {1e18, "1KQ"},
        {2e18, "2KQ"},
        {-2e18, "-2KQ"},
    };
    for (const MoneyCase& c : cases)
        EXPECT_EQ(GMCommon::convertMoney(c.amount), c.shortForm) << "amount " << c.amount;
}

// Dividing infinity leaves infinity, so a loop that scales the amount down until it is small
// enough would not end. These values have to be caught before the scaling.
TEST(Money, ConvertMoneyOfNonFiniteValuesEndsAndShowsZero)
{
    EXPECT_EQ(GMCommon::convertMoney(std::numeric_limits<double>::infinity()), "0");
    EXPECT_EQ(GMCommon::convertMoney(-std::numeric_limits<double>::infinity()), "0");
    EXPECT_EQ(GMCommon::convertMoney(std::nan("")), "0");
    // The largest finite amount walks the 1e18 step a bounded number of times.
    EXPECT_EQ(GMCommon::convertMoney(std::numeric_limits<double>::max()).back(), 'Q');
}

// Zero counts as a gain and gets a plus. A negative amount shows a single minus, with the same
// short form behind it.
TEST(Money, ConvertSmartMoneyCarriesASign)
{
    EXPECT_EQ(GMCommon::convertSmartMoney(0), "+0");
    EXPECT_EQ(GMCommon::convertSmartMoney(1500), "+1.5K");
    EXPECT_EQ(GMCommon::convertSmartMoney(-200), "-200");
    EXPECT_EQ(GMCommon::convertSmartMoney(-1234567), "-1.23M");
}

// The amount is rounded to a whole number before the dots go in, so 999.6 becomes 1.000. The minus
// sign is not counted as a digit: -1234 gives -1.234, with no dot right after the sign.
TEST(Money, AddDotTable)
{
    const struct
    {
        double amount;
        const char* text;
    } cases[] = {
        {0, "0"},        {999, "999"},         {1000, "1.000"},          {-1234, "-1.234"},
        {1234567, "1.234.567"}, {-1234567, "-1.234.567"}, {999.6, "1.000"}, {1e15, "1.000.000.000.000.000"},
    };
    for (const auto& c : cases) EXPECT_EQ(GMCommon::addDot(c.amount), c.text) << c.amount;

    std::string digits = "123456";
    // This overload changes the string in place and returns nothing used here. Groups are counted
    // from the right, and up to three digits stay as they are.
    GMCommon::addDot(digits);
    EXPECT_EQ(digits, "123.456");
    digits = "12";
    GMCommon::addDot(digits);
    EXPECT_EQ(digits, "12");
}

TEST(Money, MoneyTextHasDotsBelowItsLimitAndTheShortFormFromIt)
{
    EXPECT_EQ(moneyText(999999998, 999999999), "999.999.998");
    // The limit itself already takes the short form; one less, as above, is still written out with
    // dots.
    EXPECT_EQ(moneyText(999999999, 999999999), GMCommon::convertMoney(999999999));
    EXPECT_EQ(moneyText(150000, 100000), "150K");
    EXPECT_EQ(moneyText(99999, 100000), "99.999");
}

// The number of parts is the number of separators plus one: "a,b," holds two and gives three
// parts, and the empty text holds none and gives one empty part.
TEST(Strings, SplitKeepsEmptyPartsAndTheRemainder)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(GMCommon::splitString("a,b,", ","), (V{"a", "b", ""}));
    EXPECT_EQ(GMCommon::splitString("", ","), (V{""}));
    EXPECT_EQ(GMCommon::splitString("one", ","), (V{"one"}));
    EXPECT_EQ(GMCommon::splitString("1##2", "##"), (V{"1", "2"}));
    EXPECT_EQ(GMCommon::splitString(",", ","), (V{"", ""}));
    // An empty separator must not loop: the text stays whole.
    EXPECT_EQ(GMCommon::splitString("abc", ""), (V{"abc"}));
}

TEST(Strings, ReplaceScansOnAfterTheInsertedText)
{
    const struct
    {
        const char *text, *from, *to, *result;
    } cases[] = {
        {"a-b-c", "-", "+", "a+b+c"},
        {"aa", "a", "aa", "aaaa"},  // the replacement holds the searched text: no endless loop
        {"xyz", "", "q", "xyz"},    // empty search: nothing happens
        {"_UID_ gui", "_UID_", "12", "12 gui"},
        {"abab", "ab", "", ""},
    };
    for (const auto& c : cases) {
        // replaceString edits its argument, so each row works on its own copy of the text.
        std::string text = c.text;
        GMCommon::replaceString(text, c.from, c.to);
        EXPECT_EQ(text, c.result) << c.text;
    }
    std::string spaced = " a b  c ";
    GMCommon::replaceSpace(spaced);
    EXPECT_EQ(spaced, "abc");
}

// The limit counts bytes, and a character that does not fit whole is left out. The word here is
// six bytes long with its third letter in bytes 3 to 5, so limits 3 and 4 fall back to 2.
TEST(Strings, CutStringNeverSplitsACharacter)
{
    const std::string viet = "Vi\xE1\xBB\x87t";  // "Việt": V, i, a three-byte ệ, t
    EXPECT_EQ(GMCommon::cutString(viet, 2), "Vi");
    EXPECT_EQ(GMCommon::cutString(viet, 3), "Vi");  // one byte of ệ fits: leave the whole ệ out
    EXPECT_EQ(GMCommon::cutString(viet, 4), "Vi");
    EXPECT_EQ(GMCommon::cutString(viet, 5), "Vi\xE1\xBB\x87");
    EXPECT_EQ(GMCommon::cutString(viet, 6), viet);
    EXPECT_EQ(GMCommon::cutString(viet, 60), viet);
    EXPECT_EQ(GMCommon::cutString("abcdef", 3), "abc");
    EXPECT_EQ(GMCommon::cutString("abc", 0), "");
    EXPECT_EQ(GMCommon::cutString("abc", -4), "");
}

TEST(Strings, CaseAndSpecialCharacters)
{
    // Both case functions work in place, and the upper-case step starts from the lowered text. The
    // two bytes in the middle form one accented letter, which must come through both steps
    // unchanged.
    std::string text = "AbC\xC3\x89z";
    GMCommon::toLower(text);
    EXPECT_EQ(text, "abc\xC3\x89z");  // bytes from 0x80 are left alone
    GMCommon::toUpper(text);
    EXPECT_EQ(text, "ABC\xC3\x89Z");

    // Letters, digits, underscore and dot pass. A space, a hyphen or a byte outside ASCII makes
    // the text special, and an empty text has nothing to object to.
    EXPECT_FALSE(GMCommon::IsSpecialCharacter(""));
    EXPECT_FALSE(GMCommon::IsSpecialCharacter("user_01.vn"));
    EXPECT_TRUE(GMCommon::IsSpecialCharacter("user 01"));
    EXPECT_TRUE(GMCommon::IsSpecialCharacter("Vi\xE1\xBB\x87t"));
    EXPECT_TRUE(GMCommon::IsSpecialCharacter("a-b"));
}

TEST(Strings, Conversions)
{
    EXPECT_EQ(GMCommon::intToStr(-42), "-42");
    EXPECT_EQ(GMCommon::doubleToStr(2.5), "2");  // "%.0f" rounds half to even
    EXPECT_EQ(GMCommon::doubleToStr(-0.6), "-1");
    EXPECT_EQ(GMCommon::doubleToStr(123456789012.0), "123456789012");
    EXPECT_EQ(GMCommon::floatToStr(1.5f), "1.5");
    // Six significant digits are kept, so the rest of the fraction is lost on the way to text.
    EXPECT_EQ(GMCommon::floatToStr(3.14159265f), "3.14159");
    EXPECT_EQ(GMCommon::boolToStr(true), "1");
    EXPECT_EQ(GMCommon::boolToStr(false), "0");

    EXPECT_EQ(GMCommon::strToInt(""), 0);
    // Reading skips leading blanks and stops at the first character that is not part of the
    // number; with no number at all the result is 0.
    EXPECT_EQ(GMCommon::strToInt(" 12abc"), 12);
    EXPECT_EQ(GMCommon::strToInt("-7"), -7);
    EXPECT_EQ(GMCommon::strToInt("99999999999"), 2147483647);  // out of range clamps, never undefined
    // The text is read as a number and anything but 0 is true, so "x", which reads as 0, is false.
    EXPECT_TRUE(GMCommon::strToBool("2"));
    EXPECT_FALSE(GMCommon::strToBool("0"));
    EXPECT_FALSE(GMCommon::strToBool("x"));
    EXPECT_DOUBLE_EQ(GMCommon::strTodouble("1.5e3"), 1500.0);
    EXPECT_DOUBLE_EQ(GMCommon::strTodouble(""), 0.0);
    EXPECT_FLOAT_EQ(GMCommon::strToFloat("0.25"), 0.25f);
}

TEST(Strings, RandomStaysInItsRange)
{
    EXPECT_EQ(GMCommon::random(5, 5), 5);
    // A range given the wrong way round yields its first argument.
    EXPECT_EQ(GMCommon::random(9, 3), 9);
    bool seenLow = false, seenHigh = false;
    // Both ends of the range must turn up. The chance that 2000 fair draws from three values miss
    // a given one is (2/3)^2000, which is practically nil.
    for (int i = 0; i < 2000; ++i) {
        int n = GMCommon::random(1, 3);
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 3);
        seenLow |= n == 1;
        seenHigh |= n == 3;
    }
    EXPECT_TRUE(seenLow && seenHigh);
}

TEST(Strings, RequestKeysFollowTheSeedAndDifferFromRunToRun)
{
    // Draws ten digits from the shared generator, so the key depends on its state. It has to be
    // called directly after seeding for two keys to be comparable.
    auto firstKey = [] {
        std::string key;
        for (int i = 0; i < 10; ++i) key += std::to_string(GMCommon::random(0, 9));
        return key;
    };
    GMCommon::seedRandom(42);
    const std::string seeded = firstKey();
    GMCommon::seedRandom(42);
    EXPECT_EQ(firstKey(), seeded) << "an explicit seed repeats";
    // Two starts seeded from entropy: the same first key for both would be a 1 in 10^10 chance.
    std::set<std::string> keys;
    for (int run = 0; run < 3; ++run) {
        GMCommon::seedRandomFromEntropy();
        keys.insert(firstKey());
    }
    // Asking for two different keys out of three tolerates one chance match; the test fails just
    // when all three agree.
    EXPECT_GE(keys.size(), 2u);
}

TEST(Strings, FacebookIdsAvatarsAndEmoticons)
{
    // The "fb" prefix marks a Facebook avatar and is cut off; without it there is no ID to return.
    // buildIDFacebook below goes the other way.
    EXPECT_EQ(GMCommon::getIDFacebookFromString("fb12345"), "12345");
    EXPECT_EQ(GMCommon::getIDFacebookFromString("12345"), "");
    EXPECT_EQ(GMCommon::buildIDFacebook("77"), "fb77");
    EXPECT_EQ(GMCommon::buildEmailFacebook("77"), "rc_77");

    EXPECT_EQ(GMCommon::getAvartarFrameByID("5"), "avartar0005.png");
    EXPECT_EQ(GMCommon::getAvartarFrameByID("9"), "avartar0009.png");
    // An ID that names no avatar, whether too large, empty or zero, falls back to the first
    // picture instead of a frame name that does not exist.
    EXPECT_EQ(GMCommon::getAvartarFrameByID("12"), "avartar0001.png");
    EXPECT_EQ(GMCommon::getAvartarFrameByID(""), "avartar0001.png");
    EXPECT_EQ(GMCommon::getAvartarFrameByID("0"), "avartar0001.png");

    std::vector<std::string> emoticons = GMCommon::getEmotionDesc();
    // Asserted before the element checks, because front(), back() and [6] are undefined on a list
    // that is too short.
    ASSERT_EQ(emoticons.size(), 21u);
    EXPECT_EQ(emoticons.front(), ":-x");
    EXPECT_EQ(emoticons[6], "~^o^~");
    EXPECT_EQ(emoticons.back(), ">:D<");
}

}  // namespace
