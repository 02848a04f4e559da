/*
 * Moves the target by a random offset on each step while remembering the offset already applied,
 * so the steps do not add up to a drift. startWithTarget clears that memory, update swaps the old
 * offset for a new one, and stop removes the last one.
 */
#include "Classes/core/GMShake.h"

#include "engine/scene/Node.h"

#include <cstdlib>

GMShake* GMShake::create(float duration, float strengthX, float strengthY)
{
    auto* a = new GMShake();
    return eng::autoreleaseIfInitialized(a, a->initWithDuration(duration, strengthX, strengthY));
}

bool GMShake::initWithDuration(float duration, float strengthX, float strengthY)
{
    mStrengthX = strengthX;
    mStrengthY = strengthY;
    return ActionInterval::initWithDuration(duration);
}

GMShake* GMShake::clone() const { return create(mDuration, mStrengthX, mStrengthY); }

float GMShake::fgRangeRand(float a, float b)
{
    double u = std::rand() * (1.0 / 2147483648.0);
    return static_cast<float>(a + u * (b - a));
}

void GMShake::startWithTarget(eng::Node* target)
{
    ActionInterval::startWithTarget(target);
    // A restarted action must not subtract an offset left from an earlier run.
    mDisplacedX = 0.0f;
    mDisplacedY = 0.0f;
}

void GMShake::update(float)
{
    if (!mTarget) return;
    float rx = fgRangeRand(-mStrengthX, mStrengthX);
    float ry = fgRangeRand(-mStrengthY, mStrengthY);
    // Relative to the current position, so a move made by anything else meanwhile is kept.
    eng::Vec2 p = mTarget->getPosition();
    // With the node at 103, an old offset of 3 and a new one of -2, x becomes 98, which is the
    // resting 100 minus 2.
    mTarget->setPosition(p.x - mDisplacedX + rx, p.y - mDisplacedY + ry);
    mDisplacedX = rx;
    mDisplacedY = ry;
}

void GMShake::stop()
{
    if (mTarget) {
        eng::Vec2 p = mTarget->getPosition();
        mTarget->setPosition(p.x - mDisplacedX, p.y - mDisplacedY);
    }
    mDisplacedX = 0.0f;
    mDisplacedY = 0.0f;
    ActionInterval::stop();
}
