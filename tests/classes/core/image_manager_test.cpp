// Sprite sheets through GMImageManager: frame aliases across sheets, completion on a later frame
// in every case (already loaded, missing plist, missing texture), animations and unloading.
#include <gtest/gtest.h>

#include <filesystem>

#include "Classes/core/GMImageManager.h"
#include "Classes/core/__SpriteFrameCache2.h"
#include "engine/scene/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/testing/TestHarness.h"

namespace {

const std::string kSheetA = GC_TEST_FIXTURES "/sheets/sheet_a.plist";
const std::string kSheetB = GC_TEST_FIXTURES "/sheets/sheet_b.plist";
const std::string kSheetB2 = GC_TEST_FIXTURES "/sheets/sheet_b2.plist";
const std::string kNoTexture = GC_TEST_FIXTURES "/sheets/no_texture.plist";

struct Completion
{
    int calls = 0;
    bool loaded = false;
    std::string path, key;
};

struct ImageManagerTest : ::testing::Test
{
    eng::TestHarness harness;
    GMImageManager* images = Singleton<GMImageManager>::getInstance();

    // The manager and the game's frame cache outlive the test: what an earlier test loaded would
    // be found under this one's keys.
    void SetUp() override { forgetSheets(); }
    void TearDown() override { forgetSheets(); }
    void forgetSheets()
    {
        images->unload_plists({"ka", "kb", "kb2", "kn", "kx", "kb_smart"});
        __SpriteFrameCache2::getInstance()->removeSpriteFrames();
    }

    GMImageManager::LoadCallback record(Completion& c)
    {
        return [&c](const std::string& path, const std::string& key, bool loaded) {
            ++c.calls;
            c.loaded = loaded;
            c.path = path;
            c.key = key;
        };
    }
    // Loads and waits for the completion (the texture decodes on a worker thread).
    Completion load(const std::string& path, const std::string& key)
    {
        Completion c;
        images->load_plist(path, key, record(c));
        EXPECT_EQ(c.calls, 0) << "never from inside load_plist";
        EXPECT_TRUE(harness.runUntil([&] { return c.calls > 0; })) << path;
        return c;
    }
};

TEST_F(ImageManagerTest, FramesOfEarlierSheetsAreAlsoFoundUnderLaterKeys)
{
    ASSERT_TRUE(load(kSheetA, "ka").loaded);
    ASSERT_TRUE(load(kSheetB, "kb").loaded);
    EXPECT_TRUE(images->plistLoaded(kSheetA));
    EXPECT_TRUE(images->plistLoaded(kSheetB));

    eng::SpriteFrame* a1 = images->spriteFrame("ka", "a1.png");
    ASSERT_NE(a1, nullptr);
    EXPECT_EQ(images->spriteFrame("kb", "a1.png"), a1) << "B's key finds A's frame";
    EXPECT_EQ(images->spriteFrame("ka", "b1.png"), nullptr) << "A's key does not find B's frame";
    EXPECT_TRUE(harness.logContains("spriteFrame not found : [ka::b1.png]"));
    // A name both sheets hold: each key keeps the frame it was registered with.
    EXPECT_EQ(images->spriteFrame("ka", "shared.png")->getTexture(), images->textureForPLIST(kSheetA));
    EXPECT_EQ(images->spriteFrame("kb", "shared.png")->getTexture(), images->textureForPLIST(kSheetB));
    // B has no metadata: its texture is sheet_b.png beside it (16 x 8, unlike A's 16 x 16).
    EXPECT_EQ(images->textureForPLIST(kSheetB)->getPixelsHigh(), 8);
    EXPECT_EQ(images->textureForPLIST(kSheetB)->getPixelFormat(), eng::Texture2D::PixelFormat::RGBA8888);

    eng::Sprite* sprite = images->sprite("kb", "b1.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), eng::Size(8, 8));
    EXPECT_EQ(images->sprite("kb", "nothing.png"), nullptr);
    EXPECT_TRUE(harness.logContains("Sprite with resource [kb::nothing.png] not created."));
}

TEST_F(ImageManagerTest, SecondLoadCompletesOnTheNextFrame)
{
    ASSERT_TRUE(load(kSheetA, "ka").loaded);
    Completion again;
    images->load_plist(kSheetA, "ka", record(again));
    EXPECT_EQ(again.calls, 0);
    harness.runFrames(1);
    EXPECT_EQ(again.calls, 1);
    EXPECT_TRUE(again.loaded);
    EXPECT_EQ(again.path, kSheetA);
    EXPECT_EQ(again.key, "ka");
}

TEST_F(ImageManagerTest, MissingSheetsCompleteWithFailureAndLoadsDoNotShareTheirPlists)
{
    // Started together: each load registers the frames of its own plist.
    Completion good, noTexture, noPlist;
    images->load_plist(kSheetB2, "kb2", record(good));
    images->load_plist(kNoTexture, "kn", record(noTexture));
    images->load_plist(GC_TEST_FIXTURES "/sheets/absent.plist", "kx", record(noPlist));
    EXPECT_EQ(good.calls + noTexture.calls + noPlist.calls, 0);
    ASSERT_TRUE(harness.runUntil([&] { return good.calls && noTexture.calls && noPlist.calls; }));
    EXPECT_TRUE(good.loaded);
    EXPECT_FALSE(noTexture.loaded);
    EXPECT_FALSE(noPlist.loaded);
    EXPECT_FALSE(images->plistLoaded(kNoTexture));
    EXPECT_NE(images->spriteFrame("kb2", "b1.png"), nullptr);
    EXPECT_EQ(__SpriteFrameCache2::getInstance()->getFramesList().contains("c1.png"), false);
    EXPECT_EQ(images->spriteFrame("kb2", "b1.png")->getTexture(), images->textureForPLIST(kSheetB2));
    EXPECT_EQ(images->textureForPLIST(kNoTexture), nullptr);
    EXPECT_TRUE(harness.logContains("texture for plist[" + kNoTexture + "] not found"));

    // An empty name is a programming error: asserted, and the chain still advances.
    Completion empty;
    images->load_plist("", "", record(empty));
    harness.runFrames(1);
    EXPECT_EQ(empty.calls, 1);
    EXPECT_FALSE(empty.loaded);
    EXPECT_TRUE(harness.logContains("plist filename should not be nullptr"));
}

TEST_F(ImageManagerTest, AnimationsSpreadTheirDurationOverTheRange)
{
    ASSERT_TRUE(load(kSheetA, "ka").loaded);
    eng::RefPtr<eng::Animate> two = images->animationFrame2("ka", "tx_", 1, 3, 0.3f, true);
    ASSERT_NE(two, nullptr);
    const auto& frames = two->getAnimation()->getFrames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0], images->spriteFrame("ka", "tx_01.png"));
    EXPECT_EQ(frames[2], images->spriteFrame("ka", "tx_03.png"));
    EXPECT_FLOAT_EQ(two->getAnimation()->getDelayPerUnit(), 0.1f);
    EXPECT_TRUE(two->getAnimation()->getRestoreOriginalFrame());

