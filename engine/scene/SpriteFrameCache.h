// Sprite frames by name, filled from sprite-sheet property lists ("frames": per frame "frame"
// {{x,y},{w,h}}, "offset", "rotated", "sourceSize"; "metadata"/"textureFileName" relative to the
// plist). The shared instance serves the engine; a game may derive a cache of its own.
#pragma once

#include <set>
#include <string>

#include "engine/base/Map.h"
#include "engine/base/Value.h"
#include "engine/scene/SpriteFrame.h"

namespace eng {

class SpriteFrameCache
{
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    virtual ~SpriteFrameCache();

    // Reads the plist and its texture now; false (with a log line) when either is missing.
    bool addSpriteFramesWithFile(const std::string& plist);
    // Adds the frames of an already parsed sheet dictionary over `texture`.
    void addSpriteFramesWithDictionary(const ValueMap& dictionary, Texture2D* texture);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    const std::set<std::string>& getLoadedPlists() const { return mLoadedPlists; }
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    const Map<std::string, SpriteFrame*>& getSpriteFrames() const { return mFrames; }

    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();

    // The texture file a sheet dictionary names, resolved against the plist's folder; without
    // "metadata"/"textureFileName" the plist path with its extension replaced by ".png".
    static std::string textureFileFor(const std::string& plistPath, const ValueMap& dictionary);
    // Up to `count` numbers from texts such as "{{2,4},{96,130}}"; missing ones read as 0.
    static void parseNumbers(const std::string& text, float* out, int count);

protected:
    SpriteFrameCache() = default;
    void markPlistLoaded(const std::string& plist) { mLoadedPlists.insert(plist); }

private:
    Map<std::string, SpriteFrame*> mFrames;
    std::set<std::string> mLoadedPlists;
};

}  // namespace eng
