// Wall-clock and monotonic milliseconds. Game code reads time only through here so that tests can
// replace the source with a manual clock that the harness advances frame by frame. The system's
// monotonic reading is CLOCK_BOOTTIME where the platform has it (Linux, Android), so that it keeps
// counting while the device sleeps; elsewhere it falls back to std::chrono::steady_clock.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace eng {

class ClockSource
{
public:
    virtual ~ClockSource() = default;
    virtual int64_t wallMillis() = 0;       // milliseconds since 1970-01-01 UTC
    virtual int64_t monotonicMillis() = 0;  // only differences are meaningful
};

// A clock that moves only when told to (both readings move together).
class ManualClock : public ClockSource
{
public:
    explicit ManualClock(int64_t wallStart = 1767225600000LL, int64_t monoStart = 1000000LL)
        : mWall(wallStart), mMono(monoStart) {}
    int64_t wallMillis() override { return mWall.load(); }
    int64_t monotonicMillis() override { return mMono.load(); }
    void advanceMillis(int64_t ms) { mWall += ms; mMono += ms; }
    void setWallMillis(int64_t ms) { mWall = ms; }

private:
    std::atomic<int64_t> mWall;
    std::atomic<int64_t> mMono;
};

class Clock
{
public:
    // The system's own readings, whatever the source.
    static int64_t systemMonotonicMillis();
    static int64_t wallMillis();
    static int64_t monotonicMillis();
    // Replaces the source (null restores the system clock).
    static void setSource(std::shared_ptr<ClockSource> source);
    static std::shared_ptr<ClockSource> source();
};

}  // namespace eng
