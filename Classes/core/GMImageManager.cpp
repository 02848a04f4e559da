/*
 * Keeps two linked tables: frames under "key::frame" and sheet textures under their plist path.
 * load_plist fills both once the asynchronous load ends, the lookup methods read them, and the
 * unload methods find a key's frames by prefix and then the sheets by the textures those frames
 * used. Both tables hold references, so textures can leave the texture cache only after their
 * entries here are gone. Keys can also be reserved and unloaded together later.
 */
#include "Classes/core/GMImageManager.h"

#include "Classes/core/__SpriteFrameCache2.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/scene/Animation.h"
#include "engine/scene/TextureCache.h"

#include <utility>

GMImageManager::GMImageManager()
{
    // Every texture made after the manager's first use is 32-bit.
    eng::Texture2D::setDefaultAlphaPixelFormat(eng::Texture2D::PixelFormat::RGBA8888);
}

GMImageManager::GMImageManager(const GMImageManager&) : Singleton<GMImageManager>() {}

GMImageManager::~GMImageManager() = default;

void GMImageManager::load_plist(const std::string& path, const std::string& key, LoadCallback callback)
{
    // For a path already loaded only the callback runs: nothing is registered under key, so the
    // frames stay reachable under the key they were first registered with.
    if (plistLoaded(path)) {
        eng::MainThreadQueue::instance().post([path, key, callback = std::move(callback)] {
            if (callback) callback(path, key, true);
        });
        return;
    }
    __SpriteFrameCache2::getInstance()->addAsyncImageWithFile(
        path, [this, path, key, callback = std::move(callback)](eng::Texture2D* texture) {
            // Registering comes before the callback, so the callback can already fetch the sheet's
            // frames.
            if (texture) registerFrames(path, key, texture);
            if (callback) callback(path, key, texture != nullptr);
        });
}

void GMImageManager::load_plist_smart(const std::string& path, const std::string& key, LoadCallback callback)
{
    load_plist(path, key, std::move(callback));
    // The key is reserved at once, whether or not the load later succeeds; unloading a key without
    // frames does no harm.
    addUnloadPlist(key);
}

void GMImageManager::registerFrames(const std::string& path, const std::string& key, eng::Texture2D* texture)
{
    // With an empty key the path takes its place, so frame "x.png" of "a.plist" becomes
    // "a.plist::x.png".
    const std::string name = key.empty() ? path : key;
    // The extension cache holds the frames of every sheet loaded through it so far, so frames
    // of earlier sheets are also found under this key.
    const auto& frames = __SpriteFrameCache2::getInstance()->getFramesList();
    for (const auto& [frameName, frame] : frames) {
        const std::string full = name + "::" + frameName;
        // A name already present keeps its first frame.
        if (!mFrames.contains(full)) mFrames.insert(full, frame);
    }
    // The path counts as loaded only once there are frames; otherwise plistLoaded stays false and
    // a later load_plist tries again.
    if (!frames.empty()) mSheets[path] = texture;
}

bool GMImageManager::plistLoaded(const std::string& path) const { return mSheets.count(path) != 0; }

eng::SpriteFrame* GMImageManager::spriteFrame(const std::string& name) const
{
    if (mFrames.contains(name)) return mFrames.at(name);
    eng::log("spriteFrame not found : [%s]", name.c_str());
    return nullptr;
}

eng::SpriteFrame* GMImageManager::spriteFrame(const std::string& key, const std::string& frameName) const
{
    return spriteFrame(key + "::" + frameName);
}

eng::Sprite* GMImageManager::sprite(const std::string& name) const
{
    eng::Sprite* made = nullptr;
    // A name with no registered frame is taken as an image file path. The failed lookup is logged
    // first, even when the file then loads.
    if (eng::SpriteFrame* frame = spriteFrame(name)) made = eng::Sprite::createWithSpriteFrame(frame);
    else made = eng::Sprite::create(name);
    if (!made) eng::log("Sprite with resource [%s] not created.", name.c_str());
    return made;
}

