// A node whose children show only where its stencil node is opaque enough (or, inverted, only
// where it is not). The stencil is drawn off screen and the children masked by it on the CPU; the
// masked picture is kept and drawn again as one quad until the stencil, the children or their
// looks change. A stencil that is one axis-aligned rectangle clips with the scissor instead.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"
#include "engine/scene/Texture2D.h"

namespace eng {

class ClippingNode : public Node
{
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    bool init() override;
    virtual bool init(Node* stencil);

    // The stencil is drawn with this node's transform. It may also be added as a child, and is
    // then drawn like any other child as well (a round mask doubling as the avatar's backdrop).
    // The content size becomes the stencil's.
    virtual void setStencil(Node* stencil);
    Node* getStencil() const { return mStencil.get(); }
    // A stencil pixel counts where its alpha exceeds the threshold (0..1). At 1 or above every
    // pixel the stencil's triangles cover counts, whatever its alpha.
    void setAlphaThreshold(float threshold) { mAlphaThreshold = threshold; }
    float getAlphaThreshold() const { return mAlphaThreshold; }
    // Inverted: the children show only outside the stencil.
    void setInverted(bool inverted) { mInverted = inverted; }
    bool isInverted() const { return mInverted; }

    void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;
    // The stencil's textures: they are drawn into the mask.
    void markOwnTextures(std::vector<Texture2D*>& out) const override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;

    // How many times the masked picture has been made (tests check that an unchanged node reuses it).
    int getCompositeCount() const { return mCompositeCount; }

protected:
    ClippingNode() = default;

private:
    bool stencilIsChild() const { return mStencil && mStencil->getParent() == this; }
    void visitChildren(Renderer* renderer, const AffineTransform& transform, uint32_t flags);
    bool stencilCoverageIsGeometry() const;
    bool composite(Renderer* renderer, const Rect& area, int width, int height);

    RefPtr<Node> mStencil;
    float mAlphaThreshold = 1.0f;
    bool mInverted = false;

    // What the stencil and the children drew this frame (relative to this node's origin), and
    // what they drew when the kept picture was made.
    DrawList mStencilList, mContentList;
    DrawList mCachedStencil, mCachedContent;
    Rect mCachedArea;
    Vec2 mCachedScale;
    float mCachedThreshold = -1.0f;
    bool mCachedInverted = false;
    bool mCacheValid = false;
    RefPtr<Texture2D> mResult;
    int mCompositeCount = 0;
};

}  // namespace eng
