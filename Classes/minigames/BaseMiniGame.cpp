#include "Classes/minigames/BaseMiniGame.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/GMImageManager.h"
#include "Classes/core/MiniGameManager.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"

bool BaseMiniGame::init(GMBaseScene* scene)
{
    if (!eng::Node::init()) return false;
    setGMSceneTarget(scene);
    initLoadingPlist();
    doLoadResourcePlist();
    return true;
}

void BaseMiniGame::doLoadResourcePlist()
{
    GMImageManager* images = GMImageManager::getInstance();
    for (const std::string& name : mListPlist)
        if (!images->plistLoaded(name)) mQueuePlist.emplace_back(name, name);
    if (mQueuePlist.empty()) {
        loadFinish();
        return;
    }
    callbackLoadingRes("", "");
}

void BaseMiniGame::callbackLoadingRes(const std::string& file, const std::string& key)
{
    if (!file.empty()) eng::log("BaseMiniGame :: load res success :: %s :: %s", file.c_str(), key.c_str());
    if (mQueuePlist.empty()) {
        loadFinish();
        return;
    }
    __GMPlistLoadingData next = mQueuePlist.front();
    mQueuePlist.pop_front();
    // The manager completes every request on a later frame, also for a sheet that something else
    // loaded meanwhile, so the chain always reaches loadFinish. The window stays alive until then.
    eng::RefPtr<BaseMiniGame> self(this);
    GMImageManager::getInstance()->load_plist(next.mFile, next.mKey,
                                              [self](const std::string& path, const std::string& sheetKey, bool) {
                                                  self->callbackLoadingRes(path, sheetKey);
                                              });
}

void BaseMiniGame::Close()
{
    if (mSceneTarget) removeAllGMEvent(mSceneTarget);
    // Keep this window alive through both releases below.
    eng::RefPtr<BaseMiniGame> self(this);
    MiniGameManager::getInstance()->removeEventTouchMiniGame(this);
    removeFromParent();
}

void BaseMiniGame::setMiniZoder(int z)
{
    mMiniZoder = z;
    setLocalZOrder(z);
}

double BaseMiniGame::getCurrentMoneyBlock(bool currency)
{
    const GM_ME_Data& me = GMCommon::getInstance()->mMe;
    return currency == (me.mMoneyType != 0) ? me.mLockedMoney : 0;
}

double BaseMiniGame::getMaxBetMiniGame(bool currency)
{
    const GM_ME_Data& me = GMCommon::getInstance()->mMe;
    double money = (currency ? me.mMoney1 : me.mMoney2) - getCurrentMoneyBlock(currency);
    return money < 0 ? 0 : money;
}
