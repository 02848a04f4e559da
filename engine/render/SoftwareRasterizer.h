// Our own triangle filler for headless drawing: textured, tinted triangles and quads into a 32-bit
// pixel buffer, with the same blend formulas as SDL's renderers, clipped to a rectangle.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/BlendMode.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TexturePixels.h"

namespace eng {

class Image;

class SoftwareRasterizer
{
public:
    // Textures are drawn straight from their pixels (0xAARRGGBB, straight alpha).
    using Texture = TexturePixels;

    // Where drawing lands: `width` x `height` pixels, `pixels` row after row (not owned).
    void setTarget(uint32_t* pixels, int width, int height);
    // Restricts drawing to a rectangle; null draws on the whole target.
    void setClip(const DeviceRect* rect);
    // Fills the whole target (the clip does not apply).
    void clear(uint32_t argb);

    // Triangles in target pixels (y down); texture coordinates 0..1. A null texture draws the
    // vertex colours alone. Pixels whose centres lie inside a triangle are drawn, with the top-left
    // rule for centres on an edge, so triangles sharing an edge never draw a pixel twice.
    void drawTriangles(const Texture* texture, BlendMode blend, const DeviceVertex* vertices, int vertexCount,
                       const int* indices, int indexCount);

    // How many pixels the triangles drawn so far covered (inside the clip), overlaps counted again.
    int64_t pixelsCovered() const { return mCovered; }

    // Spans are blended eight pixels at a time where the processor can (AVX2 on x86-64, the
    // default there), else four; both draw the same pixels. Off, four everywhere. Returns whether
    // eight are in use. For every rasterizer of the process.
    static bool setEightPixelGroups(bool on);

    // Target pixels to the RGBA bytes of an Image.
    static void toImage(const uint32_t* argb, int width, int height, Image& out);

private:
    struct Corner
    {
        int64_t x, y;  // pixels in 1/256 units
    };
    // The clip, half-open.
    struct Region
    {
        int x0, y0, x1, y1;
    };
    // Draws the convex polygon `corners` (3 or 4, in order round it) with its attributes taken from
    // the plane through vertices a, b, c.
    void fillConvex(const Region& region, const Corner* corners, int count, const DeviceVertex& a,
                    const DeviceVertex& b, const DeviceVertex& c, const Texture* texture, BlendMode blend);
    bool tryQuad(const Region& region, const int* tri, const DeviceVertex* vertices, const Texture* texture,
                 BlendMode blend);
    void fillTriangle(const Region& region, const DeviceVertex& a, const DeviceVertex& b, const DeviceVertex& c,
                      const Texture* texture, BlendMode blend);

    uint32_t* mPixels = nullptr;
    int mWidth = 0, mHeight = 0;
    int mClipX0 = 0, mClipY0 = 0, mClipX1 = 0, mClipY1 = 0;  // half-open
    int64_t mCovered = 0;
};

}  // namespace eng
