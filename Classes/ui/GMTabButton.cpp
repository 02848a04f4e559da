/*
 * Stores a sheet key and frame name for each state and loads the matching picture when Open or
 * Close runs. The sprite setters only store names, so Open or Close must be called after them for
 * the picture to change.
 */
#include "Classes/ui/GMTabButton.h"

GMTabButton* GMTabButton::create()
{
    auto* button = new GMTabButton();
    return eng::autoreleaseIfInitialized(button, button->init());
}

bool GMTabButton::init()
{
    if (!GMImageViewFrame::init()) return false;
    setTouchEnabled(true);
    // No names are set yet, so this only records the closed state.
    Close();
    return true;
}

void GMTabButton::Open()
{
    if (!mOpenKey.empty() && !mOpenFrame.empty()) loadFrameTexture(mOpenKey, mOpenFrame);
    setIsClose(false);
}

void GMTabButton::Close()
{
    if (!mCloseKey.empty() && !mCloseFrame.empty()) loadFrameTexture(mCloseKey, mCloseFrame);
    setIsClose(true);
}

void GMTabButton::setSpriteOpen(const std::string& sheetKey, const std::string& frameName)
{
    mOpenKey = sheetKey;
    mOpenFrame = frameName;
}

void GMTabButton::setSpriteClose(const std::string& sheetKey, const std::string& frameName)
{
    mCloseKey = sheetKey;
    mCloseFrame = frameName;
}
