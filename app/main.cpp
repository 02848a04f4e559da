// The desktop program. For now it runs a plain scene headless for a few seconds of frames and
// exits; the window, renderer and the game's application class come on top of this loop.
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--data-dir") == 0 && i + 1 < argc) eng::FileUtils::getInstance()->setWritablePath(argv[++i]);
    }
    eng::log("gameclient: starting");
    eng::Director* director = eng::Director::getInstance();
    director->runWithScene(eng::Scene::create());
    const int frames = 180;  // three seconds at 60 frames per second
    const float dt = static_cast<float>(director->getAnimationInterval());
    for (int i = 0; i < frames && !director->isEnded(); ++i) {
        director->mainLoop(dt);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    eng::log("gameclient: ran %llu frames", static_cast<unsigned long long>(director->getTotalFrames()));
    director->reset();
    return 0;
}
