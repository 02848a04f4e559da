#include "Classes/tables/GMBaseGameScene.h"

#include "Classes/core/GMConstants.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMSendData.h"
#include "Classes/core/GMSupport.h"
#include "engine/base/Log.h"

void GMBaseGameScene::registerGMEvent() { GMBaseScene::registerGMEvent(); }

void GMBaseGameScene::cbInvite(GMBaseUser*) { GMSendData::getInstance()->listUserFree(); }

bool GMBaseGameScene::setEnableDebugSetCards(double matchId)
{
    if (!GMSupport::getInstance()->getDebugSetBai()) return false;
    if (mDebugSetBai) return true;
    eng::Node* tool = GMRegistry::getInstance()->createPanel(kPanelDebugSetBai);
    if (!tool) {
        eng::log("GMBaseGameScene::setEnableDebugSetCards: no set-cards tool for match %.0f", matchId);
        return false;
    }
    tool->setVisible(false);
    addChild(tool, kZoderShadow + 10);
    mDebugSetBai = tool;
    return true;
}
