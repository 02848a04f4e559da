/*
 * Offers stateless helpers that assemble the shared dialog look. One group dresses a GMDialog or
 * adds to it, using its own background, title and strip; the other builds the same look from
 * separate pictures for popups that are plain nodes. Added parts belong to the node they are
 * placed on, and the returned pointers are for further adjustment. The close button is the
 * exception: it is returned without a parent and the caller has to add it.
 */
#include "Classes/ui/GMPanelFrame.h"

#include "Classes/core/GMConstants.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMDialog.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "Classes/core/GMCommon.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/ImageView.h"

void GMPanelFrame::framePanel(GMDialog* dialog, const eng::Size& size, const std::string& title,
                              const eng::Vec2& titleStrip)
{
    dialog->loadTexture("loading/load_sys_dialog4.png");
    // Switched off before the size is set, so the panel takes the given size and not the
    // picture's.
    dialog->ignoreContentAdaptWithSize(false);
    dialog->setContentSize(size);
    dialog->setEnableCloseButton(false);
    dialog->setGMTitle(title);
    if (eng::Sprite* strip = dialog->getTitleStrip()) strip->setPosition(titleStrip);
}

GMImageViewFrame* GMPanelFrame::addInnerBackground(eng::Node* panel, const eng::Vec2& position, const eng::Size& size)
{
    GMImageViewFrame* inner = GMImageViewFrame::create();
    // Unlike addInnerPicture, this can return null, so callers have to test the result.
    if (!inner) return nullptr;
    inner->loadTexture("loading/load_sys_dialog4c.png");
    inner->ignoreContentAdaptWithSize(false);
    inner->setContentSize(size);
    inner->setAnchorPoint(eng::Vec2(0, 0));
    inner->setPosition(position);
    panel->addChild(inner);
    return inner;
}

GMButtonFrameWithLabel* GMPanelFrame::createCloseButton(const eng::Vec2& position, std::function<void()> onClose)
{
    GMButtonFrameWithLabel* button =
        GMButtonFrameWithLabel::create(kKeySysDialog, "sys_close2.png", kKeySysDialog, "sys_close2.png");
    if (!button) return nullptr;
    button->setPosition(position);
    GMDialogParts::onPress(button, std::move(onClose));
    return button;
}

namespace {

// Stretched to `size`; an empty size keeps the picture's own (a frame sized to zero would
// gather every part placed on it at its centre's one point).
eng::ui::ImageView* stretchedPicture(const char* file, const eng::Size& size)
{
    eng::ui::ImageView* view = eng::ui::ImageView::create(file);
    // Falls back to a view without a picture, so callers can place and return it without a null
    // test.
    if (!view) view = eng::ui::ImageView::create();
    // Both sides have to be positive: a size of (400, 0) also leaves the picture at its own size.
    if (size.width > 0 && size.height > 0) {
        view->setScale9Enabled(true);
        view->setContentSize(size);
    }
    return view;
}

}  // namespace

eng::ui::ImageView* GMPanelFrame::addDialogPicture(eng::Node* popup, const eng::Size& size, int zOrder)
{
    eng::ui::ImageView* view = stretchedPicture("loading/load_sys_dialog4.png", size);
    view->setPosition(eng::Vec2(667, 360));
    GMCommon::autoScaleNode(view);
    popup->addChild(view, zOrder);
    return view;
}

eng::ui::ImageView* GMPanelFrame::addInnerPicture(eng::Node* dialog, const eng::Size& size, const eng::Vec2& at,
                                                  bool fromCorner)
{
    eng::ui::ImageView* view = stretchedPicture("loading/load_sys_dialog4c.png", size);
    // Without this the view keeps its default anchor, and `at` then means its centre.
    if (fromCorner) view->setAnchorPoint(eng::Vec2::ZERO);
    view->setPosition(at);
    dialog->addChild(view);
    return view;
}

eng::Sprite* GMPanelFrame::addTitlePlate(eng::Node* parent, const std::string& text, const eng::Vec2& at, float fontSize)
{
    eng::Sprite* plate = GMDialogParts::sprite(kKeySysDialog, "sys_title_com.png");
    plate->setPosition(at);
    // The high z-level draws the plate over siblings with a lower one, whatever the order they are
    // added in.
    parent->addChild(plate, 99);
    if (eng::Label* label = eng::Label::createWithTTF(text, kFontSystem3Bold, fontSize)) {
        // The name lets a caller find the label on the plate later and change its text.
        label->setName(kTitleLabel);
        // Measured inside the plate, so it holds wherever the plate itself is put.
        label->setPosition(eng::Vec2(247.77f, 29.09f));
        plate->addChild(label);
    }
    return plate;
}
