// Changes the target's colour to a value.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Color.h"

namespace eng {

class TintTo : public ActionInterval
{
public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b) { return create(duration, Color3B(r, g, b)); }
    TintTo* clone() const override;
    // No start colour is known before the action runs.
    TintTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color3B mTo;
    // Read from the target at each start, so a rerun begins from the colour it has then.
    Color3B mFrom;
};

}  // namespace eng
