#include "Classes/ui/GMButtonFrame.h"

#include "Classes/core/GMAudio.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/ui/GMImageViewFrame.h"

namespace {

eng::SpriteFrame* kitFrame(const std::string& sheetKey, const std::string& frameName)
{
    return Singleton<GMImageManager>::getInstance()->spriteFrame(sheetKey, frameName);
}

}  // namespace

GMButtonFrame* GMButtonFrame::create()
{
    auto* button = new GMButtonFrame();
    return eng::autoreleaseIfInitialized(button, button->init());
}

GMButtonFrame* GMButtonFrame::create(const std::string& sheetKey, const std::string& frameName)
{
    GMButtonFrame* button = create();
    if (button) button->loadFrameTextureNormal(sheetKey, frameName);
    return button;
}

GMButtonFrame* GMButtonFrame::create(const std::string& normalKey, const std::string& normalFrame,
                                     const std::string& pressedKey, const std::string& pressedFrame)
{
    GMButtonFrame* button = create();
    if (button) button->loadFrames(normalKey, normalFrame, pressedKey, pressedFrame);
    return button;
}

GMButtonFrame* GMButtonFrame::createTransparent()
{
    return create(GMImageViewFrame::kTransparentKey, GMImageViewFrame::kTransparentFrame,
                  GMImageViewFrame::kTransparentKey, GMImageViewFrame::kTransparentFrame);
}

void GMButtonFrame::loadFrames(const std::string& normalKey, const std::string& normalFrame,
                               const std::string& pressedKey, const std::string& pressedFrame)
{
    loadFrameTextureNormal(normalKey, normalFrame);
    loadFrameTexturePressed(pressedKey, pressedFrame);
}

void GMButtonFrame::loadFrameTextureNormal(const std::string& sheetKey, const std::string& frameName)
{
    if (eng::SpriteFrame* frame = kitFrame(sheetKey, frameName)) loadTextureNormal(frame);
}

void GMButtonFrame::loadFrameTexturePressed(const std::string& sheetKey, const std::string& frameName)
{
    if (eng::SpriteFrame* frame = kitFrame(sheetKey, frameName)) loadTexturePressed(frame);
}

void GMButtonFrame::loadFrameTextureDisabled(const std::string& sheetKey, const std::string& frameName)
{
    if (eng::SpriteFrame* frame = kitFrame(sheetKey, frameName)) loadTextureDisabled(frame);
}

bool GMButtonFrame::onTouchBegan(eng::Touch* touch, eng::Event* event)
{
    const bool accepted = eng::ui::Button::onTouchBegan(touch, event);
    if (accepted && getEnableSound()) Singleton<GMAudio>::getInstance()->buttonClick();
    return accepted;
}
