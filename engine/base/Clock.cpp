/*
 * Forwards time readings to a replaceable source kept behind a mutex. Each reading copies the
 * shared pointer under the lock and calls the source after the lock is released, so a source
 * replaced in the middle of a call stays alive until that call returns.
 */
#include "engine/base/Clock.h"

#include <chrono>
#include <mutex>
#include <time.h>

namespace eng {
namespace {

class SystemClock : public ClockSource
{
public:
    int64_t wallMillis() override
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    }
    // Goes straight to the system reading: Clock::monotonicMillis() would come back here through
    // the current source and recurse without end.
    int64_t monotonicMillis() override { return Clock::systemMonotonicMillis(); }
};

std::mutex gClockMutex;
// Callers must hold gClockMutex for as long as they use the returned reference, since it is the
// shared pointer itself.
std::shared_ptr<ClockSource>& current()
{
    static std::shared_ptr<ClockSource> source = std::make_shared<SystemClock>();
    return source;
}

}  // namespace

std::shared_ptr<ClockSource> Clock::source()
{
    std::lock_guard<std::mutex> lock(gClockMutex);
    return current();
}

void Clock::setSource(std::shared_ptr<ClockSource> source)
{
    std::lock_guard<std::mutex> lock(gClockMutex);
    current() = source ? std::move(source) : std::make_shared<SystemClock>();
}

int64_t Clock::systemMonotonicMillis()
{
#ifdef CLOCK_BOOTTIME
    // Unlike steady_clock (CLOCK_MONOTONIC), this one goes on while a phone sleeps: the 8-minute
    // expiry of a connection must count that time.
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) == 0)
        return static_cast<int64_t>(now.tv_sec) * 1000 + static_cast<int64_t>(now.tv_nsec / 1000000);
#endif
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t Clock::wallMillis() { return source()->wallMillis(); }
int64_t Clock::monotonicMillis() { return source()->monotonicMillis(); }

}  // namespace eng
