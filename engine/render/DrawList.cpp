/*
 * Records drawing as a row of commands, with the geometry of all of them appended to two shared
 * arrays. A triangle command holds its ranges in those arrays, and its indices count from its own
 * first vertex, so a reader has to add firstVertex. isSingleRectangle and sameAs work on the
 * recording alone, without drawing anything.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Texture2D.h"

namespace eng {

// Clearing a vector keeps its capacity, so a list that is refilled again and again stops
// allocating once it has grown.
void DrawList::clear()
{
    mCommands.clear();
    mVertices.clear();
    mIndices.clear();
}

void DrawList::addTriangles(Texture2D* texture, BlendMode blend, const DrawVertex* vertices, int vertexCount,
                            const int* indices, int indexCount)
{
    if (!vertices || !indices || vertexCount <= 0 || indexCount <= 0) return;
    Command command;
    command.kind = Command::Kind::Triangles;
    command.blend = blend;
    command.texture = texture;
    // Kept beside the pointer so that sameAs can tell when the same texture object has changed in
    // between.
    command.textureRevision = texture ? texture->getRevision() : 0;
    // Both starts are read before the arrays grow. After one quad of 4 vertices and 6 indices, the
    // next command starts at 4 and 6, and its index 0 means vertex 4.
    command.firstVertex = int(mVertices.size());
    command.vertexCount = vertexCount;
    command.firstIndex = int(mIndices.size());
    mVertices.insert(mVertices.end(), vertices, vertices + vertexCount);
    for (int i = 0; i < indexCount; ++i)
        if (indices[i] >= 0 && indices[i] < vertexCount) mIndices.push_back(indices[i]);
    command.indexCount = int(mIndices.size()) - command.firstIndex;
    if (command.indexCount > 0) mCommands.push_back(command);
}

// Scissor changes share the command array with the triangles, which keeps their order relative to
// the drawing they clip.
void DrawList::pushScissor(const Rect& rect)
{
    Command command;
    command.kind = Command::Kind::PushScissor;
    command.scissor = rect;
    mCommands.push_back(command);
}

void DrawList::popScissor()
{
    Command command;
    command.kind = Command::Kind::PopScissor;
    mCommands.push_back(command);
}

Rect DrawList::bounds() const
{
    if (mVertices.empty()) return Rect::ZERO;
    // Starts from a real vertex, not from 0, or a shape lying between x 100 and 200 would get a
    // box reaching back to 0.
    float minX = mVertices[0].position.x, maxX = minX, minY = mVertices[0].position.y, maxY = minY;
    for (const DrawVertex& v : mVertices) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

bool DrawList::isSingleRectangle(Rect& rect) const
{
    // A scissor change counts as a command too, so a quad recorded with its own clipping is
    // refused.
    if (mCommands.size() != 1 || mCommands[0].kind != Command::Kind::Triangles) return false;
    const Command& c = mCommands[0];
    if (c.vertexCount != 4 || c.indexCount != 6) return false;
    const Rect box = bounds();
    // Refusing a flat box here also keeps boxArea above zero for the relative comparison at the
    // end.
    if (box.size.width <= 0 || box.size.height <= 0) return false;
    constexpr float kSlack = 0.001f;
    auto onEdge = [&](float v, float lo, float hi) { return std::fabs(v - lo) < kSlack || std::fabs(v - hi) < kSlack; };
    for (int i = 0; i < 4; ++i) {
        const Vec2& p = mVertices[size_t(c.firstVertex + i)].position;
        if (!onEdge(p.x, box.getMinX(), box.getMaxX()) || !onEdge(p.y, box.getMinY(), box.getMaxY())) return false;
    }
    // Four corners of the box: the two triangles must cover it (no bow tie, nothing doubled).
    float area = 0.0f;
    for (int t = 0; t < 2; ++t) {
        const Vec2& a = mVertices[size_t(c.firstVertex + mIndices[size_t(c.firstIndex + t * 3)])].position;
        const Vec2& b = mVertices[size_t(c.firstVertex + mIndices[size_t(c.firstIndex + t * 3 + 1)])].position;
        const Vec2& d = mVertices[size_t(c.firstVertex + mIndices[size_t(c.firstIndex + t * 3 + 2)])].position;
        // Half the cross product of two sides is the triangle's area. In a 10 by 4 box each half
        // gives 20, together 40; a triangle that names one corner twice adds 0 and leaves the sum
        // short.
        area += std::fabs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    const float boxArea = box.size.width * box.size.height;
    if (std::fabs(area - boxArea) > boxArea * 0.001f) return false;
    rect = box;
    return true;
}

bool DrawList::sameAs(const DrawList& other) const
{
    // Equal sizes are settled first because the loops below use one counter for both lists. The
    // comparison goes by position, so the same triangles recorded in another order count as
    // different.
    if (mCommands.size() != other.mCommands.size() || mVertices.size() != other.mVertices.size() ||
        mIndices.size() != other.mIndices.size())
        return false;
    for (size_t i = 0; i < mCommands.size(); ++i) {
        const Command& a = mCommands[i];
        const Command& b = other.mCommands[i];
        if (a.kind != b.kind || a.blend != b.blend || a.texture != b.texture || a.textureRevision != b.textureRevision ||
            a.vertexCount != b.vertexCount || a.indexCount != b.indexCount || a.scissor != b.scissor)
            return false;
    }
    for (size_t i = 0; i < mVertices.size(); ++i) {
        const DrawVertex& a = mVertices[i];
        const DrawVertex& b = other.mVertices[i];
        if (a.position != b.position || a.color != b.color || a.texCoords != b.texCoords) return false;
    }
    return mIndices == other.mIndices;
}

}  // namespace eng
