// A bare screen that carries the mini-game launcher (when the exchange features are on) and reads
// back the text of its toast.
#pragma once

#include "Classes/core/GMBaseScene.h"
#include "Classes/ui/GMToast.h"
#include "engine/text/Label.h"

#include <string>

namespace testsupport {

class LauncherTestScreen : public GMBaseScene
{
public:
    static LauncherTestScreen* create()
    {
        auto* screen = new LauncherTestScreen();
        if (!eng::autoreleaseIfInitialized(screen, screen->init())) return nullptr;
        screen->addMiniGame(eng::Vec2::ZERO);
        return screen;
    }

    std::string toastText() const
    {
        auto* toast = dynamic_cast<GMToast*>(getChildByName(kToastName));
        return toast && toast->getLabel() ? toast->getLabel()->getString() : "";
    }
};

}  // namespace testsupport
