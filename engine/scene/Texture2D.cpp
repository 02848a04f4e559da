/*
 * Manages a texture's pixels, which are held, being decoded, or absent but readable from the
 * source file. Size and revision are kept apart from the pixels, so they stay known while the
 * pixels are gone. beginDecode sets up the one shared decode, pixels() takes its result, and
 * dropPixels goes back to the absent state.
 */
#include "engine/scene/Texture2D.h"

#include "engine/base/Log.h"
#include "engine/scene/PixelDecode.h"
#include "engine/scene/TextureCache.h"

#include <atomic>
#include <utility>

namespace eng {

namespace {
Texture2D::PixelFormat gDefaultFormat = Texture2D::PixelFormat::RGBA8888;
// Starts at 1, so the initial 0 of a texture's revision never equals that of a finished picture.
std::atomic<uint64_t> gNextRevision{1};
uint64_t gUseTick = 0;
}

void Texture2D::setUseTick(uint64_t tick) { gUseTick = tick; }
uint64_t Texture2D::currentUseTick() { return gUseTick; }

void Texture2D::setDefaultAlphaPixelFormat(PixelFormat format) { gDefaultFormat = format; }
Texture2D::PixelFormat Texture2D::getDefaultAlphaPixelFormat() { return gDefaultFormat; }

Texture2D* Texture2D::createWithImage(Image image)
{
    auto* texture = new Texture2D();
    return autoreleaseIfInitialized(texture, texture->initWithImage(std::move(image)));
}

Texture2D* Texture2D::createFromFile(const std::string& path, int64_t stamp, int width, int height)
{
    auto* texture = new Texture2D();
    const bool known = !path.empty() && width > 0 && height > 0;
    if (known) {
        texture->mWide = width, texture->mHigh = height;
        texture->mPixelFormat = gDefaultFormat;
        texture->mRevision = gNextRevision++;
        texture->mLastUse = gUseTick;
        texture->setSourceFile(path, stamp);
    }
    return autoreleaseIfInitialized(texture, known);
}

Texture2D::~Texture2D() = default;

namespace {
std::shared_ptr<const TexturePixels> convert(const Image& image)
{
    auto pixels = std::make_shared<TexturePixels>();
    pixels->assign(image);
    return pixels;
}
}  // namespace

bool Texture2D::initWithImage(Image image)
{
    if (image.empty()) return false;
    mPixels = convert(image);
    mWide = mPixels->width, mHigh = mPixels->height;
    mPixelFormat = gDefaultFormat;
    mRevision = gNextRevision++;
    mLastUse = gUseTick;
    return true;
}

void Texture2D::updateWithImage(Image image)
{
    // Points to a new pixel object instead of changing the old one, so a batch that shares the old
    // pixels still draws them unchanged.
    mPixels = image.empty() ? nullptr : convert(image);
    mWide = mPixels ? mPixels->width : 0, mHigh = mPixels ? mPixels->height : 0;
    mSourceFile.clear();  // no longer the file's picture
    // A decode begun for the file's picture must go too: after an update with an empty image,
    // pixels() would otherwise bring the old picture back.
    mPending.reset();
    mRevision = gNextRevision++;
}

const std::shared_ptr<const TexturePixels>& Texture2D::pixels() const
{
    mLastUse = gUseTick;
    if (!mPixels && needsPixels()) {
        bool started = false;
        std::shared_ptr<PixelDecode> decode = const_cast<Texture2D*>(this)->beginDecode(started);
        // The same picture again: the revision stays, so what was made from it still holds.
        mPixels = decode->take();
        mPending.reset();
        if (!mPixels) {
            log("Texture2D: cannot read [%s] again", mSourceFile.c_str());
            const_cast<Texture2D*>(this)->mSourceFile.clear();  // tried once: it stays empty
        }
    }
    return mPixels;
}

// A second call before the pixels are taken gets the same decode with `started` false, so the job
// is queued only once even when prefetch and pixels() both ask for it.
std::shared_ptr<PixelDecode> Texture2D::beginDecode(bool& started)
{
    started = false;
    if (mPixels) return nullptr;
    if (!mPending && !mSourceFile.empty()) {
        mPending = std::make_shared<PixelDecode>(mSourceFile, mSourceStamp, mWide, mHigh);
        started = true;
    }
    return mPending;
}

// Releases only this texture's share: the memory stays while a waiting batch still holds the
// pixels.
bool Texture2D::dropPixels()
{
    if (mSourceFile.empty() || !mPixels) return false;
    mPixels.reset();
    return true;
}

size_t Texture2D::pixelBytes() const
{
    if (!mPixels) return 0;
    return mPixels->pixels.size() * sizeof(uint32_t) + mPixels->runs.size() * sizeof(uint32_t);
}

}  // namespace eng
