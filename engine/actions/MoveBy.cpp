/*
 * Places the target at a start point plus offsetAt(t), which subclasses override to give their own
 * path.
 */
#include "engine/actions/MoveBy.h"

#include "engine/scene/Node.h"

namespace eng {

MoveBy* MoveBy::create(float duration, const Vec2& delta)
{
    auto* a = new MoveBy();
    return autoreleaseIfInitialized(a, a->initWithDuration(duration, delta));
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta)
{
    mDelta = delta;
    return ActionInterval::initWithDuration(duration);
}

MoveBy* MoveBy::clone() const { return create(mDuration, mDelta); }
MoveBy* MoveBy::reverse() const { return create(mDuration, -mDelta); }

void MoveBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    mPreviousPosition = mStartPosition = target->getPosition();
}

void MoveBy::update(float t)
{
    if (!mTarget) return;
    // Takes in what others moved since the last update: left at x = 10 and found at 13, the start
    // shifts by 3, so both motions add up.
    mStartPosition += mTarget->getPosition() - mPreviousPosition;
    Vec2 position = mStartPosition + offsetAt(t);
    mTarget->setPosition(position);
    mPreviousPosition = position;
}

}  // namespace eng
