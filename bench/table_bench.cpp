// Frames of a four-seat card table while 52 cards are dealt to the seats and flipped face up:
// the table background, four seats and the cards, each card running its deal move and its flip.
// Goals: a frame's update (scheduler and actions, nothing drawn) under 1 ms; the same frame drawn
// by the software rasterizer at 1334 x 750 under 8 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>
#include <vector>

#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/tables/GMBaseUser.h"
#include "Classes/tables/GMCard.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr eng::Vec2 kSeats[] = {{191.02f, 327.59f}, {1088.19f, 327.59f}, {1045.28f, 552.78f}, {240.69f, 552.78f}};
constexpr int kFramesPerDeal = 120;  // 2 s: the deal, the flip and a rest, then the next deal

void loadSheets(eng::Director* director)
{
    const std::pair<const char*, const char*> sheets[] = {
        {kPathCards, kKeyCards}, {kPathPhom, kKeyPhom}, {kPathChat, kKeyChat}, {kPathRes, kKeyRes}};
    for (const auto& [path, key] : sheets) {
        bool done = false;
        GMImageManager::getInstance()->load_plist(path, key, [&](const std::string&, const std::string&, bool) {
            done = true;
        });
        for (int i = 0; i < 500 && !done; ++i) {
            director->mainLoop(0.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
}

struct Table
{
    eng::RefPtr<eng::Scene> scene;
    std::vector<GMCard*> cards;  // children of the scene

    void build()
    {
        scene = eng::Scene::create();
        if (eng::Sprite* background = eng::Sprite::create("banchoi_bg.png")) {
            background->setPosition(667, 375);
            scene->addChild(background, -10);
        }
        for (int i = 0; i < 4; ++i) {
            GMBaseUser* seat = GMBaseUser::create();
            seat->setPosition(kSeats[i]);
            seat->setIndex(i);
            GMUserData user;
            user.userId = 100 + i;
            user.name = "player" + std::to_string(i);
            user.money = 125000.0 * (i + 1);
            user.ready = i % 2 == 1;
            seat->onUserSitdownSuccess(user);
            seat->refreshStatus();
            scene->addChild(seat, 1);
        }
        for (int index = 1; index <= 52; ++index) {
            GMCard* card = GMCard::create();
            scene->addChild(card, 2);
            cards.push_back(card);
        }
    }

    // Thirteen cards to each seat, one every 0.02 s, each flipped once it has landed.
    void deal()
    {
        for (int i = 0; i < 52; ++i) {
            GMCard* card = cards[i];
            card->reset();
            card->setIndexHidden(i + 1);
            const int seat = i % 4;
            const eng::Vec2 to = kSeats[seat] + eng::Vec2(static_cast<float>((i / 4) * 18 - 108), -90);
            card->setGMDefautlPos(to);
            card->runEffectdistributeCard(eng::Vec2(667, 375), to, 0.02f * i, 0.3f, false);
        }
    }
    void flip()
    {
        for (GMCard* card : cards) card->runEffectFlipCard();
    }
};

void runTable(benchmark::State& state, bool drawn)
{
    eng::Log::setConsoleEnabled(false);
    eng::Director* director = eng::Director::getInstance();
    director->reset();
    std::unique_ptr<eng::SdlRenderer> renderer;
    if (drawn) {
        renderer = eng::SdlRenderer::createHeadless(1334, 750);
        renderer->setDesignSize(eng::Size(1334, 750));
    }
    eng::Scene* start = eng::Scene::create();
    director->runWithScene(start);
    director->mainLoop(0.0f);
    loadSheets(director);
    Table table;
    table.build();
    director->replaceScene(table.scene.get());
    director->mainLoop(0.0f);
    director->setRenderer(renderer.get());
    int frame = 0;
    for (auto _ : state) {
        if (frame % kFramesPerDeal == 0) table.deal();
        if (frame % kFramesPerDeal == 80) table.flip();  // the deal has landed by 1.33 s
        director->mainLoop(1.0f / 60.0f);
        ++frame;
    }
    state.counters["cards"] = 52;
    if (renderer) state.counters["draw_calls"] = renderer->drawCallsLastFrame();
    director->setRenderer(nullptr);
    table.scene = nullptr;
    director->reset();
    eng::AutoreleasePool::getInstance().clear();
    eng::Log::setConsoleEnabled(true);
}

void BM_TableDealAndFlipUpdate(benchmark::State& state) { runTable(state, false); }
void BM_TableDealAndFlipDrawn(benchmark::State& state) { runTable(state, true); }

}  // namespace

BENCHMARK(BM_TableDealAndFlipUpdate)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_TableDealAndFlipDrawn)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
