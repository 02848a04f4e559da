// Makes the target visible.
#pragma once

#include "engine/actions/ActionInstant.h"

namespace eng {

class Show : public ActionInstant
{
public:
    static Show* create();
    Show* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;
};

}  // namespace eng
