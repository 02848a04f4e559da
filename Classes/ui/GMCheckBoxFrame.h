// The kit's check box: background and tick pictures by sprite-sheet key and frame name, and the
// click sound after every change a touch makes.
#pragma once

#include <string>

#include "engine/ui/CheckBox.h"

class GMCheckBoxFrame : public eng::ui::CheckBox
{
public:
    // No pictures.
    static GMCheckBoxFrame* create();
    static GMCheckBoxFrame* create(const std::string& backgroundKey, const std::string& backgroundFrame,
                                   const std::string& crossKey, const std::string& crossFrame);

    void loadFrameTextureBackground(const std::string& sheetKey, const std::string& frameName);
    void loadFrameTextureFrontCross(const std::string& sheetKey, const std::string& frameName);

protected:
    GMCheckBoxFrame() = default;
    // The listeners first, then one click, whatever the sound switch of buttons says.
    void dispatchSelectChangedEvent(bool selected) override;
};
