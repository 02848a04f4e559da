// A picture ready to draw: its pixels, held once in the format the render device draws from (the
// device keeps no copy). A picture given as an Image is converted on the way in; getImage converts
// back when asked. A picture read from a file may be known by its size before its pixels are
// decoded, and may let its pixels go while no node on screen uses it (see TextureCache::trimPixels);
// either way they are decoded from the file when next needed (see TextureCache::makeResident).
#pragma once

#include <cstdint>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/render/TexturePixels.h"
#include "engine/scene/Image.h"

namespace eng {

class PixelDecode;

class Texture2D : public Ref
{
public:
    enum class PixelFormat
    {
        RGBA8888,
        RGBA4444,
        RGB888,
        RGB565,
        A8,
    };
    // The format recorded for textures made from now on (the game asks for RGBA8888 once).
    static void setDefaultAlphaPixelFormat(PixelFormat format);
    static PixelFormat getDefaultAlphaPixelFormat();

    static Texture2D* createWithImage(Image image);
    // A picture of the file `path` (stamp as in setSourceFile) whose header said `width` x
    // `height`: nothing is decoded until its pixels are needed.
    static Texture2D* createFromFile(const std::string& path, int64_t stamp, int width, int height);
    ~Texture2D() override;

    bool initWithImage(Image image);
    // Replaces the pixels (labels redraw their text this way).
    void updateWithImage(Image image);

    int getPixelsWide() const { return mWide; }
    int getPixelsHigh() const { return mHigh; }
    Size getContentSize() const { return Size(float(getPixelsWide()), float(getPixelsHigh())); }
    PixelFormat getPixelFormat() const { return mPixelFormat; }
    // The pixels as an RGBA picture (converted on each call).
    Image getImage() const
    {
        const auto& held = pixels();
        return held ? held->toImage() : Image();
    }
    // Changes with every new picture and is never shared by two textures, so a cached drawing can
    // tell whether a texture still shows what it was made from.
    uint64_t getRevision() const { return mRevision; }

    // What the render device draws from; shared so a batch still waiting to be drawn keeps the
    // pixels it was given when the texture changes or goes. Pixels let go are read again from
    // the file here (null when the file no longer reads), or taken from the decode begun for them
    // (waiting for it when it is under way). Each call counts as a use (see below).
    const std::shared_ptr<const TexturePixels>& pixels() const;
    // Pixels not held but readable from the file (or being decoded already).
    bool needsPixels() const { return !mPixels && (mPending || !mSourceFile.empty()); }
    // The decode of the missing pixels, shared until they are taken; null when none is needed.
    // `started` tells whether this call made it (so the caller hands it to a worker).
    std::shared_ptr<PixelDecode> beginDecode(bool& started);

    // The file the pixels can be read again from, and its stamp when they were read (see
    // TextureCache::fileStamp: a file changed since is not read again); empty for a picture made
    // in memory, which always keeps its pixels.
    void setSourceFile(const std::string& path, int64_t stamp)
    {
        mSourceFile = path;
        mSourceStamp = stamp;
    }
    const std::string& getSourceFile() const { return mSourceFile; }
    // Lets the pixels go when they can be read again; false when they cannot.
    bool dropPixels();
    bool hasPixels() const { return mPixels != nullptr; }
    // Bytes held for the pixels now.
    size_t pixelBytes() const;
    // When the pixels were last asked for, counted in the ticks set below (the frame loop sets
    // its frame count before each frame).
    uint64_t getLastUse() const { return mLastUse; }
    // Counts a use now; false when it was already counted in this tick.
    bool markUsed() const
    {
        if (mLastUse == currentUseTick()) return false;
        mLastUse = currentUseTick();
        return true;
    }
    static void setUseTick(uint64_t tick);
    static uint64_t currentUseTick();

protected:
    Texture2D() = default;

private:
    mutable std::shared_ptr<const TexturePixels> mPixels;
    mutable std::shared_ptr<PixelDecode> mPending;
    std::string mSourceFile;
    int64_t mSourceStamp = 0;
    int mWide = 0, mHigh = 0;
    mutable uint64_t mLastUse = 0;
    PixelFormat mPixelFormat = PixelFormat::RGBA8888;
    uint64_t mRevision = 0;
};

}  // namespace eng
