// What game selection asks of the mail, gift and safe-box panels it opens from the registry's
// panel slots. The panels implement it; a panel node without it is only made visible.
#pragma once

#include "engine/base/Vector.h"

namespace eng {
class Label;
}

class GMSelectGamePanel
{
public:
    virtual ~GMSelectGamePanel() = default;

    virtual void show() = 0;
    // The safe box reads the balances again before it shows.
    virtual void refreshView() {}
    // Mail and gifts: the counters on their buttons' badges, which the panel keeps up to date.
    virtual void setBadgeLabels(const eng::Vector<eng::Label*>& labels) {}
};
