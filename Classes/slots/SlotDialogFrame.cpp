/*
 * Sets up the common window in two steps: build dims the window and hangs the pictures and an
 * empty title plate in it, then addTitleAndClose fills in the text and adds the close button. The
 * returned struct only carries pointers between the two steps.
 */
#include "Classes/slots/SlotDialogFrame.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "engine/scene/Director.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMPanelFrame.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"

SlotDialogFrame SlotDialogFrame::build(eng::ui::Layout* window, const eng::Size& dialogSize, const eng::Size& innerSize,
                                       const eng::Vec2& innerAt, float titleY)
{
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    window->setContentSize(visible);
    window->setBackGroundColorType(eng::ui::Layout::BackGroundColorType::SOLID);
    window->setBackGroundColor(eng::Color3B::BLACK);
    window->setBackGroundColorOpacity(150);
    window->setPosition(eng::Vec2::ZERO);
    window->setTouchEnabled(true);
    // A popup that should appear at once has to call setVisible(true) after build.
    window->setVisible(false);

    SlotDialogFrame frame;
    frame.dialog = GMPanelFrame::addDialogPicture(window, dialogSize);
    frame.inner = GMPanelFrame::addInnerPicture(frame.dialog, innerSize, innerAt, true);
    // The plate hangs on the window, not on the dialog, so the title can be set even when dialog
    // is null.
    frame.title = GMPanelFrame::addTitlePlate(window, "", eng::Vec2(visible.width / 2, titleY), 30);
    return frame;
}

GMButtonFrame* SlotDialogFrame::addTitleAndClose(const std::string& titleText, const eng::Vec2& closeAt,
                                                 std::function<void()> onClose) const
{
    if (title) {
        if (auto* text = dynamic_cast<eng::Label*>(title->getChildByName(GMPanelFrame::kTitleLabel)))
            text->setString(titleText);
    }
    if (!dialog) return nullptr;
    GMButtonFrame* close = GMPanelFrame::createCloseButton(closeAt, [onClose] {
        // Calling an empty std::function throws, hence the test.
        if (onClose) onClose();
    });
    if (!close) return nullptr;
    close->setName("sys_close2.png");
    dialog->addChild(close);
    return close;
}
