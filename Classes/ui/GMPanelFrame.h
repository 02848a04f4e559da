// The pieces of the large dialog frame ("load_sys_dialog4" with the inner "load_sys_dialog4c", the
// title plate and the "sys_close2" corner button) that the dialogs, the account panels and the
// mini-game and slot popups share, each at a size and places of its own.
#pragma once

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

#include <functional>
#include <string>

class GMButtonFrameWithLabel;
class GMDialog;
class GMImageViewFrame;
namespace eng {
class Node;
class Sprite;
namespace ui {
class ImageView;
}
}  // namespace eng

class GMPanelFrame
{
public:
    // The panel picture stretched to `size`, the cancel button off (the confirm button alone in the
    // centre), the title text and its strip at `titleStrip`.
    static void framePanel(GMDialog* dialog, const eng::Size& size, const std::string& title,
                           const eng::Vec2& titleStrip);
    // The panel's inner background picture, anchored at its lower left corner.
    static GMImageViewFrame* addInnerBackground(eng::Node* panel, const eng::Vec2& position, const eng::Size& size);
    // The "sys_close2.png" button with the buttons' touch rule; `onClose` runs on release.
    static GMButtonFrameWithLabel* createCloseButton(const eng::Vec2& position, std::function<void()> onClose);

    // For popups that are plain nodes (mini games, slots): the dialog picture stretched to `size`
    // at the screen's centre (667, 360), scaled to the device; never null.
    static eng::ui::ImageView* addDialogPicture(eng::Node* popup, const eng::Size& size, int zOrder = 0);
    // The inner picture stretched to `size` on the dialog picture: centred at `at`, or with its
    // lower left corner there.
    static eng::ui::ImageView* addInnerPicture(eng::Node* dialog, const eng::Size& size, const eng::Vec2& at,
                                               bool fromCorner);
    // The title plate "sys_title_com.png" at `at` (z-level 99) with `text` in bold at `fontSize`
    // (the label is named kTitleLabel); never null.
    static constexpr char kTitleLabel[] = "title";
    static eng::Sprite* addTitlePlate(eng::Node* parent, const std::string& text, const eng::Vec2& at, float fontSize);
};
