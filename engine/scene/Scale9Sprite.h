// A nine-slice picture: the corners keep their size, the edges stretch along one axis and the
// middle both ways, to fill the content size. Cap insets name the middle rectangle of the frame
// (pixels, top-left origin); by default it is the middle third of each side.
#pragma once

#include <string>

#include "engine/scene/Sprite.h"

namespace eng {

class Scale9Sprite : public Sprite
{
public:
    static Scale9Sprite* create();
    static Scale9Sprite* create(const std::string& filename, const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect::ZERO);

    // Keeps the content size already given (a panel keeps its size when its picture changes).
    void setSpriteFrame(SpriteFrame* frame) override;
    // Rect::ZERO restores the default middle third.
    void setCapInsets(const Rect& capInsets);
    Rect getCapInsets() const;
    void setPreferredSize(const Size& size) { setContentSize(size); }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    Scale9Sprite() = default;

private:
    Rect mCapInsets;  // as given; ZERO means the default
};

}  // namespace eng
