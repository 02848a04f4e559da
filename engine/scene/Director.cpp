#include "engine/scene/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Texture2D.h"
#include "engine/scene/TextureCache.h"

namespace eng {

Director* Director::getInstance()
{
    // Never destroyed: nodes released during exit still reach the scheduler and dispatcher.
    static Director* director = new Director();
    return director;
}

Director::Director()
    : mScheduler(std::make_unique<Scheduler>()),
      mActionManager(std::make_unique<ActionManager>()),
      mEventDispatcher(std::make_unique<EventDispatcher>())
{
}

void Director::runWithScene(Scene* scene)
{
    if (!scene) return;
    if (mRunningScene || !mSceneStack.empty()) {
        replaceScene(scene);
        return;
    }
    pushScene(scene);
}

void Director::replaceScene(Scene* scene)
{
    if (!scene) return;
    if (mSceneStack.empty()) {
        pushScene(scene);
        return;
    }
    mSceneStack.replace(mSceneStack.size() - 1, scene);
    mNextScene = scene;
}

void Director::pushScene(Scene* scene)
{
    if (!scene) return;
    mSceneStack.pushBack(scene);
    mNextScene = scene;
}

void Director::popScene()
{
    if (mSceneStack.empty()) return;
    mSceneStack.popBack();
    if (mSceneStack.empty()) {
        end();
        return;
    }
    mNextScene = mSceneStack.back();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy)
{
    if (width > 0 && height > 0) mDesignSize = Size(width, height);
}

Vec2 Director::convertFramePointToDesign(const Vec2& p) const
{
    if (mFrameSize.width <= 0 || mFrameSize.height <= 0) return p;
    float sx = mDesignSize.width / mFrameSize.width, sy = mDesignSize.height / mFrameSize.height;
    return {p.x * sx, (mFrameSize.height - p.y) * sy};
}

void Director::setNextScene()
{
    RefPtr<Scene> old = mRunningScene;  // kept alive until the new scene has entered
    if (old) {
        old->onExit();
        // A pushed-over scene only exits; replaced and popped scenes are cleaned up for good.
        if (!mSceneStack.contains(old.get())) old->cleanup();
    }
    mRunningScene = mNextScene;
    mNextScene = nullptr;
    // What the new scene's entry does may still reach the old one (a window carried over from
    // it, say), so the old one goes only now.
    if (mRunningScene) mRunningScene->onEnter();
    old = nullptr;
}

void Director::mainLoop(float dt)
{
    if (mEndRequested) {
        mEndRequested = false;
        purgeScenes();
        mEnded = true;
    }
    if (mAnimating && !mEnded) {
        const bool entered = mNextScene != nullptr;
        if (entered) setNextScene();
        MainThreadQueue::instance().drain();
        uint64_t tick = ++mTotalFrames;
        Texture2D::setUseTick(tick);
        TextureCache* textures = TextureCache::getInstance();
        if (entered && mRunningScene) {
            // A new screen's pictures start decoding on the worker while this frame updates.
            mShownTextures.clear();
            mRunningScene->collectTextures(mShownTextures);
            textures->prefetch(mShownTextures);
        }
        mScheduler->setTick(tick);
        mActionManager->setTick(tick);
        mScheduler->update(dt);
        mActionManager->update(dt);
        mScheduler->setTick(0);
        mActionManager->setTick(0);
        if (mRunningScene) {
            // What the screen shows is in use and decoded before it is drawn, with or without a
            // renderer, so that the pictures held are the same either way.
            mShownTextures.clear();
            mRunningScene->collectTextures(mShownTextures);
            textures->makeResident(mShownTextures);
        }
        if (mRenderer && mRunningScene) mRenderer->render(mRunningScene.get());
        textures->trimPixels(tick);
    }
    AutoreleasePool::getInstance().clear();
}

void Director::purgeScenes()
{
    if (mRunningScene) {
        mRunningScene->onExit();
        mRunningScene->cleanup();
    }
    for (Scene* scene : mSceneStack)
        if (scene != mRunningScene.get()) scene->cleanup();
    mRunningScene = nullptr;
    mNextScene = nullptr;
    mSceneStack.clear();
}

void Director::reset()
{
    purgeScenes();
    mScheduler->unscheduleAll();
    mActionManager->removeAllActions();
    mEventDispatcher->removeAllEventListeners();
    MainThreadQueue::instance().clear();
    AutoreleasePool::getInstance().clear();
    mRenderer = nullptr;
    mDesignSize = Size(1334.0f, 750.0f);
    mFrameSize = mDesignSize;
    mAnimationInterval = 1.0 / 60.0;
    mAnimating = true;
    mEndRequested = false;
    mEnded = false;
    mTotalFrames = 0;
}

}  // namespace eng
