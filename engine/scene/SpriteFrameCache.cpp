/*
 * Fills a table of sprite frames from sheet dictionaries and answers lookups by name. Loading a
 * file resolves its path, parses it, finds the sheet's texture through TextureCache and makes one
 * frame per usable entry; the plist is then remembered, so asking for it again does no parsing.
 * Entries that do not fit the texture are left out one by one, without failing the sheet.
 */
#include "engine/scene/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/TextureCache.h"

#include <cstdlib>

namespace eng {

namespace {
SpriteFrameCache* gShared = nullptr;

// Returns a reference to one shared empty Value when the key is absent, so callers can test the
// type or chain lookups without handling a missing key. A reference to a found value is valid only
// as long as the map it came from.
const Value& member(const ValueMap& map, const char* key)
{
    static const Value kNone;
    auto it = map.find(key);
    return it == map.end() ? kNone : it->second;
}
}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance()
{
    if (!gShared) gShared = new SpriteFrameCache();
    return gShared;
}

void SpriteFrameCache::destroyInstance()
{
    delete gShared;
    gShared = nullptr;
}

SpriteFrameCache::~SpriteFrameCache() = default;

// Skips every character that cannot begin a number and lets strtof consume the rest, so braces,
// commas and spaces need no grammar: "{{2,4},{96,130}}" with a count of 4 gives 2, 4, 96, 130.
// Always writes exactly `count` values to `out`.
void SpriteFrameCache::parseNumbers(const std::string& text, float* out, int count)
{
    int n = 0;
    const char* p = text.c_str();
    while (*p && n < count) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            float v = std::strtof(p, &end);
            // A lone sign or dot begins no number and strtof does not advance; stepping over it
            // keeps the loop from standing still.
            if (end == p) {
                ++p;
                continue;
            }
            out[n++] = v;
            p = end;
        } else {
            ++p;
        }
    }
    for (; n < count; ++n) out[n] = 0.0f;
}

// With the plist "ui/a.plist", a dictionary naming "b.png" gives "ui/b.png", and one naming
// nothing gives "ui/a.png".
std::string SpriteFrameCache::textureFileFor(const std::string& plistPath, const ValueMap& dictionary)
{
    const Value& metadata = member(dictionary, "metadata");
    if (metadata.getType() == Value::Type::MAP) {
        const Value& name = member(metadata.asValueMap(), "textureFileName");
        if (name.getType() == Value::Type::STRING && !name.asString().empty()) {
            const size_t slash = plistPath.rfind('/');
            return slash == std::string::npos ? name.asString() : plistPath.substr(0, slash + 1) + name.asString();
        }
    }
    const size_t dot = plistPath.rfind('.');
    // A dot before the last slash belongs to a folder, not to an extension: "v1.2/sheet" becomes
    // "v1.2/sheet.png".
    const size_t slash = plistPath.rfind('/');
    std::string texture =
        (dot == std::string::npos || (slash != std::string::npos && dot < slash)) ? plistPath + ".png"
                                                                                    : plistPath.substr(0, dot) + ".png";
    log("SpriteFrameCache: no texture named in [%s], trying [%s]", plistPath.c_str(), texture.c_str());
    return texture;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist)
{
    const std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    if (full.empty()) {
        log("SpriteFrameCache: cannot find [%s]", plist.c_str());
        return false;
    }
    // Loaded plists are remembered under the name as passed, not the resolved path, so queries
    // must use the same spelling.
    if (isSpriteFramesWithFileLoaded(plist)) return true;
    ValueMap dictionary = FileUtils::getInstance()->getValueMapFromFile(full);
    Texture2D* texture = TextureCache::getInstance()->addImage(textureFileFor(full, dictionary));
    if (!texture) {
        log("SpriteFrameCache: no texture for [%s]", plist.c_str());
        return false;
    }
    addSpriteFramesWithDictionary(dictionary, texture);
    // Marked only once the texture is there, so a sheet whose texture failed to load can be tried
    // again.
    markPlistLoaded(plist);
    return true;
}

void SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& dictionary, Texture2D* texture)
{
    const Value& frames = member(dictionary, "frames");
    if (!texture || frames.getType() != Value::Type::MAP) return;
    for (const auto& [name, value] : frames.asValueMap()) {
        if (value.getType() != Value::Type::MAP) continue;
        const ValueMap& entry = value.asValueMap();
        float rect[4], offset[2], source[2];
        parseNumbers(member(entry, "frame").asString(), rect, 4);
        parseNumbers(member(entry, "offset").asString(), offset, 2);
        parseNumbers(member(entry, "sourceSize").asString(), source, 2);
        const bool rotated = member(entry, "rotated").asBool();
        // A frame reaching outside its texture would sample garbage; keep it inside.
        const float texW = float(texture->getPixelsWide()), texH = float(texture->getPixelsHigh());
        // A turned frame covers a region with width and height swapped: {{2,4},{96,130}} takes 130
        // x 96 pixels and so ends at x 132, y 100. The rectangle handed to the frame keeps the
        // unturned size.
        const float w = rotated ? rect[3] : rect[2], h = rotated ? rect[2] : rect[3];
        if (rect[2] <= 0 || rect[3] <= 0 || rect[0] < 0 || rect[1] < 0 || rect[0] + w > texW || rect[1] + h > texH) {
            log("SpriteFrameCache: frame [%s] lies outside its texture", name.c_str());
            continue;
        }
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(rect[0], rect[1], rect[2], rect[3]), rotated,
                                                            Vec2(offset[0], offset[1]), Size(source[0], source[1]));
        if (frame) mFrames.insert(name, frame);
    }
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name)
{
    if (frame) mFrames.insert(name, frame);
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const
{
    return mLoadedPlists.count(plist) != 0;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const
{
    return mFrames.contains(name) ? mFrames.at(name) : nullptr;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { mFrames.erase(name); }

// The loaded marks go together with the frames: were they left, addSpriteFramesWithFile would
// return early and the frames would stay missing.
void SpriteFrameCache::removeSpriteFrames()
{
    mFrames.clear();
    mLoadedPlists.clear();
}

}  // namespace eng
