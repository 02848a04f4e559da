// Bitmap-font labels: the built money fonts draw their digits pixel for pixel from the font's
// page, and broken font files are refused or read safely.
#include <gtest/gtest.h>

#include "engine/scene/TextureCache.h"
#include "engine/testing/TestHarness.h"
#include "engine/text/BMFont.h"
#include "engine/text/LabelBMFont.h"
#include "support/HeadlessCanvas.h"

using testsupport::HeadlessCanvas;

namespace {

constexpr char kGold[] = "fonts/font_vang.fnt";

TEST(LabelBMFont, DrawsEachDigitFromItsPlaceOnThePage)
{
    eng::TestHarness harness;
    auto font = eng::BMFont::load(kGold);
    ASSERT_NE(font, nullptr);
    eng::Texture2D* page = font->page(0);
    ASSERT_NE(page, nullptr);

    // One label per digit, drawn on a canvas of its own, so a wrong page position for one digit
    // cannot hide behind another.
    for (const char digit : std::string("0123456789")) {
        SCOPED_TRACE(digit);
        const eng::BMFont::Glyph* g = font->glyph(uint32_t(digit));
        ASSERT_NE(g, nullptr);
        auto* label = eng::LabelBMFont::create(std::string(1, digit), kGold);
        ASSERT_NE(label, nullptr);
        // With the anchor at zero, the label's lower left corner sits at (10, 10), and the pixel
        // positions below count from there.
        label->setAnchorPoint(eng::Vec2::ZERO);
        label->setPosition(10, 10);
        eng::RefPtr<eng::Node> root = eng::Node::create();
        root->addChild(label);
        HeadlessCanvas canvas(100, 100);
        canvas.draw(root);

        // Every opaque pixel of the glyph lands where the transforms put it (page rows run down).
        // SDL's software renderer may sample a texture up to one texel off on a large page, so a
        // pixel may show any of its neighbours on the page, but never anything else.
        const int top = 10 + font->getLineHeight() - g->yOffset;
        const eng::Image& pixels = page->getImage();
        int checked = 0;
        for (int j = 0; j < g->height; ++j) {
            for (int i = 0; i < g->width; ++i) {
                // Pixels that are not fully opaque are passed over, so the comparison rests on the
                // glyph's body and not on its soft edges.
                if ((pixels.pixel(g->x + i, g->y + j) & 0xFF) != 0xFF) continue;
                // Page rows run down and canvas rows run up. With a line height of 40 and a
                // yOffset of 5, top is 45, so glyph row 0 lands on y 44 and row 1 on y 43.
                const auto got = canvas.at(10 + g->xOffset + i, top - 1 - j);
                bool matches = false;
                for (int dy = -1; dy <= 1 && !matches; ++dy) {
                    for (int dx = -1; dx <= 1 && !matches; ++dx) {
                        const uint32_t p = pixels.pixel(g->x + i + dx, g->y + j + dy);
                        const int a = int(p & 0xFF);  // over the black ground
                        // Red is the highest byte and alpha the lowest. Over black a channel
                        // shrinks with its alpha: 200 at alpha 128 gives 200 * 128 / 255 = 100.
                        matches = testsupport::near(got, int(p >> 24) * a / 255, int((p >> 16) & 0xFF) * a / 255,
                                                    int((p >> 8) & 0xFF) * a / 255);
                    }
                }
                ASSERT_TRUE(matches) << "pixel " << i << "," << j;
                ++checked;
            }
        }
        // Without this, a glyph with no opaque pixel would pass with nothing compared.
        EXPECT_GT(checked, 20) << "the glyph has a solid body";
    }
}

TEST(LabelBMFont, LaysOutByAdvanceAndSkipsLettersTheFontLacks)
{
    eng::TestHarness harness;
    auto font = eng::BMFont::load(kGold);
    ASSERT_NE(font, nullptr);
    auto* label = eng::LabelBMFont::create("1,250", kGold);
    ASSERT_NE(label, nullptr);
    float advance = 0;
    // The expected width is the plain sum of the five advances, with nothing added between
    // letters.
    for (char c : std::string("1,250")) advance += float(font->glyph(uint32_t(c))->xAdvance);
    EXPECT_FLOAT_EQ(label->getContentSize().width, advance);
    EXPECT_FLOAT_EQ(label->getContentSize().height, float(font->getLineHeight()));
    EXPECT_EQ(label->getShownText(), "1,250");

    // The literal is split because a hex escape takes in every hex digit after it, so the final 0
    // would become part of the last byte. The width must stay that of "1,250": a missing letter
    // leaves no gap.
    label->setString("1,25\xE2\x82\xAC" "0");  // the euro sign is not in the font
    EXPECT_FLOAT_EQ(label->getContentSize().width, advance);
    label->setString("12\n3");
    EXPECT_FLOAT_EQ(label->getContentSize().height, 2.0f * float(font->getLineHeight()));

    EXPECT_EQ(eng::LabelBMFont::create("1", "fonts/no_such_font.fnt"), nullptr);
}

TEST(BMFont, BrokenFontTextIsRefusedOrReadWithinBounds)
{
    eng::TestHarness harness;
    struct Case
    {
        const char* what;
        std::string text;
        bool ok;
    } cases[] = {
        {"empty", "", false},
        {"no letters", "common lineHeight=10 base=8\n", false},
        {"letters without common", "char id=48 x=0 y=0 width=4 height=4 xadvance=5\n", false},
        {"minimal", "common lineHeight=10 base=8\nchar id=48 x=1 y=2 width=4 height=5 xoffset=-1 yoffset=3 xadvance=6\n", true},
        {"garbage numbers and a page out of its folder",
         "common lineHeight=zz base=8\npage id=0 file=\"../../etc/passwd\"\npage id=99 file=\"x.png\"\n"
         "char id=-5 x=0\nchar id=49 x=99999999 width=-3 xadvance=7\nkerning first=49 second=49 amount=-2\n",
         true},
    };
    // A text is accepted once it has a common line and at least one letter. A missing page or an
    // unreadable number does not make it fail, as the last two rows show.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::BMFont font;
        EXPECT_EQ(font.parse(c.text, "/nonexistent/"), c.ok);
    }
    eng::BMFont minimal;
    // The fourth and fifth rows are used again by index here and below, so the order of the table
    // matters.
    ASSERT_TRUE(minimal.parse(cases[3].text, ""));
    const eng::BMFont::Glyph* g = minimal.glyph('0');
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->x, 1);
    EXPECT_EQ(g->height, 5);
    EXPECT_EQ(g->xOffset, -1);
    EXPECT_EQ(minimal.getLineHeight(), 10);

    eng::BMFont odd;
    ASSERT_TRUE(odd.parse(cases[4].text, "/nonexistent/"));
    EXPECT_EQ(odd.pageCount(), 0) << "neither page is followed";
    // A line height that is not a number reads as 0.
    EXPECT_EQ(odd.getLineHeight(), 0);
    // The negative width of -3 becomes 0 and the huge x is held to at most 8192, while the
    // negative kerning is kept because it is a legal value.
    EXPECT_EQ(odd.glyph('1')->width, 0);
    EXPECT_LE(odd.glyph('1')->x, 8192);
    EXPECT_EQ(odd.kerning('1', '1'), -2);
}

}  // namespace
