// An on/off switch of two pictures, only the one of the current state shown. A completed touch
// on the shown picture flips the state and then runs the call-back; setting the state from code
// runs nothing.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"

class GMImageViewFrame;

class GMSwitchFrame : public eng::Node
{
public:
    using SwitchCallback = std::function<void(bool)>;

    static constexpr float kPressScale = 1.05f;

    // No pictures, state off.
    static GMSwitchFrame* create();
    bool init() override;

    virtual SwitchCallback getCallBackOnSwitch() const { return callBackOnSwitch; }
    virtual void setCallBackOnSwitch(const SwitchCallback& callback) { callBackOnSwitch = callback; }
    virtual bool getstateOn() const { return stateOn; }

    // Shows the picture of the state (a picture not set yet is skipped); no call-back.
    void setStateOn(bool on);
    // Whether the pictures take touches; their look stays.
    void setEnabled(bool enabled);
    void setFrameOn(const std::string& sheetKey, const std::string& frameName);
    void setFrameOff(const std::string& sheetKey, const std::string& frameName);

    GMImageViewFrame* getFrameOn() const { return mFrameOn; }
    GMImageViewFrame* getFrameOff() const { return mFrameOff; }

protected:
    GMSwitchFrame() = default;

private:
    GMImageViewFrame* makePicture(GMImageViewFrame* old, const std::string& sheetKey, const std::string& frameName);
    void onPictureTouch(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

    GMImageViewFrame* mFrameOn = nullptr;   // child
    GMImageViewFrame* mFrameOff = nullptr;  // child
    SwitchCallback callBackOnSwitch;
    bool stateOn = false;
};
