// The titled action buttons the mini-game windows share (confirm, cancel, other amount, re-bet):
// one look, bold 27-point titles with a 2-point outline in the button's own colour.
#pragma once

#include "engine/base/Color.h"

#include <string>

class GMButtonFrameWithLabel;

class MiniGameButtons
{
public:
    static const eng::Color4B kOutlineBlue;
    static const eng::Color4B kOutlineGreen;
    static const eng::Color4B kOutlineRed;

    static GMButtonFrameWithLabel* actionButton(const std::string& sheet, const std::string& picture,
                                                const std::string& title, const eng::Color4B& outline);
};
