/*
 * Builds a frame over a texture and turns points of the frame into texture coordinates. Both
 * factories end in init, which refuses a null texture and otherwise stores what it is given.
 */
#include "engine/scene/SpriteFrame.h"

namespace eng {

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect)
{
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize)
{
    auto* frame = new SpriteFrame();
    return autoreleaseIfInitialized(frame, frame->init(texture, rect, rotated, offset, originalSize));
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                       const Size& originalSize)
{
    if (!texture) return false;
    mTexture = texture;
    mRect = rect;
    mRotated = rotated;
    mOffset = offset;
    // An original size without positive area, such as the zeros parseNumbers gives for a text
    // without numbers, falls back to the rectangle's size.
    mOriginalSize = (originalSize.width > 0 && originalSize.height > 0) ? originalSize : rect.size;
    return true;
}

// For a turned frame at (10,20) of size 30x40 in a 100x100 texture, (0,0) gives (0.5,0.2) and
// (30,40) gives (0.1,0.5).
Vec2 SpriteFrame::textureCoordsAt(float frameX, float frameY) const
{
    const float texW = float(mTexture->getPixelsWide());
    const float texH = float(mTexture->getPixelsHigh());
    if (texW <= 0 || texH <= 0) return Vec2::ZERO;
    if (!mRotated) return Vec2((mRect.origin.x + frameX) / texW, (mRect.origin.y + frameY) / texH);
    // Stored a quarter turn clockwise: the frame's left column is the region's top row, read
    // from right to left.
    return Vec2((mRect.origin.x + mRect.size.height - frameY) / texW, (mRect.origin.y + frameX) / texH);
}

}  // namespace eng
