/*
 * Draws a frame as a three by three grid of quads that fills the content size. getCapInsets
 * settles the middle rectangle in frame pixels, and draw cuts the frame along its sides. The outer
 * columns and rows keep their source size while there is room, and the middle takes what is left.
 * Sprite::fillQuad builds the vertices of each cell.
 */
#include "engine/scene/Scale9Sprite.h"

#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

#include <algorithm>

namespace eng {

Scale9Sprite* Scale9Sprite::create()
{
    auto* sprite = new Scale9Sprite();
    // No frame is set yet, so draw returns early until one is given.
    return autoreleaseIfInitialized(sprite, sprite->init());
}

Scale9Sprite* Scale9Sprite::create(const std::string& filename, const Rect& capInsets)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return nullptr;
    return createWithSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize())),
                                 capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets)
{
    auto* sprite = new Scale9Sprite();
    sprite->mCapInsets = capInsets;
    return autoreleaseIfInitialized(sprite, sprite->initWithSpriteFrame(frame));
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets)
{
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    return frame ? createWithSpriteFrame(frame, capInsets) : nullptr;
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame)
{
    // Sprite::setSpriteFrame overwrites the content size with the frame's original size, so the
    // old one is saved first and put back. If either side was zero, the new frame's size stands.
    const Size kept = getContentSize();
    Sprite::setSpriteFrame(frame);
    if (kept.width > 0 && kept.height > 0) setContentSize(kept);
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) { mCapInsets = capInsets; }

Rect Scale9Sprite::getCapInsets() const
{
    SpriteFrame* frame = getSpriteFrame();
    if (!frame) return mCapInsets;
    const Size& size = frame->getRect().size;
    // Insets without a width or height count as unset: a 30 by 60 frame then gets a 10 by 20
    // middle at (10, 20).
    if (mCapInsets.size.width <= 0 || mCapInsets.size.height <= 0)
        return Rect(size.width / 3.0f, size.height / 3.0f, size.width / 3.0f, size.height / 3.0f);
    // Keep the middle inside the frame.
    const float x = std::clamp(mCapInsets.origin.x, 0.0f, size.width);
    const float y = std::clamp(mCapInsets.origin.y, 0.0f, size.height);
    // A middle 50 wide starting at x = 80 in a 100-pixel frame is cut to 20.
    return Rect(x, y, std::min(mCapInsets.size.width, size.width - x), std::min(mCapInsets.size.height, size.height - y));
}

void Scale9Sprite::draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags)
{
    SpriteFrame* frame = getSpriteFrame();
    if (!frame || !renderer) return;
    const Size& source = frame->getRect().size;
    const Rect middle = getCapInsets();
    const Size& size = getContentSize();
    // Frame columns and rows (top-left origin).
    const float fx[4] = {0, middle.getMinX(), middle.getMaxX(), source.width};
    const float fy[4] = {0, middle.getMinY(), middle.getMaxY(), source.height};
    // Caps keep their size; when the panel is smaller than both caps together they shrink
    // in proportion.
    float left = fx[1], right = source.width - fx[2];
    float top = fy[1], bottom = source.height - fy[2];
    if (left + right > size.width && left + right > 0) {
        // Caps of 30 and 10 in a panel 20 wide give k = 0.5 and become 15 and 5, which leaves the
        // middle column no width.
        const float k = size.width / (left + right);
        left *= k;
        right *= k;
    }
    if (top + bottom > size.height && top + bottom > 0) {
        const float k = size.height / (top + bottom);
        top *= k;
        bottom *= k;
    }
    // Node columns (left to right) and rows (top to bottom, y up).
    const float nx[4] = {0, left, size.width - right, size.width};
    // Row r spans ny[r + 1] up to ny[r]. A height of 100 with caps of 20 and 10 gives 100, 80, 10,
    // 0.
    const float ny[4] = {size.height, size.height - top, bottom, 0};
    const Color4B color = drawColor();
    const bool flipX = isFlippedX(), flipY = isFlippedY();
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const int sc = flipX ? 2 - col : col;
            const int sr = flipY ? 2 - row : row;
            const Rect area(nx[col], ny[row + 1], nx[col + 1] - nx[col], ny[row] - ny[row + 1]);
            const Rect src(fx[sc], fy[sr], fx[sc + 1] - fx[sc], fy[sr + 1] - fy[sr]);
            // A cell may be empty on either side: insets starting at x = 0 leave the first source
            // column without width, and shrunken caps leave no middle.
            if (area.size.width <= 0 || area.size.height <= 0 || src.size.width <= 0 || src.size.height <= 0) continue;
            DrawVertex quad[4];
            fillQuad(quad, *frame, transform, area, src, color, flipX, flipY);
            renderer->drawQuad(frame->getTexture(), getBlendMode(), quad);
        }
    }
}

}  // namespace eng
