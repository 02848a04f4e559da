// Turns the target about its vertical axis from one angle to another (a card flip): the node's
// orbit angle, drawn as a horizontal scale of |cos|. Radius and the X angle are accepted for the
// familiar argument list and have no effect in 2D.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace eng {

class OrbitCamera : public ActionInterval
{
public:
    static OrbitCamera* create(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                               float angleX, float deltaAngleX);
    OrbitCamera* clone() const override;
    OrbitCamera* reverse() const override;
    void update(float t) override;

private:
    float mRadius = 1.0f, mDeltaRadius = 0.0f;
    float mAngleZ = 0.0f, mDeltaAngleZ = 0.0f;
    float mAngleX = 0.0f, mDeltaAngleX = 0.0f;
};

}  // namespace eng
