// Clipping by picture and by rectangle, drawn headless and checked pixel by pixel.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/TestHarness.h"
#include "support/HeadlessCanvas.h"

using testsupport::HeadlessCanvas;
using testsupport::makeTexture;
using testsupport::near;

namespace {

// Colours are packed as red, green, blue, alpha from the highest byte down, so the low byte is the
// opacity.
constexpr uint32_t kRed = 0xFF0000FF, kBlue = 0x0000FFFF, kWhite = 0xFFFFFFFF;

// A 40 x 40 disc of the colour on transparent ground (the shape of a round avatar mask).
eng::Sprite* disc(uint32_t rgb = kBlue)
{
    // Adding 0.5 measures from pixel centres, which keeps the disc symmetric around (20, 20).
    // Pixel (0, 0) is about 27.6 away, beyond the radius of 20, so its alpha is cleared while its
    // colour bits stay.
    return eng::Sprite::createWithTexture(makeTexture(40, 40, [rgb](int x, int y) {
        const float dx = x + 0.5f - 20.0f, dy = y + 0.5f - 20.0f;
        return std::sqrt(dx * dx + dy * dy) <= 20.0f ? rgb : (rgb & 0xFFFFFF00u);
    }));
}

eng::Sprite* square(int side, uint32_t rgba)
{
    return eng::Sprite::createWithTexture(makeTexture(side, side, [rgba](int, int) { return rgba; }));
}

// The harness comes first because members are built in order and destroyed in reverse: it is set
// up before the canvas and the nodes and outlives them.
struct Clipping : ::testing::Test
{
    eng::TestHarness harness;
    HeadlessCanvas canvas{200, 100};
    eng::RefPtr<eng::Node> root = eng::Node::create();

    // A clipping node at (100, 50) with a disc stencil (threshold 0.05) over a red 40 x 40 square.
    eng::ClippingNode* roundAvatar()
    {
        // The node is returned as a plain pointer and hangs under root, so it must not be used
        // after root drops its children.
        auto* clip = eng::ClippingNode::create(disc());
        clip->setAlphaThreshold(0.05f);
        clip->setPosition(100, 50);
        clip->addChild(square(40, kRed));
        root->addChild(clip);
        return clip;
    }
};

TEST_F(Clipping, RoundStencilLeavesCornersTransparentAndCentreOpaqueAtEveryScale)
{
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        HeadlessCanvas out(200 * scale, 100 * scale);
        // The design size stays 200 x 100 while the canvas grows, so at scale 2 the design point
        // (100, 50) lands on pixel (200, 100).
        out.renderer().setDesignSize(eng::Size(200, 100));
        roundAvatar();
        out.draw(root);
        auto at = [&](float x, float y) { return out.at(int(x * scale), int(y * scale)); };
        EXPECT_TRUE(near(at(100, 50), 255, 0, 0)) << "centre";
        EXPECT_TRUE(near(at(117, 50), 255, 0, 0)) << "inside the disc near its edge";
        // Each corner lies 18 from the centre in both directions, about 25.5 away. That is outside
        // the disc but inside the 40 x 40 square, so red would show there if the stencil failed.
        for (auto [x, y] : {std::pair{82.f, 32.f}, {118.f, 32.f}, {82.f, 68.f}, {118.f, 68.f}})
            EXPECT_TRUE(near(at(x, y), 0, 0, 0)) << "corner " << x << "," << y;
        const auto box = out.inkBox();
        // The tolerance is one design unit, which is two pixels at scale 2, to allow for the soft
        // edge of the disc.
        EXPECT_NEAR(box.w, 40 * scale, scale);
        EXPECT_NEAR(box.h, 40 * scale, scale);
        root->removeAllChildren();
    }
}

TEST_F(Clipping, StencilAddedAsChildIsAlsoDrawnAsBackdrop)
{
    auto* mask = disc(kBlue);
    auto* clip = eng::ClippingNode::create(mask);
    clip->setAlphaThreshold(0.005f);
    clip->setPosition(100, 50);
    // The same sprite serves as stencil and as the first child, so it is drawn beneath the red
    // square added after it.
    clip->addChild(mask);
    clip->addChild(square(20, kRed));
    root->addChild(clip);
    EXPECT_EQ(clip->getContentSize(), eng::Size(40, 40)) << "content size from the stencil";
    canvas.draw(root);

    EXPECT_TRUE(near(canvas.at(100, 50), 255, 0, 0));
    // This point is 16 from the centre: past the small square, which reaches 10, and within the
    // disc, which reaches 20.
    EXPECT_TRUE(near(canvas.at(100, 66), 0, 0, 255)) << "the mask picture around the small square";
    EXPECT_TRUE(near(canvas.at(82, 32), 0, 0, 0));
}

