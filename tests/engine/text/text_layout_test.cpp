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

// The longest prefix of whole letters whose width, as SDL_ttf shapes it, is at most `room`; one
// letter at least.
size_t byMeasuringPrefixes(const eng::TtfFont& font, std::string_view text, int room)
{
    const int letters = TextLayout::letterCount(text);
    size_t best = TextLayout::prefixBytes(text, 1);
    for (int n = 2; n <= letters; ++n) {
        const size_t bytes = TextLayout::prefixBytes(text, n);
        if (font.shapedWidth(text.substr(0, bytes)) > room) break;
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

// The summed widths are SDL_ttf's own: every prefix of ordinary lines, in each of the game's
// fonts and at the sizes it uses, kerned pairs and ligature pairs included.
TEST_F(TextLayoutTest, SummedWidthsEqualTheShapersOnOrdinaryLines)
{
    const std::vector<std::string> lines = {
        "Chúc mừng bạn đã thắng 1.000.000 Xu! Người chơi Lâm đã nổ hũ 25.000.000 tại Thần Quay",
        "ĐẶNG VĂN TÚ: ông bà ơi, ệ ộ ữ ỹ ẫ ặ — “xin chào” «bạn» 100% +5K -10 $ € @#&*()[]{}",
        "AVATAR To Ty Wa LT VA Yo PA office flow fine affair The quick brown fox jumps over the lazy dog.",
        "iiiiiiiiiiii WWWWWWWW jjjjj ,,,,. ''' \"\" 0123456789 11:11 7/7 LÊN XUỐNG tài xỉu",
    };
    for (const char* file : {"fonts/Roboto-Medium.ttf", "fonts/Roboto-Bold.ttf", "fonts/Roboto-MediumItalic.ttf",
                             "fonts/Roboto-BoldItalic.ttf", "fonts/arial.ttf"}) {
        for (int size : {14, 20, 26, 40}) {
            auto face = eng::TtfFont::get(eng::FileUtils::getInstance()->fullPathForFilename(file), size);
            ASSERT_TRUE(face) << file;
            // Vietnamese text sums in every one of them (ligatures and some digit pairs do not).
            EXPECT_TRUE(face->sumsPlainly(lines[0])) << file << " " << size;
            for (const std::string& line : lines) {
                // Long enough that the width is summed, not remembered.
                const std::string text = line + " " + line;
                const int letters = TextLayout::letterCount(text);
                int mismatches = 0;
                for (int n = 1; n <= letters && mismatches < 3; ++n) {
                    const std::string_view prefix = std::string_view(text).substr(0, TextLayout::prefixBytes(text, n));
                    if (prefix.size() <= eng::TtfFont::kMaxRememberedLength) continue;
                    const int summed = face->measure(prefix);
                    const int shaped = face->shapedWidth(prefix);
                    if (summed != shaped) ++mismatches;
                    EXPECT_EQ(summed, shaped) << file << " " << size << " [" << prefix << "]";
                }
                for (int room : {50, 199, 333, 1000})
                    EXPECT_EQ(face->fittingBytes(text, room), byMeasuringPrefixes(*face, text, room))
                        << file << " " << size << " in " << room;
            }
        }
    }
}

}  // namespace
