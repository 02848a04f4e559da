/*
 * Maps full paths and in-memory keys to textures, and keeps the pixels of file pictures within a
 * budget. Each entry carries a stamp, which decides both whether a file's texture may be served
 * again and whether its pixels count towards the budget. Per frame, makeResident comes before
 * drawing, marking uses and filling in missing pixels, and trimPixels afterwards lets go of those
 * unused longest. One worker reads headers and decodes, while the table itself is changed by the
 * calling code and the completion call-backs.
 */
#include "engine/scene/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/PixelDecode.h"

#include <sys/stat.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <fstream>
#include <iterator>
#include <utility>

namespace eng {

namespace {
TextureCache* gInstance = nullptr;
}  // namespace

TextureCache* TextureCache::getInstance()
{
    if (!gInstance) gInstance = new TextureCache();
    return gInstance;
}

void TextureCache::destroyInstance()
{
    delete gInstance;
    gInstance = nullptr;
}

TextureCache::~TextureCache() = default;

int64_t TextureCache::fileStamp(const std::string& fullPath)
{
    struct stat st{};
    if (::stat(fullPath.c_str(), &st) != 0) return -1;
    const int64_t nanos = int64_t(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    // Setting the lowest bit keeps the result from being 0; a time of 6 ns with size 0 gives 7.
    return (nanos ^ (int64_t(st.st_size) << 40)) | 1;  // never 0: that marks in-memory pictures
}

// The text is tried as a key first, so pictures made in memory are found without a file search. A
// name that resolves to no file comes back unchanged, and the caller's lookup simply misses.
std::string TextureCache::keyFor(const std::string& pathOrKey) const
{
    if (mTextures.count(pathOrKey)) return pathOrKey;
    std::string full = FileUtils::getInstance()->fullPathForFilename(pathOrKey);
    return full.empty() ? pathOrKey : full;
}

Texture2D* TextureCache::insertDecoded(const std::string& fullPath, int64_t stamp, Image image)
{
    Texture2D* texture = Texture2D::createWithImage(std::move(image));
    if (!texture) return nullptr;
    // Without a source file dropPixels would refuse, and the picture could never be trimmed.
    texture->setSourceFile(fullPath, stamp);
    // Replaces the entry of a file rewritten since; whoever holds a reference to the earlier
    // texture goes on showing the old picture.
    mTextures[fullPath] = Entry{texture, stamp};
    return texture;
}

Texture2D* TextureCache::addImage(const std::string& path)
{
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) {
        log("TextureCache: cannot find [%s]", path.c_str());
        return nullptr;
    }
    // Taken before the file is read: if it is rewritten during the read, the recorded stamp no
    // longer matches and the next request loads it again.
    const int64_t stamp = fileStamp(full);
    auto it = mTextures.find(full);
    if (it != mTextures.end() && it->second.stamp == stamp) return it->second.texture.get();
    Image image;
    if (!image.initWithImageFile(full)) {
        log("TextureCache: %s", image.errorMessage().c_str());
        return nullptr;
    }
    return insertDecoded(full, stamp, std::move(image));
}

Texture2D* TextureCache::addImage(Image image, const std::string& key)
{
    Texture2D* texture = Texture2D::createWithImage(std::move(image));
    if (!texture) return nullptr;
    // Stamp 0 keeps the entry out of heldPixelBytes and trimPixels, as these pixels could not be
    // read again.
    mTextures[key] = Entry{texture, 0};
    return texture;
}

void TextureCache::addImageAsync(const std::string& path, std::function<void(Texture2D*)> callback)
{
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) {
        log("TextureCache: cannot find [%s]", path.c_str());
        // Posted rather than called here, so the call-back never runs inside addImageAsync, even
        // on failure.
        MainThreadQueue::instance().post([callback = std::move(callback)] {
            if (callback) callback(nullptr);
        });
        return;
    }
    const int64_t stamp = fileStamp(full);
    auto it = mTextures.find(full);
    if (it != mTextures.end() && it->second.stamp == stamp) {
        // The captured reference keeps the texture alive until the call-back runs, even if the
        // cache drops it before then.
        RefPtr<Texture2D> texture = it->second.texture;
        MainThreadQueue::instance().post([texture, callback = std::move(callback)] {
            if (callback) callback(texture.get());
        });
        return;
    }
    struct Header
    {
        int width = 0, height = 0;
        bool read = false;
    };
    // Shared by the worker's job, which fills it in, and the completion, which reads it, as both
    // outlive this call.
    auto header = std::make_shared<Header>();
    mPool.run(
        mOwner,
        [full, header](const WorkerPool::Context&) {
            std::ifstream in(full, std::ios::binary);
            const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            header->read = Image::readHeaderSize(bytes.data(), bytes.size(), header->width, header->height) &&
                           header->width <= Image::kMaxSide && header->height <= Image::kMaxSide;
        },
        [this, full, stamp, header, callback = std::move(callback)] {
            Texture2D* texture = nullptr;
            // Looked up again because another request for the same file may have finished in the
            // meantime; both then get the same texture.
            auto it = mTextures.find(full);
            if (it != mTextures.end() && it->second.stamp == stamp) {
                texture = it->second.texture.get();
            } else if (!header->read) {
                log("TextureCache: cannot decode %s: not a picture this reader understands", full.c_str());
            } else if ((texture = Texture2D::createFromFile(full, stamp, header->width, header->height))) {
                mTextures[full] = Entry{texture, stamp};
            }
            if (callback) callback(texture);
        });
}

