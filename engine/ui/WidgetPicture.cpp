/*
 * Holds one sprite frame in two ready sprites, a plain one and a nine-slice one, and chooses
 * between them by a flag at draw time, so switching modes needs no reload. Loading resolves a name
 * to a frame and passes it to setFrame, which hands the same frame to both sprites. Colour and
 * opacity are set on the chosen sprite just before it draws, so one picture can be drawn
 * repeatedly with different looks.
 */
#include "engine/ui/WidgetPicture.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

namespace eng::ui {

WidgetPicture::WidgetPicture() : mSprite(Sprite::create()), mScale9Sprite(Scale9Sprite::create()) {}

bool WidgetPicture::load(const std::string& name, TextureResType type)
{
    // Stays null for an empty name, which clears the picture and returns false without logging.
    SpriteFrame* frame = nullptr;
    if (!name.empty()) {
        if (type == TextureResType::PLIST) {
            frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        } else if (Texture2D* texture = TextureCache::getInstance()->addImage(name)) {
            frame = SpriteFrame::createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
        }
        if (!frame) log("Widget: no picture [%s]", name.c_str());
    }
    setFrame(frame);
    return frame != nullptr;
}

void WidgetPicture::setFrame(SpriteFrame* frame)
{
    mFrame = frame;
    mSprite->setSpriteFrame(frame);
    mScale9Sprite->setSpriteFrame(frame);
}

Size WidgetPicture::getOriginalSize() const { return mFrame ? mFrame->getOriginalSize() : Size::ZERO; }

void WidgetPicture::setCapInsets(const Rect& insets)
{
    mCapInsets = insets;
    mScale9Sprite->setCapInsets(insets);
}

Rect WidgetPicture::getCapInsets() const { return mFrame ? mScale9Sprite->getCapInsets() : mCapInsets; }

void WidgetPicture::draw(Renderer* renderer, const AffineTransform& widgetTransform, const Rect& area,
                         const Color3B& color, uint8_t opacity, float zoom)
{
    if (!mFrame || !renderer || area.size.width <= 0 || area.size.height <= 0) return;
    // The rightmost factor acts first: the area's centre moves to the origin, zoom scales there,
    // then the centre moves back. For an area at (10, 20) sized 100x40 and zoom 1.1, local (0, 0)
    // goes to (-50, -20), (-55, -22), then (5, 18).
    AffineTransform t = widgetTransform * AffineTransform::makeTranslation(area.getMidX(), area.getMidY());
    if (zoom != 1.0f) t = t * AffineTransform::makeScale(zoom, zoom);
    t = t * AffineTransform::makeTranslation(-area.size.width * 0.5f, -area.size.height * 0.5f);
    if (mScale9) {
        mScale9Sprite->setContentSize(area.size);
        mScale9Sprite->setColor(color);
        mScale9Sprite->setOpacity(opacity);
        mScale9Sprite->draw(renderer, t, 0);
        return;
    }
    const Size own = mFrame->getOriginalSize();
    // Guards the divisions below.
    if (own.width <= 0 || own.height <= 0) return;
    mSprite->setColor(color);
    mSprite->setOpacity(opacity);
    mSprite->draw(renderer, t * AffineTransform::makeScale(area.size.width / own.width, area.size.height / own.height), 0);
}

void WidgetPicture::drawPart(Renderer* renderer, const AffineTransform& widgetTransform, const Rect& area,
                             float visible, bool fromRight, const Color3B& color, uint8_t opacity)
{
    visible = std::clamp(visible, 0.0f, 1.0f);
    if (!mFrame || !renderer || visible <= 0.0f) return;
    const float width = area.size.width * visible;
    // An area spanning x 10 to 210 with visible 0.25 gives a width of 50, starting at 10, or at
    // 160 from the right.
    const Rect shown(fromRight ? area.getMaxX() - width : area.getMinX(), area.getMinY(), width, area.size.height);
    if (mScale9) {
        draw(renderer, widgetTransform, shown, color, opacity);
        return;
    }
    // The source is cut by the same fraction as the area, so the picture is uncovered rather than
    // squeezed: 64 pixels at 0.25 show 16, starting at 0 or 48.
    const Size pixels = mFrame->getRect().size;
    const float sourceWidth = pixels.width * visible;
    const Rect source(fromRight ? pixels.width - sourceWidth : 0.0f, 0.0f, sourceWidth, pixels.height);
    DrawVertex quad[4];
    Sprite::fillQuad(quad, *mFrame, widgetTransform, shown, source, Color4B(color, opacity), false, false);
    renderer->drawQuad(mFrame->getTexture(), BlendMode::Normal, quad);
}

void WidgetPicture::drawSolidRect(Renderer* renderer, const AffineTransform& transform, const Rect& rect,
                                  const Color4B& color)
{
    if (!renderer || color.a == 0) return;
    // Corners go left then right along the maximum y edge, then the same along the minimum one,
    // not around the outline.
    const Vec2 corners[4] = {{rect.getMinX(), rect.getMaxY()}, {rect.getMaxX(), rect.getMaxY()},
                             {rect.getMinX(), rect.getMinY()}, {rect.getMaxX(), rect.getMinY()}};
    DrawVertex quad[4];
    for (int i = 0; i < 4; ++i) quad[i] = DrawVertex{transform.applyToPoint(corners[i]), color, Vec2::ZERO};
    renderer->drawQuad(nullptr, BlendMode::Normal, quad);
}

}  // namespace eng::ui
