/*
 * Fixes FadeTo's end value at 255, so a clone or a reverse needs nothing but the duration.
 */
#include "engine/actions/FadeIn.h"

#include "engine/actions/FadeOut.h"

namespace eng {

FadeIn* FadeIn::create(float duration)
{
    auto* a = new FadeIn();
    return autoreleaseIfInitialized(a, a->initWithDuration(duration, 255));
}

FadeIn* FadeIn::clone() const { return create(mDuration); }
FadeTo* FadeIn::reverse() const { return FadeOut::create(mDuration); }

}  // namespace eng
