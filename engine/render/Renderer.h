// What the director draws each frame through. `render` visits the scene graph; while visited,
// nodes hand their triangles to the drawing calls below in world design coordinates (y up).
#pragma once

#include <cstdint>

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"
#include "engine/render/BlendMode.h"

namespace eng {

class DrawList;
class Image;
class Scene;
class Texture2D;

struct DrawVertex
{
    Vec2 position;   // world design coordinates
    Color4B color;   // multiplies the texture
    Vec2 texCoords;  // 0..1, y down the texture
};

class Renderer
{
public:
    virtual ~Renderer() = default;
    virtual void render(Scene* scene) = 0;

    // A null texture draws plain colour. A renderer that only counts frames ignores these.
    virtual void drawTriangles(Texture2D* texture, BlendMode blend, const DrawVertex* vertices, int vertexCount,
                               const int* indices, int indexCount) {}
    // Corners in the order top-left, top-right, bottom-left, bottom-right of the picture.
    void drawQuad(Texture2D* texture, BlendMode blend, const DrawVertex (&corners)[4])
    {
        static constexpr int kQuadIndices[6] = {0, 1, 2, 1, 3, 2};
        drawTriangles(texture, blend, corners, 4, kQuadIndices, 6);
    }
    // Rectangular clipping: drawing is limited to the intersection of every pushed rectangle
    // (world design coordinates) until it is popped.
    virtual void pushScissor(const Rect& worldRect) {}
    virtual void popScissor() {}

    // Device pixels per design unit along x and y (masks are composited at the output's resolution).
    virtual Vec2 pixelScale() const { return Vec2(1.0f, 1.0f); }
    // Off-screen drawing for masks: draws `list` into a transparent picture of `width` x `height`
    // pixels that shows the design-space rectangle `area` (its top-left corner at pixel 0, 0),
    // straight alpha. False when this renderer draws nothing.
    virtual bool renderToImage(const DrawList& list, const Rect& area, int width, int height, Image& out)
    {
        return false;
    }
};

}  // namespace eng
