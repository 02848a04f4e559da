/*
 * Makes buttons whose pictures come from sprite sheets and plays a click when a touch is accepted.
 * The create forms go through the createButton template, which initialises the button first and
 * then loads the pictures that were named. Each loader asks the shared image manager for a frame
 * and hands it to the engine's button.
 */
#include "Classes/ui/GMButtonFrame.h"

#include "Classes/core/GMAudio.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/ui/GMImageViewFrame.h"

GMButtonFrame* GMButtonFrame::create() { return createButton<GMButtonFrame>(); }

GMButtonFrame* GMButtonFrame::create(const std::string& sheetKey, const std::string& frameName)
{
    return createButton<GMButtonFrame>(sheetKey, frameName);
}

GMButtonFrame* GMButtonFrame::create(const std::string& normalKey, const std::string& normalFrame,
                                     const std::string& pressedKey, const std::string& pressedFrame)
{
    return createButton<GMButtonFrame>(normalKey, normalFrame, pressedKey, pressedFrame);
}

GMButtonFrame* GMButtonFrame::createTransparent()
{
    return create(GMImageViewFrame::kTransparentKey, GMImageViewFrame::kTransparentFrame,
                  GMImageViewFrame::kTransparentKey, GMImageViewFrame::kTransparentFrame);
}

void GMButtonFrame::loadFrameTextureNormal(const std::string& sheetKey, const std::string& frameName)
{
    // A null frame is not passed on, so a failed lookup keeps whatever normal picture the button
    // had before.
    if (eng::SpriteFrame* frame = Singleton<GMImageManager>::getInstance()->spriteFrame(sheetKey, frameName))
        loadTextureNormal(frame);
}

void GMButtonFrame::loadFrameTexturePressed(const std::string& sheetKey, const std::string& frameName)
{
    if (eng::SpriteFrame* frame = Singleton<GMImageManager>::getInstance()->spriteFrame(sheetKey, frameName))
        loadTexturePressed(frame);
}

void GMButtonFrame::loadFrameTextureDisabled(const std::string& sheetKey, const std::string& frameName)
{
    if (eng::SpriteFrame* frame = Singleton<GMImageManager>::getInstance()->spriteFrame(sheetKey, frameName))
        loadTextureDisabled(frame);
}

bool GMButtonFrame::onTouchBegan(eng::Touch* touch, eng::Event* event)
{
    // The engine decides first, because a touch it refuses must stay silent. Its answer is
    // returned unchanged, and the sound switch is asked at each touch, so it can be changed at run
    // time.
    const bool accepted = eng::ui::Button::onTouchBegan(touch, event);
    if (accepted && getEnableSound()) Singleton<GMAudio>::getInstance()->buttonClick();
    return accepted;
}