eng::Sprite* GMImageManager::sprite(const std::string& key, const std::string& frameName) const
{
    return sprite(key + "::" + frameName);
}

eng::Animate* GMImageManager::makeAnimation(const std::string& key, const char* format, const std::string& prefix,
                                            int first, int last, float duration, bool restore) const
{
    eng::Vector<eng::SpriteFrame*> frames;
    // A frame missing from the sheet is left out (its lookup logs it).
    for (int i = first; i <= last; ++i) frames.pushBack(spriteFrame(key, eng::stringFormat(format, prefix.c_str(), i)));
    // The delay comes from the requested range, not from the frames found: 1 to 8 in 0.8 seconds
    // gives 0.1 each, and with two frames missing the animation lasts 0.6. A reversed range counts
    // as 0 and takes the delay of 1, which avoids dividing by zero.
    const long count = first <= last ? long(last) - long(first) + 1 : 0;
    const float delay = count > 0 ? duration / float(count) : 1.0f;
    eng::Animation* animation = eng::Animation::createWithSpriteFrames(frames, delay);
    animation->setRestoreOriginalFrame(restore);
    return eng::Animate::create(animation);
}

eng::Animate* GMImageManager::animationFrame(const std::string& key, const std::string& prefix, int first, int last,
                                             float duration, bool restore) const
{
    return makeAnimation(key, "%s%d.png", prefix, first, last, duration, restore);
}

eng::Animate* GMImageManager::animationFrame2(const std::string& key, const std::string& prefix, int first, int last,
                                              float duration, bool restore) const
{
    // Two digits is a minimum width: 7 gives "07", while 100 stays "100".
    return makeAnimation(key, "%s%02d.png", prefix, first, last, duration, restore);
}

eng::Texture2D* GMImageManager::texture(const std::string& path) const
{
    return eng::TextureCache::getInstance()->addImage(path);
}

eng::Texture2D* GMImageManager::textureForPLIST(const std::string& path) const
{
    auto it = mSheets.find(path);
    // The table keeps its own reference; a caller that needs the texture beyond an unload must
    // retain it.
    if (it != mSheets.end()) return it->second.get();
    eng::log("texture for plist[%s] not found", path.c_str());
    return nullptr;
}

void GMImageManager::unload_plist(const std::string& key)
{
    // The separator belongs to the prefix so that unloading "ui" leaves the frames of "ui2" alone.
    const std::string prefix = key + "::";
    std::set<eng::Texture2D*> textures;
    for (const std::string& name : mFrames.keys()) {
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        eng::log("unload: [%s]", name.c_str());
        // The texture is noted before the erase, which may release the frame. Sheets are stored by
        // path, not key, so these textures are the link to the entries removed below.
        textures.insert(mFrames.at(name)->getTexture());
        mFrames.erase(name);
    }
    for (auto it = mSheets.begin(); it != mSheets.end();) {
        if (textures.count(it->second.get())) it = mSheets.erase(it);
        else ++it;
    }
}

void GMImageManager::unload_plists(const std::vector<std::string>& keys)
{
    for (const std::string& key : keys) {
        unload_plist(key);
        // The table is keyed by path, so this matters only where a key is itself a plist path.
        mSheets.erase(key);
    }
    // Runs once, after the loop has given up the frames and sheet references, since a texture
    // still referenced counts as used and would stay cached.
    eng::TextureCache::getInstance()->removeUnusedTextures();
}

// A set, so reserving the same key repeatedly still unloads it once.
void GMImageManager::addUnloadPlist(const std::string& key) { mReserved.insert(key); }

void GMImageManager::unloadReservedPlists()
{
    for (const std::string& key : mReserved) {
        unload_plist(key);
        mSheets.erase(key);
    }
    // Emptied after the loop so that the next call handles only keys reserved since.
    mReserved.clear();
    eng::TextureCache::getInstance()->removeUnusedTextures();
}
