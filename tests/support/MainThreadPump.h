// Runs frames on the calling (main) thread, in real time, until a condition holds or a bound
// passes: for tests that wait on real loopback replies from worker threads.
#pragma once

#include <functional>

namespace eng {
class TestHarness;
}

namespace testsupport {

// Returns whether the condition held before the bound: `timeoutMs` both of real time and of game
// time (frames of 1/60 s), so that slow frames on a loaded machine do not cut the wait short.
bool pumpUntil(const std::function<bool()>& condition, int timeoutMs = 10000);

// Frames of 1/60 s of game time on the harness's clock (the clock moves, unlike runUntil), waiting
// a little in real time between them for a loopback peer, until the condition holds. It gives up
// only once `seconds` have gone by both in real time and in game time, so that neither slow frames
// nor slow replies on a loaded machine cut short what would come. Each frame ticks the test's local
// servers (LoopbackTicks). `frame`, when given, runs each frame in place of the harness's own step
// and ticks them itself.
bool playUntil(eng::TestHarness& harness, const std::function<bool()>& condition, double seconds = 10,
               const std::function<void()>& frame = {});

}  // namespace testsupport
