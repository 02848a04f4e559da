#include "support/MiniWindowDouble.h"

#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMConstants.h"
#include "Classes/core/MiniGameManager.h"

namespace testsupport {

// The caller has to retain the window or add it to a parent before the autorelease pool drains.
MiniWindowDouble* MiniWindowDouble::make(bool buildable)
{
    auto* window = new MiniWindowDouble();
    window->mBuildable = buildable;
    window->autorelease();
    return window;
}

std::vector<std::string>& MiniWindowDouble::journal()
{
    static std::vector<std::string> entries;
    return entries;
}

void MiniWindowDouble::note(const std::string& what) { journal().push_back(getName() + ":" + what); }

// A double that is not buildable fails before the base class sets anything up.
bool MiniWindowDouble::init(GMBaseScene* scene) { return mBuildable && BaseMiniGame::init(scene); }

void MiniWindowDouble::loadFinish()
{
    MiniGameManager::getInstance()->addEventTouchMiniGame(this);
    MiniGameManager::getInstance()->changeZOrderMiniGame(this);
    registerGMEvent(getGMSceneTarget());
    note("loaded");
}

void MiniWindowDouble::registerGMEvent(GMBaseScene* scene)
{
    // The handler keeps bare pointers to the window and the screen, so it must be removed before
    // either goes away.
    if (!scene) return;
    // The first information message shows the window and ends the screen's mini wait.
    scene->addGMEvent(kInfoCommand, [this, scene](GMJsonMessage) {
        setVisible(true);
        scene->hidenDialogWaitingMiniGame();
    });
}

void MiniWindowDouble::removeAllGMEvent(GMBaseScene* scene)
{
    if (scene) scene->removeGMEvent(kInfoCommand);
}

void MiniWindowDouble::Close()
{
    note("close");
    // Returns before the base Close, so the window itself stays open and only the flag tells that
    // the panel is hidden.
    if (getName() == kNameMiniTaiXiu && GMCommon::getInstance()->mTaiXiuOnTop) {
        mPanelHidden = true;
        return;
    }
    BaseMiniGame::Close();
}

void MiniWindowDouble::subscribeRequest() { note("subscribe"); }

void MiniWindowDouble::onGMEventSubscribe(const std::string& jackpots, double money)
{
    note("220 " + jackpots + " " + GMCommon::doubleToStr(money));
}

void MiniWindowDouble::onGMEventQuay(bool success, const std::string&) { note(success ? "221 ok" : "221 refused"); }

void MiniWindowDouble::onGMEventUpdateHu(const std::string& jackpots) { note("224 " + jackpots); }

}  // namespace testsupport
