/*
 * Makes image views from a sheet key and a frame name; the named create and createTransparent both
 * end in loadFrameTexture.
 */
#include "Classes/ui/GMImageViewFrame.h"

#include "Classes/core/GMImageManager.h"

GMImageViewFrame* GMImageViewFrame::create()
{
    auto* view = new GMImageViewFrame();
    return eng::autoreleaseIfInitialized(view, view->init());
}

GMImageViewFrame* GMImageViewFrame::create(const std::string& sheetKey, const std::string& frameName)
{
    GMImageViewFrame* view = create();
    if (view) view->loadFrameTexture(sheetKey, frameName);
    return view;
}

GMImageViewFrame* GMImageViewFrame::createTransparent()
{
    return create(kTransparentKey, kTransparentFrame);
}

void GMImageViewFrame::loadFrameTexture(const std::string& sheetKey, const std::string& frameName)
{
    // When the lookup gives null, loadTexture is not called, so a view that already had a picture
    // keeps it.
    if (eng::SpriteFrame* frame = Singleton<GMImageManager>::getInstance()->spriteFrame(sheetKey, frameName))
        loadTexture(frame);
}
