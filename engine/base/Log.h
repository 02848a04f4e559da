// The engine's log: printf-style lines to stderr and to any number of sinks (tests capture lines
// through a sink). Thread-safe: worker threads may log too.
#pragma once

#include <cstdarg>
#include <functional>
#include <string>
#include <string_view>

namespace eng {

class Log
{
public:
    using Sink = std::function<void(std::string_view line)>;

    // Adds a sink that receives every line (without a trailing newline); returns its id.
    static int addSink(Sink sink);
    static void removeSink(int id);
    // Console output is on by default; benchmarks and noisy tests switch it off.
    static void setConsoleEnabled(bool enabled);
    static bool isConsoleEnabled();
    // When disabled, lines are not even formatted (the "null sink" used by benchmarks).
    static void setEnabled(bool enabled);
    static bool isEnabled();

    static void write(std::string_view line);
    static void vformat(const char* fmt, va_list args);
};

// Formats and writes one line.
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Formats like printf into a std::string.
std::string stringFormat(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string stringFormatV(const char* fmt, va_list args);

// Soft assertion: logs the failure with its place and carries on.
void softAssertFailed(const char* expr, const char* file, int line, const char* message);

}  // namespace eng

#define ENG_ASSERT(cond, msg)                                             \
    do {                                                                  \
        if (!(cond)) ::eng::softAssertFailed(#cond, __FILE__, __LINE__, (msg)); \
    } while (0)
