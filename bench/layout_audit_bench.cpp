// Cost of one layout audit of a busy screen, the kind the tour checks at every screenshot: a
// full-screen background, nine seats (frame, avatar, name, money, a banner over part of the seat),
// a hand and a table of cards, a row of buttons along the bottom, and a clipping list of forty
// rows of two labels beside a button each.
#include <benchmark/benchmark.h>

#include "engine/base/Log.h"
#include "engine/scene/Image.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Texture2D.h"
#include "engine/testing/LayoutAudit.h"
#include "engine/testing/TestHarness.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"

namespace {

constexpr char kFont[] = "fonts/Roboto-Bold.ttf";

// With ring 0 every pixel is painted; otherwise only a border of that many pixels is, and the
// middle keeps what the image starts with. picture(150, 150, 10) paints columns and rows 0-9 and
// 140-149 and leaves a 130 x 130 middle unpainted.
eng::Texture2D* picture(int w, int h, int ring = 0)
{
    eng::Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (ring == 0 || x < ring || y < ring || x >= w - ring || y >= h - ring) image.setPixel(x, y, 0x3060a0ffu);
    return eng::Texture2D::createWithImage(std::move(image));
}

// Returns null and adds nothing when the label can't be created. The callers here ignore the
// result, so a font that fails to load shrinks the audited tree without stopping the run.
eng::Label* text(eng::Node* parent, const std::string& s, float x, float y, float size = 22)
{
    eng::Label* l = eng::Label::createWithTTF(s, kFont, size);
    if (!l) return nullptr;
    l->setPosition(eng::Vec2(x, y));
    parent->addChild(l);
    return l;
}

// The title is a child of the button, placed at half the face's size: (80, 30) for a 160 x 60
// face. It follows the texture, so another face needs no new numbers.
eng::ui::Button* button(eng::Node* parent, eng::Texture2D* face, const std::string& title, float x, float y)
{
    auto* b = eng::ui::Button::create();
    b->loadTextureNormal(eng::SpriteFrame::createWithTexture(face, eng::Rect(eng::Vec2::ZERO, face->getContentSize())));
    b->setPosition(eng::Vec2(x, y));
    parent->addChild(b);
    text(b, title, face->getContentSize().width / 2, face->getContentSize().height / 2);
    return b;
}

void buildBusyScreen(eng::Scene* scene)
{
    auto* background = eng::Sprite::createWithTexture(picture(1334, 750));
    background->setPosition(eng::Vec2(667, 375));
    scene->addChild(background, -1);
    eng::Texture2D* seatFrame = picture(150, 150, 10);
    eng::Texture2D* avatar = picture(110, 110);
    eng::Texture2D* banner = picture(160, 40);
    eng::Texture2D* card = picture(70, 96);
    eng::Texture2D* face = picture(160, 60);
    for (int seat = 0; seat < 9; ++seat) {
        auto* holder = eng::Node::create();
        holder->setName("seat" + std::to_string(seat));
        // Seats run from x 120 to 1240 while y cycles through 560, 520 and 480, so neighbours are
        // never level; seat 8 lands at (1240, 480).
        holder->setPosition(eng::Vec2(120.0f + 140.0f * float(seat), 560.0f - 40.0f * float(seat % 3)));
        scene->addChild(holder);
        auto* a = eng::Sprite::createWithTexture(avatar);
        holder->addChild(a);
        holder->addChild(eng::Sprite::createWithTexture(seatFrame));
        text(holder, "Người chơi " + std::to_string(seat), 0, -60);
        text(holder, "1.250.000", 0, -85);
        auto* b = eng::Sprite::createWithTexture(banner);
        b->setPosition(eng::Vec2(0, 20));
        holder->addChild(b);
        text(holder, "THẮNG", 0, 20, 26);
    }
    for (int c = 0; c < 26; ++c) {
        auto* s = eng::Sprite::createWithTexture(card);
        // The integer division puts cards 0-12 at y 200 and 13-25 at y 310. x doesn't restart, so
        // the second row begins at 664. At 28 apart, cards 70 wide overlap their neighbours by 42.
        s->setPosition(eng::Vec2(300.0f + 28.0f * float(c), 200.0f + 110.0f * float(c / 13)));
        scene->addChild(s);
    }
    const char* titles[] = {"Bỏ lượt", "Đánh", "Xếp bài", "Sẵn sàng", "Mời chơi"};
    for (int i = 0; i < 5; ++i) button(scene, face, titles[i], 300.0f + 180.0f * float(i), 35);
    auto* list = eng::ui::Layout::create();
    list->setContentSize(eng::Size(300, 500));
    list->setPosition(eng::Vec2(1020, 120));
    list->setClippingEnabled(true);
    scene->addChild(list);
    eng::Texture2D* rowFace = picture(80, 40);
    for (int row = 0; row < 40; ++row) {
        // Rows go down from 480 in steps of 48: row 10 is at 0 and row 39 at -1392, so most of the
        // forty lie below the clipping list and give the audit hidden nodes to deal with.
        const float y = 480.0f - 48.0f * float(row);
        text(list, "Bàn " + std::to_string(row + 1), 60, y);
        text(list, std::to_string((row + 1) * 1000) + " $", 160, y);
        button(list, rowFace, "Vào", 260, y);
    }
}

}  // namespace

static void BM_LayoutAuditOfABusyScreen(benchmark::State& state)
{
    // Log printing would be timed with the audit; the switch outlives this function, so it is
    // turned back on at the end.
    eng::Log::setConsoleEnabled(false);
    eng::TestHarness harness;
    eng::Scene* scene = eng::Scene::create();
    harness.enterScene(scene);
    buildBusyScreen(scene);
    harness.runFrames(1);
    // Keeps the last audit's count for the report, since timings compare fairly only between runs
    // with like findings.
    size_t findings = 0;
    for (auto _ : state) {
        auto found = eng::LayoutAudit::run(scene);
        findings = found.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["findings"] = double(findings);
    eng::Log::setConsoleEnabled(true);
}
BENCHMARK(BM_LayoutAuditOfABusyScreen)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
