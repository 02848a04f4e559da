/*
 * Fetches a page with HttpClient, parses it with HtmlPage and shows it as Text rows in a child
 * ListView. loadURL() sends the request, its reply ends in loaded(), and buildRows() remakes the
 * rows. A new size or font runs buildRows() again on the stored page without another request. A
 * tapped link row goes through openLink(), which either calls the owner or starts the next load.
 */
#include "engine/ui/WebView.h"

#include <strings.h>

#include "engine/base/Log.h"
#include "engine/network/HttpClient.h"
#include "engine/network/WebAddress.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

namespace eng::ui {
namespace {

constexpr float kMargin = 10.0f;
constexpr float kTitleSize = 26.0f;
constexpr float kTextSize = 20.0f;
const Color4B kTitleColour(20, 20, 20, 255);
const Color4B kTextColour(50, 50, 50, 255);
const Color4B kLinkColour(20, 80, 200, 255);

}  // namespace

WebView* WebView::create()
{
    auto* view = new WebView();
    return autoreleaseIfInitialized(view, view->init());
}

bool WebView::init()
{
    if (!Widget::init()) return false;
    // This owns a copy of the pointer, not the view: when the view dies the weak handles given to
    // requests expire.
    mSelf = std::make_shared<WebView*>(this);
    mList = ListView::create();
    if (!mList) return false;
    mList->setDirection(ScrollView::Direction::VERTICAL);
    mList->setBounceEnabled(true);
    mList->setGravity(ListView::Gravity::CENTER_HORIZONTAL);
    mList->setItemsMargin(kMargin);
    mList->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
    mList->setBackGroundColor(Color3B(250, 250, 250));
    mList->setAnchorPoint(Vec2::ZERO);
    addChild(mList.get());
    return true;
}

void WebView::setFontName(const std::string& fontFile)
{
    mFontFile = fontFile;
    buildRows();
}

void WebView::onSizeChanged()
{
    Widget::onSizeChanged();
    if (!mList) return;
    mList->setContentSize(getContentSize());
    buildRows();
}

void WebView::loadURL(const std::string& url)
{
    // A refused address changes nothing: the shown page stays and a load under way still counts.
    if (!network::WebAddress::isHttp(url)) {
        // Only the web: no files of the device, no other schemes.
        log("WebView::loadURL refused an address that is not http or https");
        return;
    }
    // If load 2 starts before load 1 has answered, reply 1 finds mLoadNumber at 2 and is dropped,
    // and mLoading stays true until reply 2.
    const int number = ++mLoadNumber;
    mLoading = true;
    auto request = std::make_shared<network::HttpRequest>();
    request->setRequestType(network::HttpRequest::Type::GET);
    request->setUrl(url);
    request->setHeaders({"Accept: text/html"});
    std::weak_ptr<WebView*> self = mSelf;
    request->setResponseCallback([self, number, url](network::HttpClient*, network::HttpResponse* response) {
        auto view = self.lock();
        if (!view || (*view)->mLoadNumber != number) return;
        const bool succeed = response && response->isSucceed();
        // The address after redirects is the one kept, because openLink() resolves the page's
        // links against it.
        const std::string shown = response && !response->getEffectiveUrl().empty() ? response->getEffectiveUrl() : url;
        (*view)->loaded(shown, succeed, response ? response->getContentType() : "",
                        succeed ? response->getResponseDataString() : "");
    });
    network::HttpClient::getInstance()->send(request);
}

void WebView::reload()
{
    // A failed load also sets mUrl, so this tries it again; before the first load has ended it
    // does nothing.
    if (!mUrl.empty()) loadURL(mUrl);
}

void WebView::openLink(const std::string& link)
{
    const std::string scheme = network::WebAddress::schemeOf(link);
    // The scheme is compared without regard to case and before the link is resolved. A match is
    // never loaded, even when no call-back is set.
    if (!mScheme.empty() && strcasecmp(scheme.c_str(), mScheme.c_str()) == 0) {
        if (mOnJSCallback) {
            // The call-back may replace this view's page or release the view: keep it until done.
            RefPtr<WebView> keep(this);
            // Calling a copy lets the call-back set another one through setOnJSCallback() without
            // destroying the function that is running.
            ccWebViewCallback callback = mOnJSCallback;
            callback(this, link);
        }
        return;
    }
    const std::string target = network::WebAddress::resolve(mUrl, link);
    // Checked after resolving, since a relative link has no scheme of its own.
    if (!network::WebAddress::isHttp(target)) {
        log("WebView::openLink did not follow a link that is not http or https");
        return;
    }
    loadURL(target);
}

void WebView::loaded(const std::string& url, bool succeed, const std::string& contentType, const std::string& body)
{
    mLoading = false;
    mUrl = url;
    if (succeed && HtmlPage::isHtml(contentType, body)) {
        mPage = HtmlPage::parse(body);
    } else {
        // The old page is dropped, so its rows do not stay under the new address.
        mPage = HtmlPage();
        log("WebView: nothing to show at the page asked for");
    }
    buildRows();
}

void WebView::buildRows()
{
    if (!mList) return;
    // The list, mRows and mLinkRows refer to the same labels, so they are emptied and filled
    // together.
    mList->removeAllItems();
    mRows.clear();
    mLinkRows.clear();
    // A view 320 wide gives rows of 300; one narrower than the two margins gives 0 instead of a
    // negative width.
    const float width = std::max(0.0f, getContentSize().width - 2 * kMargin);
    auto row = [&](const std::string& text, float size, const Color4B& colour) {
        Text* label = Text::create(text, mFontFile, size);
        // The cast gives both returns of the lambda the same type, which its deduced return type
        // needs.
        if (!label) return static_cast<Text*>(nullptr);
        label->setTextAreaSize(Size(width, 0));
        label->setTextColor(colour);
        mList->pushBackCustomItem(label);
        mRows.pushBack(label);
        return label;
    };
    if (!mPage.getTitle().empty()) row(mPage.getTitle(), kTitleSize, kTitleColour);
    for (const HtmlPage::Block& block : mPage.getBlocks()) {
        const bool isLink = block.kind == HtmlPage::Block::Kind::LINK;
        Text* label = row(block.text, kTextSize, isLink ? kLinkColour : kTextColour);
        if (!label || !isLink) continue;
        label->setTouchEnabled(true);
        // Copied because the block belongs to mPage, which the next load replaces.
        const std::string href = block.href;
        label->addClickEventListener([this, href](Ref*) { openLink(href); });
        mLinkRows.pushBack(label);
    }
    // Laid out before the jump, so that the top is that of the new rows.
    mList->doLayout();
    mList->jumpToTop();
}

}  // namespace eng::ui
