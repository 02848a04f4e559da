// The game's application object: sets up the frame loop and the design size, runs the loading
// screen as the first scene and starts the plug-in wrappers; on going to the background and coming
// back it tells the running screen and stops or restarts the frame loop and the sound.
#pragma once

#include "engine/platform/Application.h"

class GMApplication : public eng::Application
{
public:
    // The title of a window the desktop program opens for the game.
    static constexpr char kWindowTitle[] = "Game Bài Việt";
    static constexpr float kDesignWidth = 1334.0f;
    static constexpr float kDesignHeight = 750.0f;
    static constexpr double kFrameInterval = 1.0 / 60.0;

    // False when the loading screen could not be made (its slot in the registry is empty).
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
