// Log of what the program asked of the device and the host (vibration, links, message boxes,
// SMS, dialling, clipboard...). Desktop runs cannot show these, so a test can switch recording on
// and read them back. Off by default: a normal run keeps nothing (the texts can carry one-time
// codes and clipboard contents). While on, the newest `capacity` entries are kept. Thread-safe.
#pragma once

#include <cstddef>
#include <deque>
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

    static constexpr size_t kDefaultCapacity = 256;

    static PlatformEvents& instance();

    // Drops what was kept and keeps the next entries, at most `capacity` of them (oldest go first).
    void startRecording(size_t capacity = kDefaultCapacity);
    void stopRecording();  // drops what was kept
    bool isRecording() const;

    void record(const std::string& kind, const std::string& detail);
    std::vector<Entry> entries() const;
    // Details of every kept entry of one kind, oldest first.
    std::vector<std::string> details(const std::string& kind) const;
    void clear();

private:
    mutable std::mutex mMutex;
    std::deque<Entry> mEntries;
    size_t mCapacity = 0;  // 0: not recording
};

}  // namespace eng
