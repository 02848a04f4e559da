// Line fitting: the longest prefix that fits a width, found in one pass, agrees with measuring
// every prefix; long lines wrap into full lines without losing a letter.
#include <gtest/gtest.h>

#include "engine/platform/FileUtils.h"
#include "engine/testing/TestHarness.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TtfFont.h"

#include <string>
#include <vector>

namespace {

using eng::TextLayout;

struct TextLayoutTest : ::testing::Test
{
    eng::TestHarness harness;
    std::shared_ptr<eng::TtfFont> font =
        eng::TtfFont::get(eng::FileUtils::getInstance()->fullPathForFilename("fonts/Roboto-Medium.ttf"), 20);
};

// The longest prefix of whole letters whose measured width is at most `room`; one letter at least.
size_t byMeasuringPrefixes(const eng::TtfFont& font, std::string_view text, int room)
{
    const int letters = TextLayout::letterCount(text);
    size_t best = TextLayout::prefixBytes(text, 1);
    for (int n = 2; n <= letters; ++n) {
        const size_t bytes = TextLayout::prefixBytes(text, n);
        if (font.measure(text.substr(0, bytes)) > room) break;
        best = bytes;
    }
    return text.empty() ? 0 : best;
}

TEST_F(TextLayoutTest, FittingPrefixAgreesWithMeasuringEveryPrefix)
{
    ASSERT_TRUE(font);
    const std::vector<std::string> texts = {
        "", "W", "The quick brown fox jumps over the lazy dog", "Xin chào Việt Nam, đồng ý! Đánh bài vui vẻ",
        "AVAVAVAV To Ty Te",  // kerned pairs
        std::string(300, 'i') + std::string(300, 'M'),
        "   leading and trailing blanks   ",
    };
    const int rooms[] = {-5, 0, 1, 9, 40, 123, 517, 100000};
    for (const std::string& text : texts)
        for (int room : rooms)
            EXPECT_EQ(font->fittingBytes(text, room), byMeasuringPrefixes(*font, text, room))
                << "[" << text.substr(0, 40) << "] in " << room;

    // Broken UTF-8 and control bytes: never wider than the room, never less than a letter.
    const std::string broken = std::string("ab\xff\xfe\xc3 c\x01\x02\x03 \xe1\x80 d") + std::string(50, '\x05');
    for (int room : rooms) {
        const size_t bytes = font->fittingBytes(broken, room);
        EXPECT_GE(bytes, 1u);
        if (bytes > 1) {
            EXPECT_LE(font->measure(std::string_view(broken).substr(0, bytes)), room) << room;
        }
    }
}

TEST_F(TextLayoutTest, LongLinesWrapIntoFullLinesWithoutLosingALetter)
{
    ASSERT_TRUE(font);
    std::string text;
    while (text.size() < 6000) text += "chúc cả nhà nổ hũ liên tục, xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx ";
    const int width = 300;
    for (TextLayout::Wrap wrap : {TextLayout::Wrap::ByWord, TextLayout::Wrap::ByChar}) {
        const std::vector<eng::TextLine> lines = TextLayout::breakLines(*font, text, width, wrap);
        ASSERT_GT(lines.size(), 10u);
        std::string joined;
        for (size_t i = 0; i < lines.size(); ++i) {
            const eng::TextLine& line = lines[i];
            EXPECT_LE(line.width, width) << i;
            EXPECT_EQ(line.width, font->measure(line.text)) << i;
            // Each line starts where the letters before it end (the blanks at a break are dropped).
            std::string before = text.substr(0, TextLayout::prefixBytes(text, line.firstLetter));
            EXPECT_EQ(text.compare(before.size(), line.text.size(), line.text), 0) << i;
            if (i + 1 < lines.size()) {
                // Full: the next line's first letter would not have fitted behind this one. By
                // word, the whole next word would not have.
                const eng::TextLine& next = lines[i + 1];
                std::string grown = text.substr(before.size(), TextLayout::prefixBytes(text, next.firstLetter) - before.size());
                const std::string_view rest = std::string_view(text).substr(grown.size() + before.size());
                const size_t more = wrap == TextLayout::Wrap::ByChar ? TextLayout::prefixBytes(rest, 1)
                                                                     : std::min(rest.find(' '), rest.size());
                grown += std::string(rest.substr(0, more));
                while (!grown.empty() && grown.back() == ' ') grown.pop_back();
                EXPECT_GT(font->measure(grown), width) << i << ": [" << line.text << "]";
            }
            joined += line.text;
        }
        std::string compact;
        for (char c : text)
            if (c != ' ') compact += c;
        std::erase(joined, ' ');
        EXPECT_EQ(joined, compact) << "no letter lost or doubled";
    }
}

}  // namespace
