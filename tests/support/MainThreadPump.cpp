#include "support/MainThreadPump.h"

#include <chrono>
#include <thread>

#include "engine/base/MainThreadQueue.h"

namespace testsupport {

bool pumpUntil(const std::function<bool()>& condition, int timeoutMs)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        eng::MainThreadQueue::instance().drain();
        if (condition()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace testsupport
