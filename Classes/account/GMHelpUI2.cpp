/*
 * Shows one scrolling page with the help text of the zone the player is in. The zone and its text
 * are read in init, so a panel kept across a change of zone goes on showing the old text. Opening
 * and closing just switch visibility and tell the scene, which gets one callback for each.
 */
#include "Classes/account/GMHelpUI2.h"

#include "Classes/account/GMTextPage.h"
#include "Classes/core/GMAudio.h"
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMRegistry.h"
#include "engine/ui/ListView.h"

#include <cstdio>

GMHelpUI2* GMHelpUI2::create(GMBaseScene* scene)
{
    auto* panel = new GMHelpUI2();
    return eng::autoreleaseIfInitialized(panel, panel->init(scene));
}

void GMHelpUI2::registerInRegistry()
{
    GMRegistry::getInstance()->setScenePanelFactory(
        kPanelName, [](GMBaseScene* scene, const GMRegistry::BadgeLabels&) -> eng::Node* { return GMHelpUI2::create(scene); });
}

bool GMHelpUI2::init(GMBaseScene* scene)
{
    GMCommon* common = GMCommon::getInstance();
    Frame frame;
    frame.size = eng::Size(1313, 703);
    frame.title = common->getStringforKey("setting_desc_help");
    frame.innerPosition = eng::Vec2(33.81f, 28.77f);
    frame.innerSize = eng::Size(1243, 582);
    frame.closePosition = eng::Vec2(1284.4f, 682.09f);
    if (!initFrame(scene, frame)) return false;

    mZone = common->mMe.mZoneID;
    // The text's key ends in the zone number: zone 9 reads "huongdan_9".
    char key[32];
    std::snprintf(key, sizeof key, "huongdan_%d", mZone);
    const eng::Size size(1223, 562);
    // The two widths passed are 1223 and 1223 - 40 = 1183.
    mList = GMTextPage::create(eng::Vec2(43.81f, 38.77f), size, common->GetStringHelpByKey(key), size.width,
                               size.width - 40, 40);
    if (!mList) return false;
    addChild(mList);
    GMCommon::autoScaleNode(this);
    return true;
}

void GMHelpUI2::show()
{
    GMAudio::getInstance()->showPopUp();
    setVisible(true);
    if (mScene) mScene->callBackDialogExtendOnOpen();
}

// Hides the panel without removing it, so a later show() brings back the same page.
void GMHelpUI2::forceCloseWithCallBack()
{
    setVisible(false);
    if (mScene) mScene->callBackDialogExtendOnClose();
}
