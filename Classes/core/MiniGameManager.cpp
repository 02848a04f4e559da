#include "Classes/core/MiniGameManager.h"

#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/SFSConnectionMiniGame.h"
#include "Classes/minigames/BaseMiniGame.h"
#include "engine/base/RefPtr.h"

void MiniGameManager::addEventTouchMiniGame(BaseMiniGame* window)
{
    if (window) mWindows.pushBack(window);
}

void MiniGameManager::removeEventTouchMiniGame(BaseMiniGame* window) { mWindows.eraseObject(window, true); }

void MiniGameManager::changeZOrderMiniGame(BaseMiniGame* window)
{
    if (!mWindows.contains(window)) return;
    for (BaseMiniGame* other : mWindows) other->setMiniZoder(other == window ? kZoderShadowExtend - 2 : kZoderShadowExtend - 3);
}

BaseMiniGame* MiniGameManager::find(const char* name) const
{
    for (BaseMiniGame* window : mWindows)
        if (window->getName() == name) return window;
    return nullptr;
}

bool MiniGameManager::IsVisibleTaiXiu() const { return find(kNameMiniTaiXiu) != nullptr; }

bool MiniGameManager::IsVisibleBauCua() const { return find(kNameMiniBauCua) != nullptr; }

void MiniGameManager::runServerMess_Slide()
{
    if (BaseMiniGame* taiXiu = getTaiXiuGame()) taiXiu->runServerMess_Slide();
}

void MiniGameManager::onGMEventClippingText()
{
    if (BaseMiniGame* taiXiu = getTaiXiuGame()) taiXiu->onGMEventClippingText();
}

void MiniGameManager::subscribeReconnect()
{
    eng::Vector<BaseMiniGame*> windows = mWindows;  // a window may leave the list while subscribing
    for (BaseMiniGame* window : windows)
        if (window->isVisible()) window->subscribeRequest();
}

void MiniGameManager::updateMoneyFromGs(double money1, double money2)
{
    eng::Vector<BaseMiniGame*> windows = mWindows;
    for (BaseMiniGame* window : windows) window->updateMoneyFromGs(money1, money2);
}

void MiniGameManager::ClearAllMiniWithUnsubscribe()
{
    eng::Vector<BaseMiniGame*> windows = mWindows;
    for (BaseMiniGame* window : windows) window->Close();
    mWindows.clear();
    SFSConnectionMiniGame::getInstance()->setIsLogin(false);
}

void MiniGameManager::ClearAllMini()
{
    eng::Vector<BaseMiniGame*> windows = mWindows;
    for (BaseMiniGame* window : windows) {
        window->removeAllGMEvent(window->getGMSceneTarget());
        mWindows.eraseObject(window, true);
        window->removeFromParent();
    }
    mWindows.clear();
}

void MiniGameManager::replaceScene(GMBaseScene* oldScene, GMBaseScene* newScene)
{
    eng::Vector<BaseMiniGame*> windows = mWindows;
    if (!newScene->getEnableMiniGame()) {
        setGMMenuMiniLayer(nullptr);
        eng::RefPtr<BaseMiniGame> taiXiu;
        for (BaseMiniGame* window : windows) {
            if (window->getName() == kNameMiniTaiXiu) taiXiu = window;
            window->Close();
        }
        mWindows.clear();
        windows.clear();
        if (!GMCommon::getInstance()->mTaiXiuOnTop) return;
        // Kept on top, Tai Xiu's Close only hid its panel: it travels on with the screen.
        if (taiXiu) {
            mWindows.pushBack(taiXiu.get());
            windows.pushBack(taiXiu.get());
        }
    }
    for (BaseMiniGame* window : windows) {
        if (!window->isVisible()) {
            window->Close();
            continue;
        }
        eng::RefPtr<BaseMiniGame> keep(window);
        window->removeAllGMEvent(oldScene);
        window->removeFromParentAndCleanup(false);
        newScene->addChild(window, window->getMiniZoder());
        window->setGMSceneTarget(newScene);
        window->registerGMEvent(newScene);
    }
}
