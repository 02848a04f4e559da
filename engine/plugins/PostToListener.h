// Hands a listener call to the main-thread queue, the way the desktop stand-ins answer: later,
// never inside the call that asked.
#pragma once

#include <utility>

#include "engine/base/MainThreadQueue.h"

namespace eng::plugins {

template <class Listener, class Fn>
void postToListener(Listener* listener, Fn fn)
{
    if (!listener) return;
    MainThreadQueue::instance().post([listener, fn = std::move(fn)] { fn(*listener); });
}

}  // namespace eng::plugins
