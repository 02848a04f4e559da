#include "Classes/minigames/MiniPopupParts.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/text/Label.h"
#include "engine/ui/ImageView.h"

eng::ui::ImageView* MiniPopupParts::picture(const char* file, const eng::Size& size)
{
    eng::ui::ImageView* view = eng::ui::ImageView::create(file);
    if (!view) view = eng::ui::ImageView::create();
    if (size.width > 0 && size.height > 0) {
        view->setScale9Enabled(true);
        view->setContentSize(size);
    }
    return view;
}

eng::ui::ImageView* MiniPopupParts::dialog(eng::Node* popup, const eng::Size& size)
{
    eng::ui::ImageView* view = picture(kDialogPicture, size);
    view->setPosition(eng::Vec2(667, 360));
    popup->addChild(view);
    GMCommon::autoScaleNode(view);
    return view;
}

eng::ui::ImageView* MiniPopupParts::inner(eng::Node* dialog, const eng::Size& size, const eng::Vec2& at, bool fromCorner)
{
    eng::ui::ImageView* view = picture(kInnerPicture, size);
    if (fromCorner) view->setAnchorPoint(eng::Vec2::ZERO);
    view->setPosition(at);
    dialog->addChild(view);
    return view;
}

eng::Sprite* MiniPopupParts::title(eng::Node* dialog, const std::string& text, float y)
{
    eng::Sprite* plate = GMDialogParts::sprite(kKeySysDialog, "sys_title_com.png");
    plate->setPosition(eng::Vec2(dialog->getContentSize().width / 2, y));
    dialog->addChild(plate, 99);
    if (eng::Label* label = eng::Label::createWithTTF(text, kFontSystem3Bold, 32)) {
        label->setPosition(eng::Vec2(247.77f, 29.09f));
        plate->addChild(label);
    }
    return plate;
}

GMButtonFrame* MiniPopupParts::closeButton(eng::Node* dialog, const eng::Vec2& at, std::function<void()> onClose)
{
    GMButtonFrame* button = GMButtonFrame::create(kKeySysDialog, "sys_close2.png");
    button->setName("mini_popup_close");
    button->setPosition(at);
    button->addTouchEventListener([onClose](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        if (type == eng::ui::Widget::TouchEventType::ENDED) onClose();
    });
    dialog->addChild(button, 100);
    return button;
}

eng::ui::ImageView* MiniPopupParts::guideFrame(eng::Node* popup, const std::string& titleText, std::function<void()> onClose)
{
    eng::ui::ImageView* main = dialog(popup, eng::Size(kGuideWidth, kGuideHeight));
    eng::ui::ImageView* panel = inner(main, eng::Size(kGuideInnerWidth, kGuideInnerHeight), eng::Vec2(37, 31), true);
    title(main, titleText, kGuideTitleY);
    closeButton(main, eng::Vec2(1171.61f, 617.55f), std::move(onClose));
    return panel;
}
