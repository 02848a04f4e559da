/*
 * Switches visibility by progress: each blink's slice hides the target in its first half and shows
 * it in the second.
 */
#include "engine/actions/Blink.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace eng {

Blink* Blink::create(float duration, int blinks)
{
    auto* a = new Blink();
    a->mTimes = blinks;
    // A count of 0 or less is a failed init, which keeps mTimes from being a zero divisor in
    // update.
    return autoreleaseIfInitialized(a, blinks > 0 && a->initWithDuration(duration));
}

Blink* Blink::clone() const { return create(mDuration, mTimes); }

void Blink::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    mOriginalVisible = target->isVisible();
}

void Blink::stop()
{
    if (mTarget) mTarget->setVisible(mOriginalVisible);
    ActionInterval::stop();
}

void Blink::update(float t)
{
    if (!mTarget || isDone()) return;
    float slice = 1.0f / static_cast<float>(mTimes);
    // With 2 blinks a slice is 0.5, so t = 0.2 hides and t = 0.3 shows.
    mTarget->setVisible(std::fmod(t, slice) > slice / 2.0f);
}

}  // namespace eng
