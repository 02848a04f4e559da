// The program's life-cycle hooks; the game's application class derives from it and the desktop
// program calls the hooks (start, going to the background, coming back).
#pragma once

namespace eng {

class Application
{
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one instance, or null before it is made.
    static Application* getInstance();

    // Builds the first scene; false stops the program.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
};

}  // namespace eng
