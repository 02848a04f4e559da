// The jackpot pages of the game the player is in: two tabs, the jackpot's rules and its history,
// each a page of the game's web site for the zone current when the panel was built. Only the open
// tab's web view shows, and only it is one of the screen's master views while the panel shows.
#pragma once

#include "Classes/account/GMLargePanel.h"
#include "engine/base/Vector.h"

class GMTabUser3Vostral;
namespace eng::ui {
class WebView;
}

class GMHukVangHelp : public GMLargePanel
{
public:
    static constexpr char kPanelName[] = "GMHukVangHelp";
    static constexpr int kTabs = 2;

    static GMHukVangHelp* create(GMBaseScene* scene);
    bool init(GMBaseScene* scene) override;
    static void registerInRegistry();

    void show() override;
    void forceCloseWithCallBack() override;
    void onClickTab(GMTabUser3Vostral* tab);
    void Open(GMTabUser3Vostral* tab);

    const eng::Vector<GMTabUser3Vostral*>& getTabs() const { return mTabs; }
    const eng::Vector<eng::Node*>& getPages() const { return mPages; }
    const eng::Vector<eng::ui::WebView*>& getWebViews() const { return mWebViews; }

private:
    GMHukVangHelp() = default;
    // Each web view as its page: visible and registered, or hidden and unregistered.
    void showOpenPage();

    eng::Vector<GMTabUser3Vostral*> mTabs;
    eng::Vector<eng::Node*> mPages;
    eng::Vector<eng::ui::WebView*> mWebViews;
    bool mShown = false;  // between show() and the close
};
