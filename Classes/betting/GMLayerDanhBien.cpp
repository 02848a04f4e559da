/*
 * Dims the table with a black layer that fades in and out, and carries a close button that starts
 * the fade-out. Both fades run as actions on the layer itself and each stops the one before it, so
 * the last call decides whether the layer ends up shown or hidden. The layer is built hidden and
 * takes part in the table only after shadow_appearance.
 */
#include "Classes/betting/GMLayerDanhBien.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/ui/GMButtonFrame.h"
#include "Classes/ui/GMDialogParts.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"

GMLayerDanhBien* GMLayerDanhBien::create()
{
    auto* layer = new GMLayerDanhBien();
    return eng::autoreleaseIfInitialized(layer, layer->init());
}

bool GMLayerDanhBien::init()
{
    if (!eng::ui::Layout::init()) return false;
    const eng::Size size = eng::Director::getInstance()->getVisibleSize();
    setContentSize(size);

    mBtnClose = GMButtonFrame::create(kKeyPhom, "phom_btn_x2.png", kKeyPhom, "phom_btn_x2.png");
    if (mBtnClose) {
        mBtnClose->setName(kNameClose);
        mBtnClose->setCascadeOpacityEnabled(true);
        mBtnClose->setPosition(eng::Vec2(size.width - 100, 35));
        eng::Label* label = GMDialogParts::label(GMCommon::getInstance()->getStringforKey("btnClose"), kFontSystem3Bold, 30);
        const eng::Size button = mBtnClose->getContentSize();
        label->setPosition(eng::Vec2(button.width / 2, button.height / 2));
        const float room = button.width - 15;
        // Only a text wider than the button less 15 is squeezed, and only in width: on a button
        // 165 wide the room is 150, so a text of 200 gets a scale of 0.75.
        if (label->getContentSize().width > room) label->setScaleX(room / label->getContentSize().width);
        mBtnClose->addChild(label, 0, 0);
        GMCommon::autoScaleNode(mBtnClose);
        // Read after the screen fit, so that the press effect is relative to it: a rest scale of
        // 0.8 grows to 0.88 and returns to 0.8.
        const float rest = mBtnClose->getScale();
        GMButtonFrame* close = mBtnClose;
        mBtnClose->addTouchEventListener([this, close, rest](eng::Ref*, eng::ui::Widget::TouchEventType type) {
            // While the button's own opacity is under 200 the event is dropped, before either the
            // press effect or the closing.
            if (close->getOpacity() < 200) return;
            using Type = eng::ui::Widget::TouchEventType;
            // Every event other than the press itself, a move included, puts the rest scale back.
            close->setScale(type == Type::BEGAN ? rest * 1.1f : rest);
            if (type == Type::ENDED) shadow_disappearance();
        });
        addChild(mBtnClose);
    }

    setBackGroundColorType(BackGroundColorType::SOLID);
    setBackGroundColor(eng::Color3B::BLACK);
    setBackGroundColorOpacity(kShadeOpacity);
    setVisible(false);
    setPosition(eng::Vec2::ZERO);
    // Taking the touches keeps the table under the shade still.
    setTouchEnabled(true);
    return true;
}

void GMLayerDanhBien::shadow_appearance()
{
    // A fade-out still running would end in its Hide and take away the layer just shown.
    stopAllActions();
    setOpacity(0);
    setVisible(true);
    runAction(eng::FadeTo::create(kFadeSeconds, kShadeOpacity));
}

void GMLayerDanhBien::shadow_disappearance()
{
    if (!isVisible()) return;
    stopAllActions();
    // The fade starts from the present opacity, so a half-finished fade-in turns back without a
    // jump. Hide comes last, as the layer must stay visible while it fades.
    runAction(eng::Sequence::create(eng::FadeTo::create(kFadeSeconds, 0), eng::Hide::create()));
}
