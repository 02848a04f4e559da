/*
 * Clips children to a stencil in one of two ways, chosen anew on each visit. The stencil is first
 * recorded into a draw list; if that is a plain rectangle, the children draw straight to the
 * renderer under a scissor. Otherwise the children are recorded too, and composite masks their
 * picture, unless both lists and the settings match those of the kept picture. The lists are
 * relative to the node's origin, which is added back only when drawing. A stencil that is not a
 * child gets its enter, exit and cleanup calls from this node.
 */
#include "engine/scene/ClippingNode.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/DrawRecorder.h"
#include "engine/scene/Image.h"

namespace eng {
namespace {

// Masks larger than this (in pixels per side) are not composited: no screen needs one, and a
// runaway size must not exhaust memory.
constexpr int kMaxMaskSide = 4096;

Rect intersection(const Rect& a, const Rect& b)
{
    const float minX = std::max(a.getMinX(), b.getMinX()), maxX = std::min(a.getMaxX(), b.getMaxX());
    const float minY = std::max(a.getMinY(), b.getMinY()), maxY = std::min(a.getMaxY(), b.getMaxY());
    // Rectangles that only touch count as disjoint: spans 0..10 and 10..20 give minX = maxX = 10
    // and so Rect::ZERO, which visit takes as nothing to draw.
    if (maxX <= minX || maxY <= minY) return Rect::ZERO;
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace

ClippingNode* ClippingNode::create()
{
    auto* node = new ClippingNode();
    return autoreleaseIfInitialized(node, node->init());
}

ClippingNode* ClippingNode::create(Node* stencil)
{
    auto* node = new ClippingNode();
    return autoreleaseIfInitialized(node, node->init(stencil));
}

bool ClippingNode::init() { return init(nullptr); }

bool ClippingNode::init(Node* stencil)
{
    if (!Node::init()) return false;
    setStencil(stencil);
    return true;
}

void ClippingNode::setStencil(Node* stencil)
{
    if (stencil == mStencil.get()) return;
    // A stencil that is not a child still runs its actions while this node is on the stage.
    if (mStencil && !stencilIsChild() && mStencil->isRunning()) mStencil->onExit();
    mStencil = stencil;
    mCacheValid = false;
    if (!stencil) return;
    setContentSize(stencil->getContentSize());
    if (isRunning() && !stencilIsChild() && !stencil->isRunning()) stencil->onEnter();
}

void ClippingNode::onEnter()
{
    Node::onEnter();
    // The isRunning test keeps a stencil that has already been entered from being entered twice.
    if (mStencil && !stencilIsChild() && !mStencil->isRunning()) mStencil->onEnter();
}

void ClippingNode::onExit()
{
    if (mStencil && !stencilIsChild() && mStencil->isRunning()) mStencil->onExit();
    Node::onExit();
}

void ClippingNode::cleanup()
{
    if (mStencil && !stencilIsChild()) mStencil->cleanup();
    Node::cleanup();
}

void ClippingNode::visitChildren(Renderer* renderer, const AffineTransform& transform, uint32_t flags)
{
    sortAllChildren();
    // The children may change while drawn (a particle system removing itself): walk a copy.
    Vector<Node*> children(getChildren());
    for (Node* child : children) child->visit(renderer, transform, flags);
}

bool ClippingNode::stencilCoverageIsGeometry() const
{
    // At this threshold alpha plays no part, so even a textured or faint rectangle can use the
    // scissor.
    if (mAlphaThreshold >= 1.0f) return true;
    // Plain colour triangles opaque enough everywhere: their coverage is their geometry too.
    const float limit = mAlphaThreshold * 255.0f;
    for (const auto& c : mStencilList.commands())
        if (c.kind == DrawList::Command::Kind::Triangles && c.texture) return false;
    for (const DrawVertex& v : mStencilList.vertices())
        if (float(v.color.a) <= limit) return false;
    return true;
}

void ClippingNode::markOwnTextures(std::vector<Texture2D*>& out) const
{
    if (mStencil && !stencilIsChild()) mStencil->markTexturesInUse(out);
}

void ClippingNode::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags)
{
    if (!isVisible()) return;
    if (!mStencil || !renderer) {
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    const AffineTransform world = parentTransform * getNodeToParentTransform();
    // Stencil and children are recorded relative to this node's origin, so that moving the node
    // does not count as a change of what it shows.
    AffineTransform local = world;
    local.tx = local.ty = 0.0f;
    const Vec2 origin(world.tx, world.ty);

    mStencilList.clear();
    {
        DrawRecorder recorder(renderer, mStencilList);
        mStencil->visit(&recorder, local, parentFlags);
    }
    if (mStencilList.empty()) {
        // Nothing of the stencil is drawn: nothing shows, or (inverted) everything does.
        if (mInverted) visitChildren(renderer, world, parentFlags);
        return;
    }

    Rect rect;
    // A scissor can only keep what is inside it, so an inverted node goes through the mask even
    // for a rectangle.
    if (!mInverted && mStencilList.isSingleRectangle(rect) && stencilCoverageIsGeometry()) {
        // The rectangle was recorded relative to the node's origin, while the scissor and the
        // children here use world coordinates.
        rect.origin += origin;
        renderer->pushScissor(rect);
        visitChildren(renderer, world, parentFlags);
        renderer->popScissor();
        return;
    }

    mContentList.clear();
    {
        DrawRecorder recorder(renderer, mContentList);
        visitChildren(&recorder, local, parentFlags);
    }
    // Inverted, content may show anywhere outside the stencil, so the whole content area is
    // needed; otherwise only the overlap can show anything.
    Rect area = mInverted ? mContentList.bounds() : intersection(mStencilList.bounds(), mContentList.bounds());
    if (area.size.width <= 0 || area.size.height <= 0) return;

    // Whole device pixels, so that the picture lands pixel for pixel on the output.
    const Vec2 scale = renderer->pixelScale();
    if (scale.x <= 0 || scale.y <= 0) return;
    // The edges move outwards so that no partly covered pixel is lost. At scale 2, x from 1.3 to
    // 4.2 becomes 1.0 to 4.5, which makes the picture 7 pixels wide.
    const float minX = std::floor(area.getMinX() * scale.x) / scale.x;
    const float minY = std::floor(area.getMinY() * scale.y) / scale.y;
    const float maxX = std::ceil(area.getMaxX() * scale.x) / scale.x;
    const float maxY = std::ceil(area.getMaxY() * scale.y) / scale.y;
    area = Rect(minX, minY, maxX - minX, maxY - minY);
    // Rounded, not truncated: dividing by the scale and multiplying again can leave a value just
    // under the whole number.
    const int width = int(std::lround(area.size.width * scale.x));
    const int height = int(std::lround(area.size.height * scale.y));
    if (width <= 0 || height <= 0) return;
    if (width > kMaxMaskSide || height > kMaxMaskSide) {
        log("ClippingNode: a %dx%d mask is too large to draw", width, height);
        return;
    }

    // The node's position is not compared, so a node that only moves reuses its picture. Any
    // difference in area, scale, settings or recorded drawing makes a new one.
    const bool fresh = mCacheValid && mResult && area == mCachedArea && scale == mCachedScale &&
                       mAlphaThreshold == mCachedThreshold && mInverted == mCachedInverted &&
                       mStencilList.sameAs(mCachedStencil) && mContentList.sameAs(mCachedContent);
    if (!fresh) {
        // On failure nothing is drawn this frame, and the cached lists and settings stay as they
        // were.
        if (!composite(renderer, area, width, height)) return;
        // Swapped only after composite has read both lists. The swap avoids a copy, and the old
        // lists left in the members are cleared when next recorded into.
        std::swap(mStencilList, mCachedStencil);
        std::swap(mContentList, mCachedContent);
        mCachedArea = area;
        mCachedScale = scale;
        mCachedThreshold = mAlphaThreshold;
        mCachedInverted = mInverted;
        mCacheValid = true;
    }

    // The corner snaps to a device pixel, and the far edges are then found by adding the size.
    // Rounding them separately could stretch the quad by a pixel and blur the picture.
    const float x0 = std::round((origin.x + area.getMinX()) * scale.x) / scale.x;
    const float y0 = std::round((origin.y + area.getMinY()) * scale.y) / scale.y;
    const float x1 = x0 + area.size.width, y1 = y0 + area.size.height;
    const Color4B white = Color4B::WHITE;
    // Texture row 0 is the top of the picture, so v = 0 goes with the upper edge y1.
    const DrawVertex quad[4] = {{{x0, y1}, white, {0, 0}}, {{x1, y1}, white, {1, 0}},
                                {{x0, y0}, white, {0, 1}}, {{x1, y0}, white, {1, 1}}};
    renderer->drawQuad(mResult.get(), BlendMode::Normal, quad);
}

// Renders stencil and content over the same area at the same size, so that equal byte offsets mean
// the same pixel, then clears the content pixels the stencil rejects. Returns false if a rendering
// fails or no texture results.
bool ClippingNode::composite(Renderer* renderer, const Rect& area, int width, int height)
{
    Image mask, content;
    bool ok;
    const bool geometry = mAlphaThreshold >= 1.0f;
    if (geometry) {
        // Coverage only: the same triangles in opaque plain colour.
        DrawList shape;
        const auto& vertices = mStencilList.vertices();
        const auto& indices = mStencilList.indices();
        std::vector<DrawVertex> opaque;
        for (const auto& c : mStencilList.commands()) {
            if (c.kind != DrawList::Command::Kind::Triangles) continue;
            // The vertices are copied before being whitened, because the recorded list must keep
            // its real colours for later comparison with the next frame.
            opaque.assign(vertices.begin() + c.firstVertex, vertices.begin() + c.firstVertex + c.vertexCount);
            for (DrawVertex& v : opaque) v.color = Color4B::WHITE;
            shape.addTriangles(nullptr, BlendMode::Normal, opaque.data(), c.vertexCount, indices.data() + c.firstIndex,
                               c.indexCount);
        }
        ok = renderer->renderToImage(shape, area, width, height, mask);
    } else {
        ok = renderer->renderToImage(mStencilList, area, width, height, mask);
    }
    if (!ok || !renderer->renderToImage(mContentList, area, width, height, content)) return false;

    // A threshold of 0.5 gives 127, so alpha 128 is the first to count. With geometry, or a
    // threshold of 0 or below, the limit is 0 and alpha 0 still counts as outside.
    const int limit = geometry ? 0 : int(std::floor(std::max(0.0f, mAlphaThreshold) * 255.0f));
    const auto& m = mask.getData();
    auto& px = content.getData();
    for (size_t i = 3; i < px.size() && i < m.size(); i += 4) {
        const bool inside = int(m[i]) > limit;
        // Clears pixels inside the stencil when inverted, and those outside it when not.
        if (inside == mInverted) px[i - 3] = px[i - 2] = px[i - 1] = px[i] = 0;
    }
    if (mResult) mResult->updateWithImage(std::move(content));
    else mResult = Texture2D::createWithImage(std::move(content));
    ++mCompositeCount;
    return mResult != nullptr;
}

}  // namespace eng
