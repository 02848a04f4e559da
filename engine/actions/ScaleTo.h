// Scales the target to a uniform or x/y scale.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace eng {

class ScaleTo : public ActionInterval
{
public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    // The starting scale is unknown before the action runs, so there is nothing to go back to.
    ScaleTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    bool initWithDuration(float duration, float scaleX, float scaleY);
    // Final scales here; ScaleBy keeps factors in the same fields.
    float mEndX = 1.0f, mEndY = 1.0f;
    float mStartX = 1.0f, mStartY = 1.0f;
    // Total change over the whole duration, added in proportion to progress.
    float mDeltaX = 0.0f, mDeltaY = 0.0f;
};

}  // namespace eng
