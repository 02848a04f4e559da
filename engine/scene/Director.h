// The frame loop and the running scene. One instance for the process; it owns the scheduler,
// the action manager and the event dispatcher, and maps the window onto the design resolution.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/base/Vector.h"

namespace eng {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;
class Texture2D;

enum class ResolutionPolicy { EXACT_FIT };

class Director
{
public:
    static Director* getInstance();

    // Scene changes take effect at the start of the next frame; the old scene exits (and is
    // cleaned up) before the new one enters.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    // Null until the first scene has entered.
    Scene* getRunningScene() const { return mRunningScene.get(); }

    // Ends the running scene at the next frame; the program's loop stops when `isEnded`.
    void end() { mEndRequested = true; }
    bool isEnded() const { return mEnded; }

    // A stopped frame loop runs nothing but the autorelease pool (the program is in the background).
    void stopAnimation() { mAnimating = false; }
    void startAnimation() { mAnimating = true; }
    bool isAnimating() const { return mAnimating; }
    void setAnimationInterval(double seconds) { mAnimationInterval = seconds; }
    double getAnimationInterval() const { return mAnimationInterval; }

    // Design space is 1334 x 750 by default, stretched to the frame (the window) exactly.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy = ResolutionPolicy::EXACT_FIT);
    const Size& getDesignResolutionSize() const { return mDesignSize; }
    void setFrameSize(float width, float height) { mFrameSize = Size(width, height); }
    const Size& getFrameSize() const { return mFrameSize; }
    Size getVisibleSize() const { return mDesignSize; }
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
    Size getWinSize() const { return mDesignSize; }
    // A window pixel (y down) to design coordinates (y up).
    Vec2 convertFramePointToDesign(const Vec2& framePoint) const;

    Scheduler* getScheduler() const { return mScheduler.get(); }
    ActionManager* getActionManager() const { return mActionManager.get(); }
    EventDispatcher* getEventDispatcher() const { return mEventDispatcher.get(); }
    // Not owned; null draws nothing (headless tests).
    void setRenderer(Renderer* renderer) { mRenderer = renderer; }
    Renderer* getRenderer() const { return mRenderer; }

    // One frame: pending scene change, main-thread tasks, scheduler (updates, timers), actions,
    // drawing, then the autorelease pool.
    void mainLoop(float dt);
    uint64_t getTotalFrames() const { return mTotalFrames; }

    // Ends every scene and empties the scheduler, actions, listeners, queued tasks and the pool,
    // back to the state of a fresh start (tests run each case from here).
    void reset();

private:
    Director();
    void setNextScene();
    void purgeScenes();

    std::unique_ptr<Scheduler> mScheduler;
    std::unique_ptr<ActionManager> mActionManager;
    std::unique_ptr<EventDispatcher> mEventDispatcher;
    Renderer* mRenderer = nullptr;

    RefPtr<Scene> mRunningScene;
    RefPtr<Scene> mNextScene;
    Vector<Scene*> mSceneStack;

    Size mDesignSize{1334.0f, 750.0f};
    Size mFrameSize{1334.0f, 750.0f};
    double mAnimationInterval = 1.0 / 60.0;
    bool mAnimating = true;
    bool mEndRequested = false;
    bool mEnded = false;
    std::vector<Texture2D*> mShownTextures;  // reused each frame
    uint64_t mTotalFrames = 0;
};

}  // namespace eng
