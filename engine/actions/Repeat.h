// Runs an action a number of times in a row.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace eng {

class Repeat : public ActionInterval
{
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    FiniteTimeAction* getInnerAction() const { return mInner.get(); }

private:
    RefPtr<FiniteTimeAction> mInner;
    unsigned mTimes = 0;
    unsigned mDone = 0;  // completed runs of the inner action
};

}  // namespace eng
