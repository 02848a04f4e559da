// Shared bits of the widget tests: plain-colour frames and a scene to put widgets in.
#pragma once

#include <vector>

#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/testing/TestHarness.h"
#include "engine/ui/Widget.h"
#include "support/HeadlessCanvas.h"

namespace uitest {

// A frame of w x h pixels of one colour (0xRRGGBBAA).
inline eng::SpriteFrame* frame(int w, int h, uint32_t rgba = 0xffffffff)
{
    eng::Texture2D* texture = testsupport::makeTexture(w, h, [rgba](int, int) { return rgba; });
    return eng::SpriteFrame::createWithTexture(texture, eng::Rect(0, 0, float(w), float(h)));
}

// Records the touch events a widget reports, in order.
struct TouchLog
{
    std::vector<eng::ui::Widget::TouchEventType> events;
    int clicks = 0;

    void attach(eng::ui::Widget* widget)
    {
        widget->addTouchEventListener([this](eng::Ref*, eng::ui::Widget::TouchEventType t) { events.push_back(t); });
        widget->addClickEventListener([this](eng::Ref*) { ++clicks; });
    }
    bool endedWith(eng::ui::Widget::TouchEventType t) const { return !events.empty() && events.back() == t; }
};

struct UiFixture
{
    eng::TestHarness harness;
    eng::Scene* scene = nullptr;

    UiFixture()
    {
        scene = eng::Scene::create();
        harness.enterScene(scene);
    }
};

}  // namespace uitest
