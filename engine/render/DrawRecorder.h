// A renderer that draws nothing itself: it records what a subtree draws into a DrawList (clipping
// nodes visit their stencil and children through it) and hands off-screen work to the real one.
#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"

namespace eng {

class DrawRecorder : public Renderer
{
public:
    DrawRecorder(Renderer* target, DrawList& list) : mTarget(target), mList(list) {}

    void render(Scene*) override {}
    void drawTriangles(Texture2D* texture, BlendMode blend, const DrawVertex* vertices, int vertexCount,
                       const int* indices, int indexCount) override
    {
        mList.addTriangles(texture, blend, vertices, vertexCount, indices, indexCount);
    }
    void pushScissor(const Rect& worldRect) override { mList.pushScissor(worldRect); }
    void popScissor() override { mList.popScissor(); }
    Vec2 pixelScale() const override { return mTarget ? mTarget->pixelScale() : Vec2(1.0f, 1.0f); }
    bool renderToImage(const DrawList& list, const Rect& area, int width, int height, Image& out) override
    {
        return mTarget && mTarget->renderToImage(list, area, width, height, out);
    }

private:
    Renderer* mTarget;
    DrawList& mList;
};

}  // namespace eng
