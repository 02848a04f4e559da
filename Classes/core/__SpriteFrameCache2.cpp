/*
 * Loads a sprite sheet in steps: the plist is found and parsed at once, its texture is requested
 * asynchronously, and the frames are added when the texture arrives. Early exits, for a missing
 * plist or a sheet already held, go through completeLater so that callers see the same deferred
 * completion.
 */
#include "Classes/core/__SpriteFrameCache2.h"

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/TextureCache.h"

#include <utility>

namespace {

// Completions always come from the frame loop, never from inside the call that asked.
void completeLater(__SpriteFrameCache2::Completion completion, eng::RefPtr<eng::Texture2D> texture)
{
    // The captured RefPtr keeps the texture alive until the queued call runs.
    eng::MainThreadQueue::instance().post([completion = std::move(completion), texture] {
        if (completion) completion(texture.get());
    });
}

}  // namespace

__SpriteFrameCache2* __SpriteFrameCache2::getInstance()
{
    static __SpriteFrameCache2* instance = new __SpriteFrameCache2();  // lives for the whole process
    return instance;
}

__SpriteFrameCache2::~__SpriteFrameCache2() = default;

void __SpriteFrameCache2::addAsyncImageWithFile(const std::string& plist, Completion completion)
{
    ENG_ASSERT(!plist.empty(), "plist filename should not be nullptr");
    if (plist.empty()) {
        completeLater(std::move(completion), nullptr);
        return;
    }
    const std::string full = eng::FileUtils::getInstance()->fullPathForFilename(plist);
    if (full.empty()) {
        eng::log("__SpriteFrameCache2: can not find plist [%s]", plist.c_str());
        completeLater(std::move(completion), nullptr);
        return;
    }
    // Both tests are needed: a recorded texture alone does not show that the frames are loaded,
    // and loaded frames may have no texture recorded here.
    auto known = mSheetTextures.find(plist);
    if (isSpriteFramesWithFileLoaded(plist) && known != mSheetTextures.end()) {
        completeLater(std::move(completion), known->second);
        return;
    }
    // Shared with the callback, which needs the parsed plist after this method has returned.
    auto dictionary = std::make_shared<eng::ValueMap>(eng::FileUtils::getInstance()->getValueMapFromFile(full));
    const std::string texturePath = textureFileFor(full, *dictionary);
    eng::TextureCache::getInstance()->addImageAsync(
        texturePath, [this, plist, texturePath, dictionary, completion = std::move(completion)](eng::Texture2D* texture) {
            if (!texture) {
                eng::log("__SpriteFrameCache2: texture [%s] failed to load", texturePath.c_str());
            } else {
                // The frames go in before the completion runs, so the caller can look them up
                // inside it.
                addSpriteFramesWithDictionary(*dictionary, texture);
                markPlistLoaded(plist);
                mSheetTextures[plist] = texture;
            }
            if (completion) completion(texture);
        });
}
