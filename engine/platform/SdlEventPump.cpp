/*
 * Translates SDL events into calls on the dispatcher, the director and the application. Each event
 * is first offered to the text input, and one it takes goes no further. The two flags mTouching
 * and mInBackground pair up the rest: a move or end is sent only after a began, a foreground call
 * only after a background one. pumpAll repeats this until SDL's queue is empty.
 */
#include "engine/platform/SdlEventPump.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKeyboard.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"
#include "engine/ui/TextInput.h"

#include <SDL.h>

namespace eng {

namespace {
constexpr int kMouseTouchId = 0;

Vec2 designPoint(int x, int y)
{
    return Director::getInstance()->convertFramePointToDesign(Vec2(float(x), float(y)));
}
}  // namespace

bool SdlEventPump::handle(const SDL_Event& event)
{
    // Typing into a focused edit box comes first: its Backspace and Return are not game keys.
    if (ui::TextInput::instance().handleSdlEvent(event)) return true;
    Director* director = Director::getInstance();
    EventDispatcher* dispatcher = director->getEventDispatcher();
    switch (event.type) {
    case SDL_QUIT:
        return false;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT && !mTouching) {
            mTouching = true;
            mLastPoint = designPoint(event.button.x, event.button.y);
            // The touch opened here gets exactly one end: an Ended on release or a Cancelled on
            // minimise. A second press while it is held is ignored.
            dispatcher->handleTouchesBegan({kMouseTouchId}, {mLastPoint});
        }
        break;
    case SDL_MOUSEMOTION:
        if (mTouching) {
            mLastPoint = designPoint(event.motion.x, event.motion.y);
            dispatcher->handleTouchesMoved({kMouseTouchId}, {mLastPoint});
        }
        break;
    case SDL_MOUSEBUTTONUP:
        // A release without an open touch is dropped, for instance when minimising has already
        // cancelled it.
        if (event.button.button == SDL_BUTTON_LEFT && mTouching) {
            mTouching = false;
            dispatcher->handleTouchesEnded({kMouseTouchId}, {designPoint(event.button.x, event.button.y)});
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Auto-repeat is filtered out, so holding Escape gives one press and one release.
        if (event.key.keysym.sym == SDLK_ESCAPE && !event.key.repeat)
            dispatcher->handleKey(EventKeyboard::KeyCode::KEY_BACK, event.type == SDL_KEYDOWN);
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            director->setFrameSize(float(event.window.data1), float(event.window.data2));
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!mInBackground) {
                mInBackground = true;
                // A touch held while the window goes away would never end otherwise.
                if (mTouching) {
                    mTouching = false;
                    // The window event carries no pointer position, so the last known point stands
                    // in.
                    dispatcher->handleTouchesCancelled({kMouseTouchId}, {mLastPoint});
                }
                if (mApplication) mApplication->applicationDidEnterBackground();
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            // SDL may send both SHOWN and RESTORED for one return; the flag lets only the first
            // through.
            if (mInBackground) {
                mInBackground = false;
                if (mApplication) mApplication->applicationWillEnterForeground();
            }
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return true;
}

bool SdlEventPump::pumpAll()
{
    SDL_Event event;
    bool running = true;
    while (SDL_PollEvent(&event)) running = handle(event) && running;
    return running;
}

}  // namespace eng
