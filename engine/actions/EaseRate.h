// An easing by a power curve with a rate: EaseIn (t^rate), EaseOut and EaseInOut.
#pragma once

#include "engine/actions/ActionEase.h"
#include "engine/actions/Easing.h"

namespace eng {

// Takes a curve and its mirror as template arguments, so each pair is a type of its own, while the
// rate is kept per object.
template <float (*Curve)(float, float), float (*Mirror)(float, float)>
class EaseRate final : public ActionEase
{
public:
    static EaseRate* create(ActionInterval* action, float rate)
    {
        auto* a = new EaseRate();
        a->mRate = rate;
        return autoreleaseIfInitialized(a, a->initWithAction(action));
    }
    EaseRate* clone() const override { return create(mInner->clone(), mRate); }
    ActionInterval* reverse() const override
    {
        ActionInterval* r = mInner->reverse();
        // Mirror and Curve change places, so an EaseIn reverses to an EaseOut of the same rate and
        // back again. An inner action without a reverse gives null.
        return r ? EaseRate<Mirror, Curve>::create(r, mRate) : nullptr;
    }
    float getRate() const { return mRate; }

protected:
    // With rateIn and a rate of 2, progress 0.5 becomes 0.25.
    float ease(float t) const override { return Curve(t, mRate); }

private:
    float mRate = 1.0f;
};

using EaseIn = EaseRate<easing::rateIn, easing::rateOut>;
using EaseOut = EaseRate<easing::rateOut, easing::rateIn>;
using EaseInOut = EaseRate<easing::rateInOut, easing::rateInOut>;

}  // namespace eng
