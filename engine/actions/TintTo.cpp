/*
 * Blends each colour channel linearly from the colour read at the start to the stored one.
 */
#include "engine/actions/TintTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace eng {
namespace {

uint8_t mix(uint8_t from, uint8_t to, float t)
{
    // Rounded to the nearest value rather than cut off: from 0 to 255 at 0.5 gives 127.5, stored
    // as 128.
    return static_cast<uint8_t>(std::lround(from + (static_cast<float>(to) - from) * t));
}

}  // namespace

TintTo* TintTo::create(float duration, const Color3B& color)
{
    auto* a = new TintTo();
    a->mTo = color;
    return autoreleaseIfInitialized(a, a->initWithDuration(duration));
}

TintTo* TintTo::clone() const { return create(mDuration, mTo); }

void TintTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    mFrom = target->getColor();
}

void TintTo::update(float t)
{
    if (mTarget) mTarget->setColor({mix(mFrom.r, mTo.r, t), mix(mFrom.g, mTo.g, t), mix(mFrom.b, mTo.b, t)});
}

}  // namespace eng
