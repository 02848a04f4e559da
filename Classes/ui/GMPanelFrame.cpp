#include "Classes/ui/GMPanelFrame.h"

#include "Classes/core/GMConstants.h"
#include "Classes/ui/GMButtonFrameWithLabel.h"
#include "Classes/ui/GMDialog.h"
#include "Classes/ui/GMDialogParts.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "engine/scene/Sprite.h"

void GMPanelFrame::framePanel(GMDialog* dialog, const eng::Size& size, const std::string& title,
                              const eng::Vec2& titleStrip)
{
    dialog->loadTexture("loading/load_sys_dialog4.png");
    dialog->ignoreContentAdaptWithSize(false);
    dialog->setContentSize(size);
    dialog->setEnableCloseButton(false);
    dialog->setGMTitle(title);
    if (eng::Sprite* strip = dialog->getTitleStrip()) strip->setPosition(titleStrip);
}

GMImageViewFrame* GMPanelFrame::addInnerBackground(eng::Node* panel, const eng::Vec2& position, const eng::Size& size)
{
    GMImageViewFrame* inner = GMImageViewFrame::create();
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
