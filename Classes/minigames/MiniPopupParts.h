// The pieces every mini-game popup is built from: the dimmed dialog picture with its inner panel,
// the title plate and the close button.
#pragma once

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

#include <functional>
#include <string>

class GMButtonFrame;

namespace eng {
class Node;
class Sprite;
namespace ui {
class ImageView;
}
}  // namespace eng

class MiniPopupParts
{
public:
    static constexpr char kDialogPicture[] = "loading/load_sys_dialog4.png";
    static constexpr char kInnerPicture[] = "loading/load_sys_dialog4c.png";
    // The guides' and trend popups' dialog and its inner panel (anchored at its lower left corner).
    static constexpr float kGuideWidth = 1191, kGuideHeight = 639;
    static constexpr float kGuideInnerWidth = 1117, kGuideInnerHeight = 532;
    static constexpr float kGuideTitleY = 624.58f;

    // A local picture stretched to `size` (zero: its own size).
    static eng::ui::ImageView* picture(const char* file, const eng::Size& size);
    // The dialog at (667, 360) on `popup`, scaled to the screen.
    static eng::ui::ImageView* dialog(eng::Node* popup, const eng::Size& size);
    // The inner panel on the dialog: centred at `at`, or with its lower left corner there.
    static eng::ui::ImageView* inner(eng::Node* dialog, const eng::Size& size, const eng::Vec2& at, bool fromCorner);
    // The title plate at (half the dialog's width, y), z 99, with the text in bold 32.
    static eng::Sprite* title(eng::Node* dialog, const std::string& text, float y);
    static GMButtonFrame* closeButton(eng::Node* dialog, const eng::Vec2& at, std::function<void()> onClose);
    // The guide and trend frame: dialog, inner panel at (37, 31), title and close; returns the
    // inner panel.
    static eng::ui::ImageView* guideFrame(eng::Node* popup, const std::string& titleText, std::function<void()> onClose);
};
