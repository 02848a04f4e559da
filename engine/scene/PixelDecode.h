// One decode of a picture file into the pixels the render device draws from, shared by whoever
// asks first: the texture worker takes it when it gets there, and the frame loop, when it cannot
// wait, runs it itself if the worker has not begun (and otherwise waits for the worker to end).
// The file is read only while its stamp is still the one the picture was known by, and the
// result is kept only when it has the picture's size.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "engine/render/TexturePixels.h"

namespace eng {

class PixelDecode
{
public:
    PixelDecode(std::string path, int64_t stamp, int width, int height)
        : mPath(std::move(path)), mStamp(stamp), mWidth(width), mHeight(height)
    {
    }

    // Any thread: decodes unless someone else has begun; true when this call did the work.
    bool runIfUnclaimed();
    // Runs it here unless begun elsewhere, then waits for it to end. The pixels, or null when
    // the file no longer reads as the picture it was.
    std::shared_ptr<const TexturePixels> take();
    bool done() const { return mState.load() == kDone; }

private:
    enum : int
    {
        kQueued,
        kRunning,
        kDone
    };
    void run();

    const std::string mPath;
    const int64_t mStamp;
    const int mWidth, mHeight;
    std::atomic<int> mState{kQueued};
    std::mutex mMutex;
    std::condition_variable mDone;
    std::shared_ptr<const TexturePixels> mResult;  // written before the state turns done
};

}  // namespace eng