void TextureCache::prefetch(const std::vector<Texture2D*>& textures)
{
    for (Texture2D* texture : textures) {
        bool started = false;
        std::shared_ptr<PixelDecode> decode = texture->beginDecode(started);
        // Only the call that made the decode queues it, so a texture listed twice gets one job.
        // The job shares ownership of the decode and does not depend on the texture staying alive.
        if (started) mPool.run(mOwner, [decode](const WorkerPool::Context&) { decode->runIfUnclaimed(); }, {});
    }
}

void TextureCache::makeResident(const std::vector<Texture2D*>& textures)
{
    std::vector<Texture2D*> missing;
    // markUsed has to come first: it must run for textures that hold their pixels too, or
    // trimPixels would take them for idle. It returns false for a repeat in the same tick, which
    // keeps duplicates out of the list.
    for (Texture2D* texture : textures)
        if (texture->markUsed() && texture->needsPixels()) missing.push_back(texture);
    if (missing.empty()) return;
    prefetch(missing);
    // The worker takes them from the front; this thread from the back, so the two meet midway.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) (*it)->pixels();
}

Texture2D* TextureCache::getTextureForKey(const std::string& pathOrKey) const
{
    auto it = mTextures.find(keyFor(pathOrKey));
    return it == mTextures.end() ? nullptr : it->second.texture.get();
}

void TextureCache::removeTexture(Texture2D* texture)
{
    for (auto it = mTextures.begin(); it != mTextures.end(); ++it) {
        if (it->second.texture.get() == texture) {
            mTextures.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& pathOrKey) { mTextures.erase(keyFor(pathOrKey)); }

void TextureCache::removeUnusedTextures()
{
    for (auto it = mTextures.begin(); it != mTextures.end();) {
        // A count of 1 is the cache's own reference.
        if (it->second.texture->getReferenceCount() == 1) it = mTextures.erase(it);
        else ++it;
    }
}

void TextureCache::removeAllTextures() { mTextures.clear(); }

size_t TextureCache::heldPixelBytes() const
{
    size_t held = 0;
    for (const auto& [key, entry] : mTextures)
        if (entry.stamp != 0) held += entry.texture->pixelBytes();
    return held;
}

// With a budget of 32 MB and 40 MB held, idle pictures of 6, 4 and 5 MB, longest unused first,
// lose the first two: 34 MB is still over, 30 MB ends the loop. The total may stay over budget
// when too little is idle.
size_t TextureCache::trimPixels(uint64_t tick)
{
    size_t held = heldPixelBytes();
    if (held <= mPixelBudget) return 0;
    std::vector<Texture2D*> idle;
    for (const auto& [key, entry] : mTextures) {
        Texture2D* texture = entry.texture.get();
        // With 120 idle ticks at tick 500, a last use at 379 qualifies and one at 380 does not.
        // Adding on the left avoids the unsigned wrap that tick - mIdleTicks would give in the
        // first frames.
        if (entry.stamp != 0 && texture->hasPixels() && texture->getLastUse() + mIdleTicks < tick)
            idle.push_back(texture);
    }
    std::sort(idle.begin(), idle.end(), [](Texture2D* a, Texture2D* b) { return a->getLastUse() < b->getLastUse(); });
    size_t dropped = 0;
    for (Texture2D* texture : idle) {
        if (held <= mPixelBudget) break;
        // Read before the drop, since pixelBytes gives 0 afterwards.
        const size_t bytes = texture->pixelBytes();
        if (texture->dropPixels()) held -= bytes, dropped += bytes;
    }
#if defined(__GLIBC__)
    // Pictures' pixels are large blocks; the allocator keeps what they leave unless asked to hand
    // the free pages back.
    if (dropped > 0) malloc_trim(0);
#endif
    return dropped;
}

}  // namespace eng
