// The kit's image view: every picture named by sprite-sheet key and frame name and taken from
// GMImageManager. Base of dialogs, tabs, menus and many item widgets.
#pragma once

#include <string>

#include "Classes/core/GMConstants.h"
#include "engine/ui/ImageView.h"

class GMImageViewFrame : public eng::ui::ImageView
{
public:
    // The kit's transparent picture (sheet key, frame).
    static constexpr const char* kTransparentKey = kKeyChat;
    static constexpr char kTransparentFrame[] = "chat_inbox_content.png";

    // No picture.
    static GMImageViewFrame* create();
    static GMImageViewFrame* create(const std::string& sheetKey, const std::string& frameName);
    // The kit's transparent picture: an invisible panel, row background or touch area.
    static GMImageViewFrame* createTransparent();

    // A frame the manager cannot resolve leaves the view without a picture.
    void loadFrameTexture(const std::string& sheetKey, const std::string& frameName);

protected:
    GMImageViewFrame() = default;
};
