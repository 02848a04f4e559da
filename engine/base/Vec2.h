// A 2D point or vector in design units (y up).
#pragma once

#include <cmath>

namespace eng {

// Pairs two floats and gives them component-wise arithmetic: the binary operators return new
// values, the compound ones change the left side. Nothing is checked, so dividing by zero follows
// the float rules.
struct Vec2
{
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}

    static const Vec2 ZERO;
    static const Vec2 ANCHOR_MIDDLE;

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // Gives length 1 in the same direction: (3, 4) has length 5 and becomes (0.6, 0.8). A zero
    // vector comes back unchanged, which avoids dividing by zero.
    Vec2 getNormalized() const
    {
        float n = length();
        return n > 0.0f ? Vec2(x / n, y / n) : *this;
    }
    // True when both coordinates differ by at most the tolerance.
    bool fuzzyEquals(const Vec2& o, float tolerance) const
    {
        // Tests a square, not a circle: with tolerance 1, (0, 0) and (1, 1) match although they
        // are about 1.41 apart.
        return std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance;
    }
};

inline constexpr Vec2 operator*(float s, const Vec2& v) { return v * s; }
// Defined after the struct because a constant of the struct's own type needs the complete type.
inline const Vec2 Vec2::ZERO{0.0f, 0.0f};
inline const Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};

}  // namespace eng
