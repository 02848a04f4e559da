/*
 * Hands a new bar to the shared creation helper and cuts amounts towards zero, 12.9 becoming 12.
 */
#include "Classes/betting/xocdia/RaiseBar.h"

#include "engine/base/Ref.h"

#include <cmath>

namespace xocdia {

RaiseBar* RaiseBar::create()
{
    auto* bar = new RaiseBar();
    return eng::autoreleaseIfInitialized(bar, bar->init());
}

double RaiseBar::roundNumber(double amount) const { return std::isfinite(amount) ? std::trunc(amount) : 0; }

}  // namespace xocdia
