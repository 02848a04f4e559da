/*
 * Keeps a bounded queue of events under one mutex, with the capacity doubling as the on/off
 * switch: zero makes record() return at once. Readers get copies, so they can go through them
 * while other threads go on recording.
 */
#include "engine/platform/PlatformEvents.h"

namespace eng {

PlatformEvents& PlatformEvents::instance()
{
    static PlatformEvents* events = new PlatformEvents();  // may be written during exit
    return *events;
}

void PlatformEvents::startRecording(size_t capacity)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mEntries.clear();
    mCapacity = capacity;
}

void PlatformEvents::stopRecording()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mEntries.clear();
    mCapacity = 0;
}

bool PlatformEvents::isRecording() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mCapacity > 0;
}

void PlatformEvents::record(const std::string& kind, const std::string& detail)
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (mCapacity == 0) return;
    // Makes room before adding, so the size never passes the capacity: with capacity 2, recording
    // A, B, C leaves B, C.
    if (mEntries.size() >= mCapacity) mEntries.pop_front();
    mEntries.push_back({kind, detail});
}

std::vector<PlatformEvents::Entry> PlatformEvents::entries() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return {mEntries.begin(), mEntries.end()};
}

std::vector<std::string> PlatformEvents::details(const std::string& kind) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<std::string> out;
    for (const auto& e : mEntries)
        if (e.kind == kind) out.push_back(e.detail);
    return out;
}

// Leaves the capacity alone, so recording goes on if it was on.
void PlatformEvents::clear()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mEntries.clear();
}

}  // namespace eng
