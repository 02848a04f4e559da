#include "engine/render/TexturePixels.h"

#include "engine/scene/Image.h"

namespace eng {

void TexturePixels::assign(const Image& image)
{
    width = image.getWidth();
    height = image.getHeight();
    pixels.resize(size_t(width) * size_t(height));
    const uint8_t* src = image.getData().data();
    uint32_t alphaAll = 0xFF;
    for (size_t i = 0; i < pixels.size(); ++i, src += 4) {
        pixels[i] = (uint32_t(src[3]) << 24) | (uint32_t(src[0]) << 16) | (uint32_t(src[1]) << 8) | src[2];
        alphaAll &= src[3];
    }
    opaque = alphaAll == 0xFF;
}

Image TexturePixels::toImage() const { return toImage(pixels.data(), width, height); }

Image TexturePixels::toImage(const uint32_t* argb, int width, int height)
{
    Image image(width, height);
    uint8_t* dst = image.getData().data();
    const size_t count = size_t(width) * size_t(height);
    for (size_t i = 0; i < count; ++i, dst += 4) {
        const uint32_t p = argb[i];
        dst[0] = uint8_t(p >> 16), dst[1] = uint8_t(p >> 8), dst[2] = uint8_t(p), dst[3] = uint8_t(p >> 24);
    }
    return image;
}

uint32_t TexturePixels::rgba(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const uint32_t p = pixels[size_t(y) * size_t(width) + size_t(x)];
    return (p << 8) | (p >> 24);
}

}  // namespace eng
