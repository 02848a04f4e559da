// Cost of one frame (scheduler, per-node updates and actions, no drawing) for a tree of 1000
// nodes that each run a looping move and a looping fade; and the frame that takes down a layer of
// n nodes with an action each (a table's effects after a runaway list): goal linear in n, 100 000
// nodes within 100 ms.
#include <benchmark/benchmark.h>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

void buildTree(eng::Scene* scene, int groups, int perGroup)
{
    for (int g = 0; g < groups; ++g) {
        eng::Node* group = eng::Node::create();
        scene->addChild(group, g % 3);
        for (int i = 0; i < perGroup; ++i) {
            eng::Node* n = eng::Node::create();
            n->setPosition(static_cast<float>(i), static_cast<float>(g));
            group->addChild(n, i % 5);
            auto* move = eng::Sequence::create(eng::MoveBy::create(1.0f, {40, 10}), eng::MoveBy::create(1.0f, {-40, -10}));
            auto* fade = eng::Sequence::create(eng::FadeTo::create(0.7f, 60), eng::FadeTo::create(0.7f, 255));
            n->runAction(eng::RepeatForever::create(move));
            n->runAction(eng::RepeatForever::create(fade));
        }
    }
}

// A fresh director running an empty scene, one frame in, the console quiet.
eng::Scene* freshScene()
{
    eng::Log::setConsoleEnabled(false);
    eng::Director* director = eng::Director::getInstance();
    director->reset();
    eng::Scene* scene = eng::Scene::create();
    director->runWithScene(scene);
    director->mainLoop(0.0f);
    return scene;
}

}  // namespace

static void BM_FrameOf1000MovingFadingNodes(benchmark::State& state)
{
    eng::Scene* scene = freshScene();
    eng::Director* director = eng::Director::getInstance();
    buildTree(scene, 10, 100);  // 1000 acting nodes in 10 groups
    director->mainLoop(0.0f);
    for (auto _ : state) director->mainLoop(1.0f / 60.0f);
    state.counters["actions"] = static_cast<double>(2 * 10 * 100);
    director->reset();
    eng::Log::setConsoleEnabled(true);
}
BENCHMARK(BM_FrameOf1000MovingFadingNodes)->Unit(benchmark::kMicrosecond);

static void BM_LayerOfActingNodesRemoved(benchmark::State& state)
{
    eng::Scene* scene = freshScene();
    eng::Director* director = eng::Director::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        eng::Node* layer = eng::Node::create();
        scene->addChild(layer);
        for (int64_t i = 0; i < state.range(0); ++i) {
            eng::Node* n = eng::Node::create();
            layer->addChild(n);
            n->runAction(eng::MoveBy::create(1.0f, {40, 10}));
        }
        director->mainLoop(0.0f);
        state.ResumeTiming();
        layer->removeFromParent();
        director->mainLoop(1.0f / 60.0f);
    }
    state.SetComplexityN(state.range(0));
    director->reset();
    eng::Log::setConsoleEnabled(true);
}
BENCHMARK(BM_LayerOfActingNodesRemoved)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
