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

    // Each row as runs of clear, opaque and mixed pixels, found once when the pixels are set, so
    // that a span skips a clear run and copies an opaque one whole instead of testing it a few
    // pixels at a time. A run is (x where it ends << 2) | its kind; row y's runs are
    // runs[rowRuns[y]] up to runs[rowRuns[y + 1]], left to right.
    enum RunKind : uint32_t
    {
        kClearRun = 0,
        kOpaqueRun = 1,
        kMixedRun = 2,
    };
    // Clear or opaque stretches shorter than this count as mixed: a group test costs less there
    // than a run boundary.
    static constexpr int kShortestRun = 8;
    std::vector<uint32_t> runs;
    std::vector<uint32_t> rowRuns;

    void assign(const Image& image);
    // Finds the runs again from the pixels (assign does it).
    void markRuns();
    Image toImage() const;
    // Any 0xAARRGGBB pixels (a frame, an off-screen picture) as an RGBA picture.
    static Image toImage(const uint32_t* argb, int width, int height);
    // One pixel as 0xRRGGBBAA, as Image::pixel gives it (0 outside).
    uint32_t rgba(int x, int y) const;
};

}  // namespace eng
