// Labels: measured size against what is drawn, wrapping, outline and config, alignment, letter
// colours and the redraw cache.
#include <gtest/gtest.h>

#include "engine/testing/TestHarness.h"
#include "engine/text/Label.h"
#include "support/HeadlessCanvas.h"

using testsupport::HeadlessCanvas;
using testsupport::near;

namespace {

constexpr char kBold[] = "fonts/Roboto-Bold.ttf";
constexpr char kVietnamese[] = "Xin chào Việt Nam, đồng ý!";

// Holds the root by reference so it lives as long as the test. Members are destroyed in reverse
// order, so the root and its labels go before the harness.
struct LabelTest : ::testing::Test
{
    eng::TestHarness harness;
    eng::RefPtr<eng::Node> root = eng::Node::create();

    // The label is not attached to anything; a test that draws it adds it to a root itself.
    eng::Label* label(const std::string& text, float size = 30)
    {
        eng::Label* l = eng::Label::createWithTTF(text, kBold, size);
        EXPECT_NE(l, nullptr) << "the build copies " << kBold << " into the resource folder";
        return l;
    }
};

TEST_F(LabelTest, MeasuredSizeIsStableAndEqualsTheDrawnExtent)
{
    // Measured before any renderer exists: layout needs only the font.
    eng::Label* first = label(kVietnamese);
    ASSERT_NE(first, nullptr);
    const eng::Size measured = first->getContentSize();
    EXPECT_GT(measured.width, 200);
    // A second label with the same text must measure the same.
    EXPECT_EQ(label(kVietnamese)->getContentSize(), measured);

    HeadlessCanvas canvas(600, 200);
    // With the anchor at zero, the box starts at (50, 50), the origin of the ink checks below.
    first->setAnchorPoint(eng::Vec2::ZERO);
    first->setPosition(50, 50);
    root->addChild(first);
    canvas.draw(root);
    EXPECT_EQ(first->getContentSize(), measured) << "drawing does not change the layout";
    ASSERT_NE(first->getTexture(), nullptr);
    EXPECT_EQ(first->getTexture()->getContentSize(), measured);

    // The ink lies inside the measured box and spans it from side to side (glyph bearings
    // leave a pixel or two), and it reaches both the ascender and the descender zones.
    const auto ink = canvas.inkBox();
    EXPECT_GE(ink.x, 50);
    EXPECT_LE(ink.x, 53);
    EXPECT_LE(ink.x + ink.w, 50 + int(measured.width));
    EXPECT_GE(ink.x + ink.w, 50 + int(measured.width) - 3);
    EXPECT_GE(ink.y, 50);
    EXPECT_LE(ink.y + ink.h, 50 + int(measured.height));
    EXPECT_GT(ink.h, int(measured.height) / 2);
}

TEST_F(LabelTest, OutlineWidensTheBoxAndReapplyingTheConfigDropsIt)
{
    eng::Label* l = label("Outline", 24);
    const eng::Size plain = l->getContentSize();
    l->enableOutline(eng::Color4B(54, 90, 48, 150), 2);
    EXPECT_EQ(l->getOutlineSize(), 2);
    // An outline of 2 adds 2 px on each of the four sides, so both width and height grow by 4.
    EXPECT_EQ(l->getContentSize(), eng::Size(plain.width + 4, plain.height + 4));

    // Starts from the label's present config and changes only what is needed. Setting the outline
    // to 0 there must bring back the plain size exactly.
    eng::TTFConfig config = l->getTTFConfig();
    config.fontSize = 24;
    config.outlineSize = 0;
    EXPECT_TRUE(l->setTTFConfig(config));
    EXPECT_EQ(l->getOutlineSize(), 0);
    EXPECT_EQ(l->getContentSize(), plain);

    EXPECT_FALSE(l->setTTFConfig(eng::TTFConfig("fonts/no-such-font.ttf", 24))) << "a missing font is refused";
    // A refused config leaves the previous font and layout in place.
    EXPECT_EQ(l->getContentSize(), plain);
}

TEST_F(LabelTest, OutlineIsDrawnInItsColourAroundTheText)
{
    HeadlessCanvas canvas(300, 100);
    eng::Label* l = label("I", 60);
    l->setTextColor(eng::Color4B(255, 255, 255, 255));
    l->enableOutline(eng::Color4B(255, 0, 0, 255), 4);
    l->setPosition(150, 50);
    root->addChild(l);
    canvas.draw(root);
    const auto ink = canvas.inkBox();
    // The outline takes 4 px on the left and 4 on the right, so only a width above 8 leaves a stem
    // between them to sample.
    ASSERT_GT(ink.w, 8);
    const int midY = ink.y + ink.h / 2;
    // One pixel in from the left lies within the 4 px outline. The wide tolerance of 60 allows for
    // its smoothed edge.
    EXPECT_TRUE(near(canvas.at(ink.x + 1, midY), 255, 0, 0, 60)) << "outline at the left edge";
    EXPECT_TRUE(near(canvas.at(ink.x + ink.w / 2, midY), 255, 255, 255, 10)) << "text in the middle";
}

TEST_F(LabelTest, WrapsByWordAndByLetterWithinTheWidth)
{
    eng::Label* probe = label("aaa bbb", 24);
    const float twoWords = probe->getContentSize().width;

    struct Case
    {
        const char* text;
        bool byLetter;
        int lines;
    };
    // The limit is the width of "aaa bbb", about six or seven letters, so the unbroken word of 16
    // letters needs three lines.
    const Case cases[] = {
        {"aaa bbb aaa bbb", false, 2},      // two words per line
        {"aaa bbb\nccc", false, 2},         // an explicit break, no wrap needed
        {"aaabbbaaabbbaaab", false, 3},    // one long word is cut between letters
        {"aaa bbbaaa bbb", true, 2},
    };
    for (const Case& c : cases) {
        eng::Label* l = label(c.text, 24);
        l->setLineBreakWithoutSpace(c.byLetter);
        // The extra pixel keeps two words from being wrapped when they fill the limit exactly.
        l->setMaxLineWidth(twoWords + 1);
        EXPECT_EQ(l->getStringNumLines(), c.lines) << c.text;
        EXPECT_LE(l->getContentSize().width, twoWords + 1) << c.text;
        // The first line counts with the height of a single-line label and each further one adds a
        // line height: three lines make two line heights plus one label.
        EXPECT_EQ(l->getContentSize().height, (c.lines - 1) * l->getLineHeight() + label("a", 24)->getContentSize().height)
            << "automatic height: " << c.text;
    }

    eng::Label* spaced = label("aaa bbb aaa", 24);
    spaced->setLineHeight(50);
    EXPECT_EQ(spaced->getStringNumLines(), 1);
    // A height of 0 leaves the height automatic, so it follows the two lines, while the width is
    // fixed and rounded up to whole pixels.
    spaced->setDimensions(twoWords + 1, 0);
    EXPECT_EQ(spaced->getStringNumLines(), 2);
    EXPECT_EQ(spaced->getContentSize().width, std::ceil(twoWords + 1)) << "a box width fixes the width";
    EXPECT_EQ(spaced->getContentSize().height, 100) << "two lines of 50";
}

TEST_F(LabelTest, AlignsInsideItsBoxAndClampsToIt)
{
    struct Case
    {
        eng::TextHAlignment h;
        eng::TextVAlignment v;
        int expectLeft;   // -1: flush left, 0: centred, 1: flush right
        int expectTop;    // 1: at the top, 0: centred, -1: at the bottom
    };
    const Case cases[] = {
        {eng::TextHAlignment::LEFT, eng::TextVAlignment::TOP, -1, 1},
        {eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER, 0, 0},
        {eng::TextHAlignment::RIGHT, eng::TextVAlignment::BOTTOM, 1, -1},
    };
    for (const Case& c : cases) {
        // A new canvas for each case, so that ink from the last alignment cannot widen the
        // measured box.
        HeadlessCanvas canvas(400, 200);
        eng::RefPtr<eng::Node> scene = eng::Node::create();
        eng::Label* l = eng::Label::createWithTTF("Mid", kBold, 24, eng::Size(300, 150), c.h, c.v);
        l->setAnchorPoint(eng::Vec2::ZERO);
        l->setPosition(50, 25);
        scene->addChild(l);
        canvas.draw(scene);
        const auto ink = canvas.inkBox();
        // The box spans x 50 to 350 and y 25 to 175. These are the gaps between the ink and the
        // four sides of it.
        const int left = ink.x - 50, right = 350 - (ink.x + ink.w);
        const int bottom = ink.y - 25, top = 175 - (ink.y + ink.h);
        if (c.expectLeft < 0) {
            EXPECT_LT(left, 5);
        }
        if (c.expectLeft == 0) {
            EXPECT_NEAR(left, right, 4);
        }
        if (c.expectLeft > 0) {
            EXPECT_LT(right, 5);
        }
        if (c.expectTop > 0) {
            EXPECT_LT(top, 12);
        }
        if (c.expectTop == 0) {
            EXPECT_NEAR(top, bottom, 10);
        }
        if (c.expectTop < 0) {
            EXPECT_LT(bottom, 12);
        }
    }

    // Three lines in a box one line high: clamped, only the first line shows.
    HeadlessCanvas canvas(400, 200);
    eng::Label* l = eng::Label::createWithTTF("One\nTwo\nThree", kBold, 24, eng::Size(300, 40));
    l->setOverflow(eng::Label::Overflow::CLAMP);
    l->setAnchorPoint(eng::Vec2::ZERO);
    l->setPosition(50, 100);
    root->addChild(l);
    canvas.draw(root);
    EXPECT_EQ(l->getContentSize(), eng::Size(300, 40));
    const auto ink = canvas.inkBox();
    EXPECT_GE(ink.y, 100);
    // The box is 40 high and starts at y 100, so ink above 140 would mean that a line escaped the
    // clamp.
    EXPECT_LE(ink.y + ink.h, 140);
}

TEST_F(LabelTest, FirstLettersTakeTheirOwnColourAndNodeColourTintsTheText)
{
    HeadlessCanvas canvas(400, 100);
    eng::Label* l = label("HHHHHHHH", 40);
    // The first four letters turn red and the other four keep the text colour, so the two ends of
    // the word must differ.
    l->setLettersColor(4, eng::Color3B(255, 0, 0));
    l->setAnchorPoint(eng::Vec2::ZERO);
    l->setPosition(10, 20);
    root->addChild(l);
    canvas.draw(root);
    const auto ink = canvas.inkBox();
    // Sample the first and the last letter along a row through the middle of the H bars.
    const int y = ink.y + ink.h / 2;
    // Takes the pixel with the largest channel sum, so the black ground and the smoothed edges
    // lose to the solid part of a letter.
    auto brightest = [&](int from, int to) {
        testsupport::Rgba best{0, 0, 0, 0};
        for (int x = from; x < to; ++x) {
            auto p = canvas.at(x, y);
            if (p.r + p.g + p.b > best.r + best.g + best.b) best = p;
        }
        return best;
    };
    // One eighth of the ink is about one letter of the eight.
    EXPECT_TRUE(near(brightest(ink.x, ink.x + ink.w / 8), 255, 0, 0, 10));
    EXPECT_TRUE(near(brightest(ink.x + ink.w * 7 / 8, ink.x + ink.w), 255, 255, 255, 10));

    // A count of 0 takes the letter colours away again. Otherwise the first letter would still be
    // red.
    l->setLettersColor(0, eng::Color3B::WHITE);
    l->setTextColor(eng::Color4B(0, 255, 255, 255));
    // Cyan (0, 255, 255) times magenta (255, 0, 255) leaves only blue, (0, 0, 255). The ink box
    // from the first draw still holds, since colours do not move letters.
    l->setColor(eng::Color3B(255, 0, 255));  // node colour multiplies the text colour
    canvas.draw(root);
    EXPECT_TRUE(near(brightest(ink.x, ink.x + ink.w / 8), 0, 0, 255, 10));
}

TEST_F(LabelTest, RedrawsOnlyWhenTheLookChanges)
{
    HeadlessCanvas canvas(300, 100);
    eng::Label* l = label("Cached", 24);
    root->addChild(l);
    canvas.draw(root);
    canvas.draw(root);
    // The second draw reuses the text picture made by the first.
    EXPECT_EQ(l->getRedrawCount(), 1);
    l->setString("Cached");
    l->setTextColor(eng::Color4B::WHITE);
    l->setPosition(40, 40);
    // Opacity and position are applied when the finished picture is placed, so they need no new
    // one.
    l->setOpacity(100);
    canvas.draw(root);
    EXPECT_EQ(l->getRedrawCount(), 1) << "same text and colour, new place and opacity";
    l->setString("Changed");
    canvas.draw(root);
    EXPECT_EQ(l->getRedrawCount(), 2);
    // The search is given the root because this tree was never entered as the running scene.
    EXPECT_EQ(harness.findByText("Changed", root), l) << "found by what it shows";
}

}  // namespace
