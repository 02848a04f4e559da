// Runs an interval action again and again until it is stopped; time left over at the end of one
// run goes into the next.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace eng {

class RepeatForever : public ActionInterval
{
public:
    static RepeatForever* create(ActionInterval* action);
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    ActionInterval* getInnerAction() const { return mInner.get(); }

private:
    RefPtr<ActionInterval> mInner;
};

}  // namespace eng
