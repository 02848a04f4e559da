// Moves the target by a distance in a number of parabolic hops of a given height (stacks with
// other moves like MoveBy).
#pragma once

#include "engine/actions/MoveBy.h"

namespace eng {

class JumpBy : public MoveBy
{
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    JumpBy* clone() const override;
    JumpBy* reverse() const override;

protected:
    Vec2 offsetAt(float t) const override;

private:
    float mHeight = 0.0f;
    int mJumps = 1;
};

}  // namespace eng
