// The pieces the settings, daily-bonus and invitation panels share: the large panel picture at a
// size of their own with its title strip, the inner background and the corner close button.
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
}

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
};
