// A picture ready to draw: its pixels, held once in the format the render device draws from (the
// device keeps no copy). A picture given as an Image is converted on the way in; getImage converts
// back when asked.
#pragma once

#include <cstdint>
#include <memory>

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

    int getPixelsWide() const { return mPixels ? mPixels->width : 0; }
    int getPixelsHigh() const { return mPixels ? mPixels->height : 0; }
    Size getContentSize() const { return Size(float(getPixelsWide()), float(getPixelsHigh())); }
    PixelFormat getPixelFormat() const { return mPixelFormat; }
    // The pixels as an RGBA picture (converted on each call).
    Image getImage() const { return mPixels ? mPixels->toImage() : Image(); }
    // Changes with every new picture and is never shared by two textures, so a cached drawing can
    // tell whether a texture still shows what it was made from.
    uint64_t getRevision() const { return mRevision; }

    // What the render device draws from; shared so a batch still waiting to be drawn keeps the
    // pixels it was given when the texture changes or goes.
    const std::shared_ptr<const TexturePixels>& pixels() const { return mPixels; }

protected:
    Texture2D() = default;

private:
    std::shared_ptr<const TexturePixels> mPixels;
    PixelFormat mPixelFormat = PixelFormat::RGBA8888;
    uint64_t mRevision = 0;
};

}  // namespace eng
