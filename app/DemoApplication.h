// What the desktop program shows until the game's loading screen exists: a scene with sprites
// from a generated sheet, a plain picture and an outlined Vietnamese label. Drop this file pair
// when the game's application class takes over.
#pragma once

#include "engine/platform/Application.h"

class DemoApplication : public eng::Application
{
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
