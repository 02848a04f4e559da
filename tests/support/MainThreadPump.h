// Runs frames on the calling (main) thread, in real time, until a condition holds or a bound
// passes: for tests that wait on real loopback replies from worker threads.
#pragma once

#include <functional>

namespace testsupport {

// Returns whether the condition held before the bound (milliseconds of real time).
bool pumpUntil(const std::function<bool()>& condition, int timeoutMs = 10000);

}  // namespace testsupport
