// A picture ready to draw: the decoded pixels plus the device texture made from them the first
// time a renderer draws it (so textures can be made before, and without, a window).
#pragma once

#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/scene/Image.h"

struct SDL_Texture;

namespace eng {

class RenderDevice;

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
    // Replaces the pixels (labels redraw their text this way); the device copy follows on the
    // next draw.
    void updateWithImage(Image image);

    int getPixelsWide() const { return mImage.getWidth(); }
    int getPixelsHigh() const { return mImage.getHeight(); }
    Size getContentSize() const { return Size(float(getPixelsWide()), float(getPixelsHigh())); }
    PixelFormat getPixelFormat() const { return mPixelFormat; }
    const Image& getImage() const { return mImage; }
    // Changes with every new picture and is never shared by two textures, so a cached drawing can
    // tell whether a texture still shows what it was made from.
    uint64_t getRevision() const { return mRevision; }

    // The texture of that device, uploaded when missing or out of date (main thread).
    SDL_Texture* deviceTexture(RenderDevice& device);

protected:
    Texture2D() = default;

private:
    void releaseDeviceTexture();

    Image mImage;
    PixelFormat mPixelFormat = PixelFormat::RGBA8888;
    SDL_Texture* mDeviceTexture = nullptr;
    uint64_t mDeviceId = 0;
    bool mDeviceDirty = true;
    uint64_t mRevision = 0;
};

}  // namespace eng
