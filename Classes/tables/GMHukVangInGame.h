// The jackpot badge of a table: a button the player may drag, showing the zone's jackpot. This
// class is the plain form; the tables create GMHukVangInGame2, which adds the daily window.
#pragma once

#include "Classes/screens/GMItemMoveFrame.h"

#include <cstdint>

namespace eng {
class Label;
}

class GMHukVangInGame : public GMItemMoveFrame
{
public:
    static GMHukVangInGame* create();

    // ---- in slot order ----
    virtual void setValue(double value) { mValue = value; }
    virtual void startUpdateTime() {}
    virtual void changeState(int state, int64_t milliseconds) {}

    double getValue() const { return mValue; }

protected:
    friend class GMButtonFrame;
    GMHukVangInGame() = default;
    // The badge's pieces once its pictures are loaded.
    virtual bool build();

    double mValue = 0;
};
