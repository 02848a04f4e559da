// Hides the target.
#pragma once

#include "engine/actions/ActionInstant.h"

namespace eng {

class Hide : public ActionInstant
{
public:
    static Hide* create();
    Hide* clone() const override;
    // Typed as ActionInstant because the result is a Show, not a Hide.
    ActionInstant* reverse() const override;
    void update(float t) override;
};

}  // namespace eng
