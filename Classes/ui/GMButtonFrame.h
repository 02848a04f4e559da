// The kit's button: pictures by sprite-sheet key and frame name from GMImageManager, and the click
// sound on every touch the button accepts unless its sound is switched off.
#pragma once

#include <string>

#include "engine/ui/Button.h"

class GMButtonFrame : public eng::ui::Button
{
public:
    // No pictures.
    static GMButtonFrame* create();
    static GMButtonFrame* create(const std::string& sheetKey, const std::string& frameName);
    static GMButtonFrame* create(const std::string& normalKey, const std::string& normalFrame,
                                 const std::string& pressedKey, const std::string& pressedFrame);
    // Normal and pressed pictures both the kit's transparent frame: an invisible touch area.
    static GMButtonFrame* createTransparent();

    virtual bool getEnableSound() const { return enableSound; }
    virtual void setEnableSound(bool enable) { enableSound = enable; }

    // A frame the manager cannot resolve leaves that picture unset.
    void loadFrameTextureNormal(const std::string& sheetKey, const std::string& frameName);
    void loadFrameTexturePressed(const std::string& sheetKey, const std::string& frameName);
    void loadFrameTextureDisabled(const std::string& sheetKey, const std::string& frameName);

    // The engine's answer; a touch it accepts clicks when the sound is on.
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

protected:
    GMButtonFrame() = default;

    // Every create form of this class and the titled one: the engine's initialisation, then the
    // pictures named (an empty frame name loads nothing). T befriends GMButtonFrame.
    template <class T>
    static T* createButton(const std::string& normalKey = "", const std::string& normalFrame = "",
                           const std::string& pressedKey = "", const std::string& pressedFrame = "")
    {
        T* button = new T();
        if (!eng::autoreleaseIfInitialized(button, button->init())) return nullptr;
        if (!normalFrame.empty()) button->loadFrameTextureNormal(normalKey, normalFrame);
        if (!pressedFrame.empty()) button->loadFrameTexturePressed(pressedKey, pressedFrame);
        return button;
    }

    bool enableSound = true;
};
