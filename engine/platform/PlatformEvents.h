// Log of what the program asked of the device and the host (vibration, links, message boxes,
// SMS, dialling, clipboard...). Desktop runs cannot show these, so they are recorded here for the
// harness and the tests to read. Thread-safe.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace eng {

class PlatformEvents
{
public:
    struct Entry
    {
        std::string kind;    // "vibrate", "keepScreenOn", "openURL", "messageBox", "openNum", ...
        std::string detail;
    };

    static PlatformEvents& instance();

    void record(const std::string& kind, const std::string& detail);
    std::vector<Entry> entries() const;
    // Details of every entry of one kind, oldest first.
    std::vector<std::string> details(const std::string& kind) const;
    void clear();

private:
    mutable std::mutex mMutex;
    std::vector<Entry> mEntries;
};

}  // namespace eng
