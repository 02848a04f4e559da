// The kit's on/off control: the engine's switch with a call-back taking the new state, which
// clicks when the player flips it. A switch inside a hidden panel takes no touch.
#pragma once

#include "engine/ui/Switch.h"

#include <functional>

class GMSwitchButton : public eng::ui::Switch
{
public:
    using SwitchCallback = std::function<void(bool on)>;

    // Null when the engine's switch cannot be made.
    static GMSwitchButton* create(eng::SpriteFrame* mask, eng::SpriteFrame* on, eng::SpriteFrame* off,
                                  eng::SpriteFrame* thumb, eng::Label* onLabel, eng::Label* offLabel);

    virtual SwitchCallback getCallBackOnSwitch() const { return mCallBackOnSwitch; }
    virtual void setCallBackOnSwitch(SwitchCallback callback) { mCallBackOnSwitch = std::move(callback); }

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

protected:
    GMSwitchButton() = default;

private:
    void valueChanged();

    SwitchCallback mCallBackOnSwitch;
};
