/*
 * Builds the rules panel: init makes one tab and one page for each entry of kGames, in the same
 * order, so a tab's index also finds its page. A press runs onClickTab, which closes the other
 * tabs and hands over to Open, which opens the tab and shows its page alone. The texts are read
 * once, in init, so switching tabs only changes what is visible.
 */
#include "Classes/account/GMHelpUI.h"

#include "Classes/account/GMTabUser3Vostral.h"
#include "Classes/account/GMTextPage.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMRegistry.h"
#include "engine/ui/ListView.h"

GMHelpUI* GMHelpUI::create(GMBaseScene* scene)
{
    auto* panel = new GMHelpUI();
    return eng::autoreleaseIfInitialized(panel, panel->init(scene));
}

void GMHelpUI::registerInRegistry()
{
    GMRegistry::getInstance()->setScenePanelFactory(
        kPanelName, [](GMBaseScene* scene, const GMRegistry::BadgeLabels&) -> eng::Node* { return GMHelpUI::create(scene); });
}

bool GMHelpUI::init(GMBaseScene* scene)
{
    GMCommon* common = GMCommon::getInstance();
    Frame frame;
    frame.size = eng::Size(1313, 703);
    frame.title = common->getStringforKey("setting_desc_help");
    frame.innerPosition = eng::Vec2(33.81f, 28.77f);
    frame.innerSize = eng::Size(1243, 532);
    frame.closePosition = eng::Vec2(1284.4f, 682.09f);
    if (!initFrame(scene, frame)) return false;

    mTabStrip = eng::ui::ListView::create();
    if (!mTabStrip) return false;
    mTabStrip->setDirection(eng::ui::ScrollView::Direction::HORIZONTAL);
    mTabStrip->setAnchorPoint(eng::Vec2(0, 0.5f));
    mTabStrip->setPosition(eng::Vec2(53.81f, 585.45f));
    mTabStrip->setContentSize(eng::Size(1203, 55));
    mTabStrip->setBounceEnabled(true);
    mTabStrip->setScrollBarEnabled(false);
    addChild(mTabStrip);

    for (int i = 0; i < kTabs; ++i) {
        GMTabUser3Vostral* tab = GMTabUser3Vostral::create();
        if (!tab) return false;
        // Open compares this index with a page's place in mPages, so tab and page must be added in
        // the same pass.
        tab->setIndex(i);
        tab->setTitle(common->getStringforKey(kGames[i].titleKey));
        tab->addTouchEventListener([this, tab](eng::Ref*, eng::ui::Widget::TouchEventType type) {
            if (type == eng::ui::Widget::TouchEventType::ENDED) onClickTab(tab);
        });
        mTabStrip->pushBackCustomItem(tab);
        mTabs.pushBack(tab);

        eng::Node* page = eng::Node::create();
        addChild(page);
        mPages.pushBack(page);
        const std::string rules = common->GetStringHelpByKey(kGames[i].rulesKey);
        // A page whose list can't be built stays empty but keeps its place, so the pages after it
        // still match their tabs.
        if (eng::ui::ListView* list =
                GMTextPage::create(eng::Vec2(43.81f, 38.77f), eng::Size(1223, 512), rules, 1223, 1203, 30))
            page->addChild(list);
    }
    mTabStrip->doLayout();
    // Until this call no page has been hidden; it leaves page 0 visible and hides the other seven.
    Open(mTabs.at(0));
    return true;
}

void GMHelpUI::onClickTab(GMTabUser3Vostral* tab)
{
    if (!tab || tab->IsOpen()) return;
    for (GMTabUser3Vostral* other : mTabs)
        if (other != tab) other->Close();
    Open(tab);
}

// Closes no tab itself: a caller switching tabs must close the others first, as onClickTab does.
void GMHelpUI::Open(GMTabUser3Vostral* tab)
{
    tab->Open();
    for (int i = 0; i < static_cast<int>(mPages.size()); ++i) mPages.at(i)->setVisible(i == tab->getIndex());
}
