// Removes the target from its parent, by default with cleanup (its other actions stop too).
#pragma once

#include "engine/actions/ActionInstant.h"

namespace eng {

class RemoveSelf : public ActionInstant
{
public:
    static RemoveSelf* create(bool cleanup = true);
    RemoveSelf* clone() const override;
    // A removal cannot be undone.
    RemoveSelf* reverse() const override { return nullptr; }
    void update(float t) override;

private:
    bool mCleanup = true;
};

}  // namespace eng
