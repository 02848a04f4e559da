// Collects the log lines written while it lives, so a test can look for what the code logged.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    // Lines containing the text.
    int count(std::string_view text) const;
    bool contains(std::string_view text) const { return count(text) > 0; }
    // Everything captured, one line per row (for failure messages).
    std::string dump() const;
    void clear();

private:
    int mSink;
    mutable std::mutex mMutex;
    std::vector<std::string> mLines;
};
