// Effects the floating game windows share.
#pragma once

#include "engine/base/Vec2.h"

namespace eng {
class Node;
}

class MiniGameEffects
{
public:
    static constexpr char kNameEffect[] = "mini_money_effect";
    static constexpr char kNameAmount[] = "runEffectMoney";

    // The amount won floating on `parent` at z 100: "bg_money_center.png" and the signed short
    // amount in the gold (0 or more) or red bitmap font; it grows in 0.2 s, stays 3 s and goes.
    // Counts one more finished game.
    static eng::Node* runEffectMoney(eng::Node* parent, const eng::Vec2& at, double amount);
};
