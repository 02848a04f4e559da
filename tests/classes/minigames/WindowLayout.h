// Boxes of nodes in world space, for the checks that two things a player sees do not lie on each
// other.
#pragma once

#include "engine/base/Rect.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace layouttest {

// A node's box in world space (the nodes checked here are not turned).
inline eng::Rect worldBox(eng::Node* node)
{
    const eng::Rect box = node->getBoundingBox();
    eng::Node* parent = node->getParent();
    const eng::Vec2 a = parent->convertToWorldSpace(box.origin);
    const eng::Vec2 b = parent->convertToWorldSpace(box.origin + eng::Vec2(box.size.width, box.size.height));
    return eng::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

inline ::testing::AssertionResult apart(eng::Node* a, eng::Node* b)
{
    if (!a || !b) return ::testing::AssertionFailure() << "missing node";
    const eng::Rect ra = worldBox(a), rb = worldBox(b);
    if (!ra.intersectsRect(rb)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << ra.getMinX() << "," << ra.getMinY() << ")-(" << ra.getMaxX() << ","
                                         << ra.getMaxY() << ") meets (" << rb.getMinX() << "," << rb.getMinY() << ")-("
                                         << rb.getMaxX() << "," << rb.getMaxY() << ")";
}

}  // namespace layouttest
