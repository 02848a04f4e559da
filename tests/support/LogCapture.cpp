/*
 * Keeps a copy of each log line its sink receives, under a mutex so that logging and reading may
 * happen on different threads.
 */
#include "support/LogCapture.h"

#include "engine/base/Log.h"

LogCapture::LogCapture()
{
    mSink = eng::Log::addSink([this](std::string_view line) {
        std::lock_guard<std::mutex> lock(mMutex);
        mLines.emplace_back(line);
    });
}

// The sink holds this object's address, so it is removed before the members it writes to are
// destroyed.
LogCapture::~LogCapture() { eng::Log::removeSink(mSink); }

std::vector<std::string> LogCapture::lines() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mLines;
}

int LogCapture::count(std::string_view text) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    int n = 0;
    for (const auto& line : mLines) n += line.find(text) != std::string::npos;
    return n;
}

std::string LogCapture::dump() const
{
    std::string out;
    // lines() takes the mutex itself, and locking it here too would deadlock.
    for (const auto& line : lines()) out += line + "\n";
    return out;
}

void LogCapture::clear()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mLines.clear();
}
