// Which triangles of a frame a later opaque rectangle hides whole, so that the device does not
// blend pixels that are only drawn over: a table's panels under a full-screen game, a background
// under another. A cover is a quad of plain colour or of a picture opaque where the quad takes it
// from (a frame of a sheet whose other frames are not), every corner at full opacity, blended
// normally and not turned: it replaces every pixel it covers whatever was there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/BlendMode.h"

namespace eng {

struct DeviceRect;
struct DeviceVertex;
struct TexturePixels;

class OpaqueCovers
{
public:
    // One batch as the device draws it; `clip` null when unclipped.
    struct Batch
    {
        std::shared_ptr<const TexturePixels> texture;
        BlendMode blend;
        const DeviceRect* clip;
        const DeviceVertex* vertices;
        int vertexCount;
        const int* indices;
        int indexCount;
    };

    // Finds the covers among `batches` on a target of `width` x `height` pixels.
    void find(const std::vector<Batch>& batches, int width, int height);
    // Whether a cover fills the whole target (what was there before never shows).
    bool fillsTarget() const { return mFillsTarget; }
    // The indices of batch `i` left to draw once the triangles that a cover in a later batch
    // hides are taken out: `indices` itself when none is hidden, else `kept` filled.
    const int* visibleIndices(const std::vector<Batch>& batches, size_t i, std::vector<int>& kept, int& count) const;

    // The pixels of a triangle of batch `i` left to draw when a cover in a later batch hides much
    // of it but not all: up to four rectangles around that cover, within the batch's clip. 0 when
    // it is not worth drawing the triangle in parts (then it is drawn whole).
    int visibleParts(const std::vector<Batch>& batches, size_t i, const int* triangle, DeviceRect (&parts)[4]) const;

private:
    struct Rect
    {
        int x0, y0, x1, y1;  // pixels, half-open
        size_t batch;
    };
    // Covers smaller than this are not worth testing every triangle against.
    static constexpr int64_t kSmallestCover = 64 * 64;
    // The largest covers are kept when there are more.
    static constexpr size_t kMostCovers = 32;

    // Whether the texels of a rectangle of a picture are all opaque, remembered for the pictures
    // drawn again frame after frame.
    struct Opacity
    {
        std::weak_ptr<const TexturePixels> texture;
        const TexturePixels* key;
        int x0, y0, x1, y1;
        bool opaque;
    };
    static constexpr size_t kMostRemembered = 128;
    bool opaqueTexels(const std::shared_ptr<const TexturePixels>& texture, int x0, int y0, int x1, int y1);

    std::vector<Rect> mCovers;
    std::vector<Opacity> mOpacity;
    size_t mLastCoverBatch = 0;
    bool mFillsTarget = false;
    int mWidth = 0, mHeight = 0;
};

}  // namespace eng
