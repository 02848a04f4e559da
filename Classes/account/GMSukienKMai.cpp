/*
 * Shows one page of the game's web site inside a dialog and turns the links that page calls back
 * with into client actions. The dialog and its web view are switched on and off together, and the
 * scene is told of both. A call-back link first passes a check of the page now in the view, is
 * then split into a command number and an argument, and ends in the browser, a stored callback, a
 * cleared mail list or a jump to a game.
 */
#include "Classes/account/GMSukienKMai.h"

#include "Classes/account/GMEmailUI.h"
#include "Classes/account/GMWebPanel.h"
#include "Classes/core/GMAudio.h"
#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommandCodes.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMJsonMessage.h"
#include "Classes/core/GMRegistry.h"
#include "Classes/core/GMWebLink.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/scene/Director.h"
#include "engine/ui/WebView.h"

GMSukienKMai* GMSukienKMai::create(GMBaseScene* scene)
{
    auto* panel = new GMSukienKMai();
    return eng::autoreleaseIfInitialized(panel, panel->init(scene));
}

void GMSukienKMai::registerInRegistry()
{
    GMRegistry::getInstance()->setScenePanelFactory(
        kPanelName, [](GMBaseScene* scene, const GMRegistry::BadgeLabels&) -> eng::Node* {
            return GMSukienKMai::create(scene);
        });
}

// A panel that came through init has its web view, since a view that cannot be made fails the
// whole call.
bool GMSukienKMai::init(GMBaseScene* scene)
{
    if (!GMDialogExtend::init(scene)) return false;
    setGMTitle("KHUYẾN MẠI");
    setEnableConfirmButton(false);
    autoAligButton();
    eng::Director* director = eng::Director::getInstance();
    const eng::Size visible = director->getVisibleSize();
    setPosition(director->getVisibleOrigin() + eng::Vec2(visible.width / 2, visible.height / 2));

    mWebView = GMWebPanel::createView(eng::Vec2(570, 280), eng::Size(1110, 500), GMWebPanel::pageAddress(kPage));
    if (!mWebView) return false;
    // The lambda keeps a plain pointer to the panel, so the view, a child of the panel, must not
    // outlive it.
    mWebView->setOnJSCallback([this](eng::ui::WebView* view, const std::string& link) { onOnJSCallback(view, link); });
    addChild(mWebView);
    return true;
}

void GMSukienKMai::show()
{
    GMAudio::getInstance()->showPopUp();
    setVisible(true);
    if (mScene) mScene->callBackDialogExtendOnOpen();
    GMWebPanel::setShown(mScene, mWebView, true);
}

// Only hides the panel; nothing is removed here, so show can bring the same page back.
void GMSukienKMai::forceCloseWithCallBack()
{
    GMWebPanel::setShown(mScene, mWebView, false);
    setVisible(false);
    if (mScene) mScene->callBackDialogExtendOnClose();
}

void GMSukienKMai::onOnJSCallback(eng::ui::WebView* webView, const std::string& link)
{
    // A redirect, a frame or a link may have brought another site into the view: only the game's
    // own pages may drive the client.
    if (!GMWebPanel::showsOwnSite(webView ? webView : mWebView)) {
        eng::log("GMSukienKMai::onOnJSCallback ignored a link of a page of another site");
        return;
    }
    const GMWebLink::Parts parts = GMWebLink::splitCallbackLink(link);
    // A link without the separator has no command to read and is dropped.
    if (!parts.separated) return;
    switch (GMCommon::strToInt(parts.command)) {
    case 1:
        // Only web links reach the browser.
        if (eng::Device::isWebLink(parts.argument)) eng::Device::openURL(parts.argument);
        break;
    case 2:
        // Either callback may be unset, and its command then does nothing.
        if (mCbDidizi) mCbDidizi();
        break;
    case 3:
        if (mCbRevedoz) mCbRevedoz();
        break;
    case 4: gotoGame(GMCommon::strToInt(parts.argument)); break;
    case 6: GMEmailUI::mVecData.clear(); break;
    default: break;
    }
}

// Numbers 1 to 8 pick a zone by position, so 3 reads kGameZones[2] and enters zone 4. Numbers 9 to
// 11 go on unchanged as mini games, and others are ignored.
void GMSukienKMai::gotoGame(int number)
{
    if (number >= 1 && number <= 8) {
        if (mScene) mScene->callbackEventEnterTable(kGameZones[number - 1]);
        return;
    }
    if (number >= 9 && number <= 11) gotoMiniGame(number);
}

void GMSukienKMai::gotoMiniGame(int number)
{
    GMJsonMessage event(EVENT_OPEN_MINI_GAME);
    event.setSuccess(true);
    event.writeInt(number);
    event.pack();
    GMCommon::notificationGMEvent(event);
}
