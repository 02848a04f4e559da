// A texture's pixels, held once, in the format the rasterizer draws from: 0xAARRGGBB values, rows
// top to bottom, straight alpha. Texture2D owns one; the render device draws straight from it and
// keeps no copy. Pictures come in and go out as RGBA Images, converted when asked.
#pragma once

#include <cstdint>
#include <vector>

namespace eng {

class Image;

struct TexturePixels
{
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    bool opaque = false;  // every pixel has alpha 255: drawn without blending

    void assign(const Image& image);
    Image toImage() const;
    // Any 0xAARRGGBB pixels (a frame, an off-screen picture) as an RGBA picture.
    static Image toImage(const uint32_t* argb, int width, int height);
    // One pixel as 0xRRGGBBAA, as Image::pixel gives it (0 outside).
    uint32_t rgba(int x, int y) const;
};

}  // namespace eng
