// The slot games' win pictures (win classes, free spins, the bonus picture): the amount written
// on the picture, the picture grown from nothing through its scale steps, then hidden.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace eng {
class Node;
}

class SlotEffectRunner
{
public:
    // (seconds, scale) pairs, run in order from scale 0.
    using Steps = std::vector<std::pair<float, float>>;

    // Writes `text` into the picture's amount label ("lbMoney", TTF or bitmap font), if it has one.
    static void setAmount(eng::Node* picture, const std::string& text);
    // Shows `picture` (and `panel`, the dim layer it sits on, when given), runs the steps, then hides
    // the panel, or the picture without one, and calls `then`. A picture already playing starts over.
    static void play(eng::Node* picture, const Steps& steps, eng::Node* panel = nullptr,
                     std::function<void()> then = nullptr);
};
