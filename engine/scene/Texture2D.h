// A picture ready to draw: its pixels, held once in the format the render device draws from (the
// device keeps no copy). A picture given as an Image is converted on the way in; getImage converts
// back when asked. A picture read from a file may let its pixels go while nothing draws it (see
// TextureCache::trimPixels) and reads them again from the file the next time they are asked for.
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
    // the file here (null when the file no longer reads). Each call counts as a use (see below).
    const std::shared_ptr<const TexturePixels>& pixels() const;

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
    static void setUseTick(uint64_t tick);

protected:
    Texture2D() = default;

private:
    mutable std::shared_ptr<const TexturePixels> mPixels;
    std::string mSourceFile;
    int64_t mSourceStamp = 0;
    int mWide = 0, mHigh = 0;
    mutable uint64_t mLastUse = 0;
    PixelFormat mPixelFormat = PixelFormat::RGBA8888;
    uint64_t mRevision = 0;
};

}  // namespace eng
