// Colours: Color3B (bytes, no alpha) as nodes are tinted, Color4B (bytes with alpha) and Color4F
// (floats 0..1) as the renderer draws. The three are kept together because each converts to the others.
#pragma once

#include <cstdint>

namespace eng {

// Declared ahead so that the converting constructors can name types that are defined further down.
struct Color4B;
struct Color4F;

struct Color3B
{
    uint8_t r = 255, g = 255, b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(uint8_t pr, uint8_t pg, uint8_t pb) : r(pr), g(pg), b(pb) {}
    // Explicit because the alpha is lost: a half-transparent red becomes plain red.
    explicit Color3B(const Color4B& c);

    static const Color3B WHITE, BLACK, RED, GREEN, BLUE, YELLOW, ORANGE, GRAY, MAGENTA;

    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }
};

struct Color4B
{
    uint8_t r = 255, g = 255, b = 255, a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(uint8_t pr, uint8_t pg, uint8_t pb, uint8_t pa) : r(pr), g(pg), b(pb), a(pa) {}
    // Implicit because nothing is lost; a colour without alpha becomes opaque unless pa says
    // otherwise.
    constexpr Color4B(const Color3B& c, uint8_t pa = 255) : r(c.r), g(c.g), b(c.b), a(pa) {}
    // Explicit because floats outside 0..1 are clamped and the rest rounded to 256 steps.
    explicit Color4B(const Color4F& c);

    static const Color4B WHITE, BLACK, RED, GREEN, BLUE, YELLOW, ORANGE, GRAY, MAGENTA;

    constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color4B& o) const { return !(*this == o); }
};

struct Color4F
{
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    constexpr Color4F() = default;
    constexpr Color4F(float pr, float pg, float pb, float pa) : r(pr), g(pg), b(pb), a(pa) {}
    constexpr Color4F(const Color3B& c, float pa = 1.0f) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(pa) {}
    // Dividing by 255 rather than 256 makes byte 255 exactly 1.0. Converting back to Color4B gives
    // the same bytes, since the rounding there absorbs the small float error: 127 becomes about
    // 0.498 and then 127 again.
    constexpr Color4F(const Color4B& c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

    static const Color4F WHITE, BLACK;

    // Compares floats exactly, so two colours computed in different ways may differ although they
    // look the same.
    constexpr bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color4F& o) const { return !(*this == o); }
};

namespace detail {
// The limits are tested before the cast because converting an out-of-range float to uint8_t is
// undefined. Adding 0.5 turns truncation into rounding: 0.5 gives 127.5 + 0.5 = 128.
constexpr uint8_t unitToByte(float v) { return static_cast<uint8_t>(v <= 0.0f ? 0 : v >= 1.0f ? 255 : v * 255.0f + 0.5f); }
}  // namespace detail

// Defined here, not in the struct, because reading c.r needs the complete Color4B.
inline Color3B::Color3B(const Color4B& c) : r(c.r), g(c.g), b(c.b) {}
inline Color4B::Color4B(const Color4F& c)
    : r(detail::unitToByte(c.r)), g(detail::unitToByte(c.g)), b(detail::unitToByte(c.b)), a(detail::unitToByte(c.a)) {}

// The constants are defined outside their structs because a type is still incomplete inside its
// own body; inline lets many source files include them and share one object.
inline const Color3B Color3B::WHITE{255, 255, 255};
inline const Color3B Color3B::BLACK{0, 0, 0};
inline const Color3B Color3B::RED{255, 0, 0};
inline const Color3B Color3B::GREEN{0, 255, 0};
inline const Color3B Color3B::BLUE{0, 0, 255};
inline const Color3B Color3B::YELLOW{255, 255, 0};
inline const Color3B Color3B::ORANGE{255, 127, 0};
inline const Color3B Color3B::GRAY{166, 166, 166};
inline const Color3B Color3B::MAGENTA{255, 0, 255};

// Same bytes as the Color3B set with alpha 255, so converting Color3B::RED gives Color4B::RED.
// Keep the two lists in step.
inline const Color4B Color4B::WHITE{255, 255, 255, 255};
inline const Color4B Color4B::BLACK{0, 0, 0, 255};
inline const Color4B Color4B::RED{255, 0, 0, 255};
inline const Color4B Color4B::GREEN{0, 255, 0, 255};
inline const Color4B Color4B::BLUE{0, 0, 255, 255};
inline const Color4B Color4B::YELLOW{255, 255, 0, 255};
inline const Color4B Color4B::ORANGE{255, 127, 0, 255};
inline const Color4B Color4B::GRAY{166, 166, 166, 255};
inline const Color4B Color4B::MAGENTA{255, 0, 255, 255};

inline const Color4F Color4F::WHITE{1, 1, 1, 1};
// Opaque black: alpha is 1, not 0.
inline const Color4F Color4F::BLACK{0, 0, 0, 1};

}  // namespace eng
