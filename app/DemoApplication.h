// What the desktop program shows until the game's loading screen exists: a scene with sprites
// from a generated sheet, a plain picture and an outlined Vietnamese label. Drop this file pair
// when the game's application class takes over.
#pragma once

#include "engine/platform/Application.h"

#include <string>

class DemoApplication : public eng::Application
{
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    // When set, the program shows this dialog demo (app/DialogDemo) instead of the demo scene.
    void setDemoDialog(const std::string& name) { mDemoDialog = name; }

private:
    std::string mDemoDialog;
};
