// A recorded stretch of drawing: the triangles and scissor changes a subtree hands to the renderer,
// kept so that it can be drawn off screen later and compared with the next frame's (masks are
// composited again only when what they mask has changed).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/render/BlendMode.h"
#include "engine/render/Renderer.h"

namespace eng {

class Texture2D;

class DrawList
{
public:
    struct Command
    {
        enum class Kind : uint8_t { Triangles, PushScissor, PopScissor };
        Kind kind = Kind::Triangles;
        BlendMode blend = BlendMode::Normal;
        Texture2D* texture = nullptr;  // only valid during the frame it was recorded in
        uint64_t textureRevision = 0;  // what the texture showed then
        int firstVertex = 0, vertexCount = 0;
        int firstIndex = 0, indexCount = 0;
        Rect scissor;
    };

    void clear();
    bool empty() const { return mCommands.empty(); }
    void addTriangles(Texture2D* texture, BlendMode blend, const DrawVertex* vertices, int vertexCount,
                      const int* indices, int indexCount);
    void pushScissor(const Rect& rect);
    void popScissor();

    const std::vector<Command>& commands() const { return mCommands; }
    const std::vector<DrawVertex>& vertices() const { return mVertices; }
    const std::vector<int>& indices() const { return mIndices; }

    // The box around every recorded vertex (zero size when nothing was drawn).
    Rect bounds() const;
    // True when the list is one quad filling an axis-aligned rectangle, given back in `rect`.
    bool isSingleRectangle(Rect& rect) const;
    // Same triangles, textures showing the same pixels, same scissors.
    bool sameAs(const DrawList& other) const;

private:
    std::vector<Command> mCommands;
    std::vector<DrawVertex> mVertices;
    std::vector<int> mIndices;
};

}  // namespace eng
