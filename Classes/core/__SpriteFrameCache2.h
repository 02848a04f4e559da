// The game's own sprite-frame cache, apart from the engine's shared one: loads a sheet's texture
// without blocking the frame loop and adds its frames when the picture arrives.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/SpriteFrameCache.h"

class __SpriteFrameCache2 : public eng::SpriteFrameCache
{
public:
    // Called on the main thread, never before the next frame: with the sheet's texture once its
    // frames are in this cache, or with null when the plist or its texture cannot be loaded.
    using Completion = std::function<void(eng::Texture2D* texture)>;

    static __SpriteFrameCache2* getInstance();
    ~__SpriteFrameCache2() override;

    // Each request carries its own parsed plist to its own completion, so several loads may be
    // outstanding at once. A plist this cache already holds completes with its texture.
    void addAsyncImageWithFile(const std::string& plist, Completion completion);
    // Every frame this cache holds, by frame name.
    const eng::Map<std::string, eng::SpriteFrame*>& getFramesList() const { return getSpriteFrames(); }

private:
    __SpriteFrameCache2() = default;

    std::map<std::string, eng::RefPtr<eng::Texture2D>> mSheetTextures;  // by plist as asked for
};
