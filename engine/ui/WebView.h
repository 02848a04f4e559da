// A page of the web inside the scene: a node of a given size that loads an http or https address
// through the engine's HttpClient and shows the page's title, its text and its links as rows; a
// tapped link loads in place, and a link of the scheme the owner registered goes to its call-back
// instead of loading. Nothing of a page runs (no scripts). A page that cannot be had, or is not
// HTML, shows an empty view.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"
#include "engine/ui/HtmlPage.h"
#include "engine/ui/Widget.h"

#include <functional>
#include <memory>
#include <string>

namespace eng::ui {

class ListView;
class Text;

class WebView : public Widget
{
public:
    using ccWebViewCallback = std::function<void(WebView* sender, const std::string& url)>;

    static WebView* create();
    bool init() override;

    // Starts loading an http or https address; anything else loads nothing (logged). A newer load
    // replaces one still under way: its reply is dropped.
    void loadURL(const std::string& url);
    void reload();
    // What a tap on a link does: a link of the registered scheme goes to the call-back unloaded;
    // otherwise the link is resolved against the shown page and loaded when it is http(s).
    void openLink(const std::string& link);

    // The address of the page shown (after any redirect); empty until a load has ended. A failed
    // load shows the address it tried, with nothing on it.
    const std::string& getUrl() const { return mUrl; }
    bool isLoading() const { return mLoading; }
    const std::string& getTitle() const { return mPage.getTitle(); }
    const HtmlPage& getPage() const { return mPage; }
    // The rows shown, in page order (title, texts, links), and the link rows among them.
    const Vector<Widget*>& getRows() const { return mRows; }
    const Vector<Text*>& getLinkRows() const { return mLinkRows; }

    // The scheme word (without ":") whose links are handed to the call-back; empty: none.
    void setJavascriptInterfaceScheme(const std::string& scheme) { mScheme = scheme; }
    const std::string& getJavascriptInterfaceScheme() const { return mScheme; }
    void setOnJSCallback(const ccWebViewCallback& callback) { mOnJSCallback = callback; }
    // Kept for the pages' layout: the rows are laid out at the view's width either way.
    void setScalesPageToFit(bool fit) { mScalesPageToFit = fit; }
    bool getScalesPageToFit() const { return mScalesPageToFit; }
    void setFontName(const std::string& fontFile);
    const std::string& getFontName() const { return mFontFile; }

    static constexpr char kDefaultFont[] = "fonts/Roboto-Medium.ttf";

protected:
    WebView() = default;
    void onSizeChanged() override;

private:
    void loaded(const std::string& url, bool succeed, const std::string& contentType, const std::string& body);
    void buildRows();

    std::string mUrl;
    std::string mScheme;
    std::string mFontFile = kDefaultFont;
    bool mLoading = false;
    bool mScalesPageToFit = false;
    int mLoadNumber = 0;  // the load whose reply counts
    // Replies reach the view only while it lives: the request holds a weak handle.
    std::shared_ptr<WebView*> mSelf;
    HtmlPage mPage;
    RefPtr<ListView> mList;
    Vector<Widget*> mRows;
    Vector<Text*> mLinkRows;
    ccWebViewCallback mOnJSCallback;
};

}  // namespace eng::ui
