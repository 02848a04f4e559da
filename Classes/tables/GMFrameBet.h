// The chip beside a seat at the betting tables, with the amount the seat has put in; a new amount
// is counted up (or down) to in five steps a tenth of a second apart.
#pragma once

#include "engine/scene/Node.h"

class GMImageViewFrame;
namespace eng {
class Label;
class Sprite;
}

class GMFrameBet : public eng::Node
{
public:
    static GMFrameBet* create();
    bool init() override;

    // Seats 1 to 4 show the chip on the right of the amount; any other seat on its left.
    void initWithIndex(int seatIndex);
    // Counts from the amount shown now to this one; a count still running is replaced by the new
    // one, from the amount it had reached.
    void setValueBet(double amount);

    // The amount the label shows now (0 before any).
    double getShownAmount() const { return mShown; }
    eng::Label* getAmountLabel() const { return mAmount; }
    eng::Sprite* getChip() const { return mChip; }

    static constexpr int kCountActionTag = 4140;
    static constexpr int kCountSteps = 5;
    static constexpr float kCountStepSeconds = 0.1f;

protected:
    GMFrameBet() = default;

private:
    void show(double amount);

    eng::Sprite* mChip = nullptr;
    GMImageViewFrame* mBackground = nullptr;
    eng::Label* mAmount = nullptr;
    double mShown = 0;
};