TEST_F(Clipping, AlphaThresholdDecidesWhichStencilPixelsCount)
{
    // Stencil: left half alpha 10 (0.039), right half alpha 200; the content is white everywhere.
    struct Case
    {
        // A stencil pixel counts when its alpha is above the threshold. The left half has 0.039
        // and the right half 200 / 255 = 0.784, so 0.05 drops the left and 0.9 drops both. The
        // value 1 is special: it turns the test off, and both halves show.
        float threshold;
        bool leftShows, rightShows;
    } cases[] = {{1.0f, true, true}, {0.05f, false, true}, {0.01f, true, true}, {0.9f, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.threshold);
        auto* stencil = eng::Sprite::createWithTexture(
            makeTexture(40, 20, [](int x, int) { return x < 20 ? 0x0000000Au : 0x000000C8u; }));
        auto* clip = eng::ClippingNode::create(stencil);
        clip->setAlphaThreshold(c.threshold);
        clip->setPosition(100, 50);
        clip->addChild(square(60, kWhite));
        root->addChild(clip);
        canvas.draw(root);
        // The stencil spans x from 80 to 120, so 90 samples its left half and 110 its right half.
        EXPECT_EQ(near(canvas.at(90, 50), 255, 255, 255), c.leftShows);
        EXPECT_EQ(near(canvas.at(110, 50), 255, 255, 255), c.rightShows);
        // The white content reaches down to this point but the stencil, 20 high, ends 10 from the
        // centre.
        EXPECT_TRUE(near(canvas.at(100, 65), 0, 0, 0)) << "nothing outside the stencil's quad";
        root->removeAllChildren();
    }
}

TEST_F(Clipping, RectangleStencilClipsExactlyThroughTheScissor)
{
    auto* rect = eng::DrawNode::create();
    rect->drawSolidRect(eng::Vec2(-40, -20), eng::Vec2(40, 20), eng::Color4F::WHITE);
    auto* clip = eng::ClippingNode::create(rect);
    clip->setPosition(100, 50);
    auto* content = square(300, kRed);
    clip->addChild(content);
    root->addChild(clip);
    canvas.draw(root);

    // Around (100, 50) the rectangle runs from 60 to 140 across and from 30 to 70 down, hence the
    // box of 80 x 40 at (60, 30). The content is larger than the canvas, so the clip alone sets
    // these edges.
    EXPECT_EQ(canvas.inkBox(), (HeadlessCanvas::Box{60, 30, 80, 40}));
    EXPECT_EQ(clip->getCompositeCount(), 0) << "a rectangle needs no mask picture";

    // Inverted, the same rectangle cuts a hole instead.
    clip->setInverted(true);
    canvas.draw(root);
    EXPECT_TRUE(near(canvas.at(100, 50), 0, 0, 0));
    // Column 59 is the last one before the hole, and row 71 lies just past its lower edge.
    EXPECT_TRUE(near(canvas.at(59, 50), 255, 0, 0));
    EXPECT_TRUE(near(canvas.at(100, 71), 255, 0, 0));
    EXPECT_TRUE(near(canvas.at(60, 30), 0, 0, 0)) << "the hole's corner pixel";
}

TEST_F(Clipping, MaskPictureIsKeptUntilStencilChildrenOrTheirLooksChange)
{
    auto* clip = roundAvatar();
    auto* content = static_cast<eng::Sprite*>(clip->getChildren().at(0));
    canvas.draw(root);
    canvas.draw(root);
    // The count is cumulative, so two draws with one composite mean that the second reused the
    // picture. Each later change must raise it by exactly one.
    EXPECT_EQ(clip->getCompositeCount(), 1) << "nothing changed";

    clip->setPosition(60, 50);  // moving the whole node keeps the picture
    canvas.draw(root);
    EXPECT_EQ(clip->getCompositeCount(), 1);
    EXPECT_TRUE(near(canvas.at(60, 50), 255, 0, 0)) << "drawn at the new place";
    EXPECT_TRUE(near(canvas.at(100, 50), 0, 0, 0));

    content->setColor(eng::Color3B(128, 0, 0));
    canvas.draw(root);
    EXPECT_EQ(clip->getCompositeCount(), 2) << "a child's colour";
    EXPECT_TRUE(near(canvas.at(60, 50), 128, 0, 0));

    content->setPosition(10, 0);
    canvas.draw(root);
    EXPECT_EQ(clip->getCompositeCount(), 3) << "a child's place";

    // At half scale the disc's radius is 10, so a point 15 to the right is now cut off although
    // the shifted square still covers it.
    clip->getStencil()->setScale(0.5f);
    canvas.draw(root);
    EXPECT_EQ(clip->getCompositeCount(), 4) << "the stencil's size";
    EXPECT_TRUE(near(canvas.at(60 + 15, 50), 0, 0, 0)) << "outside the smaller disc";

    auto picture = makeTexture(40, 40, [](int, int) { return kBlue; });
    // The tint is reset because it multiplies the picture: dark red over pure blue would come out
    // black.
    content->setColor(eng::Color3B::WHITE);
    content->setTexture(picture);
    canvas.draw(root);
    EXPECT_EQ(clip->getCompositeCount(), 5) << "another picture";
    EXPECT_TRUE(near(canvas.at(60 + 5, 50), 0, 0, 255));
    // The sprite still points to the same texture object, so comparing pointers would miss this
    // change and the old picture would stay.
    picture->updateWithImage(eng::Image(40, 40));
    canvas.draw(root);
    EXPECT_EQ(clip->getCompositeCount(), 6) << "new pixels in the same texture";
    EXPECT_TRUE(near(canvas.at(60, 50), 0, 0, 0)) << "the texture is transparent now";
}

TEST_F(Clipping, HiddenStencilShowsNothingAndNoStencilShowsEverything)
{
    auto* clip = roundAvatar();
    clip->getStencil()->setVisible(false);
    canvas.draw(root);
    EXPECT_EQ(canvas.inkBox().w, 0);

    // A missing stencil differs from a hidden one: this corner of the square, cut off by the disc
    // before, now shows.
    clip->setStencil(nullptr);
    canvas.draw(root);
    EXPECT_TRUE(near(canvas.at(82, 32), 255, 0, 0)) << "unclipped without a stencil";
}

}  // namespace
