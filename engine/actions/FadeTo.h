// Changes the target's opacity to a value.
#pragma once

#include <cstdint>

#include "engine/actions/ActionInterval.h"

namespace eng {

class FadeTo : public ActionInterval
{
public:
    static FadeTo* create(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    // No reverse, since the opacity to return to is known only once the action starts.
    FadeTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    bool initWithDuration(float duration, uint8_t opacity);
    uint8_t mTo = 255;
    // Read from the target on each start, which replaces this default.
    uint8_t mFrom = 255;
};

}  // namespace eng
