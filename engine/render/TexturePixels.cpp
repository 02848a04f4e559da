/*
 * Converts RGBA byte images to packed 0xAARRGGBB pixels and back, and sorts each row into runs by
 * alpha. assign fills the pixels and then calls markRuns, which rebuilds both run tables from
 * them, so pixels edited directly need another markRuns call before the runs are used.
 */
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
        // The AND stays 0xFF only while each alpha is 255; an image without pixels therefore
        // counts as opaque.
        alphaAll &= src[3];
    }
    opaque = alphaAll == 0xFF;
    markRuns();
}

void TexturePixels::markRuns()
{
    runs.clear();
    rowRuns.assign(size_t(height) + 1, 0);
    auto kindOf = [](uint32_t p) {
        const uint32_t a = p >> 24;
        return a == 0 ? kClearRun : a == 255 ? kOpaqueRun : kMixedRun;
    };
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = pixels.data() + size_t(y) * size_t(width);
        const size_t first = runs.size();
        int x = 0;
        while (x < width) {
            const uint32_t kind = kindOf(row[x]);
            int end = x + 1;
            while (end < width && kindOf(row[end]) == kind) ++end;
            const uint32_t marked = kind != kMixedRun && end - x < kShortestRun ? uint32_t(kMixedRun) : kind;
            // Only mixed stretches can merge, and the check against first keeps a run from joining
            // the row before. With 4 clear, 6 opaque and 10 clear pixels, the first two become one
            // mixed run: 42 (10 << 2 | 2), then 80 (20 << 2 | 0).
            if (runs.size() > first && (runs.back() & 3u) == marked) runs.back() = (uint32_t(end) << 2) | marked;
            else runs.push_back((uint32_t(end) << 2) | marked);
            x = end;
        }
        rowRuns[size_t(y) + 1] = uint32_t(runs.size());
    }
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
