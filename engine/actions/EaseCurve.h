// An easing by a fixed curve; its reverse runs the mirrored curve over the reversed action.
// The named easings (EaseBounceOut, EaseBackIn, EaseSineOut, ...) are instances of it.
#pragma once

#include "engine/actions/ActionEase.h"
#include "engine/actions/Easing.h"

namespace eng {

template <float (*Curve)(float), float (*Mirror)(float)>
class EaseCurve final : public ActionEase
{
public:
    static EaseCurve* create(ActionInterval* action)
    {
        auto* a = new EaseCurve();
        return autoreleaseIfInitialized(a, a->initWithAction(action));
    }
    EaseCurve* clone() const override { return create(mInner->clone()); }
    ActionInterval* reverse() const override
    {
        ActionInterval* r = mInner->reverse();
        return r ? EaseCurve<Mirror, Curve>::create(r) : nullptr;
    }

protected:
    float ease(float t) const override { return Curve(t); }
};

using EaseBounceIn = EaseCurve<easing::bounceIn, easing::bounceOut>;
using EaseBounceOut = EaseCurve<easing::bounceOut, easing::bounceIn>;
using EaseBackIn = EaseCurve<easing::backIn, easing::backOut>;
using EaseBackOut = EaseCurve<easing::backOut, easing::backIn>;
using EaseSineIn = EaseCurve<easing::sineIn, easing::sineOut>;
using EaseSineOut = EaseCurve<easing::sineOut, easing::sineIn>;
using EaseSineInOut = EaseCurve<easing::sineInOut, easing::sineInOut>;
using EaseExponentialIn = EaseCurve<easing::exponentialIn, easing::exponentialOut>;
using EaseExponentialOut = EaseCurve<easing::exponentialOut, easing::exponentialIn>;

}  // namespace eng
