/*
 * Reuses the relative move for an absolute destination.
 */
#include "engine/actions/MoveTo.h"

#include "engine/scene/Node.h"

namespace eng {

MoveTo* MoveTo::create(float duration, const Vec2& position)
{
    auto* a = new MoveTo();
    a->mEndPosition = position;
    return autoreleaseIfInitialized(a, a->initWithDuration(duration, Vec2::ZERO));
}

MoveTo* MoveTo::clone() const { return create(mDuration, mEndPosition); }

void MoveTo::startWithTarget(Node* target)
{
    MoveBy::startWithTarget(target);
    // The delta is worked out at each start: from (10, 0) to (30, 5) it is (20, 5).
    mDelta = mEndPosition - target->getPosition();
}

}  // namespace eng
