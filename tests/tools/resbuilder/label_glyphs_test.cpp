// The builder's labels: symbols the label font lacks are drawn from the symbol font, next to the
// label font's letters on one line; a letter neither font has stops the build with the label named.
#include "tools/resbuilder/ListFile.h"
#include "tools/resbuilder/TextRenderer.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>

using namespace resbuilder;

namespace {

const std::string kBold = GC_FONT_ROOT "/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf";
const std::string kSymbols = GC_FONT_ROOT "/dejavu/DejaVuSans-Bold.ttf";

struct LabelGlyphsTest : ::testing::Test {
    void SetUp() override { ASSERT_EQ(TTF_Init(), 0); }
    void TearDown() override { TTF_Quit(); }

    static int inkColumns(const Canvas& c) {
        int columns = 0;
        for (int x = 0; x < c.width(); ++x) {
            bool ink = false;
            for (int y = 0; y < c.height() && !ink; ++y) ink = c.pixel(x, y).a > 128;
            columns += ink;
        }
        return columns;
    }
    static std::string refusal(TextRenderer& text, const std::string& label) {
        try {
            text.render(label, 24, {255, 255, 255, 255});
        } catch (const BuildError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(LabelGlyphsTest, EverySymbolOfTheArtIsDrawnFromTheSymbolFont) {
    TextRenderer text(kBold, kSymbols);
    // The symbols the art's labels use, one label each, as the frame lists give them.
    for (const char* symbol : {"✓", "≡", "▼", "★", "☆", "✎", "☎", "♛", "✕"}) {
        Canvas drawn;
        ASSERT_NO_THROW(drawn = text.renderFitted(symbol, 30, 60, 60, {255, 255, 255, 255}, 1)) << symbol;
        EXPECT_GT(inkColumns(drawn), 4) << symbol << " is drawn";
    }
    // Mixed with letters the label font has: one line, wider than either part.
    const Canvas mixed = text.render("Sẵn sàng ✓", 24, {255, 255, 255, 255}, 2);
    const Canvas word = text.render("Sẵn sàng", 24, {255, 255, 255, 255}, 2);
    EXPECT_GT(mixed.width(), word.width() + 10);
    EXPECT_GT(inkColumns(mixed), inkColumns(word));
    EXPECT_LT(mixed.height(), word.height() * 2) << "one line";
}

TEST_F(LabelGlyphsTest, ALetterNoFontHasIsRefusedWithTheLabelNamed) {
    TextRenderer alone(kBold);
    EXPECT_NE(refusal(alone, "Cài đặt ✓").find("label 'Cài đặt ✓': no glyph for U+2713"), std::string::npos)
        << refusal(alone, "Cài đặt ✓");
    TextRenderer both(kBold, kSymbols);
    // A private-use code point: in neither font.
    const std::string error = refusal(both, "A\xEE\x80\x80");
    EXPECT_NE(error.find("no glyph for U+E000"), std::string::npos) << error;
    EXPECT_NE(error.find("DejaVuSans-Bold.ttf"), std::string::npos) << "names both fonts: " << error;
    EXPECT_EQ(refusal(both, "Đánh biên"), "") << "Vietnamese letters come from the label font";
}

}  // namespace
