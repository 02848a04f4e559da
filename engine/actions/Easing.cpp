/*
 * Computes eased progress from the arguments alone, with no state kept between calls. The back
 * curves leave the range 0..1 on their way.
 */
#include "engine/actions/Easing.h"

#include <cmath>

namespace eng::easing {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBackOvershoot = 1.70158f;

}  // namespace

// Four parabolas that meet at 1; the shifts of t centre the later ones on their low points of
// 0.75, 0.9375 and 0.984375.
float bounceOut(float t)
{
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float bounceIn(float t) { return 1.0f - bounceOut(1.0f - t); }

// Dips below 0 first: t = 0.5 gives about -0.088.
float backIn(float t) { return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot); }

float backOut(float t)
{
    t -= 1.0f;
    return t * t * ((kBackOvershoot + 1.0f) * t + kBackOvershoot) + 1.0f;
}

float sineIn(float t) { return 1.0f - std::cos(t * kPi / 2.0f); }
float sineOut(float t) { return std::sin(t * kPi / 2.0f); }
float sineInOut(float t) { return -0.5f * (std::cos(kPi * t) - 1.0f); }

// The power alone would give 2^-10, about 0.001, at t = 0, so the start is set to exactly 0.
float exponentialIn(float t) { return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f)); }
float exponentialOut(float t) { return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t); }

float rateIn(float t, float rate) { return std::pow(t, rate); }
// A rate of 0 falls back to linear, as 1 / rate has no finite value there.
float rateOut(float t, float rate) { return rate == 0.0f ? t : std::pow(t, 1.0f / rate); }

float rateInOut(float t, float rate)
{
    t *= 2.0f;
    // At rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875, symmetric about the middle.
    if (t < 1.0f) return 0.5f * std::pow(t, rate);
    return 1.0f - 0.5f * std::pow(2.0f - t, rate);
}

}  // namespace eng::easing
