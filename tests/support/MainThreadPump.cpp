/*
 * Two loops that run a frame, test the condition and sleep briefly, all on the calling thread. One
 * steps the Director and drains the main-thread queue; the other advances a test harness and ticks
 * the local servers, or leaves the whole frame to the caller's function.
 */
#include "support/MainThreadPump.h"

#include <chrono>
#include <thread>

#include "engine/base/MainThreadQueue.h"
#include "engine/scene/Director.h"
#include "engine/testing/TestHarness.h"
#include "support/LoopbackTicks.h"

namespace testsupport {

bool pumpUntil(const std::function<bool()>& condition, int timeoutMs)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    const long frames = long(timeoutMs) * 60 / 1000;
    for (long frame = 0;; ++frame) {
        // One frame: main-thread tasks, scheduler, autorelease pool.
        eng::Director::getInstance()->mainLoop(1.0f / 60.0f);
        eng::MainThreadQueue::instance().drain();  // also when the director is not animating
        if (condition()) return true;
        // Tested after the condition, so even a timeout of 0 runs one frame. The default 10000 ms
        // asks for 600 frames as well.
        if (frame >= frames && std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

bool playUntil(eng::TestHarness& harness, const std::function<bool()>& condition, double seconds,
               const std::function<void()>& frame)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    const long frames = long(seconds * 60);
    // With `seconds` at 0 the loop may end before any frame runs.
    for (long done = 0; done < frames || std::chrono::steady_clock::now() < deadline; ++done) {
        if (frame) {
            frame();
        } else {
            harness.advance(eng::TestHarness::kFrameSeconds);
            tickServers();
        }
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

}  // namespace testsupport
