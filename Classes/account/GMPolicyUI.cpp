/*
 * Shows one long help text in a scrolling list inside the shared large frame. init sets up just
 * the frame; the text is fetched and laid out in onEnter, through testDAta and initGifUI3List, so
 * a new entry picks up the text as it is then.
 */
#include "Classes/account/GMPolicyUI.h"

#include "Classes/account/GMTextPage.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/ui/GMImageViewFrame.h"
#include "engine/ui/ListView.h"

namespace {

constexpr float kListWidth = 1050;

}  // namespace

GMPolicyUI* GMPolicyUI::create(GMBaseScene* scene)
{
    auto* panel = new GMPolicyUI();
    return eng::autoreleaseIfInitialized(panel, panel->init(scene));
}

void GMPolicyUI::registerInRegistry()
{
    GMRegistry::getInstance()->setScenePanelFactory(
        kPanelName, [](GMBaseScene* scene, const GMRegistry::BadgeLabels&) -> eng::Node* { return GMPolicyUI::create(scene); });
}

bool GMPolicyUI::init(GMBaseScene* scene)
{
    Frame frame;
    frame.size = eng::Size(1134, 653);
    frame.title = "ĐIỀU LỆ";
    // This panel is 653 high, 50 less than the 703 of its taller siblings, so the title plate sits
    // 50 below the default 680.45.
    frame.titleY = 630.45f;
    frame.innerPosition = eng::Vec2(31.32f, 28.27f);
    frame.innerSize = eng::Size(1070, 527);
    frame.closePosition = eng::Vec2(1117.32f, 633.38f);
    if (!initFrame(scene, frame)) return false;
    setPosition(eng::Vec2(667, 360));
    return true;
}

void GMPolicyUI::onEnter()
{
    GMLargePanel::onEnter();
    testDAta();
}

void GMPolicyUI::initGifUI3List()
{
    // The old list is detached and the pointer cleared first, so repeated entries don't stack
    // lists and a failed creation leaves null rather than a stale pointer.
    if (mList) {
        mList->removeFromParent();
        mList = nullptr;
    }
    mList = GMTextPage::create(eng::Vec2(41.32f, 38.27f), eng::Size(kListWidth, 507),
                               GMCommon::getInstance()->GetStringHelpByKey(kTextKey), kListWidth, 1010, 40);
    if (mList) addChild(mList);
}

GMImageViewFrame* GMPolicyUI::createItem(const std::string& text) { return GMTextPage::createRow(text, kListWidth, 1010, 40); }
