// What game selection asks of the mail, gift and safe-box panels it opens from the registry's
// panel slots (mail and gifts get their badge counters when they are made). The panels implement
// it; a panel node without it is only made visible.
#pragma once

class GMSelectGamePanel
{
public:
    virtual ~GMSelectGamePanel() = default;

    virtual void show() = 0;
    // The safe box reads the balances again before it shows.
    virtual void refreshView() {}
};
