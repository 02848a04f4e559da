/*
 * Gives the engine's check box pictures from sprite sheets and a click sound. The create form with
 * names builds on the plain one and then loads the background and the tick. A changed selection
 * goes through the engine's dispatch before the sound is played.
 */
#include "Classes/ui/GMCheckBoxFrame.h"

#include "Classes/core/GMAudio.h"
#include "Classes/core/GMImageManager.h"

GMCheckBoxFrame* GMCheckBoxFrame::create()
{
    auto* box = new GMCheckBoxFrame();
    return eng::autoreleaseIfInitialized(box, box->init());
}

GMCheckBoxFrame* GMCheckBoxFrame::create(const std::string& backgroundKey, const std::string& backgroundFrame,
                                         const std::string& crossKey, const std::string& crossFrame)
{
    GMCheckBoxFrame* box = create();
    if (!box) return nullptr;
    box->loadFrameTextureBackground(backgroundKey, backgroundFrame);
    box->loadFrameTextureFrontCross(crossKey, crossFrame);
    return box;
}

void GMCheckBoxFrame::loadFrameTextureBackground(const std::string& sheetKey, const std::string& frameName)
{
    // A frame that is not found is not passed on, so the background stays as it was.
    if (eng::SpriteFrame* frame = Singleton<GMImageManager>::getInstance()->spriteFrame(sheetKey, frameName))
        loadTextureBackGround(frame);
}

void GMCheckBoxFrame::loadFrameTextureFrontCross(const std::string& sheetKey, const std::string& frameName)
{
    if (eng::SpriteFrame* frame = Singleton<GMImageManager>::getInstance()->spriteFrame(sheetKey, frameName))
        loadTextureFrontCross(frame);
}

void GMCheckBoxFrame::dispatchSelectChangedEvent(bool selected)
{
    eng::ui::CheckBox::dispatchSelectChangedEvent(selected);
    // Unlike the kit's button, there is no switch to ask here, so each dispatched change clicks.
    Singleton<GMAudio>::getInstance()->buttonClick();
}
