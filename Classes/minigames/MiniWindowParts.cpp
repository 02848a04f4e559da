/*
 * Holds stateless helpers for building mini-game windows. The two press helpers attach a touch
 * listener that keeps the callback passed in, which must not be empty because it is called
 * unchecked.
 */
#include "Classes/minigames/MiniWindowParts.h"

#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/text/Label.h"
#include "engine/ui/Widget.h"

#include <cmath>
#include <cstdio>
#include <utility>

eng::Label* MiniWindowParts::label(eng::Node* parent, const std::string& text, const char* font, float size, const eng::Vec2& at,
                                   int z)
{
    eng::Label* made = eng::Label::createWithTTF(text, font, size);
    if (!made) return nullptr;
    made->setPosition(at);
    parent->addChild(made, z);
    return made;
}

eng::Vec2 MiniWindowParts::centreOf(const eng::Node* node)
{
    const eng::Size size = node->getContentSize();
    return eng::Vec2(size.width * 0.5f, size.height * 0.5f);
}

std::string MiniWindowParts::wholeText(double value)
{
    char text[64];
    // 1234.6 gives "1235". The buffer bounds the text, so a number longer than 63 characters is
    // cut short.
    std::snprintf(text, sizeof text, "%.0f", std::isfinite(value) ? value : 0.0);
    return text;
}

void MiniWindowParts::pressScaled(eng::ui::Widget* button, std::function<void()> onEnded)
{
    button->addTouchEventListener([button, onEnded = std::move(onEnded)](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        switch (type) {
            case eng::ui::Widget::TouchEventType::BEGAN: button->setScale(1.05f); break;
            case eng::ui::Widget::TouchEventType::CANCELED: button->setScale(1.0f); break;
            case eng::ui::Widget::TouchEventType::ENDED:
                // The scale is put back before the callback, so whatever it does starts with the
                // button at normal size.
                button->setScale(1.0f);
                onEnded();
                break;
            default: break;
        }
    });
}

void MiniWindowParts::pressPulsed(eng::ui::Widget* button, std::function<void()> onEnded)
{
    button->addTouchEventListener([button, onEnded = std::move(onEnded)](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        if (type != eng::ui::Widget::TouchEventType::ENDED) return;
        // The pulse takes 0.2 seconds and is merely started here; the callback does not wait for
        // it.
        button->runAction(eng::Sequence::create(eng::ScaleTo::create(0.1f, 1.05f), eng::ScaleTo::create(0.1f, 1.0f)));
        onEnded();
    });
}
