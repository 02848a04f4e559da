// The handlers a mini-game window registers on the screen that holds it, as one table per window:
// the same table registers them and removes them, so the two never drift apart.
#pragma once

#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMJsonMessage.h"

#include <cstddef>

template <class Window>
struct MiniGameHandler
{
    const char* code;
    void (Window::*answer)(const GMJsonMessage&);
};

template <class Window, size_t N>
void addMiniGameHandlers(GMBaseScene* scene, Window* window, const MiniGameHandler<Window> (&handlers)[N])
{
    if (!scene) return;
    for (const MiniGameHandler<Window>& handler : handlers)
        scene->addGMEvent(handler.code, [window, answer = handler.answer](GMJsonMessage m) { (window->*answer)(m); });
}

template <class Window, size_t N>
void removeMiniGameHandlers(GMBaseScene* scene, const MiniGameHandler<Window> (&handlers)[N])
{
    if (!scene) return;
    for (const MiniGameHandler<Window>& handler : handlers) scene->removeGMEvent(handler.code);
}
