// The base of every modal window: shown, it has its screen close any other dialog and dim what
// lies behind; it pops in and out with fixed timings and sounds.
#pragma once

#include "Classes/ui/GMImageViewFrame.h"

class GMBaseScene;

class GMBaseDialog : public GMImageViewFrame
{
public:
    // The tag of the close sequence: while it runs, the dialog is on its way out.
    static constexpr int kTagClosing = 0xC105E;

    void setGMSceneTarget(GMBaseScene* scene) { mScene = scene; }
    GMBaseScene* getGMSceneTarget() const { return mScene; }

    // Enters the screen's dialog list (dim layer on), pops in over 0.2 s, plays the open sound.
    virtual void show();
    // Removes the dialog at once: no animation, no sound, no screen hook.
    virtual void forceClose();
    // Pops out over 0.15 s, then tells the screen and removes the dialog.
    virtual void forceCloseWithCallBack();
    // The screen's close hook (dim layer off, list emptied), when there is a screen.
    virtual void callBackOnClose();
    // True from forceCloseWithCallBack until the close has ended (or a new show cut it short).
    bool isClosing() const { return getActionByTag(kTagClosing) != nullptr; }

protected:
    GMBaseDialog() = default;

    // Not owned: the screen is the dialog's parent and outlives it.
    GMBaseScene* mScene = nullptr;
};
