// A 2D affine transform: x' = a·x + c·y + tx, y' = b·x + d·y + ty. `A * B` applies B first, then A,
// so a node's world transform is parentToWorld * nodeToParent.
#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"

namespace eng {

struct AffineTransform
{
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;

    static const AffineTransform IDENTITY;

    static AffineTransform makeTranslation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform makeScale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Counter-clockwise by the angle in radians (the mathematical sense).
    static AffineTransform makeRotation(float radians);

    AffineTransform operator*(const AffineTransform& rhs) const;
    Vec2 applyToPoint(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The bounding box of the transformed rectangle.
    Rect applyToRect(const Rect& r) const;
    // The inverse; a transform that cannot be inverted (zero scale) gives the identity.
    AffineTransform getInverse() const;
    bool isIdentity() const { return *this == IDENTITY; }

    bool operator==(const AffineTransform& o) const
    {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }
};

inline const AffineTransform AffineTransform::IDENTITY{1, 0, 0, 1, 0, 0};

}  // namespace eng
