// Textures by file: synchronous loads (decoded at once), asynchronous loads (only the header read,
// on a worker thread, and the texture handed back on the main thread at a later frame; the pixels
// are decoded when first needed), and pictures made in memory under a key of their own. A file
// rewritten at the same path is loaded again instead of served from the cache. The pixels of
// pictures read from files are let go when more than a budget of them is held and no node on
// screen has used them for a while (see trimPixels); they are decoded again when next needed.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/WorkerPool.h"
#include "engine/scene/Texture2D.h"

namespace eng {

class TextureCache
{
public:
    static TextureCache* getInstance();
    // Drops every texture and stops the worker; calls still on their way are dropped too.
    static void destroyInstance();

    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Null (with a log line) when the file is missing or cannot be decoded.
    Texture2D* addImage(const std::string& path);
    // A picture made in memory, kept under `key` (replaces an earlier one of that key).
    Texture2D* addImage(Image image, const std::string& key);
    // The call-back always runs on the main thread, never before the next frame: with the
    // texture, or with null when the file is missing or its header does not read. The texture's
    // size is known; its pixels are decoded when first needed.
    void addImageAsync(const std::string& path, std::function<void(Texture2D*)> callback);

    Texture2D* getTextureForKey(const std::string& pathOrKey) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& pathOrKey);
    // Drops the textures nothing else holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const { return mTextures.size(); }

    // Starts decoding on the worker the pixels these textures lack (duplicates and textures that
    // hold theirs are passed over); nothing waits for them.
    void prefetch(const std::vector<Texture2D*>& textures);
    // Counts each texture used in this tick and returns once every one holds its pixels: the
    // missing ones are decoded on the worker and on this thread at once. The frame loop calls it
    // with what the running scene shows, before drawing, so no frame draws a picture still
    // undecoded and no picture on screen is let go.
    void makeResident(const std::vector<Texture2D*>& textures);

    // While the pictures read from files hold more than the budget in pixels, the pixels of the
    // one used longest ago are let go, of those not used in the last `idleTicks` ticks (the frame
    // loop's frames): a picture any node drew lately always keeps its pixels. Run after each
    // frame; returns the bytes let go.
    size_t trimPixels(uint64_t tick);
    static constexpr size_t kDefaultPixelBudget = size_t(32) << 20;
    static constexpr uint64_t kDefaultIdleTicks = 120;  // two seconds of frames
    void setPixelBudget(size_t bytes) { mPixelBudget = bytes; }
    size_t getPixelBudget() const { return mPixelBudget; }
    void setIdleTicks(uint64_t ticks) { mIdleTicks = ticks; }
    // The bytes of pixels the pictures read from files hold now.
    size_t heldPixelBytes() const;
    // A file's time and size folded together, never 0; -1 when it cannot be read.
    static int64_t fileStamp(const std::string& fullPath);

private:
    struct Entry
    {
        RefPtr<Texture2D> texture;
        int64_t stamp = 0;  // file time and size folded together; 0 for pictures made in memory
    };

    TextureCache() = default;
    std::string keyFor(const std::string& pathOrKey) const;
    Texture2D* insertDecoded(const std::string& fullPath, int64_t stamp, Image image);

    std::map<std::string, Entry> mTextures;
    size_t mPixelBudget = kDefaultPixelBudget;
    uint64_t mIdleTicks = kDefaultIdleTicks;
    WorkerPool mPool{1};
    WorkerPool::Owner mOwner;  // destroyed first: decodes finishing later are dropped
};

}  // namespace eng
