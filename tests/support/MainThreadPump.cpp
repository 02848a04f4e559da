#include "support/MainThreadPump.h"

#include <chrono>
#include <thread>

#include "engine/base/MainThreadQueue.h"
#include "engine/scene/Director.h"

namespace testsupport {

bool pumpUntil(const std::function<bool()>& condition, int timeoutMs)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // One frame: main-thread tasks, scheduler, autorelease pool.
        eng::Director::getInstance()->mainLoop(1.0f / 60.0f);
        eng::MainThreadQueue::instance().drain();  // also when the director is not animating
        if (condition()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace testsupport
