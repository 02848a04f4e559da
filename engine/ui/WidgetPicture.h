// One picture of a widget (a button's normal face, a slider's bar, an edit box's background): a
// sprite frame drawn plain or nine-sliced into a rectangle of the widget. It is not a child of
// the widget, so the widget's children stay the caller's own and removing them keeps the look.
#pragma once

#include <string>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace eng {
class Renderer;
}

namespace eng::ui {

// Where a picture named by text comes from: a file through the texture cache, or a frame of the
// shared sprite-frame cache.
enum class TextureResType
{
    LOCAL,
    PLIST,
};

class WidgetPicture
{
public:
    WidgetPicture();

    // False (and the picture emptied) when the name resolves to nothing.
    bool load(const std::string& name, TextureResType type);
    void setFrame(SpriteFrame* frame);
    SpriteFrame* getFrame() const { return mFrame.get(); }
    bool empty() const { return !mFrame; }
    // Adds the texture the picture draws from, if any.
    void addTexture(std::vector<Texture2D*>& out) const
    {
        if (mFrame && mFrame->getTexture()) out.push_back(mFrame->getTexture());
    }
    // The frame's own size (zero when empty).
    Size getOriginalSize() const;

    void setScale9Enabled(bool enabled) { mScale9 = enabled; }
    bool isScale9Enabled() const { return mScale9; }
    void setCapInsets(const Rect& insets);
    Rect getCapInsets() const;

    // Draws the picture over `area` (widget space): a plain picture is stretched to it, a
    // nine-slice one fills it keeping its corners. `zoom` scales about the area's centre.
    void draw(Renderer* renderer, const AffineTransform& widgetTransform, const Rect& area, const Color3B& color,
              uint8_t opacity, float zoom = 1.0f);
    // Only the part `visible` (0..1 of the area, from its left or right) of a plain picture, as
    // loading bars fill; a nine-slice picture is drawn over the shortened area instead.
    void drawPart(Renderer* renderer, const AffineTransform& widgetTransform, const Rect& area, float visible,
                  bool fromRight, const Color3B& color, uint8_t opacity);

    // A plain rectangle of colour (backgrounds, scroll bars).
    static void drawSolidRect(Renderer* renderer, const AffineTransform& transform, const Rect& rect,
                              const Color4B& color);

private:
    RefPtr<SpriteFrame> mFrame;
    RefPtr<Sprite> mSprite;
    RefPtr<Scale9Sprite> mScale9Sprite;
    Rect mCapInsets;
    bool mScale9 = false;
};

}  // namespace eng::ui
