// One 1334 x 750 headless frame with 400 sprites of mixed rotations and tints over a full-screen
// background, drawn headless by the software rasterizer. Goal: median under 8 ms.
#include <benchmark/benchmark.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/render/SdlRenderer.h"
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

void BM_Frame400Sprites(benchmark::State& state)
{
    const bool withBackground = state.range(0) & 1, rotated = state.range(0) & 2;
    eng::Log::setConsoleEnabled(false);
    auto renderer = eng::SdlRenderer::createHeadless(1334, 750);
    renderer->setDesignSize(eng::Size(1334, 750));
    eng::RefPtr<eng::Scene> scene = eng::Scene::create();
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
    for (auto _ : state) {
        renderer->renderNode(scene);
    }
    state.counters["draw_calls"] = renderer->drawCallsLastFrame();
    scene = nullptr;
    eng::AutoreleasePool::getInstance().clear();
}
BENCHMARK(BM_Frame400Sprites)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
