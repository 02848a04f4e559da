// A node that draws plain-colour shapes kept in its own space: segments with a width, rectangles
// (outlined or filled) and convex polygons, in colours with alpha. Also serves as a clipping
// stencil (a filled rectangle there takes the scissor path).
#pragma once

#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace eng {

class DrawNode : public Node
{
public:
    static DrawNode* create();

    // A bar from `from` to `to`, `radius` to either side of the line.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    // Outline of the rectangle with corners `origin` and `destination`, one unit wide.
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    // A convex polygon filled, with a border of `borderWidth` (0: none) drawn over its edges.
    void drawPolygon(const Vec2* vertices, int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawSolidPolygon(const Vec2* vertices, int count, const Color4F& color);
    void clear();

    // Triangles kept so far (tests).
    int getTriangleCount() const { return int(mIndices.size() / 3); }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    DrawNode() = default;

private:
    struct ColoredPoint
    {
        Vec2 position;
        Color4B color;
    };
    int addPoint(const Vec2& position, const Color4F& color);

    std::vector<ColoredPoint> mPoints;
    std::vector<int> mIndices;
    std::vector<DrawVertex> mScratch;
};

}  // namespace eng
