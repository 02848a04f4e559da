// Base of the easings: runs an inner interval action with its progress passed through a curve.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace eng {

class ActionEase : public ActionInterval
{
public:
    ActionInterval* getInnerAction() const { return mInner.get(); }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    bool initWithAction(ActionInterval* action);
    virtual float ease(float t) const = 0;

    RefPtr<ActionInterval> mInner;
};

}  // namespace eng
