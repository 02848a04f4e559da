/*
 * Builds the common look of the mini-game popups on top of GMPanelFrame. guideFrame puts a dialog
 * on the popup, hangs the inner panel, title plate and close button on that dialog, and returns
 * the inner panel for the caller to fill.
 */
#include "Classes/minigames/MiniPopupParts.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMPanelFrame.h"
#include "engine/text/Label.h"
#include "engine/ui/ImageView.h"

eng::ui::ImageView* MiniPopupParts::picture(const char* file, const eng::Size& size)
{
    eng::ui::ImageView* view = eng::ui::ImageView::create(file);
    // An empty view takes over when the file gives none, so the calls below have an object to work
    // on. A size with one side at zero, such as 200 by 0, is ignored like a zero size.
    if (!view) view = eng::ui::ImageView::create();
    if (size.width > 0 && size.height > 0) {
        view->setScale9Enabled(true);
        view->setContentSize(size);
    }
    return view;
}

eng::ui::ImageView* MiniPopupParts::dialog(eng::Node* popup, const eng::Size& size)
{
    return GMPanelFrame::addDialogPicture(popup, size);
}

eng::ui::ImageView* MiniPopupParts::inner(eng::Node* dialog, const eng::Size& size, const eng::Vec2& at, bool fromCorner)
{
    return GMPanelFrame::addInnerPicture(dialog, size, at, fromCorner);
}

eng::Sprite* MiniPopupParts::title(eng::Node* dialog, const std::string& text, float y)
{
    return GMPanelFrame::addTitlePlate(dialog, text, eng::Vec2(dialog->getContentSize().width / 2, y), 32);
}

GMButtonFrame* MiniPopupParts::closeButton(eng::Node* dialog, const eng::Vec2& at, std::function<void()> onClose)
{
    GMButtonFrame* button = GMPanelFrame::createCloseButton(at, std::move(onClose));
    if (!button) return nullptr;
    button->setName("mini_popup_close");
    dialog->addChild(button, 100);
    return button;
}

eng::ui::ImageView* MiniPopupParts::guideFrame(eng::Node* popup, const std::string& titleText, std::function<void()> onClose)
{
    eng::ui::ImageView* main = dialog(popup, eng::Size(kGuideWidth, kGuideHeight));
    // The panel is 1117 wide in a dialog of 1191, so 37 on the left leaves 37 on the right. Above
    // it 639 - 31 - 532 = 76 remain.
    eng::ui::ImageView* panel = inner(main, eng::Size(kGuideInnerWidth, kGuideInnerHeight), eng::Vec2(37, 31), true);
    title(main, titleText, kGuideTitleY);
    closeButton(main, eng::Vec2(1171.61f, 617.55f), std::move(onClose));
    return panel;
}
