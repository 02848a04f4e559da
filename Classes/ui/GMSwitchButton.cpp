/*
 * Builds the engine's switch from ready parts and routes its value event to valueChanged, which
 * passes the new state to the owner's call-back.
 */
#include "Classes/ui/GMSwitchButton.h"

#include "Classes/core/GMAudio.h"

GMSwitchButton* GMSwitchButton::create(eng::SpriteFrame* mask, eng::SpriteFrame* on, eng::SpriteFrame* off,
                                       eng::SpriteFrame* thumb, eng::Label* onLabel, eng::Label* offLabel)
{
    auto* button = new GMSwitchButton();
    if (!button->initWithParts(mask, on, off, thumb, onLabel, offLabel)) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    // The listener is stored in the button itself, so a counted reference here would keep the
    // button alive for good.
    button->addEventListener([button](eng::Ref*, EventType) { button->valueChanged(); });
    return button;
}

bool GMSwitchButton::onTouchBegan(eng::Touch* touch, eng::Event* event)
{
    // Inside a hidden panel the switch must not react.
    if (!isAncestorsVisible(this)) return false;
    return Switch::onTouchBegan(touch, event);
}

void GMSwitchButton::valueChanged()
{
    // Without a call-back the flip is silent too.
    if (!mCallBackOnSwitch) return;
    mCallBackOnSwitch(isOn());
    GMAudio::getInstance()->buttonClick();
}
