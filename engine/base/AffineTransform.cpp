/*
 * Composes, inverts and applies 2D affine transforms, treating (a, b) and (c, d) as the columns of
 * the matrix and (tx, ty) as the offset.
 */
#include "engine/base/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace eng {

AffineTransform AffineTransform::makeRotation(float radians)
{
    float s = std::sin(radians), co = std::cos(radians);
    return {co, s, -s, co, 0, 0};
}

AffineTransform AffineTransform::operator*(const AffineTransform& r) const
{
    return {a * r.a + c * r.b,   b * r.a + d * r.b,   a * r.c + c * r.d,
            b * r.c + d * r.d,   a * r.tx + c * r.ty + tx, b * r.tx + d * r.ty + ty};
}

// All four corners are mapped because a rotation can make any of them the extreme one: a 2 by 1
// rectangle at the origin turned by 90 degrees spans x -1..0 and y 0..2.
Rect AffineTransform::applyToRect(const Rect& r) const
{
    Vec2 p1 = applyToPoint({r.getMinX(), r.getMinY()});
    Vec2 p2 = applyToPoint({r.getMaxX(), r.getMinY()});
    Vec2 p3 = applyToPoint({r.getMinX(), r.getMaxY()});
    Vec2 p4 = applyToPoint({r.getMaxX(), r.getMaxY()});
    float minX = std::min({p1.x, p2.x, p3.x, p4.x}), maxX = std::max({p1.x, p2.x, p3.x, p4.x});
    float minY = std::min({p1.y, p2.y, p3.y, p4.y}), maxY = std::max({p1.y, p2.y, p3.y, p4.y});
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::getInverse() const
{
    float det = a * d - b * c;
    if (det == 0.0f || !std::isfinite(det)) return IDENTITY;
    float k = 1.0f / det;
    // The offset is undone through the inverted matrix: scale 2 with tx 10 gives scale 0.5 with tx
    // -5.
    return {k * d, -k * b, -k * c, k * a, k * (c * ty - d * tx), k * (b * tx - a * ty)};
}

}  // namespace eng
