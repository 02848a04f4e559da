// The frame the slot scene's full-screen windows share: the window dims the whole screen and
// takes every touch, hidden at first; in it the large dialog picture, its inner background and the
// title strip above it.
#pragma once

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

#include <functional>
#include <string>

class GMButtonFrame;

namespace eng {
class Sprite;
namespace ui {
class ImageView;
class Layout;
}  // namespace ui
}  // namespace eng

struct SlotDialogFrame
{
    eng::ui::ImageView* dialog = nullptr;  // null when the pictures are missing
    eng::ui::ImageView* inner = nullptr;
    eng::Sprite* title = nullptr;          // on the window at z-level 99

    static SlotDialogFrame build(eng::ui::Layout* window, const eng::Size& dialogSize, const eng::Size& innerSize,
                                 const eng::Vec2& innerAt, float titleY = 690.72f);
    // The title's text (bold, 30) and the close button on the dialog picture, which runs `onClose`.
    GMButtonFrame* addTitleAndClose(const std::string& titleText, const eng::Vec2& closeAt,
                                    std::function<void()> onClose) const;
};
