/*
 * Formats printf-style messages into lines and delivers each to stderr and to the registered
 * sinks. log() and vformat() end in write(), which holds one mutex during delivery, so lines from
 * different threads do not mix. The on/off switches are atomics and can be flipped without that
 * mutex.
 */
#include "engine/base/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace eng {
namespace {

struct LogState
{
    // Guards sinks and nextId, and keeps a line and its newline together on the console.
    std::mutex mutex;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
    std::atomic<bool> console{true};
    std::atomic<bool> enabled{true};
};

LogState& state()
{
    static LogState* s = new LogState();  // never destroyed: logging may happen during exit
    return *s;
}

}  // namespace

int Log::addSink(Sink sink)
{
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Ids count up from 1 and are not reused after removal, so removing an old id again cannot hit
    // a newer sink.
    int id = s.nextId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::removeSink(int id)
{
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::erase_if(s.sinks, [id](const auto& entry) { return entry.first == id; });
}

void Log::setConsoleEnabled(bool enabled) { state().console = enabled; }
bool Log::isConsoleEnabled() { return state().console; }
void Log::setEnabled(bool enabled) { state().enabled = enabled; }
bool Log::isEnabled() { return state().enabled; }

void Log::write(std::string_view line)
{
    auto& s = state();
    if (!s.enabled) return;
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.console) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    // Sinks run with the mutex held, and std::mutex is not recursive: a sink must not log, add or
    // remove sinks. The view is meant for the duration of the call, so a sink that keeps the line
    // must copy it.
    for (auto& entry : s.sinks) entry.second(line);
}

void Log::vformat(const char* fmt, va_list args)
{
    if (!state().enabled) return;
    write(stringFormatV(fmt, args));
}

void log(const char* fmt, ...)
{
    if (!Log::isEnabled()) return;
    va_list args;
    va_start(args, fmt);
    Log::vformat(fmt, args);
    va_end(args);
}

std::string stringFormatV(const char* fmt, va_list args)
{
    char buffer[512];
    va_list copy;
    // The first pass consumes its va_list, so it works on a copy and leaves args for a possible
    // second pass.
    va_copy(copy, args);
    int n = std::vsnprintf(buffer, sizeof buffer, fmt, copy);
    va_end(copy);
    if (n < 0) return {};
    // n is the full length without the terminator: 511 characters fit in the buffer, while 512
    // need the second pass.
    if (static_cast<size_t>(n) < sizeof buffer) return std::string(buffer, static_cast<size_t>(n));
    std::string out(static_cast<size_t>(n), '\0');
    std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    return out;
}

std::string stringFormat(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::string out = stringFormatV(fmt, args);
    va_end(args);
    return out;
}

void softAssertFailed(const char* expr, const char* file, int line, const char* message)
{
    log("Assert failed: %s (%s) at %s:%d", message ? message : "", expr, file, line);
}

}  // namespace eng
