// Pictures and the texture cache: decode failures, PNG round trip, asynchronous loads that call
// back on a later frame and decode only when shown, files rewritten at the same path, dropping
// unused textures and idle pixels.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/base/MainThreadQueue.h"
#include "engine/scene/Image.h"
#include "engine/scene/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/testing/TestHarness.h"
#include "support/HeadlessCanvas.h"

namespace {

struct TextureCacheTest : ::testing::Test
{
    eng::TestHarness harness;
    // A cache of its own: pictures another test left in the shared one would count as held here.
    eng::TextureCache* cache = freshCache();
    ~TextureCacheTest() override { eng::TextureCache::destroyInstance(); }

    static eng::TextureCache* freshCache()
    {
        eng::TextureCache::destroyInstance();
        return eng::TextureCache::getInstance();
    }

    std::string writePng(const std::string& name, int w, int h, uint32_t rgba, long mtimeSeconds = 0)
    {
        eng::Image image(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) image.setPixel(x, y, rgba);
        const std::string path = harness.writablePath() + name;
        EXPECT_TRUE(image.saveToFile(path));
        if (mtimeSeconds) {
            timeval times[2] = {{mtimeSeconds, 0}, {mtimeSeconds, 0}};
            utimes(path.c_str(), times);
        }
        return path;
    }
};

TEST_F(TextureCacheTest, DecodeFailuresAreReportedAndPngKeepsAlpha)
{
    eng::Image bad;
    const uint8_t garbage[] = {0x89, 'P', 'N', 'G', 1, 2, 3};
    EXPECT_FALSE(bad.initWithImageData(garbage, sizeof garbage));
    EXPECT_FALSE(bad.errorMessage().empty());
    EXPECT_FALSE(bad.initWithImageFile(harness.writablePath() + "missing.png"));
    EXPECT_EQ(cache->addImage("missing.png"), nullptr);

    const std::string path = writePng("half.png", 3, 2, 0x11223380);
    eng::Image back;
    ASSERT_TRUE(back.initWithImageFile(path));
    EXPECT_EQ(back.getWidth(), 3);
    EXPECT_EQ(back.pixel(2, 1), 0x11223380u);
}

// Pictures are refused from their header when a side passes the limit, whatever the format, and
// the caller sees a failed load.
TEST_F(TextureCacheTest, PicturesOverTheSideLimitAreRefusedFromTheirHeader)
{
    struct Case
    {
        const char* name;
        int w, h;
        bool loads;
    };
    const Case cases[] = {{"wide_ok.png", eng::Image::kMaxSide, 1, true}, {"wide.png", eng::Image::kMaxSide + 1, 1, false},
                          {"tall.png", 1, eng::Image::kMaxSide + 1, false}, {"wide.jpg", eng::Image::kMaxSide + 1, 2, false},
                          {"small.jpg", 8, 8, true}, {"wide.bmp", eng::Image::kMaxSide + 1, 1, false},
                          {"small.bmp", 2, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = harness.writablePath() + c.name;
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
        const std::string kind = path.substr(path.size() - 3);
        const int rc = kind == "png" ? IMG_SavePNG(surface, path.c_str())
                       : kind == "jpg" ? IMG_SaveJPG(surface, path.c_str(), 90)
                                       : SDL_SaveBMP(surface, path.c_str());
        SDL_FreeSurface(surface);
        ASSERT_EQ(rc, 0);
        eng::Image image;
        EXPECT_EQ(image.initWithImageFile(path), c.loads) << image.errorMessage();
        EXPECT_EQ(cache->addImage(path) != nullptr, c.loads);
    }
    EXPECT_EQ(harness.countLogLines("Image: refused"), 2 * 4);

    // A PNG header declaring 20000 x 20000 is refused before any decoding: no buffer is asked for.
    const uint8_t huge[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                            0, 0, 0x4E, 0x20, 0, 0, 0x4E, 0x20, 8, 6, 0, 0, 0};
    eng::Image image;
    EXPECT_FALSE(image.initWithImageData(huge, sizeof huge));
    EXPECT_NE(image.errorMessage().find("20000 x 20000"), std::string::npos) << image.errorMessage();
    int w = 0, h = 0;
    const uint8_t gif[] = {'G', 'I', 'F', '8', '9', 'a', 0x10, 0x00, 0x20, 0x00};
    ASSERT_TRUE(eng::Image::readHeaderSize(gif, sizeof gif, w, h));
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 32);
    const uint8_t text[] = "<svg width='99999'/>";
    EXPECT_FALSE(eng::Image::readHeaderSize(text, sizeof text, w, h));
}

TEST_F(TextureCacheTest, AsyncLoadCallsBackOnALaterFrame)
{
    const std::string path = writePng("async.png", 4, 4, 0xFF0000FF);
    struct Result
    {
        int calls = 0;
        eng::Texture2D* texture = nullptr;
    };
    Result first, cached, missing;
    auto recorder = [](Result& r) {
        return [&r](eng::Texture2D* t) {
            ++r.calls;
            r.texture = t;
        };
    };
    cache->addImageAsync(path, recorder(first));
    cache->addImageAsync("nowhere.png", recorder(missing));
    EXPECT_EQ(first.calls + missing.calls, 0) << "never from inside the call";
    // Even once the worker has handed the picture over, nothing runs until a frame does.
    // Waits for the worker's hand-over; the bound only stops a hung worker, so it is generous enough
    // for a loaded machine.
    for (int i = 0; i < 30000 && eng::MainThreadQueue::instance().pending() < 2; ++i) usleep(2000);
    ASSERT_EQ(eng::MainThreadQueue::instance().pending(), 2u);
    EXPECT_EQ(first.calls + missing.calls, 0);
    harness.runFrames(1);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(missing.calls, 1);
    ASSERT_NE(first.texture, nullptr);
    EXPECT_EQ(first.texture->getImage().pixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(missing.texture, nullptr);

    // Already cached: still a later frame, and the same texture.
    cache->addImageAsync(path, recorder(cached));
    EXPECT_EQ(cached.calls, 0);
    harness.runFrames(1);
    EXPECT_EQ(cached.calls, 1);
    EXPECT_EQ(cached.texture, first.texture);
    EXPECT_EQ(first.calls, 1);
}

TEST_F(TextureCacheTest, RewrittenFileIsNotServedStale)
{
    const std::string path = writePng("swap.png", 2, 2, 0xFF0000FF, 1000000000);
    eng::RefPtr<eng::Texture2D> red = cache->addImage(path);
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(cache->addImage(path), red.get()) << "unchanged file: cached";
    writePng("swap.png", 2, 2, 0x0000FFFF, 1000000100);
    eng::Texture2D* blue = cache->addImage(path);
    ASSERT_NE(blue, nullptr);
    EXPECT_NE(blue, red.get());
    EXPECT_EQ(blue->getImage().pixel(0, 0), 0x0000FFFFu);
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsTexturesStillHeld)
{
    eng::RefPtr<eng::Texture2D> held = cache->addImage(writePng("held.png", 2, 2, 0xFFFFFFFF));
    cache->addImage(writePng("loose.png", 2, 2, 0xFFFFFFFF));
    harness.runFrames(1);  // the autorelease pool lets go of its references
    EXPECT_EQ(cache->getTextureCount(), 2u);
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureCount(), 1u);
    EXPECT_EQ(cache->getTextureForKey(harness.writablePath() + "held.png"), held.get());
}

// Pixels of pictures read from files go, the one used longest ago first, while more than the
// budget is held and nothing has drawn them for a while; a picture on screen keeps its pixels, one
// drawn again reads them back from its file (unless the file changed since), and pictures made in
// memory keep theirs and are not counted.
TEST_F(TextureCacheTest, PixelsNothingDrewLatelyGoUnderTheBudgetAndComeBackWhenDrawn)
{
    eng::RefPtr<eng::Texture2D> red = cache->addImage(writePng("red.png", 16, 16, 0xFF0000FF));
    harness.runFrames(1);
    eng::RefPtr<eng::Texture2D> green = cache->addImage(writePng("green.png", 16, 16, 0x00FF00FF));
    harness.runFrames(1);
    eng::RefPtr<eng::Texture2D> blue = cache->addImage(writePng("blue.png", 16, 16, 0x0000FFFF));
    eng::Image large(64, 64);
    eng::RefPtr<eng::Texture2D> made = cache->addImage(std::move(large), "made in memory");
    ASSERT_TRUE(red && green && blue && made);
    const size_t each = red->pixelBytes();
    EXPECT_EQ(cache->heldPixelBytes(), 3 * each);
    cache->setPixelBudget(2 * each);
    cache->setIdleTicks(10);

    testsupport::HeadlessCanvas canvas(64, 64);
    harness.director()->setRenderer(&canvas.renderer());
    eng::Scene* scene = eng::Scene::create();
    harness.enterScene(scene);
    auto* redSprite = eng::Sprite::createWithTexture(red.get());
    redSprite->setPosition(8, 8);
    scene->addChild(redSprite);
    harness.runFrames(5);
    EXPECT_TRUE(green->hasPixels() && blue->hasPixels()) << "not idle for long enough yet";
    harness.runFrames(20);
    EXPECT_TRUE(red->hasPixels()) << "drawn every frame";
    EXPECT_FALSE(green->hasPixels()) << "idle, and used longest ago";
    EXPECT_TRUE(blue->hasPixels()) << "within the budget once green went";
    EXPECT_TRUE(made->hasPixels());
    EXPECT_EQ(cache->heldPixelBytes(), 2 * each);
    EXPECT_EQ(green->getPixelsWide(), 16) << "the size stays known";

    auto* greenSprite = eng::Sprite::createWithTexture(green.get());
    greenSprite->setPosition(40, 40);
    scene->addChild(greenSprite);
    harness.runFrames(1);
    EXPECT_TRUE(green->hasPixels()) << "read again to be drawn";
    canvas.draw(scene);
    const testsupport::Rgba seen = canvas.at(40, 40);
    EXPECT_TRUE(seen.r == 0 && seen.g == 255 && seen.b == 0) << seen.r << " " << seen.g << " " << seen.b;
    harness.runFrames(20);
    EXPECT_FALSE(blue->hasPixels()) << "now the idle one over the budget";
    EXPECT_TRUE(red->hasPixels() && green->hasPixels());

    // Blue's file changes: the picture it stood for is gone, and nothing else is read instead.
    writePng("blue.png", 8, 8, 0xFFFFFFFF, 1000000000);
    EXPECT_EQ(blue->pixels(), nullptr);
    EXPECT_TRUE(harness.logContains("cannot read"));
    harness.director()->setRenderer(nullptr);
}

// Stands in for a renderer: visits the scene as drawing does and counts any picture it is handed
// without its pixels decoded.
class DrawWatch : public eng::Renderer
{
public:
    void render(eng::Scene* scene) override { scene->visit(this, eng::AffineTransform::IDENTITY, 0); }
    void drawTriangles(eng::Texture2D* texture, eng::BlendMode, const eng::DrawVertex*, int, const int*, int) override
    {
        if (!texture) return;
        ++draws;
        if (!texture->hasPixels()) ++undecoded;
    }
    int draws = 0, undecoded = 0;
};

// Sheets loaded in the background are known by size at once and decoded only when a screen shows
// them, before the frame that shows them; what the screen shows keeps its pixels however long,
// what it hides or left goes over the budget and is decoded again before it shows. "Shows" means
// the visible scene graph, so a run without a renderer holds the same pictures as a drawn one.
struct SheetResidencyTest : TextureCacheTest, ::testing::WithParamInterface<bool>
{
};

TEST_P(SheetResidencyTest, DecodedBeforeTheFirstFrameShowingThemAndKeptWhileShown)
{
    const bool drawn = GetParam();
    DrawWatch watch;
    if (drawn) harness.director()->setRenderer(&watch);
    struct Sheet
    {
        std::string path;
        eng::RefPtr<eng::Texture2D> texture;
        int calls = 0;
    } sheets[3] = {{writePng("red.png", 16, 8, 0xFF0000FF), nullptr, 0},
                   {writePng("green.png", 16, 8, 0x00FF00FF), nullptr, 0},
                   {writePng("blue.png", 16, 8, 0x0000FFFF), nullptr, 0}};
    for (Sheet& sheet : sheets)
        cache->addImageAsync(sheet.path, [&sheet](eng::Texture2D* t) {
            ++sheet.calls;
            sheet.texture = t;
        });
    ASSERT_TRUE(harness.runUntil([&] { return sheets[0].calls && sheets[1].calls && sheets[2].calls; }));
    for (Sheet& sheet : sheets) {
        ASSERT_TRUE(sheet.texture);
        EXPECT_EQ(sheet.texture->getPixelsWide(), 16);
        EXPECT_EQ(sheet.texture->getPixelsHigh(), 8);
        EXPECT_FALSE(sheet.texture->hasPixels()) << sheet.path << ": nothing shows it yet";
    }
    EXPECT_EQ(cache->heldPixelBytes(), 0u);

    // The frames' rectangles are checked against the size alone.
    eng::ValueMap frames{{"left.png", eng::ValueMap{{"frame", "{{0,0},{8,8}}"}}},
                         {"outside.png", eng::ValueMap{{"frame", "{{12,0},{8,8}}"}}}};
    eng::SpriteFrameCache* frameCache = eng::SpriteFrameCache::getInstance();
    frameCache->addSpriteFramesWithDictionary(eng::ValueMap{{"frames", frames}}, sheets[0].texture.get());
    ASSERT_NE(frameCache->getSpriteFrameByName("left.png"), nullptr);
    EXPECT_EQ(frameCache->getSpriteFrameByName("outside.png"), nullptr);
    EXPECT_FALSE(sheets[0].texture->hasPixels());

    cache->setPixelBudget(0);
    cache->setIdleTicks(10);
    eng::Scene* first = eng::Scene::create();
    first->addChild(eng::Sprite::createWithSpriteFrame(frameCache->getSpriteFrameByName("left.png")));
    auto* hidden = eng::Sprite::createWithTexture(sheets[1].texture.get());
    hidden->setVisible(false);
    first->addChild(hidden);
    harness.enterScene(first);
    EXPECT_TRUE(sheets[0].texture->hasPixels());
    EXPECT_FALSE(sheets[1].texture->hasPixels()) << "hidden: not decoded";
    EXPECT_FALSE(sheets[2].texture->hasPixels());
    EXPECT_EQ(sheets[0].texture->getImage().pixel(3, 3), 0xFF0000FFu);

    hidden->setVisible(true);
    harness.runFrames(1);
    EXPECT_TRUE(sheets[1].texture->hasPixels()) << "decoded for the frame it shows in";
    hidden->setVisible(false);
    harness.runFrames(30);
    EXPECT_TRUE(sheets[0].texture->hasPixels()) << "shown all along, over the budget or not";
    EXPECT_FALSE(sheets[1].texture->hasPixels()) << "hidden and idle: let go";
    EXPECT_EQ(cache->heldPixelBytes(), sheets[0].texture->pixelBytes()) << "only what shows";

    // A new screen showing the one let go and the one never decoded: both are there for its
    // first frame; the left screen's picture goes once idle.
    eng::Scene* second = eng::Scene::create();
    second->addChild(eng::Sprite::createWithTexture(sheets[1].texture.get()));
    second->addChild(eng::Sprite::createWithTexture(sheets[2].texture.get()));
    harness.enterScene(second);
    EXPECT_TRUE(sheets[1].texture->hasPixels() && sheets[2].texture->hasPixels());
    harness.runFrames(30);
    EXPECT_FALSE(sheets[0].texture->hasPixels());
    EXPECT_TRUE(sheets[1].texture->hasPixels() && sheets[2].texture->hasPixels());
    EXPECT_EQ(sheets[2].texture->getImage().pixel(0, 0), 0x0000FFFFu);
    if (drawn) {
        EXPECT_GT(watch.draws, 60);
        EXPECT_EQ(watch.undecoded, 0) << "no frame drew a picture without its pixels";
    }
    harness.director()->setRenderer(nullptr);
    frameCache->removeSpriteFrames();
}

INSTANTIATE_TEST_SUITE_P(HeadlessAndDrawn, SheetResidencyTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Drawn" : "Headless"; });

// A decode begun on the worker and asked for on the main thread at once gives the same pixels
// whichever gets there first; one whose file changed meanwhile gives none.
TEST_F(TextureCacheTest, DecodeBegunInTheBackgroundIsSharedWithTheFrameThatNeedsIt)
{
    const std::string path = writePng("sheet.png", 32, 32, 0x102030FF);
    for (int round = 0; round < 20; ++round) {
        eng::RefPtr<eng::Texture2D> texture =
            eng::Texture2D::createFromFile(path, eng::TextureCache::fileStamp(path), 32, 32);
        ASSERT_TRUE(texture);
        cache->prefetch({texture.get(), texture.get()});
        ASSERT_NE(texture->pixels(), nullptr);
        EXPECT_EQ(texture->getImage().pixel(31, 31), 0x102030FFu);
    }
    eng::RefPtr<eng::Texture2D> stale = eng::Texture2D::createFromFile(path, eng::TextureCache::fileStamp(path), 32, 32);
    writePng("sheet.png", 32, 32, 0xFFFFFFFF, 1000000000);
    cache->prefetch({stale.get()});
    EXPECT_EQ(stale->pixels(), nullptr);
    EXPECT_FALSE(stale->needsPixels()) << "tried once";
    EXPECT_TRUE(harness.logContains("cannot read"));
    eng::RefPtr<eng::Texture2D> wrongSize = eng::Texture2D::createFromFile(path, eng::TextureCache::fileStamp(path), 16, 32);
    EXPECT_EQ(wrongSize->pixels(), nullptr);
}

}  // namespace
