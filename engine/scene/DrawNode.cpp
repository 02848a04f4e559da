/*
 * Collects shapes as one shared list of points and triangle indices in the node's own space.
 * Segments add their own two triangles, while rectangles and polygons go through drawSolidPolygon.
 * Shapes pile up in call order until clear; draw transforms the points anew and sends all
 * triangles in one call.
 */
#include "engine/scene/DrawNode.h"

#include <algorithm>
#include <cmath>

namespace eng {

DrawNode* DrawNode::create()
{
    auto* node = new DrawNode();
    return autoreleaseIfInitialized(node, node->init());
}

int DrawNode::addPoint(const Vec2& position, const Color4F& color)
{
    mPoints.push_back(ColoredPoint{position, Color4B(color)});
    return int(mPoints.size()) - 1;
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color)
{
    const Vec2 along = to - from;
    const float length = std::sqrt(along.x * along.x + along.y * along.y);
    // A zero length would divide by zero below and has no direction to widen across.
    if (length <= 0.0f || radius <= 0.0f) return;
    // The line's normal, scaled to the radius: from (0,0) to (10,0) with radius 2 gives (0,10) *
    // 0.2 = (0,2), so the bar is 4 wide.
    const Vec2 side = Vec2(-along.y, along.x) * (radius / length);
    const int a = addPoint(from + side, color);
    const int b = addPoint(to + side, color);
    const int c = addPoint(from - side, color);
    const int d = addPoint(to - side, color);
    mIndices.insert(mIndices.end(), {a, b, c, b, d, c});
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color)
{
    const float minX = std::min(origin.x, destination.x), maxX = std::max(origin.x, destination.x);
    const float minY = std::min(origin.y, destination.y), maxY = std::max(origin.y, destination.y);
    // Four bars on the inside of the rectangle, so that it covers exactly its own area.
    drawSolidRect(Vec2(minX, maxY - 1), Vec2(maxX, maxY), color);
    drawSolidRect(Vec2(minX, minY), Vec2(maxX, minY + 1), color);
    // The side bars stop one unit short of the top and bottom bars; overlapping corners would
    // blend a translucent colour twice.
    drawSolidRect(Vec2(minX, minY + 1), Vec2(minX + 1, maxY - 1), color);
    drawSolidRect(Vec2(maxX - 1, minY + 1), Vec2(maxX, maxY - 1), color);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color)
{
    const Vec2 corners[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    drawSolidPolygon(corners, 4, color);
}

void DrawNode::drawPolygon(const Vec2* vertices, int count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor)
{
    drawSolidPolygon(vertices, count, fillColor);
    // Two points have no area to fill but still get a border.
    if (!vertices || count < 2 || borderWidth <= 0.0f) return;
    for (int i = 0; i < count; ++i) drawSegment(vertices[i], vertices[(i + 1) % count], borderWidth * 0.5f, borderColor);
}

void DrawNode::drawSolidPolygon(const Vec2* vertices, int count, const Color4F& color)
{
    if (!vertices || count < 3) return;
    const int first = addPoint(vertices[0], color);
    for (int i = 1; i < count; ++i) addPoint(vertices[i], color);
    // A fan from the first corner: right for the convex shapes this node is for.
    for (int i = 1; i + 1 < count; ++i) mIndices.insert(mIndices.end(), {first, first + i, first + i + 1});
}

void DrawNode::clear()
{
    mPoints.clear();
    mIndices.clear();
}

void DrawNode::draw(Renderer* renderer, const AffineTransform& transform, uint32_t)
{
    if (!renderer || mIndices.empty()) return;
    const unsigned opacity = getDisplayedOpacity();
    mScratch.resize(mPoints.size());
    for (size_t i = 0; i < mPoints.size(); ++i) {
        Color4B c = mPoints[i].color;
        // Only the scratch copy is faded, so the stored colour survives opacity changes. Alpha 200
        // at opacity 128 gives 25600 / 255 = 100, rounded down.
        c.a = uint8_t(c.a * opacity / 255);
        mScratch[i] = DrawVertex{transform.applyToPoint(mPoints[i].position), c, Vec2(0, 0)};
    }
    renderer->drawTriangles(nullptr, BlendMode::Normal, mScratch.data(), int(mScratch.size()), mIndices.data(),
                            int(mIndices.size()));
}

}  // namespace eng
