// Loads the game's sprite sheets without blocking the frame loop and hands out their frames by
// sheet key and frame name ("key::frame"), as sprite frames, sprites and frame animations.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Classes/core/Singleton.h"
#include "engine/actions/Animate.h"
#include "engine/base/Map.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Texture2D.h"

class GMImageManager : public Singleton<GMImageManager>
{
public:
    // (path, key, loaded): loaded is false when the plist or its texture could not be loaded.
    using LoadCallback = std::function<void(const std::string& path, const std::string& key, bool loaded)>;

    ~GMImageManager() override;
    // Copies are empty managers; assigning one changes nothing.
    GMImageManager(const GMImageManager&);
    GMImageManager& operator=(const GMImageManager&) { return *this; }

    // Completes on a later frame in every case (a sheet already loaded completes as loaded), so a
    // loader chained on the completion always advances.
    void load_plist(const std::string& path, const std::string& key, LoadCallback callback);
    void load_plist_smart(const std::string& path, const std::string& key, LoadCallback callback);
    bool plistLoaded(const std::string& path) const;

    eng::SpriteFrame* spriteFrame(const std::string& name) const;
    eng::SpriteFrame* spriteFrame(const std::string& key, const std::string& frameName) const;
    eng::Sprite* sprite(const std::string& name) const;
    eng::Sprite* sprite(const std::string& key, const std::string& frameName) const;
    // Frames prefix + i + ".png" for i = first..last of the sheet `key`, `duration` seconds in all.
    eng::Animate* animationFrame(const std::string& key, const std::string& prefix, int first, int last,
                                 float duration, bool restore) const;
    // The same with two-digit numbers (prefix + "%02d.png").
    eng::Animate* animationFrame2(const std::string& key, const std::string& prefix, int first, int last,
                                  float duration, bool restore) const;

    eng::Texture2D* texture(const std::string& path) const;
    eng::Texture2D* textureForPLIST(const std::string& path) const;

    void unload_plist(const std::string& key);
    void unload_plists(const std::vector<std::string>& keys);
    void addUnloadPlist(const std::string& key);
    void unloadReservedPlists();

private:
    friend class Singleton<GMImageManager>;
    GMImageManager();

    void registerFrames(const std::string& path, const std::string& key, eng::Texture2D* texture);
    eng::Animate* makeAnimation(const std::string& key, const char* format, const std::string& prefix, int first,
                                int last, float duration, bool restore) const;

    eng::Map<std::string, eng::SpriteFrame*> mFrames;               // "key::frame" -> frame
    std::map<std::string, eng::RefPtr<eng::Texture2D>> mSheets;     // plist path -> its texture
    std::set<std::string> mReserved;                                // keys to unload later
};
