/*
 * Looks each slider picture up in the shared image manager by sheet key and frame name and hands
 * it to the engine slider's own loader.
 */
#include "Classes/ui/GMSliderFrame.h"

#include "Classes/core/GMImageManager.h"

GMSliderFrame* GMSliderFrame::create()
{
    auto* slider = new GMSliderFrame();
    return eng::autoreleaseIfInitialized(slider, slider->init());
}

void GMSliderFrame::GMloadBarTexture(const std::string& sheetKey, const std::string& frameName)
{
    // A null frame is skipped, so the bar keeps the picture it had.
    if (eng::SpriteFrame* frame = Singleton<GMImageManager>::getInstance()->spriteFrame(sheetKey, frameName))
        loadBarTexture(frame);
}

void GMSliderFrame::GMloadProgressBarTexture(const std::string& sheetKey, const std::string& frameName)
{
    if (eng::SpriteFrame* frame = Singleton<GMImageManager>::getInstance()->spriteFrame(sheetKey, frameName))
        loadProgressBarTexture(frame);
}

void GMSliderFrame::GMloadSlidBallTextures(const std::string& sheetKey, const std::string& normalFrame,
                                           const std::string& pressedFrame)
{
    if (eng::SpriteFrame* frame = Singleton<GMImageManager>::getInstance()->spriteFrame(sheetKey, normalFrame))
        loadSlidBallTextureNormal(frame);
    // The two ball frames are looked up separately, so a missing normal frame does not stop the
    // pressed one from loading.
    if (eng::SpriteFrame* frame = Singleton<GMImageManager>::getInstance()->spriteFrame(sheetKey, pressedFrame))
        loadSlidBallTexturePressed(frame);
}
