// The money effects every table shares: a money change flying up from a seat, the light turning
// behind a winner, and a pot label counting to a new total.
#pragma once

#include "engine/base/Vec2.h"

#include <string>

namespace eng {
class Label;
class Node;
class Sprite;
}  // namespace eng

namespace GMThreeCardEffects {

// The change on a plate at `position` of `layer` (at `zOrder`): gold figures for a win or
// nothing, red for a loss, bouncing in over 1 s, gone 3 s later. The holder carries `name`, its
// label `labelName` (or `name`). With `keepInsideWidth`, the plate is moved sideways as far as
// needed to stand whole between x 0 and that width of `layer`.
void flyMoney(eng::Node* layer, double change, const eng::Vec2& position, const std::string& name, int zOrder = 7,
              const char* labelName = nullptr, float keepInsideWidth = 0);
// The winner's light, turning for ever, at `position` of `parent` (at `zOrder`), named `name`;
// it removes itself after `seconds` (0: it goes with its parent).
eng::Sprite* lightAt(eng::Node* parent, const eng::Vec2& position, int zOrder, const std::string& name, float seconds);
// The light centred behind the seat, removed after 3.5 s.
void lightWin(eng::Node* seat, const std::string& name);
// A light centred behind `picture` (at `scale`), going with it.
eng::Sprite* lightBehind(eng::Node* picture, float scale = 1.0f);
// The label counts from `from` to `to` in five steps 0.1 s apart, each step the difference over
// five rounded up, the last one exact. A count under way is stopped.
void countPot(eng::Label* label, double from, double to);

}  // namespace GMThreeCardEffects
