/*
 * Fixes FadeTo's end value at 0; the reverse fades to 255, whatever opacity the target had at the
 * start.
 */
#include "engine/actions/FadeOut.h"

#include "engine/actions/FadeIn.h"

namespace eng {

FadeOut* FadeOut::create(float duration)
{
    auto* a = new FadeOut();
    return autoreleaseIfInitialized(a, a->initWithDuration(duration, 0));
}

FadeOut* FadeOut::clone() const { return create(mDuration); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(mDuration); }

}  // namespace eng
