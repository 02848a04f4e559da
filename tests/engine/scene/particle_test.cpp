// Particle systems from their descriptions: the shipped burst runs out and removes itself, and the
// two emitter modes move particles where their equations say.
#include <gtest/gtest.h>

#include "engine/platform/FileUtils.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"
#include "engine/testing/TestHarness.h"
#include "support/HeadlessCanvas.h"

using testsupport::HeadlessCanvas;

namespace {

TEST(ParticleSystem, BurstFromItsDescriptionRunsOutAndRemovesItself)
{
    eng::TestHarness harness;
    eng::ValueMap description = eng::FileUtils::getInstance()->getValueMapFromFile("particles/BurstPipe.plist");
    ASSERT_FALSE(description.empty());
    // An embedded picture is never decoded, whatever it holds: the given texture is used.
    description["textureImageData"] = eng::Value("H4sIAAAA-not-a-picture");
    auto* texture = eng::TextureCache::getInstance()->addImage("particles/chifdsp_4.png");
    ASSERT_NE(texture, nullptr);

    auto* scene = eng::Scene::create();
    harness.enterScene(scene);
    eng::RefPtr<eng::ParticleSystem> burst = eng::ParticleSystem::createWithDictionary(description, texture);
    ASSERT_NE(burst, nullptr);
    burst->setFixedTimeStep(1.0f / 60.0f);
    burst->setAutoRemoveOnFinish(true);
    burst->setPosition(667, 375);
    scene->addChild(burst.get(), 666);
    EXPECT_EQ(burst->getTexture(), texture);
    EXPECT_EQ(burst->getBlendMode(), eng::BlendMode::Additive) << "sparks add light";

    harness.advance(0.2);
    EXPECT_GT(burst->getParticleCount(), 0);
    EXPECT_TRUE(burst->isActive());
    HeadlessCanvas canvas(1334, 750);
    canvas.draw(scene);
    EXPECT_GT(canvas.inkBox().w, 0) << "the sparks are drawn";

    harness.advance(0.1);
    EXPECT_FALSE(burst->isActive()) << "its duration is over";
    EXPECT_EQ(burst->getParent(), scene) << "still burning out";
    // Longest life: the lifespan plus its variance.
    harness.advance(0.9 + 0.35 + 0.05);
    EXPECT_EQ(burst->getParticleCount(), 0);
    EXPECT_EQ(burst->getParent(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST(ParticleSystem, FinishedSystemStaysUnlessAskedToGo)
{
    eng::TestHarness harness;
    auto* scene = eng::Scene::create();
    harness.enterScene(scene);
    auto* burst = eng::ParticleSystem::create("particles/goldgamble_explore_gold.plist");
    ASSERT_NE(burst, nullptr);
    EXPECT_NE(burst->getTexture(), nullptr) << "the picture named beside the description";
    scene->addChild(burst);
    harness.advance(3.0);
    EXPECT_FALSE(burst->isActive());
    EXPECT_EQ(burst->getParticleCount(), 0);
    EXPECT_EQ(burst->getParent(), scene);
}

TEST(ParticleSystem, EmitterModesMoveParticlesByTheirEquations)
{
    // 200 particles a second for a life of 1 s and an emission of 0.01 s: three particles, all
    // made in the first step, with no variance, so they stay on one spot of 4 x 4.
    auto describe = [](int mode) {
        eng::ValueMap d;
        d["maxParticles"] = eng::Value(200);
        d["particleLifespan"] = eng::Value(1.0);
        d["duration"] = eng::Value(0.01);
        d["emitterType"] = eng::Value(mode);
        d["angle"] = eng::Value(0.0);
        d["startParticleSize"] = eng::Value(4.0);
        d["finishParticleSize"] = eng::Value(-1.0);
        for (const char* c : {"startColorRed", "startColorGreen", "startColorBlue", "startColorAlpha", "finishColorRed",
                              "finishColorGreen", "finishColorBlue", "finishColorAlpha"})
            d[c] = eng::Value(1.0);
        d["speed"] = eng::Value(120.0);
        d["gravityx"] = eng::Value(0.0);
        d["gravityy"] = eng::Value(-200.0);
        d["maxRadius"] = eng::Value(30.0);
        d["minRadius"] = eng::Value(30.0);
        d["rotatePerSecond"] = eng::Value(90.0);
        d["blendFuncSource"] = eng::Value(770);
        d["blendFuncDestination"] = eng::Value(771);
        return d;
    };
    struct Case
    {
        int mode;
        double seconds;
        float x, y;  // expected offset of the spot from the emitter
    } cases[] = {
        {0, 0.5, 60.0f, -25.8f},  // 120 across per second; -g t^2 / 2 stepped in sixtieths
        {1, 1.0, 0.0f, -30.0f},   // a quarter turn from (-30, 0) at 90 degrees per second
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        eng::TestHarness harness;
        auto* scene = eng::Scene::create();
        harness.enterScene(scene);
        auto* system = eng::ParticleSystem::createWithDictionary(describe(c.mode), nullptr);
        system->setFixedTimeStep(1.0f / 60.0f);
        system->setPosition(100, 80);
        scene->addChild(system);
        EXPECT_EQ(system->getEmitterMode(), c.mode == 0 ? eng::ParticleSystem::Mode::GRAVITY : eng::ParticleSystem::Mode::RADIUS);
        EXPECT_EQ(system->getBlendMode(), eng::BlendMode::Normal);
        harness.advance(c.seconds);
        EXPECT_EQ(system->getParticleCount(), 3);
        HeadlessCanvas canvas(200, 160);
        canvas.draw(scene);
        const auto box = canvas.inkBox();
        EXPECT_NEAR(box.w, 4, 1);
        EXPECT_NEAR(box.x + box.w / 2.0f, 100 + c.x, 1.5f);
        EXPECT_NEAR(box.y + box.h / 2.0f, 80 + c.y, 1.5f);
    }
}

}  // namespace
