// Multiplies the target's scale by a uniform or x/y factor.
#pragma once

#include "engine/actions/ScaleTo.h"

namespace eng {

class ScaleBy : public ScaleTo
{
public:
    static ScaleBy* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;
};

}  // namespace eng
