// One 1334 x 750 headless frame with 400 sprites of mixed rotations and tints over a full-screen
// background, drawn by the software rasterizer. Goal: median under 8 ms. The same frame with
// twelve round avatars (pictures clipped by a disc stencil) in view should cost under 1 ms more, as
// the clipping nodes keep their masked pictures while nothing in them changes. These frames are
// drawn whole every time (the device's reuse of a frame like the last one is off), except the
// still frame, drawn again as the game would.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"

namespace {

eng::Texture2D* solid(int w, int h, uint32_t rgba)
{
    eng::Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, (x + y) % 7 == 0 ? 0xFFFFFFFF : rgba);
    return eng::Texture2D::createWithImage(std::move(image));
}

// A 130 x 130 disc: the round avatar mask.
eng::Texture2D* disc()
{
    eng::Image image(130, 130);
    for (int y = 0; y < 130; ++y)
        for (int x = 0; x < 130; ++x) {
            const float dx = x - 64.5f, dy = y - 64.5f;
            image.setPixel(x, y, dx * dx + dy * dy <= 65.0f * 65.0f ? 0xFFFFFFFF : 0xFFFFFF00);
        }
    return eng::Texture2D::createWithImage(std::move(image));
}

eng::Scene* frameScene(bool withBackground, bool rotated)
{
    eng::Scene* scene = eng::Scene::create();
    // One sheet-like texture shared by the sprites, as cards from one sheet are.
    eng::RefPtr<eng::Texture2D> cards = solid(96, 130, 0xE0E0F0FF);
    auto* background = eng::Sprite::createWithTexture(solid(1334, 750, 0x204830FF));
    background->setPosition(667, 375);
    if (withBackground) scene->addChild(background);
    for (int i = 0; i < 400; ++i) {
        auto* sprite = eng::Sprite::createWithTexture(cards);
        sprite->setPosition(float(40 + (i * 37) % 1260), float(40 + (i * 53) % 680));
        if (rotated) sprite->setRotation(float((i % 8) * 45 + (i % 3) * 7));  // straight, quarter-turned and slanted
        sprite->setScale(0.6f);
        sprite->setColor(eng::Color3B(uint8_t(255 - i % 100), uint8_t(200 + i % 55), uint8_t(150 + i % 105)));
        if (i % 5 == 0) sprite->setOpacity(180);
        scene->addChild(sprite);
    }
    return scene;
}

void BM_Frame400Sprites(benchmark::State& state)
{
    const bool withBackground = state.range(0) & 1, rotated = state.range(0) & 2, empty = state.range(0) & 4;
    const bool still = state.range(0) & 8;
    eng::Log::setConsoleEnabled(false);
    auto renderer = eng::SdlRenderer::createHeadless(1334, 750);
    renderer->setDesignSize(eng::Size(1334, 750));
    renderer->device().setReuseFrames(still);
    // Argument 4: an empty frame, the base line of the avatars-alone variant below.
    eng::RefPtr<eng::Scene> scene = empty ? eng::Scene::create() : frameScene(withBackground, rotated);
    for (auto _ : state) {
        renderer->renderNode(scene);
    }
    state.counters["draw_calls"] = renderer->drawCallsLastFrame();
    scene = nullptr;
    eng::AutoreleasePool::getInstance().clear();
}
// Argument 11: the full frame still, drawn again and again.
BENCHMARK(BM_Frame400Sprites)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Arg(11)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The full frame (background, turned sprites) plus twelve avatars in a row across the screen
// (argument 1); the avatars alone on an empty frame (0); the same twelve pictures unclipped (2).
// The last two side by side show what the masks themselves cost, even on a busy machine.
void BM_Frame400SpritesTwelveAvatars(benchmark::State& state)
{
    eng::Log::setConsoleEnabled(false);
    auto renderer = eng::SdlRenderer::createHeadless(1334, 750);
    renderer->setDesignSize(eng::Size(1334, 750));
    renderer->device().setReuseFrames(false);
    const bool full = state.range(0) == 1, unclipped = state.range(0) == 2;
    eng::RefPtr<eng::Scene> scene = full ? frameScene(true, true) : eng::Scene::create();
    eng::RefPtr<eng::Texture2D> mask = disc();
    eng::RefPtr<eng::Texture2D> face = solid(130, 130, 0xC08040FF);
    std::vector<eng::RefPtr<eng::ClippingNode>> avatars;
    for (int i = 0; i < 12; ++i) {
        auto* avatar = eng::ClippingNode::create(unclipped ? nullptr : eng::Sprite::createWithTexture(mask));
        avatar->setAlphaThreshold(0.005f);
        avatar->setPosition(float(70 + i * 108), 375.0f);
        avatar->setScale(0.7f);
        avatar->addChild(eng::Sprite::createWithTexture(face));
        scene->addChild(avatar);
        avatars.emplace_back(avatar);
    }
    for (auto _ : state) {
        renderer->renderNode(scene);
    }
    state.counters["draw_calls"] = renderer->drawCallsLastFrame();
    int composites = 0;
    for (const auto& avatar : avatars) composites += avatar->getCompositeCount();
    state.counters["masks_made"] = composites;  // 12 when every mask was kept after the first frame
    scene = nullptr;
    eng::AutoreleasePool::getInstance().clear();
}
BENCHMARK(BM_Frame400SpritesTwelveAvatars)->Arg(1)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The full frame (background, turned sprites) drawn and presented in a window: opened at the
// design size (argument 0), then maximised to 2560 x 1440 (argument 1). The frame is drawn at the
// design size either way and the window scales it on the GPU. Goal: the large window within 1.5x
// of the design-size one. Needs a display (run under xvfb-run with a screen of 2560 x 1440).
void BM_Frame400SpritesPresented(benchmark::State& state)
{
    eng::Log::setConsoleEnabled(false);
    auto renderer = eng::SdlRenderer::createWindow("bench", 1334, 750);
    if (!renderer) {
        state.SkipWithError("no display");
        return;
    }
    renderer->setDesignSize(eng::Size(1334, 750));
    renderer->device().setReuseFrames(false);
    if (state.range(0) == 1) {
        SDL_SetWindowSize(renderer->device().window(), 2560, 1440);
        SDL_PumpEvents();
    }
    eng::RefPtr<eng::Scene> scene = frameScene(true, true);
    for (auto _ : state) {
        renderer->renderNode(scene);  // draws and presents
    }
    state.counters["window_w"] = renderer->device().windowPixelWidth();
    state.counters["frame_w"] = renderer->device().outputWidth();
    scene = nullptr;
    eng::AutoreleasePool::getInstance().clear();
}
BENCHMARK(BM_Frame400SpritesPresented)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