    eng::Animate* none = images->animationFrame("ka", "tx_", 3, 1, 0.3f, false);
    EXPECT_TRUE(none->getAnimation()->getFrames().empty());
    EXPECT_FLOAT_EQ(none->getAnimation()->getDelayPerUnit(), 1.0f);

    // Played on a sprite: frames in turn, then the original picture back.
    eng::Scene* scene = eng::Scene::create();
    eng::RefPtr<eng::Sprite> sprite = images->sprite("ka", "a1.png");
    scene->addChild(sprite);
    harness.enterScene(scene);
    sprite->runAction(two);
    harness.runFrames(1);
    EXPECT_EQ(sprite->getSpriteFrame(), frames[0]);
    harness.advance(0.15);
    EXPECT_EQ(sprite->getSpriteFrame(), frames[1]);
    harness.advance(0.2);
    EXPECT_EQ(sprite->getSpriteFrame(), images->spriteFrame("ka", "a1.png"));
}

TEST_F(ImageManagerTest, ReservedSheetsUnloadTheirFrames)
{
    // A copy of its own, so that no earlier load of the fixture counts.
    const std::string copy = harness.writablePath() + "smart.plist";
    std::filesystem::copy_file(kSheetB, copy);
    std::filesystem::copy_file(GC_TEST_FIXTURES "/sheets/sheet_b.png", harness.writablePath() + "smart.png");
    Completion c;
    images->load_plist_smart(copy, "kb_smart", record(c));
    ASSERT_TRUE(harness.runUntil([&] { return c.calls > 0; }));
    ASSERT_NE(images->spriteFrame("kb_smart", "b1.png"), nullptr);
    images->unloadReservedPlists();
    EXPECT_TRUE(harness.logContains("unload: [kb_smart::b1.png]"));
    EXPECT_EQ(images->spriteFrame("kb_smart", "b1.png"), nullptr);
    EXPECT_FALSE(images->plistLoaded(copy));
}

}  // namespace
