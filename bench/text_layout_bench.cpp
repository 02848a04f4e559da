// Layout of one very long line, as any player can send one to a chat: 64 KB of Vietnamese text
// wrapped at the slot chat's width by a rich text (breaks inside words) and by a label (by word
// and by letter). Goal: each within 5 ms; the work grows with the length, never with its square.
#include <benchmark/benchmark.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestHarness.h"
#include "engine/text/Label.h"
#include "engine/ui/RichText.h"

#include <memory>
#include <string>

namespace {

constexpr char kFont[] = "fonts/Roboto-Medium.ttf";
constexpr float kWidth = 1223;

std::string longLine()
{
    std::string line;
    while (line.size() < 64 * 1024) line += "chúc cả nhà nổ hũ liên tục ";
    return line;
}

void BM_RichTextLongLine(benchmark::State& state)
{
    eng::TestHarness harness;
    const std::string line = longLine();
    int lines = 0;
    for (auto _ : state) {
        eng::ui::RichText* text = eng::ui::RichText::create();
        text->ignoreContentAdaptWithSize(false);
        text->setContentSize(eng::Size(kWidth, 0));
        text->pushBackElement(eng::ui::RichElementText::create(0, eng::Color3B::WHITE, 255, line, kFont, 20));
        text->formatText();
        lines = text->getLineCount();
        eng::AutoreleasePool::getInstance().clear();
    }
    state.counters["lines"] = lines;
}
BENCHMARK(BM_RichTextLongLine)->Unit(benchmark::kMillisecond);

void BM_LabelLongLine(benchmark::State& state)
{
    eng::TestHarness harness;
    const std::string line = longLine();
    const bool byLetter = state.range(0) != 0;
    size_t lines = 0;
    for (auto _ : state) {
        eng::Label* label = eng::Label::createWithTTF(line, kFont, 20, eng::Size(kWidth, 0));
        label->setLineBreakWithoutSpace(byLetter);
        lines = size_t(label->getContentSize().height);
        eng::AutoreleasePool::getInstance().clear();
    }
    state.counters["height"] = double(lines);
    state.SetLabel(byLetter ? "by letter" : "by word");
}
BENCHMARK(BM_LabelLongLine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
