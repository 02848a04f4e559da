// Shows and hides the target a number of times; its visibility is restored when it stops.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace eng {

class Blink : public ActionInterval
{
public:
    static Blink* create(float duration, int blinks);
    Blink* clone() const override;
    Blink* reverse() const override { return clone(); }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    int mTimes = 1;
    bool mOriginalVisible = true;
};

}  // namespace eng
