// Shakes a node about its place for a while: every step moves it by a fresh random offset, and
// when the action ends or is stopped the node is back where it was.
#pragma once

#include "engine/actions/ActionInterval.h"

class GMShake : public eng::ActionInterval
{
public:
    static GMShake* create(float duration, float strength) { return create(duration, strength, strength); }
    static GMShake* create(float duration, float strengthX, float strengthY);

    GMShake* clone() const override;
    // A shake has no direction to undo: its reverse is another shake of the same kind.
    GMShake* reverse() const override { return clone(); }
    void startWithTarget(eng::Node* target) override;
    void update(float t) override;
    void stop() override;

    // a + u * (b - a), u uniform in [0, 1) from the 31-bit generator.
    static float fgRangeRand(float a, float b);

protected:
    GMShake() = default;
    bool initWithDuration(float duration, float strengthX, float strengthY);

    float mStrengthX = 0.0f;
    float mStrengthY = 0.0f;
    // Offsets the last step applied, taken back by the next step and by stop.
    float mDisplacedX = 0.0f;
    float mDisplacedY = 0.0f;
};
