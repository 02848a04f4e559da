// Stands in for the frame loop in tests of worker-thread services: drains MainThreadQueue on the
// calling (main) thread until a condition holds or a real-time bound passes.
#pragma once

#include <functional>

namespace testsupport {

// Returns whether the condition held before the bound (milliseconds of real time).
bool pumpUntil(const std::function<bool()>& condition, int timeoutMs = 10000);

}  // namespace testsupport
