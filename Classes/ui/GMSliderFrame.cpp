#include "Classes/ui/GMSliderFrame.h"

#include "Classes/core/GMImageManager.h"

namespace {

eng::SpriteFrame* kitFrame(const std::string& sheetKey, const std::string& frameName)
{
    return Singleton<GMImageManager>::getInstance()->spriteFrame(sheetKey, frameName);
}

}  // namespace

GMSliderFrame* GMSliderFrame::create()
{
    auto* slider = new GMSliderFrame();
    return eng::autoreleaseIfInitialized(slider, slider->init());
}

void GMSliderFrame::GMloadBarTexture(const std::string& sheetKey, const std::string& frameName)
{
    if (eng::SpriteFrame* frame = kitFrame(sheetKey, frameName)) loadBarTexture(frame);
}

void GMSliderFrame::GMloadProgressBarTexture(const std::string& sheetKey, const std::string& frameName)
{
    if (eng::SpriteFrame* frame = kitFrame(sheetKey, frameName)) loadProgressBarTexture(frame);
}

void GMSliderFrame::GMloadSlidBallTextures(const std::string& sheetKey, const std::string& normalFrame,
                                           const std::string& pressedFrame)
{
    if (eng::SpriteFrame* frame = kitFrame(sheetKey, normalFrame)) loadSlidBallTextureNormal(frame);
    if (eng::SpriteFrame* frame = kitFrame(sheetKey, pressedFrame)) loadSlidBallTexturePressed(frame);
}
