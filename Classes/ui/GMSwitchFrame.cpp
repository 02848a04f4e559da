/*
 * Keeps two touchable pictures as children and shows the one that matches stateOn. Both setters
 * build their picture through makePicture, which wires its touches to onPictureTouch. A finished
 * touch goes from there through setStateOn to the call-back.
 */
#include "Classes/ui/GMSwitchFrame.h"

#include "Classes/ui/GMImageViewFrame.h"

GMSwitchFrame* GMSwitchFrame::create()
{
    auto* control = new GMSwitchFrame();
    return eng::autoreleaseIfInitialized(control, control->init());
}

bool GMSwitchFrame::init()
{
    if (!eng::Node::init()) return false;
    setStateOn(false);
    return true;
}

void GMSwitchFrame::setStateOn(bool on)
{
    if (mFrameOn) mFrameOn->setVisible(on);
    if (mFrameOff) mFrameOff->setVisible(!on);
    stateOn = on;
}

// Reaches only the pictures set so far. makePicture turns touches on for a new one, so a disabled
// switch must be disabled again after setFrameOn or setFrameOff.
void GMSwitchFrame::setEnabled(bool enabled)
{
    if (mFrameOn) mFrameOn->setTouchEnabled(enabled);
    if (mFrameOff) mFrameOff->setTouchEnabled(enabled);
}

GMImageViewFrame* GMSwitchFrame::makePicture(GMImageViewFrame* old, const std::string& sheetKey,
                                             const std::string& frameName)
{
    // The parent may hold the last reference, so old is not used after this. The callers overwrite
    // their member with the result, null included.
    if (old) old->removeFromParent();
    GMImageViewFrame* picture = GMImageViewFrame::create(sheetKey, frameName);
    if (!picture) return nullptr;
    picture->setPosition(0, 0);
    addChild(picture);
    picture->setTouchEnabled(true);
    picture->addTouchEventListener(
        [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) { onPictureTouch(sender, type); });
    return picture;
}

void GMSwitchFrame::setFrameOn(const std::string& sheetKey, const std::string& frameName)
{
    mFrameOn = makePicture(mFrameOn, sheetKey, frameName);
    // Applies the current state to the new picture, which would otherwise show next to the other
    // one.
    setStateOn(stateOn);
}

void GMSwitchFrame::setFrameOff(const std::string& sheetKey, const std::string& frameName)
{
    mFrameOff = makePicture(mFrameOff, sheetKey, frameName);
    setStateOn(stateOn);
}

void GMSwitchFrame::onPictureTouch(eng::Ref* sender, eng::ui::Widget::TouchEventType type)
{
    auto* picture = static_cast<GMImageViewFrame*>(sender);
    switch (type)
    {
    case eng::ui::Widget::TouchEventType::BEGAN:
        picture->setScale(kPressScale);
        break;
    case eng::ui::Widget::TouchEventType::ENDED:
    {
        picture->setScale(1.0f);
        // The call-back may remove the switch.
        eng::RefPtr<GMSwitchFrame> keep(this);
        // The touched picture decides the state: the on picture gives false, the off picture true.
        setStateOn(picture != mFrameOn);
        if (callBackOnSwitch) callBackOnSwitch(stateOn);
        break;
    }
    // A move only drops the pressed look; an ENDED that follows still switches.
    case eng::ui::Widget::TouchEventType::MOVED:
    case eng::ui::Widget::TouchEventType::CANCELED:
        picture->setScale(1.0f);
        break;
    }
}
