// Moves the target by a distance. Moves stack: a change made to the position by anything else
// while it runs is kept. Also the base of the moves along a path (jumps, curves), which give
// their offset from the start for each point of progress.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace eng {

class MoveBy : public ActionInterval
{
public:
    static MoveBy* create(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    bool initWithDuration(float duration, const Vec2& delta);
    // Where the target stands relative to its start at progress t.
    virtual Vec2 offsetAt(float t) const { return mDelta * t; }

    Vec2 mDelta;
    Vec2 mStartPosition;
    Vec2 mPreviousPosition;
};

}  // namespace eng
