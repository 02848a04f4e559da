/*
 * Blends linearly from the opacity read at the start to mTo, so a restarted action sets out from
 * the opacity of that moment.
 */
#include "engine/actions/FadeTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace eng {

FadeTo* FadeTo::create(float duration, uint8_t opacity)
{
    auto* a = new FadeTo();
    return autoreleaseIfInitialized(a, a->initWithDuration(duration, opacity));
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity)
{
    mTo = opacity;
    return ActionInterval::initWithDuration(duration);
}

FadeTo* FadeTo::clone() const { return create(mDuration, mTo); }

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    mFrom = target->getOpacity();
}

void FadeTo::update(float t)
{
    if (!mTarget) return;
    float value = static_cast<float>(mFrom) + (static_cast<float>(mTo) - static_cast<float>(mFrom)) * t;
    // Rounded, not cut off: from 0 to 255, t = 0.5 gives 127.5, which becomes 128.
    mTarget->setOpacity(static_cast<uint8_t>(std::lround(value)));
}

}  // namespace eng
