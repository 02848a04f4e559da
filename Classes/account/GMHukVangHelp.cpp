/*
 * Shows two web pages about the jackpot of the current zone, each behind its own tab. init builds
 * tab, page and web view in step, so one index finds all three. Page visibility is the shared
 * state: Open sets it, and showOpenPage copies it to the web views, which are handled through
 * GMWebPanel. That copy is made only while the panel shows, tracked by mShown; closing turns the
 * views off.
 */
#include "Classes/account/GMHukVangHelp.h"

#include "Classes/account/GMTabUser3Vostral.h"
#include "Classes/account/GMWebPanel.h"
#include "Classes/core/GMAudio.h"
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMRegistry.h"
#include "engine/ui/WebView.h"

#include <cstdio>

GMHukVangHelp* GMHukVangHelp::create(GMBaseScene* scene)
{
    auto* panel = new GMHukVangHelp();
    return eng::autoreleaseIfInitialized(panel, panel->init(scene));
}

void GMHukVangHelp::registerInRegistry()
{
    GMRegistry::getInstance()->setScenePanelFactory(
        kPanelName, [](GMBaseScene* scene, const GMRegistry::BadgeLabels&) -> eng::Node* {
            return GMHukVangHelp::create(scene);
        });
}

bool GMHukVangHelp::init(GMBaseScene* scene)
{
    GMCommon* common = GMCommon::getInstance();
    Frame frame;
    frame.size = eng::Size(1313, 703);
    frame.title = "JACKPOT";
    frame.innerPosition = eng::Vec2(33.81f, 28.77f);
    frame.innerSize = eng::Size(1243, 532);
    frame.closePosition = eng::Vec2(1284.4f, 682.09f);
    if (!initFrame(scene, frame)) return false;

    // The zone goes into the addresses once: for zone 9 the pages are "jackpot?id=9" and
    // "jackpothistory?id=9".
    const std::string zone = std::to_string(common->mMe.mZoneID);
    const std::string pages[kTabs] = {"jackpot?id=" + zone, "jackpothistory?id=" + zone};
    for (int i = 0; i < kTabs; ++i) {
        GMTabUser3Vostral* tab = GMTabUser3Vostral::create();
        if (!tab) return false;
        tab->setIndex(i);
        char key[32];
        // Title keys count from 1 while tabs count from 0: tab 0 reads "k9x_hukvang_t1".
        std::snprintf(key, sizeof key, "k9x_hukvang_t%d", i + 1);
        tab->setTitle(common->getRevedozForKey(key));
        // Places the tabs 125 to either side of the middle: 656.5 - 125 = 531.5 and 656.5 + 125 =
        // 781.5.
        tab->setPosition(eng::Vec2(frame.size.width / 2 + (static_cast<float>(i) - 0.5f) * 250, 585.45f));
        tab->addTouchEventListener([this, tab](eng::Ref*, eng::ui::Widget::TouchEventType type) {
            if (type == eng::ui::Widget::TouchEventType::ENDED) onClickTab(tab);
        });
        addChild(tab, 10);
        mTabs.pushBack(tab);

        eng::Node* page = eng::Node::create();
        addChild(page);
        mPages.pushBack(page);
        eng::ui::WebView* view =
            GMWebPanel::createView(eng::Vec2(655.31f, 294.77f), eng::Size(1223, 512), GMWebPanel::pageAddress(pages[i]));
        // A view that can't be made fails the whole panel, so mWebViews and mPages have equal
        // length, which showOpenPage relies on.
        if (!view) return false;
        page->addChild(view);
        mWebViews.pushBack(view);
    }
    Open(mTabs.at(0));
    GMCommon::autoScaleNode(this);
    return true;
}

void GMHukVangHelp::show()
{
    GMAudio::getInstance()->showPopUp();
    setVisible(true);
    mShown = true;
    if (mScene) mScene->callBackDialogExtendOnOpen();
    // Comes after mShown and setVisible; the tab left open at the last close is the one shown
    // again.
    showOpenPage();
}

void GMHukVangHelp::forceCloseWithCallBack()
{
    // The pages' own visibility is left alone, so the next show() can tell which tab was open.
    for (eng::ui::WebView* view : mWebViews) GMWebPanel::setShown(mScene, view, false);
    setVisible(false);
    mShown = false;
    if (mScene) mScene->callBackDialogExtendOnClose();
}

void GMHukVangHelp::onClickTab(GMTabUser3Vostral* tab)
{
    if (!tab || tab->IsOpen()) return;
    for (GMTabUser3Vostral* other : mTabs)
        if (other != tab) other->Close();
    Open(tab);
}

void GMHukVangHelp::Open(GMTabUser3Vostral* tab)
{
    tab->Open();
    for (int i = 0; i < static_cast<int>(mPages.size()); ++i) mPages.at(i)->setVisible(i == tab->getIndex());
    // Until the panel shows, its views wait for show() to register them.
    if (mShown) showOpenPage();
}

// Reads the page visibility that Open has set, so it must run after it. Going over all the views
// also turns off the one of the tab just left.
void GMHukVangHelp::showOpenPage()
{
    for (int i = 0; i < static_cast<int>(mWebViews.size()); ++i)
        GMWebPanel::setShown(mScene, mWebViews.at(i), mPages.at(i)->isVisible());
}
