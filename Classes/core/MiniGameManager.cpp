/*
 * Keeps the list of open mini-game windows and passes money updates, reconnects and screen changes
 * on to them. Where a call may make a window leave the list, the loop runs over a copy. Tai Xiu is
 * the special case: while kept on top it survives an ordinary Close, so clearing and screen
 * changes treat it apart.
 */
#include "Classes/core/MiniGameManager.h"

#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/SFSConnectionMiniGame.h"
#include "Classes/minigames/BaseMiniGame.h"
#include "Classes/minigames/GMTaiXiuWindow.h"
#include "Classes/screens/GMMenuMiniLayer.h"
#include "engine/base/RefPtr.h"

void MiniGameManager::addEventTouchMiniGame(BaseMiniGame* window)
{
    // Null is dropped here, so the loops can use each entry untested.
    if (window) mWindows.pushBack(window);
}

void MiniGameManager::removeEventTouchMiniGame(BaseMiniGame* window) { mWindows.eraseObject(window, true); }

void MiniGameManager::changeZOrderMiniGame(BaseMiniGame* window)
{
    // An unlisted window changes nothing; otherwise every listed window would be lowered. The
    // chosen one gets kZoderShadowExtend - 2, one above the rest.
    if (!mWindows.contains(window)) return;
    for (BaseMiniGame* other : mWindows) other->setMiniZoder(other == window ? kZoderShadowExtend - 2 : kZoderShadowExtend - 3);
}

BaseMiniGame* MiniGameManager::find(const char* name) const
{
    for (BaseMiniGame* window : mWindows)
        if (window->getName() == name) return window;
    return nullptr;
}

// Being listed is what counts, so a Tai Xiu with a hidden panel still answers true.
bool MiniGameManager::IsVisibleTaiXiu() const { return find(kNameMiniTaiXiu) != nullptr; }

bool MiniGameManager::IsVisibleBauCua() const { return find(kNameMiniBauCua) != nullptr; }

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

namespace {

// The cast of null is null, so a missing window and one of another class need just one test.
GMTaiXiuWindow* taiXiuOf(BaseMiniGame* window) { return dynamic_cast<GMTaiXiuWindow*>(window); }

}  // namespace

void MiniGameManager::runServerMess_Slide()
{
    if (GMTaiXiuWindow* taiXiu = taiXiuOf(getTaiXiuGame())) taiXiu->runServerMess_Slide();
}

void MiniGameManager::onGMEventClippingText()
{
    if (GMTaiXiuWindow* taiXiu = taiXiuOf(getTaiXiuGame())) taiXiu->onGMEventClippingText();
}

void MiniGameManager::ClearAllMiniWithUnsubscribe()
{
    eng::Vector<BaseMiniGame*> windows = mWindows;
    for (BaseMiniGame* window : windows) {
        // Kept on top, Tai Xiu's Close only hides its panel; the login is ending, so it must go.
        if (GMTaiXiuWindow* taiXiu = taiXiuOf(window))
            taiXiu->forceClose();
        else
            window->Close();
    }
    mWindows.clear();
    // The login flag drops only after the windows have closed, so their closing code still finds
    // it unchanged.
    SFSConnectionMiniGame::getInstance()->setIsLogin(false);
    if (mMenuMiniLayer) mMenuMiniLayer->setTaiXiuTime(0);
}

// Unlike the method above, this calls no Close and leaves the login flag alone; it detaches each
// window by hand, events first.
void MiniGameManager::ClearAllMini()
{
    eng::Vector<BaseMiniGame*> windows = mWindows;
    for (BaseMiniGame* window : windows) {
        window->removeAllGMEvent(window->getGMSceneTarget());
        mWindows.eraseObject(window, true);
        window->removeFromParent();
    }
    mWindows.clear();
    if (mMenuMiniLayer) mMenuMiniLayer->setTaiXiuTime(0);
}

void MiniGameManager::replaceScene(GMBaseScene* oldScene, GMBaseScene* newScene)
{
    eng::Vector<BaseMiniGame*> windows = mWindows;
    if (!newScene->getEnableMiniGame()) {
        setGMMenuMiniLayer(nullptr);
        // Holds Tai Xiu while both lists are emptied below.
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
            // The member list keeps it tracked; the local copy feeds the loop that moves it.
            mWindows.pushBack(taiXiu.get());
            windows.pushBack(taiXiu.get());
        }
    }
    for (BaseMiniGame* window : windows) {
        if (!window->isVisible()) {
            window->Close();
            continue;
        }
        // Removal ends the old parent's hold, so this reference keeps the window alive until the
        // new scene takes it. Events leave the old scene before they are registered with the new
        // one.
        eng::RefPtr<BaseMiniGame> keep(window);
        window->removeAllGMEvent(oldScene);
        window->removeFromParentAndCleanup(false);
        newScene->addChild(window, window->getMiniZoder());
        window->setGMSceneTarget(newScene);
        window->registerGMEvent(newScene);
    }
}
