/*
 * Holds a function, copied into each clone, and calls it on update; an empty one is skipped.
 */
#include "engine/actions/CallFunc.h"

namespace eng {

CallFunc* CallFunc::create(std::function<void()> function)
{
    auto* a = new CallFunc();
    a->mFunction = std::move(function);
    return autoreleaseIfInitialized(a, true);
}

CallFunc* CallFunc::clone() const { return create(mFunction); }

void CallFunc::update(float t)
{
    if (mFunction) mFunction();
}

}  // namespace eng
