// Moves the target by a distance in a number of parabolic hops of a given height (stacks with
// other moves like MoveBy).
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace eng {

class JumpBy : public ActionInterval
{
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 mDelta;
    float mHeight = 0.0f;
    int mJumps = 1;
    Vec2 mStartPosition;
    Vec2 mPreviousPosition;
};

}  // namespace eng
