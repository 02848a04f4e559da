// The small builders the mini-game windows share: a label placed on a parent, a node's centre, a
// whole-number text and the two press rules of their buttons.
#pragma once

#include "engine/base/Vec2.h"

#include <functional>
#include <string>

namespace eng {
class Label;
class Node;
namespace ui {
class Widget;
}
}  // namespace eng

class MiniWindowParts
{
public:
    // A TTF label at `at` on the parent, or null when the font cannot be opened.
    static eng::Label* label(eng::Node* parent, const std::string& text, const char* font, float size, const eng::Vec2& at,
                             int z = 0);
    // The centre of the node's own box, in its own space.
    static eng::Vec2 centreOf(const eng::Node* node);
    // The value rounded to a whole number with no separators; not finite reads 0.
    static std::string wholeText(double value);
    // Keys: 1.05 while pressed, 1.0 again when the touch is cancelled or ends (a move changes
    // nothing); `onEnded` runs when the touch ends on the key.
    static void pressScaled(eng::ui::Widget* button, std::function<void()> onEnded);
    // Betting buttons: the release runs `onEnded` and pulses the button to 1.05 and back.
    static void pressPulsed(eng::ui::Widget* button, std::function<void()> onEnded);
};
