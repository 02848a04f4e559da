/*
 * Decodes one picture at most once, on whichever thread claims it first. The compare-and-swap from
 * queued to running lets a single caller into run(); take() either becomes that caller or sleeps
 * until the state is done.
 */
#include "engine/scene/PixelDecode.h"

#include "engine/scene/Image.h"
#include "engine/scene/TextureCache.h"

namespace eng {

bool PixelDecode::runIfUnclaimed()
{
    int expected = kQueued;
    if (!mState.compare_exchange_strong(expected, kRunning)) return false;
    run();
    return true;
}

void PixelDecode::run()
{
    std::shared_ptr<TexturePixels> pixels;
    Image image;
    if (TextureCache::fileStamp(mPath) == mStamp && image.initWithImageFile(mPath) && image.getWidth() == mWidth &&
        image.getHeight() == mHeight) {
        pixels = std::make_shared<TexturePixels>();
        pixels->assign(image);
    }
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Result and state change under the mutex, so take() cannot miss the wake-up between its
        // test and its sleep.
        mResult = std::move(pixels);
        mState = kDone;
    }
    mDone.notify_all();
}

std::shared_ptr<const TexturePixels> PixelDecode::take()
{
    if (!runIfUnclaimed()) {
        std::unique_lock<std::mutex> lock(mMutex);
        mDone.wait(lock, [this] { return mState.load() == kDone; });
    }
    std::lock_guard<std::mutex> lock(mMutex);
    return mResult;
}

}  // namespace eng
