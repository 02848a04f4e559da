// A node that shows one sprite frame (or a whole texture): tinted by its colour and opacity,
// flippable, with normal or additive blending. An empty sprite draws nothing.
#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

namespace eng {

class Sprite : public Node
{
public:
    static Sprite* create();
    // A picture file through the texture cache; null when it cannot be loaded.
    static Sprite* create(const std::string& filename);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // From the shared sprite-frame cache; null when the name is unknown.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithFile(const std::string& filename);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // Shows the frame; the content size becomes the frame's original size. Null empties it.
    virtual void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& name);
    SpriteFrame* getSpriteFrame() const { return mFrame.get(); }
    bool isFrameDisplayed(SpriteFrame* frame) const { return frame == mFrame.get(); }
    // Shows the whole texture.
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return mFrame ? mFrame->getTexture() : nullptr; }

    void setFlippedX(bool flipped) { mFlippedX = flipped; }
    void setFlippedY(bool flipped) { mFlippedY = flipped; }
    bool isFlippedX() const { return mFlippedX; }
    bool isFlippedY() const { return mFlippedY; }
    void setBlendMode(BlendMode blend) { mBlend = blend; }
    BlendMode getBlendMode() const { return mBlend; }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

    // One quad of a frame: the node-space rectangle `area` (y up) shows the frame-pixel rectangle
    // `source` (top-left origin, y down). Nine-slice panels draw nine of these.
    static void fillQuad(DrawVertex (&out)[4], const SpriteFrame& frame, const AffineTransform& transform,
                         const Rect& area, const Rect& source, const Color4B& color, bool flipX, bool flipY);

protected:
    void addOwnTextures(std::vector<Texture2D*>& out) const override
    {
        if (Texture2D* texture = getTexture()) out.push_back(texture);
    }
    Sprite() = default;
    Color4B drawColor() const { return Color4B(getDisplayedColor(), getDisplayedOpacity()); }

private:
    RefPtr<SpriteFrame> mFrame;
    bool mFlippedX = false;
    bool mFlippedY = false;
    BlendMode mBlend = BlendMode::Normal;
};

}  // namespace eng
