// Moves the target to a position.
#pragma once

#include "engine/actions/MoveBy.h"

namespace eng {

class MoveTo : public MoveBy
{
public:
    static MoveTo* create(float duration, const Vec2& position);
    MoveTo* clone() const override;
    // A move to a place has no reverse.
    MoveTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

private:
    Vec2 mEndPosition;
};

}  // namespace eng
