#include "Classes/minigames/BaseMiniGame.h"

#include "Classes/core/GMCommon.h"
#include "Classes/core/MiniGameManager.h"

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
