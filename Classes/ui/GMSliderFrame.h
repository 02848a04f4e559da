// The kit's slider: bar, progress and ball pictures by sprite-sheet key and frame name.
#pragma once

#include <string>

#include "engine/ui/Slider.h"

class GMSliderFrame : public eng::ui::Slider
{
public:
    // No pictures.
    static GMSliderFrame* create();

    void GMloadBarTexture(const std::string& sheetKey, const std::string& frameName);
    void GMloadProgressBarTexture(const std::string& sheetKey, const std::string& frameName);
    // Both ball pictures come from the same sheet.
    void GMloadSlidBallTextures(const std::string& sheetKey, const std::string& normalFrame,
                                const std::string& pressedFrame);

protected:
    GMSliderFrame() = default;
};
