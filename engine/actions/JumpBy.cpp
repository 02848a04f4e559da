#include "engine/actions/JumpBy.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace eng {

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps)
{
    auto* a = new JumpBy();
    a->mDelta = delta;
    a->mHeight = height;
    a->mJumps = jumps;
    return autoreleaseIfInitialized(a, jumps > 0 && a->initWithDuration(duration));
}

JumpBy* JumpBy::clone() const { return create(mDuration, mDelta, mHeight, mJumps); }
JumpBy* JumpBy::reverse() const { return create(mDuration, -mDelta, mHeight, mJumps); }

void JumpBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    mPreviousPosition = mStartPosition = target->getPosition();
}

void JumpBy::update(float t)
{
    if (!mTarget) return;
    float hop = std::fmod(t * static_cast<float>(mJumps), 1.0f);
    if (t >= 1.0f) hop = 0.0f;  // land exactly
    Vec2 offset(mDelta.x * t, mHeight * 4.0f * hop * (1.0f - hop) + mDelta.y * t);
    mStartPosition += mTarget->getPosition() - mPreviousPosition;
    Vec2 position = mStartPosition + offset;
    mTarget->setPosition(position);
    mPreviousPosition = position;
}

}  // namespace eng
