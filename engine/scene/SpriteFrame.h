// One picture of a sprite sheet: its texture, the rectangle it occupies there (in pixels, size as
// shown), whether it is stored turned a quarter clockwise, and its trim offset and original size.
#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Texture2D.h"

namespace eng {

class SpriteFrame : public Ref
{
public:
    // rect.origin is the top-left corner in the texture (y down), rect.size the unturned size.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                          const Size& originalSize);

    Texture2D* getTexture() const { return mTexture.get(); }
    const Rect& getRect() const { return mRect; }
    bool isRotated() const { return mRotated; }
    const Vec2& getOffset() const { return mOffset; }
    const Size& getOriginalSize() const { return mOriginalSize; }

    // Texture coordinates (0..1) of a point of the frame given in frame pixels from its top-left
    // corner, accounting for a turned frame.
    Vec2 textureCoordsAt(float frameX, float frameY) const;

protected:
    SpriteFrame() = default;
    bool init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize);

private:
    RefPtr<Texture2D> mTexture;
    Rect mRect;
    bool mRotated = false;
    Vec2 mOffset;
    Size mOriginalSize;
};

}  // namespace eng
