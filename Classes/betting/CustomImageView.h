// The bet stack of a Poker place: a pile of chips, taller for larger multiples of the table bet,
// and the amount the player has put in during the hand.
#pragma once

#include "Classes/ui/GMImageViewFrame.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

class CustomImageView : public GMImageViewFrame
{
public:
    static CustomImageView* create();
    bool init() override;

    // ---- in slot order ----
    virtual double getDisplayValue() const { return mShown; }

    // Shows the amount at once; with a unit above 0 the chip pile follows the amount's multiple
    // of it (below 5, 10, 50, or more).
    void setMoney(double amount, double unit);
    // The same, the label counting from the amount shown to the new one over `seconds`.
    void countTo(double amount, double unit, float seconds);
    // The pile for `multiple` units: 1 to 4.
    static int chipLevel(double multiple);

    double currCall = 0;  // put in during the current betting round
    int getChipLevel() const { return mLevel; }
    eng::Label* getAmountLabel() const { return mLabel; }
    eng::Sprite* getChip() const { return mChip; }

protected:
    CustomImageView() = default;

private:
    void followLevel(double amount, double unit);

    double mShown = 0;
    int mLevel = 1;
    eng::Label* mLabel = nullptr;
    eng::Sprite* mChip = nullptr;
};
