// Turns the window's SDL events into engine input: the left mouse button is one touch in design
// coordinates (y up, stretched to the window), typing goes to a focused edit box, Escape is the
// back key, minimising and restoring are the application's background and foreground, a resize
// changes the frame size.
#pragma once

#include "engine/base/Vec2.h"

union SDL_Event;

namespace eng {

class Application;

class SdlEventPump
{
public:
    explicit SdlEventPump(Application* application) : mApplication(application) {}

    // Handles one event; false when the program should quit.
    bool handle(const SDL_Event& event);
    // Drains SDL's queue; false once a quit arrived.
    bool pumpAll();
    bool isInBackground() const { return mInBackground; }

private:
    Application* mApplication;
    bool mTouching = false;
    Vec2 mLastPoint;
    bool mInBackground = false;
};

}  // namespace eng
