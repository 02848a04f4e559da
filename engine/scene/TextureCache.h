// Textures by file: synchronous loads, asynchronous loads decoded on a worker thread and handed
// back on the main thread at a later frame, and pictures made in memory under a key of their own.
// A file rewritten at the same path is loaded again instead of served from the cache.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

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
    // texture, or with null when the file is missing or does not decode.
    void addImageAsync(const std::string& path, std::function<void(Texture2D*)> callback);

    Texture2D* getTextureForKey(const std::string& pathOrKey) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& pathOrKey);
    // Drops the textures nothing else holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const { return mTextures.size(); }

private:
    struct Entry
    {
        RefPtr<Texture2D> texture;
        int64_t stamp = 0;  // file time and size folded together; 0 for pictures made in memory
    };

    TextureCache() = default;
    static int64_t fileStamp(const std::string& fullPath);
    std::string keyFor(const std::string& pathOrKey) const;
    Texture2D* insertDecoded(const std::string& fullPath, int64_t stamp, Image image);

    std::map<std::string, Entry> mTextures;
    WorkerPool mPool{1};
    WorkerPool::Owner mOwner;  // destroyed first: decodes finishing later are dropped
};

}  // namespace eng
