/*
 * Shows a sprite frame as one textured quad. Whatever picture a sprite is given ends up in
 * setSpriteFrame(SpriteFrame*), which stores the frame and takes the content size from it; a whole
 * texture is first wrapped in a frame that covers it. draw places the frame's rectangle inside the
 * content and leaves the vertices to fillQuad, which Scale9Sprite also uses for its cells.
 */
#include "engine/scene/Sprite.h"

#include "engine/base/Log.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

namespace eng {

Sprite* Sprite::create()
{
    auto* sprite = new Sprite();
    return autoreleaseIfInitialized(sprite, sprite->init());
}

Sprite* Sprite::create(const std::string& filename)
{
    auto* sprite = new Sprite();
    return autoreleaseIfInitialized(sprite, sprite->initWithFile(filename));
}

Sprite* Sprite::createWithTexture(Texture2D* texture)
{
    if (!texture) return nullptr;
    return createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect)
{
    // A null texture is passed on as a null frame, which makes initWithSpriteFrame fail.
    return createWithSpriteFrame(texture ? SpriteFrame::createWithTexture(texture, rect) : nullptr);
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame)
{
    auto* sprite = new Sprite();
    return autoreleaseIfInitialized(sprite, sprite->initWithSpriteFrame(frame));
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name)
{
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("Sprite: no sprite frame named [%s]", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

bool Sprite::init()
{
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Sprite::initWithFile(const std::string& filename)
{
    if (filename.empty()) return false;
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture || !init()) return false;
    setTexture(texture);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame)
{
    if (!frame || !init()) return false;
    // This call is virtual, so a Scale9Sprite goes through its own override here.
    setSpriteFrame(frame);
    return true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame)
{
    mFrame = frame;
    // Uses the untrimmed size, so layout and anchor do not depend on how much of the picture was
    // trimmed away.
    setContentSize(frame ? frame->getOriginalSize() : Size::ZERO);
}

void Sprite::setSpriteFrame(const std::string& name)
{
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    // An unknown name leaves the present frame and size untouched.
    if (!frame) {
        log("Sprite: no sprite frame named [%s]", name.c_str());
        return;
    }
    setSpriteFrame(frame);
}

void Sprite::setTexture(Texture2D* texture)
{
    setSpriteFrame(texture ? SpriteFrame::createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()))
                           : nullptr);
}

// Here area is in node space with y up, and source is in frame pixels with y down. The corners go
// top-left, top-right, bottom-left, bottom-right, and uvs must keep the same order. A flip swaps
// only the texture edges: a source from 0 to 32 flipped in x puts 32 at the left corners, while
// the quad itself stays put.
void Sprite::fillQuad(DrawVertex (&out)[4], const SpriteFrame& frame, const AffineTransform& transform,
                      const Rect& area, const Rect& source, const Color4B& color, bool flipX, bool flipY)
{
    float left = source.getMinX(), right = source.getMaxX();
    float top = source.getMinY(), bottom = source.getMaxY();
    if (flipX) std::swap(left, right);
    if (flipY) std::swap(top, bottom);
    const Vec2 corners[4] = {{area.getMinX(), area.getMaxY()}, {area.getMaxX(), area.getMaxY()},
                             {area.getMinX(), area.getMinY()}, {area.getMaxX(), area.getMinY()}};
    const Vec2 uvs[4] = {frame.textureCoordsAt(left, top), frame.textureCoordsAt(right, top),
                         frame.textureCoordsAt(left, bottom), frame.textureCoordsAt(right, bottom)};
    for (int i = 0; i < 4; ++i) out[i] = DrawVertex{transform.applyToPoint(corners[i]), color, uvs[i]};
}

void Sprite::draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags)
{
    if (!mFrame || !renderer) return;
    const Rect& rect = mFrame->getRect();
    const Size& size = getContentSize();
    // A trimmed frame sits inside its original size where its offset puts it.
    Vec2 offset = mFrame->getOffset();
    // Trimmed margins must mirror along with the picture. With content 100 wide, a rectangle of 60
    // and an offset of 5, x is 25 and 15 remain on the right; flipped, x is 15 and 25 remain.
    if (mFlippedX) offset.x = -offset.x;
    if (mFlippedY) offset.y = -offset.y;
    const float x = offset.x + (size.width - rect.size.width) * 0.5f;
    const float y = offset.y + (size.height - rect.size.height) * 0.5f;
    DrawVertex quad[4];
    fillQuad(quad, *mFrame, transform, Rect(x, y, rect.size.width, rect.size.height),
             Rect(0, 0, rect.size.width, rect.size.height), drawColor(), mFlippedX, mFlippedY);
    renderer->drawQuad(mFrame->getTexture(), mBlend, quad);
}

}  // namespace eng
