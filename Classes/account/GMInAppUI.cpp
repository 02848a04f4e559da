/*
 * Builds the coin shop as a large frame around one store page and gives the registry a factory for
 * it; the purchase work stays in the page.
 */
#include "Classes/account/GMInAppUI.h"

#include "Classes/account/GMInAppNode.h"
#include "Classes/core/GMRegistry.h"

GMInAppUI* GMInAppUI::create(GMBaseScene* scene)
{
    auto* panel = new GMInAppUI();
    return eng::autoreleaseIfInitialized(panel, panel->init(scene));
}

void GMInAppUI::registerInRegistry()
{
    GMRegistry::getInstance()->setScenePanelFactory(
        "GMInAppUI", [](GMBaseScene* scene, const GMRegistry::BadgeLabels&) -> eng::Node* {
            return GMInAppUI::create(scene);
        });
}

bool GMInAppUI::init(GMBaseScene* scene)
{
    Frame frame;
    frame.size = eng::Size(1313, 703);
    frame.title = "MUA XU";
    frame.innerPosition = eng::Vec2(33.81f, 28.77f);
    frame.innerSize = eng::Size(1243, 582);
    frame.closePosition = eng::Vec2(1284.4f, 682.09f);
    if (!initFrame(scene, frame)) return false;
    mStore = GMInAppNode::create(scene);
    if (!mStore) return false;
    addChild(mStore);
    return true;
}

void GMInAppUI::forceCloseWithCallBack()
{
    // Running actions stop first, so no animation can go on moving or showing a panel that is
    // already closed. The close callback comes last, when the panel is hidden.
    stopAllActions();
    setVisible(false);
    callBackOnClose();
}
