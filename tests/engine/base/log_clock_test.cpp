/*
 * Exercises three services that the whole process shares: log sinks, the queue that carries
 * functions to the main thread, and the replaceable clock. Tests that touch this shared state tidy
 * it themselves, by removing their sink, emptying the queue first or putting the system clock
 * back.
 */
#include <gtest/gtest.h>

#include <time.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"

TEST(Log, SinkReceivesFormattedLinesUntilRemoved)
{
    std::vector<std::string> lines;
    int id = eng::Log::addSink([&](std::string_view l) { lines.emplace_back(l); });
    eng::log("value %d of %s", 7, "x");
    // Longer than a typical fixed line buffer, so a cut-off would show in the size check.
    std::string big(2000, 'a');
    eng::log("%s", big.c_str());
    eng::Log::removeSink(id);
    eng::log("not captured");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "value 7 of x");
    EXPECT_EQ(lines[1].size(), 2000u);
}

TEST(MainThreadQueue, PostedFromAnotherThreadRunsOnlyAtDrain)
{
    auto& q = eng::MainThreadQueue::instance();
    q.clear();
    int ran = 0;
    std::thread worker([&] { q.post([&] { ++ran; q.post([&] { ran += 10; }); }); });
    worker.join();
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(q.drain(), 1u);
    EXPECT_EQ(ran, 1);  // the function posted while draining waits for the next drain
    EXPECT_EQ(q.drain(), 1u);
    EXPECT_EQ(ran, 11);
}

TEST(Clock, ManualSourceMovesWallAndMonotonicTogether)
{
    auto manual = std::make_shared<eng::ManualClock>(1000, 50);
    eng::Clock::setSource(manual);
    // One step is added to both readings: 1000 + 480001 = 481001 and 50 + 480001 = 480051.
    manual->advanceMillis(480001);
    EXPECT_EQ(eng::Clock::wallMillis(), 481001);
    EXPECT_EQ(eng::Clock::monotonicMillis(), 480051);
    eng::Clock::setSource(nullptr);
    EXPECT_GT(eng::Clock::wallMillis(), 1700000000000LL);
}

#ifdef CLOCK_BOOTTIME
TEST(Clock, TheSystemsMonotonicReadingIsBootTime)
{
    auto boot = [] {
        timespec t{};
        clock_gettime(CLOCK_BOOTTIME, &t);
        return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
    };
    // Bracketing the reading avoids an exact comparison, which would fail whenever a millisecond
    // passes between calls.
    const int64_t before = boot();
    const int64_t reading = eng::Clock::systemMonotonicMillis();
    const int64_t after = boot();
    EXPECT_LE(before, reading);
    EXPECT_LE(reading, after);
}
#endif
