// How a drawn picture combines with what is already on the screen.
#pragma once

#include <cstdint>

namespace eng {

enum class BlendMode : uint8_t
{
    Normal,    // straight-alpha "over"
    Additive,  // the source, weighted by its alpha, added to the destination (glows, sparks)
};

}  // namespace eng
