// Rich text: runs of text and pictures laid out left to right, wrapped at the width with breaks
// inside words, each line as high as its tallest piece; the laid-out size is what is drawn.
#include "UiTestSupport.h"
#include "engine/text/Label.h"
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

namespace {

using eng::Vec2;
using eng::ui::RichElementImage;
using eng::ui::RichElementText;
using eng::ui::RichText;

constexpr char kFont[] = "fonts/Roboto-Bold.ttf";

struct RichTextTest : uitest::UiFixture, ::testing::Test
{
};

TEST_F(RichTextTest, TextAndPicturesWrapAtTheWidthAndTheLayoutIsWhatIsDrawn)
{
    RichText* text = RichText::create();
    ASSERT_NE(text, nullptr);
    text->ignoreContentAdaptWithSize(false);
    text->setContentSize(eng::Size(200, 0));
    text->pushBackElement(RichElementImage::create(0, eng::Color3B::WHITE, 255, uitest::frame(4, 4, 0xff0000ff), 25, 25));
    text->pushBackElement(RichElementText::create(0, eng::Color3B::WHITE, 255, "abcdefghijklmnopqrstuvwxyzabcdefghij", kFont, 14));
    text->pushBackElement(RichElementImage::create(0, eng::Color3B::WHITE, 255, uitest::frame(4, 4, 0x00ff00ff), 25, 25));
    text->formatText();

    auto* line = eng::Label::createWithTTF("abc", kFont, 14);
    const float textHeight = line->getContentSize().height;
    ASSERT_LT(textHeight, 25) << "the pictures are the tallest pieces";
    ASSERT_GE(text->getLineCount(), 2) << "one run too wide for one line breaks inside its word";
    // The first and the last line hold a picture: 25 each; the lines between are the text's.
    const float expected = 50 + float(text->getLineCount() - 2) * textHeight;
    EXPECT_NEAR(text->getTextSize().height, expected, 1);
    EXPECT_LE(text->getTextSize().width, 200);

    // Taking the laid-out height, the drawn pixels span exactly the rich text's box.
    text->setContentSize(eng::Size(200, text->getTextSize().height));
    text->setAnchorPoint(Vec2::ZERO);
    text->setPosition(Vec2(100, 100));
    scene->addChild(text);
    testsupport::HeadlessCanvas canvas(400, 400);
    canvas.draw(scene);
    const auto ink = canvas.inkBox();
    EXPECT_EQ(ink.y, 100) << ink;
    EXPECT_EQ(ink.h, int(text->getContentSize().height)) << ink;
    EXPECT_EQ(ink.x, 100) << ink;
    EXPECT_TRUE(testsupport::near(canvas.at(112, 100 + ink.h - 12), 255, 0, 0)) << "the first picture tops the first line";
}

TEST_F(RichTextTest, AdaptedSizeFollowsTheTextWithoutWrapping)
{
    RichText* text = RichText::create();
    text->pushBackElement(RichElementText::create(0, eng::Color3B::WHITE, 255, "one line only, however long it is", kFont, 14));
    text->pushBackElement(RichElementImage::create(0, eng::Color3B::WHITE, 255, nullptr, 30, 10));
    text->formatText();
    EXPECT_EQ(text->getLineCount(), 1);
    auto* label = eng::Label::createWithTTF("one line only, however long it is", kFont, 14);
    EXPECT_NEAR(text->getContentSize().width, label->getContentSize().width + 30, 1) << "a missing picture keeps its place";
    EXPECT_FLOAT_EQ(text->getContentSize().height, label->getContentSize().height);
    text->removeElement(1);
    text->removeElement(5);  // out of range: nothing
    text->formatText();
    EXPECT_NEAR(text->getContentSize().width, label->getContentSize().width, 1);
}

}  // namespace
