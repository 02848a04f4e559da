/*
 * Adds hops to a straight move through offsetAt, whose result MoveBy adds to the start position.
 */
#include "engine/actions/JumpBy.h"

#include <cmath>

namespace eng {

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps)
{
    auto* a = new JumpBy();
    a->mHeight = height;
    a->mJumps = jumps;
    return autoreleaseIfInitialized(a, jumps > 0 && a->initWithDuration(duration, delta));
}

JumpBy* JumpBy::clone() const { return create(mDuration, mDelta, mHeight, mJumps); }
JumpBy* JumpBy::reverse() const { return create(mDuration, -mDelta, mHeight, mJumps); }

Vec2 JumpBy::offsetAt(float t) const
{
    float hop = t >= 1.0f ? 0.0f : std::fmod(t * static_cast<float>(mJumps), 1.0f);  // lands exactly
    // The factor 4 makes the peak equal mHeight at hop = 0.5; with 2 jumps that is first reached
    // at t = 0.25.
    return {mDelta.x * t, mHeight * 4.0f * hop * (1.0f - hop) + mDelta.y * t};
}

}  // namespace eng
