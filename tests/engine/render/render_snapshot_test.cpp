// Small scenes drawn headless, checked pixel by pixel where the transforms say they must land.
#include <gtest/gtest.h>

#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/testing/TestHarness.h"
#include "support/HeadlessCanvas.h"

using testsupport::HeadlessCanvas;
using testsupport::makeTexture;
using testsupport::near;

namespace {

// Builds small node trees, draws them on a headless canvas and checks chosen pixels and the
// bounding box of what was drawn against positions worked out by hand. Most tests share a fixture
// with a 200 x 100 canvas and an empty root; the blending test adds a canvas with a red
// background, and the last test makes its own large one. Colours are written as RGBA, with alpha
// in the low byte. Canvas y grows upwards while texture rows grow downwards, so a test that
// compares the two has to flip one of them.
constexpr uint32_t kWhite = 0xFFFFFFFF, kGreen = 0x00FF00FF, kRed = 0xFF0000FF, kBlue = 0x0000FFFF;

// 20 x 10, left half white, right half green: shows both where a sprite lands and which way round.
eng::Texture2D* halves()
{
    return makeTexture(20, 10, [](int x, int) { return x < 10 ? kWhite : kGreen; });
}

struct Snapshot : ::testing::Test
{
    // Declared first and so destroyed last, after the canvas and the nodes that root keeps alive.
    eng::TestHarness harness;
    HeadlessCanvas canvas{200, 100};
    eng::RefPtr<eng::Node> root = eng::Node::create();
};

TEST_F(Snapshot, TintedRotatedSpriteLandsWhereItsTransformSays)
{
    auto* sprite = eng::Sprite::createWithTexture(halves());
    sprite->setPosition(100, 50);
    sprite->setRotation(90);  // clockwise: the sprite's right half ends up below its centre
    // The tint multiplies each channel: white becomes (255, 128, 0), and green (0, 255, 0) becomes
    // (0, 128, 0).
    sprite->setColor(eng::Color3B(255, 128, 0));
    root->addChild(sprite);
    canvas.draw(root);

    EXPECT_TRUE(near(canvas.at(100, 55), 255, 128, 0)) << "left half (white, tinted) above the centre";
    EXPECT_TRUE(near(canvas.at(100, 44), 0, 128, 0)) << "right half (green, tinted) below the centre";
    // Turned, the sprite is 10 wide and 20 high.
    const auto box = canvas.inkBox();
    // The 20 x 10 sprite turned about its centre at (100, 50) spans x from 95 to 105 and y from 40
    // to 60.
    EXPECT_EQ(box.x, 95);
    EXPECT_EQ(box.w, 10);
    EXPECT_EQ(box.y, 40);
    EXPECT_EQ(box.h, 20);
}

TEST_F(Snapshot, MirroredSpriteIsDrawnMirrored)
{
    auto* plain = eng::Sprite::createWithTexture(halves());
    plain->setPosition(50, 50);
    auto* mirrored = eng::Sprite::createWithTexture(halves());
    mirrored->setPosition(150, 50);
    // The sprite is placed by its centre, so a negative scale swaps its halves without moving it:
    // it still spans x from 140 to 160.
    mirrored->setScaleX(-1);
    auto* flipped = eng::Sprite::createWithTexture(halves());
    flipped->setPosition(150, 80);
    flipped->setFlippedX(true);
    root->addChild(plain);
    root->addChild(mirrored);
    root->addChild(flipped);
    canvas.draw(root);

    EXPECT_TRUE(near(canvas.at(45, 50), 255, 255, 255));
    EXPECT_TRUE(near(canvas.at(55, 50), 0, 255, 0));
    // Row 50 is the sprite with negative scale and row 80 the flipped one; both ways of mirroring
    // must look the same.
    for (int y : {50, 80}) {
        EXPECT_TRUE(near(canvas.at(145, y), 0, 255, 0)) << "y " << y;
        EXPECT_TRUE(near(canvas.at(155, y), 255, 255, 255)) << "y " << y;
    }
}

TEST_F(Snapshot, NineSlicePanelKeepsItsCorners)
{
    // 30 x 30: 10-pixel red corners, green edges, blue middle.
    auto* texture = makeTexture(30, 30, [](int x, int y) {
        const bool edgeX = x < 10 || x >= 20, edgeY = y < 10 || y >= 20;
        return edgeX && edgeY ? kRed : (edgeX || edgeY) ? kGreen : kBlue;
    });
    auto* panel = eng::Scale9Sprite::createWithSpriteFrame(
        eng::SpriteFrame::createWithTexture(texture, eng::Rect(0, 0, 30, 30)));
    // With the anchor at zero the position is the lower-left corner, so the panel runs from (20,
    // 10) to (170, 90). Its right and top corners therefore begin at 160 and 80.
    panel->setAnchorPoint(eng::Vec2::ZERO);
    panel->setPosition(20, 10);
    panel->setContentSize(eng::Size(150, 80));
    root->addChild(panel);
    canvas.draw(root);

    // Every corner is still 10 x 10 and red.
    for (auto [x, y] : {std::pair{20, 10}, {160, 10}, {20, 80}, {160, 80}}) {
        // One point near each end of the 10-pixel corner: a corner that shrank would miss the
        // outer one on some side.
        for (auto [dx, dy] : {std::pair{1, 1}, {8, 8}}) {
            EXPECT_TRUE(near(canvas.at(x + dx, y + dy), 255, 0, 0)) << x + dx << "," << y + dy;
        }
    }
    EXPECT_TRUE(near(canvas.at(31, 15), 0, 255, 0)) << "bottom edge starts after the corner";
    EXPECT_TRUE(near(canvas.at(25, 21), 0, 255, 0)) << "left edge starts above the corner";
    EXPECT_TRUE(near(canvas.at(95, 50), 0, 0, 255)) << "middle stretched";
    EXPECT_TRUE(near(canvas.at(168, 88), 255, 0, 0));
    const auto box = canvas.inkBox();
    EXPECT_EQ(box.x, 20);
    EXPECT_EQ(box.w, 150);
    EXPECT_EQ(box.h, 80);
}

TEST_F(Snapshot, OpacityCascadesAndAdditiveBlendingAdds)
{
    // A separate canvas, because the added colour can only be told from a replaced one over a
    // background that is not black.
    HeadlessCanvas red{200, 100, eng::Color4B(128, 0, 0, 255)};
    auto* white = makeTexture(10, 10, [](int, int) { return kWhite; });

    auto* parent = eng::Node::create();
    parent->setCascadeOpacityEnabled(true);
    // The opacity is set on the parent alone, so the child fades only if it cascades. White at 128
    // / 255 over red 128 gives about 128 + 64 = 192 in red and 128 in the other channels.
    parent->setOpacity(128);
    auto* faded = eng::Sprite::createWithTexture(white);
    faded->setPosition(30, 50);
    parent->addChild(faded);
    auto* glow = eng::Sprite::createWithTexture(white);
    glow->setColor(eng::Color3B(0, 0, 200));
    glow->setBlendMode(eng::BlendMode::Additive);
    glow->setPosition(100, 50);
    root->addChild(parent);
    root->addChild(glow);
    red.draw(root);

    // Half of white over the red background; the added blue leaves the red in place.
    EXPECT_TRUE(near(red.at(30, 50), 191, 128, 128, 4));
    EXPECT_TRUE(near(red.at(100, 50), 128, 0, 200));
}

// A node that limits its children to a rectangle, the way scroll views clip.
class Clipper : public eng::Node
{
public:
    static Clipper* create(eng::Rect r)
    {
        auto* c = new Clipper();
        c->mClip = r;
        return eng::autoreleaseIfInitialized(c, c->init());
    }
    void visit(eng::Renderer* renderer, const eng::AffineTransform& parent, uint32_t flags) override
    {
        // Pushed before the children are visited and popped after, so the clip holds for this
        // subtree only. A missing pop would also cut whatever is drawn later, which the small red
        // sprite in the test below checks. The rectangle is passed on as it is, without applying
        // the parent transform.
        renderer->pushScissor(mClip);
        eng::Node::visit(renderer, parent, flags);
        renderer->popScissor();
    }
    eng::Rect mClip;
};

TEST_F(Snapshot, ScissorsNestAsIntersections)
{
    // This spans x from 40 to 140 and y from 20 to 80, and the inner clip x from 100 to 200 over
    // the full height. Only the part common to both, x from 100 to 140 and y from 20 to 80, may
    // show white.
    auto* outer = Clipper::create(eng::Rect(40, 20, 100, 60));
    auto* inner = Clipper::create(eng::Rect(100, 0, 100, 100));
    auto* sprite = eng::Sprite::createWithTexture(makeTexture(10, 10, [](int, int) { return kWhite; }));
    sprite->setAnchorPoint(eng::Vec2::ZERO);
    sprite->setScale(20);  // covers the whole canvas
    inner->addChild(sprite);
    outer->addChild(inner);
    auto* after = eng::Sprite::createWithTexture(makeTexture(4, 4, [](int, int) { return kRed; }));
    after->setPosition(10, 10);  // drawn after the clippers: not clipped any more
    root->addChild(outer);
    root->addChild(after);
    canvas.draw(root);

    EXPECT_TRUE(near(canvas.at(110, 50), 255, 255, 255));
    EXPECT_TRUE(near(canvas.at(90, 50), 0, 0, 0)) << "inside the outer clip but left of the inner one";
    EXPECT_TRUE(near(canvas.at(150, 50), 0, 0, 0)) << "right of the outer clip";
    EXPECT_TRUE(near(canvas.at(110, 85), 0, 0, 0)) << "above the outer clip";
    EXPECT_TRUE(near(canvas.at(10, 10), 255, 0, 0));
}

TEST_F(Snapshot, TurnedSheetFrameIsDrawnUpright)
{
    auto* cache = eng::SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile(GC_TEST_FIXTURES "/sheets/sheet_a.plist"));
    eng::SpriteFrame* frame = cache->getSpriteFrameByName("turned.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isRotated());
    auto* sprite = eng::Sprite::createWithSpriteFrame(frame);
    // The size is that of the upright picture, although the frame is stored turned in the sheet.
    // At scale 4 it becomes 32 x 16, from x = 84 to 116, so the points at 90 and 110 fall in
    // different halves.
    EXPECT_EQ(sprite->getContentSize(), eng::Size(8, 4));
    sprite->setScale(4);
    sprite->setPosition(100, 50);
    root->addChild(sprite);
    canvas.draw(root);
    // The cache is a shared instance, so the frames are taken out again to keep them from other
    // tests.
    cache->removeSpriteFrames();

    // Unturned the frame is 8 x 4: its left half yellow, its right half magenta.
    EXPECT_TRUE(near(canvas.at(90, 50), 255, 255, 0));
    EXPECT_TRUE(near(canvas.at(110, 50), 255, 0, 255));
    const auto box = canvas.inkBox();
    EXPECT_EQ(box.w, 32);
    EXPECT_EQ(box.h, 16);
}

TEST_F(Snapshot, CaptureSavesTheFrameAndCallsBackOnALaterFrame)
{
    auto* sprite = eng::Sprite::createWithTexture(halves());
    sprite->setPosition(100, 50);
    root->addChild(sprite);
    bool called = false, ok = false;
    std::string path;
    // The callback writes to these locals by reference, so it has to run before the test returns;
    // the runFrames call below sees to that.
    canvas.renderer().captureScreen([&](bool success, const std::string& p) { called = true, ok = success, path = p; },
                                    "shot.png");
    canvas.draw(root);
    EXPECT_FALSE(called) << "never inside the frame that drew it";
    harness.runFrames(1);
    ASSERT_TRUE(called);
    EXPECT_TRUE(ok);
    EXPECT_EQ(path, harness.writablePath() + "shot.png");
    eng::Image saved;
    ASSERT_TRUE(saved.initWithImageFile(path));
    EXPECT_EQ(saved.getWidth(), 200);
    // The sprite covers x from 90 to 110, so column 95 is in its white half. Row 50 is inside the
    // sprite whether rows are counted from the top or from the bottom.
    EXPECT_EQ(saved.pixel(95, 50), kWhite);
}

}  // namespace

