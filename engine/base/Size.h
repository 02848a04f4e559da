// A width and height in design units.
#pragma once

namespace eng {

// A plain pair with no range check: subtracting can give negative sides, as {2, 3} - {5, 1} = {-3,
// 2}.
struct Size
{
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    static const Size ZERO;

    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    // The divisor is not checked; callers must pass a non-zero s to get finite sides.
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr Size operator+(const Size& o) const { return {width + o.width, height + o.height}; }
    constexpr Size operator-(const Size& o) const { return {width - o.width, height - o.height}; }
    // Exact float comparison, without a tolerance.
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
};

inline const Size Size::ZERO{0.0f, 0.0f};

}  // namespace eng
