// Window input: the mouse as one touch in design coordinates at a window size other than the
// design size, Escape as the back key, minimise and restore as background and foreground.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/platform/Application.h"
#include "engine/platform/SdlEventPump.h"
#include "engine/scene/Director.h"
#include "engine/testing/TestHarness.h"

namespace {

// Counts the two life-cycle callbacks so that the test can tell a repeated notification from a
// single one.
struct RecordingApp : eng::Application
{
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { ++background; }
    void applicationWillEnterForeground() override { ++foreground; }
    int background = 0, foreground = 0;
};

// SDL_Event is a union, so the position has to go into the member that matches the type: motion
// for moves, button for presses and releases.
SDL_Event mouse(Uint32 type, int x, int y)
{
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// For a size change the two data fields carry the new width and height. The other window events
// used here need no values and keep the zeros.
SDL_Event window(Uint8 what, int w = 0, int h = 0)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = w;
    e.window.data2 = h;
    return e;
}

TEST(SdlEventPump, MouseIsOneTouchInDesignCoordinatesAndEscapeIsBack)
{
    eng::TestHarness harness(eng::Size(667, 375));  // half the design size
    eng::Scene* scene = eng::Scene::create();
    harness.enterScene(scene);
    std::vector<std::string> seen;
    auto* touches = eng::EventListenerTouchOneByOne::create();
    // Coordinates are cut to whole numbers so that each touch event becomes one short, comparable
    // string.
    auto note = [&](const char* what, eng::Touch* t) {
        seen.push_back(std::string(what) + " " + std::to_string(int(t->getLocation().x)) + "," +
                       std::to_string(int(t->getLocation().y)));
    };
    touches->onTouchBegan = [&](eng::Touch* t, eng::Event*) { note("began", t); return true; };
    touches->onTouchMoved = [&](eng::Touch* t, eng::Event*) { note("moved", t); };
    touches->onTouchEnded = [&](eng::Touch* t, eng::Event*) { note("ended", t); };
    scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, scene);
    int backs = 0;
    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyReleased = [&](eng::EventKeyboard::KeyCode code, eng::Event*) {
        if (code == eng::EventKeyboard::KeyCode::KEY_BACK) ++backs;
    };
    scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);

    // Declared before the pump, which is given its address, so the app is destroyed after it.
    RecordingApp app;
    eng::SdlEventPump pump(&app);
    pump.handle(mouse(SDL_MOUSEMOTION, 10, 10));  // no button held: not a touch
    pump.handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 75));
    pump.handle(mouse(SDL_MOUSEMOTION, 333, 187));
    pump.handle(mouse(SDL_MOUSEBUTTONUP, 667, 0));
    // The window is half the 1334 x 750 design size, so positions double, and y is flipped because
    // design coordinates start at the bottom. A press at (100, 75) gives x = 200 and y = 750 - 150
    // = 600. The release at (667, 0) gives the top right corner, 1334,750. The first motion leaves
    // no entry.
    EXPECT_EQ(seen, (std::vector<std::string>{"began 200,600", "moved 666,376", "ended 1334,750"}));

    // A full press and release of Escape must count as one back key; the listener counts on
    // release.
    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    pump.handle(escape);
    escape.type = SDL_KEYUP;
    pump.handle(escape);
    EXPECT_EQ(backs, 1);

    // A resized window keeps the mapping right.
    pump.handle(window(SDL_WINDOWEVENT_SIZE_CHANGED, 1334, 750));
    pump.handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 75));
    // Window and design size now match, so x stays 100 and y becomes 750 - 75 = 675. With the old
    // scale the result would still be 200,600.
    EXPECT_EQ(seen.back(), "began 100,675");

    // The second minimise changes nothing, so the app must be told once that it went to the
    // background.
    pump.handle(window(SDL_WINDOWEVENT_MINIMIZED));
    pump.handle(window(SDL_WINDOWEVENT_MINIMIZED));
    pump.handle(window(SDL_WINDOWEVENT_RESTORED));
    EXPECT_EQ(app.background, 1);
    EXPECT_EQ(app.foreground, 1);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // A false return is how the pump reports that the program was asked to quit.
    EXPECT_FALSE(pump.handle(quit));
}

}  // namespace
