// What the panels that show pages of the game's web site share: a web view of the pages' own
// settings loading an address below the configured web base ("hw"), and its showing, which makes
// it one of the screen's master views (hidden by the screen while a message box is open).
#pragma once

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

#include <string>

class GMBaseScene;
namespace eng::ui {
class WebView;
}

class GMWebPanel
{
public:
    // The web base followed by `page`.
    static std::string pageAddress(const std::string& page);
    // A web view centred at `position` that loads `url`, with links of the game's call-back scheme
    // handed to its call-back rather than loaded.
    static eng::ui::WebView* createView(const eng::Vec2& position, const eng::Size& size, const std::string& url);
    // Shown: visible and registered once with the screen; hidden: invisible and unregistered.
    static void setShown(GMBaseScene* scene, eng::ui::WebView* view, bool shown);
    // Whether the page shown is on the web base's site (scheme, host and port).
    static bool showsOwnSite(const eng::ui::WebView* view);
};
