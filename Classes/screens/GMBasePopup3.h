// One of the header bar's bottom popups: a sprite without a picture that holds an account panel
// and shows or hides it with itself.
#pragma once

#include "engine/scene/Sprite.h"

namespace eng {
class Event;
class Touch;
}  // namespace eng

class GMBasePopup3 : public eng::Sprite
{
public:
    static GMBasePopup3* create();

    bool init() override;
    // The children follow the popup's own visibility.
    void setVisible(bool visible) override;

protected:
    GMBasePopup3() = default;

private:
    // Claims (and swallows) a touch on the popup while it shows; its box is the empty size of a
    // sprite without a picture, so that is only a touch right on its position.
    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
};
