// Puts the target at a position at once.
#pragma once

#include "engine/actions/ActionInstant.h"
#include "engine/base/Vec2.h"

namespace eng {

class Place : public ActionInstant
{
public:
    static Place* create(const Vec2& position);
    Place* clone() const override;
    Place* reverse() const override { return clone(); }
    void update(float t) override;

private:
    Vec2 mPosition;
};

}  // namespace eng