namespace {

TEST(SnapshotLarge, FullScreenPictureIsDrawnWholeWithoutSeams)
{
    eng::TestHarness harness;
    HeadlessCanvas canvas(1334, 750);
    // Left to right a ramp, so that a misplaced piece of the picture would show.
    auto* texture = makeTexture(1334, 750, [](int x, int y) {
        // Red follows x and green follows y, while blue stays at 0x80 and alpha at 0xFF. The
        // constant blue keeps even the pixel with no red or green from being black, so the box can
        // cover the whole picture.
        return (uint32_t(x * 255 / 1333) << 24) | (uint32_t(y * 255 / 749) << 16) | 0x80FFu;
    });
    eng::RefPtr<eng::Node> root = eng::Node::create();
    auto* background = eng::Sprite::createWithTexture(texture);
    background->setPosition(667, 375);
    root->addChild(background);
    canvas.draw(root);
    const auto box = canvas.inkBox();
    EXPECT_EQ(box.w, 1334);
    EXPECT_EQ(box.h, 750);
    // Across the places where big quads are cut into pieces.
    for (int x : {0, 444, 445, 666, 667, 889, 890, 1333}) {
        // The columns lie on both sides of the thirds and of the middle of 1334, and the rows on
        // both sides of the middle of 750, with the outermost pixels added. A gap or a piece
        // shifted there would break the ramp.
        for (int yUp : {0, 374, 375, 749}) {
            // The texture counts rows from the top and the canvas from the bottom: canvas row 0
            // shows texture row 749, where green is 255.
            const int yDown = 749 - yUp;
            EXPECT_TRUE(near(canvas.at(x, yUp), x * 255 / 1333, yDown * 255 / 749, 128, 3)) << x << "," << yUp;
        }
    }
}

}  // namespace
