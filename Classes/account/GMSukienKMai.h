// The promotion panel: the promotion page of the game's web site in a web view. The page drives
// the client through call-back links (command number and argument, see GMWebLink): open a web link
// in the browser, open the top-up or the cash panel, take the player to a game or a mini game, or
// make the next mailbox load its mails again. Commands run only for a page of the site itself.
#pragma once

#include "Classes/screens/GMHeaderBarPanel.h"
#include "Classes/ui/GMDialogExtend.h"

#include <functional>
#include <string>

namespace eng::ui {
class WebView;
}

class GMSukienKMai : public GMDialogExtend, public GMHeaderBarPanel
{
public:
    static constexpr char kPanelName[] = "GMSukienKMai";
    static constexpr char kPage[] = "promotion";
    // Commands 4 with 1 to 8: the zones of the games, in that order.
    static constexpr int kGameZones[8] = {5, 37, 4, 14, 11, 9, 15, 10};

    static GMSukienKMai* create(GMBaseScene* scene);
    bool init(GMBaseScene* scene) override;
    static void registerInRegistry();

    void show() override;
    void forceCloseWithCallBack() override;

    // The bridge: a call-back link of the shown page.
    void onOnJSCallback(eng::ui::WebView* webView, const std::string& link);
    void gotoGame(int number);
    void gotoMiniGame(int number);

    void setCbDidizi(std::function<void()> callback) override { mCbDidizi = std::move(callback); }
    const std::function<void()>& getCbDidizi() const { return mCbDidizi; }
    void setCbRevedoz(std::function<void()> callback) override { mCbRevedoz = std::move(callback); }
    const std::function<void()>& getCbRevedoz() const { return mCbRevedoz; }

    eng::ui::WebView* getWebView() const { return mWebView; }

private:
    GMSukienKMai() = default;

    eng::ui::WebView* mWebView = nullptr;  // child
    std::function<void()> mCbDidizi;
    std::function<void()> mCbRevedoz;
};
