#include "Classes/slots/SlotDialogFrame.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/GMImageManager.h"
#include "engine/scene/Director.h"
#include "Classes/ui/GMButtonFrame.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"

namespace {

eng::ui::ImageView* stretched(const char* file, const eng::Size& size)
{
    eng::ui::ImageView* view = eng::ui::ImageView::create(file);
    if (!view) return nullptr;
    view->setScale9Enabled(true);
    view->setContentSize(size);
    return view;
}

}  // namespace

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
    window->setVisible(false);

    SlotDialogFrame frame;
    eng::ui::ImageView* dialog = stretched("loading/load_sys_dialog4.png", dialogSize);
    eng::ui::ImageView* inner = stretched("loading/load_sys_dialog4c.png", innerSize);
    if (!dialog || !inner) return frame;
    dialog->setPosition(eng::Vec2(667, 360));
    GMCommon::autoScaleNode(dialog);
    window->addChild(dialog);
    inner->setAnchorPoint(eng::Vec2::ZERO);
    inner->setPosition(innerAt);
    dialog->addChild(inner);
    frame.dialog = dialog;
    frame.inner = inner;
    if ((frame.title = GMImageManager::getInstance()->sprite(kKeySysDialog, "sys_title_com.png"))) {
        frame.title->setPosition(eng::Vec2(visible.width / 2, titleY));
        window->addChild(frame.title, 99);
    }
    return frame;
}

GMButtonFrame* SlotDialogFrame::addTitleAndClose(const std::string& titleText, const eng::Vec2& closeAt,
                                                 std::function<void()> onClose) const
{
    if (title) {
        if (eng::Label* text = eng::Label::createWithTTF(titleText, kFontSystem3Bold, 30)) {
            text->setPosition(eng::Vec2(247.77f, 29.09f));
            title->addChild(text);
        }
    }
    if (!dialog) return nullptr;
    GMButtonFrame* close = GMButtonFrame::create(kKeySysDialog, "sys_close2.png");
    if (!close) return nullptr;
    close->setPressedActionEnabled(true);
    close->setZoomScale(0.05f);
    close->setPosition(closeAt);
    close->setName("sys_close2.png");
    close->addClickEventListener([onClose](eng::Ref*) {
        if (onClose) onClose();
    });
    dialog->addChild(close);
    return close;
}
