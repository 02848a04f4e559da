/*
 * Joins page paths to the configured web host, creates web views, keeps the scene's master-view
 * list in step with showing and hiding them, and compares a view's origin with the host's.
 */
#include "Classes/account/GMWebPanel.h"

#include "Classes/core/GMBaseScene.h"
#include "Classes/core/GMCommon.h"
#include "Classes/core/GMWebLink.h"
#include "engine/network/WebAddress.h"
#include "engine/ui/WebView.h"

std::string GMWebPanel::pageAddress(const std::string& page) { return GMCommon::getInstance()->mWebHost + page; }

eng::ui::WebView* GMWebPanel::createView(const eng::Vec2& position, const eng::Size& size, const std::string& url)
{
    eng::ui::WebView* view = eng::ui::WebView::create();
    if (!view) return nullptr;
    view->setContentSize(size);
    view->setPosition(position);
    view->setScalesPageToFit(false);
    view->setJavascriptInterfaceScheme(GMWebLink::kCallbackScheme);
    view->loadURL(url);
    return view;
}

void GMWebPanel::setShown(GMBaseScene* scene, eng::ui::WebView* view, bool shown)
{
    if (!view) return;
    view->setVisible(shown);
    if (!scene) return;
    if (!shown) {
        scene->pop_backMasterView(view);
        return;
    }
    // Showing a view twice must not list it twice.
    if (!scene->getMasterViews().contains(view)) scene->push_backMasterView(view);
}

bool GMWebPanel::showsOwnSite(const eng::ui::WebView* view)
{
    if (!view) return false;
    const std::string site = eng::network::WebAddress::originOf(GMCommon::getInstance()->mWebHost);
    // Without the empty test, a host and a view that both lack an origin would count as a match.
    return !site.empty() && eng::network::WebAddress::originOf(view->getUrl()) == site;
}
