// Calls a function once. The function may stop or remove its own node.
#pragma once

#include <functional>

#include "engine/actions/ActionInstant.h"

namespace eng {

class CallFunc : public ActionInstant
{
public:
    static CallFunc* create(std::function<void()> function);
    CallFunc* clone() const override;
    CallFunc* reverse() const override { return clone(); }
    void update(float t) override;

private:
    std::function<void()> mFunction;
};

}  // namespace eng
