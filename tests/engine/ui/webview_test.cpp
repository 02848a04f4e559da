// The web view and what it reads: addresses (origins, links resolved against a page), HTML pages
// turned into rows, and pages loaded from a loopback server: rows to tap, links followed in place,
// call-back links handed over unloaded, and pages that fail showing nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "UiTestSupport.h"
#include "engine/network/HttpClient.h"
#include "engine/network/WebAddress.h"
#include "engine/ui/HtmlPage.h"
#include "engine/ui/Text.h"
#include "engine/ui/WebView.h"
#include "support/LoopbackHttpServer.h"
#include "support/MainThreadPump.h"

using eng::network::WebAddress;
using eng::ui::HtmlPage;
using eng::ui::WebView;
using testsupport::LoopbackHttpServer;

namespace {

// An origin is scheme, host and port, the first two in lower case and the port written out even
// when it is the default, so two addresses of one site compare equal as plain strings. An address
// that has no such origin gives an empty string.
TEST(WebAddress, OriginsTellSitesApart)
{
    struct Case
    {
        const char* url;
        const char* origin;
    };
    // Each entry names Case because a braced list in a range-for needs an element type the
    // compiler can deduce.
    for (const Case& c : {
             Case{"http://localhost:8080/hw/promotion", "http://localhost:8080"},
             Case{"HTTP://LocalHost:8080", "http://localhost:8080"},
             Case{"https://a.example/x?y#z", "https://a.example:443"},
             Case{"http://a.example/", "http://a.example:80"},
             Case{"http://user:pw@a.example:81/", "http://a.example:81"},
             Case{"http://[::1]:90/p", "http://[::1]:90"},
             Case{"http://a.example@evil.example/", "http://evil.example:80"},
             Case{"http://h:080/", "http://h:80"},
             Case{"  http://h/  ", "http://h:80"},
             Case{"file:///etc/passwd", ""},
             Case{"gmcallback:1zumpazx", ""},
             Case{"http:///path", ""},
             Case{"http://h:8x/", ""},
             Case{"/relative", ""},
             Case{"", ""},
         }) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(WebAddress::originOf(c.url), c.origin);
        // The two functions must agree: an address counts as http exactly when it has an origin,
        // so a malformed port or a missing host fails both.
        EXPECT_EQ(WebAddress::isHttp(c.url), *c.origin != '\0');
    }
    EXPECT_EQ(WebAddress::schemeOf("GMCallback:4zumpaz1"), "gmcallback");
    // A colon after a slash belongs to the path. Read as a scheme, it would turn this relative
    // link into an absolute one.
    EXPECT_EQ(WebAddress::schemeOf("page/2:3"), "");
}

TEST(WebAddress, LinksResolveAgainstThePage)
{
    // The page's last segment is not a directory: links are resolved from /hw/, and the query and
    // fragment are there to show when each is kept.
    const std::string base = "http://h:81/hw/promotion?x=1#top";
    struct Case
    {
        const char* link;
        const char* resolved;
    };
    for (const Case& c : {
             // Traced: "../up/./page" leaves /hw/ for the root and gives /up/page, and further
             // ".." steps stop at the root. A "?" link keeps the path and replaces the query; a
             // "#" link keeps both and replaces the fragment; an empty link keeps both and drops
             // the fragment. A link with a scheme of its own comes back as written.
             Case{"jackpot?id=4", "http://h:81/hw/jackpot?id=4"},
             Case{"/other", "http://h:81/other"},
             Case{"../up/./page", "http://h:81/up/page"},
             Case{"../../../root", "http://h:81/root"},
             Case{"//elsewhere:9/p", "http://elsewhere:9/p"},
             Case{"?y=2", "http://h:81/hw/promotion?y=2"},
             Case{"#part", "http://h:81/hw/promotion?x=1#part"},
             Case{"https://a.example/z", "https://a.example/z"},
             Case{"file:///etc/passwd", "file:///etc/passwd"},
             Case{"", "http://h:81/hw/promotion?x=1"},
         }) {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(WebAddress::resolve(base, c.link), c.resolved);
    }
    // A base without a path still needs the slash between host and link, or the two would run
    // together as "h:81page".
    EXPECT_EQ(WebAddress::resolve("http://h:81", "page"), "http://h:81/page");
    EXPECT_EQ(WebAddress::resolve("", "page"), "page") << "no page to stand on: nothing to resolve against";
}

TEST(HtmlPage, TitleTextAndLinksInPageOrder)
{
    // The links inside the script and the HTML comment must not surface as rows. The real links
    // cover double, single and no quotes, and upper-case tag and attribute names.
    const HtmlPage page = HtmlPage::parse(
        "<!doctype html><html><head><TITLE> Khuyến &amp; mại </TITLE>"
        "<style>p { color: red }</style><script>document.write('<a href=\"x\">run</a>')</script></head>"
        "<body><h1>Hello</h1><p>First   line<br>second &lt;b&gt; &#7889; &#x41;</p>"
        "<!-- <a href=\"hidden\">hidden</a> -->"
        "<a href=\"one?id=4&amp;z=1\">One <b>bold</b></a>tail"
        "<A HREF='two'>Two</A><a href=three></a><a name=\"anchor\">plain</a>"
        "<p>&unknown; &#xZZ; & done</p></body></html>");
    EXPECT_EQ(page.getTitle(), "Khuyến & mại");
    using Kind = HtmlPage::Block::Kind;
    struct Want
    {
        Kind kind;
        const char* text;
        const char* href;
    };
    // A line break and the edges of a link end a block, while inline bold does not. A link without
    // text shows its address, and an anchor without an address is plain text. Known entities are
    // decoded (&#7889; is ố, &#x41; is A); those that cannot be read stay as typed.
    const std::vector<Want> want = {
        {Kind::TEXT, "Hello", ""},
        {Kind::TEXT, "First line", ""},
        {Kind::TEXT, "second <b> ố A", ""},
        {Kind::LINK, "One bold", "one?id=4&z=1"},
        {Kind::TEXT, "tail", ""},
        {Kind::LINK, "Two", "two"},
        {Kind::LINK, "three", "three"},
        {Kind::TEXT, "plain", ""},
        {Kind::TEXT, "&unknown; &#xZZ; & done", ""},
    };
    // Stops the test on a wrong count, since the loop below indexes the page's blocks by the
    // length of the wanted list.
    ASSERT_EQ(page.getBlocks().size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(page.getBlocks()[i].kind, want[i].kind);
        EXPECT_EQ(page.getBlocks()[i].text, want[i].text);
        EXPECT_EQ(page.getBlocks()[i].href, want[i].href);
    }
}

TEST(HtmlPage, BrokenAndOversizedPagesStayBounded)
{
    // Cut off inside a tag, an unclosed link and script, an empty text.
    EXPECT_TRUE(HtmlPage::parse("").getBlocks().empty());
    // The text ends inside "<p", so the open link is closed by the end of the input and keeps both
    // its address and its text.
    const HtmlPage cut = HtmlPage::parse("<p>kept</p><a href=\"x\">open link<p");
    ASSERT_EQ(cut.getBlocks().size(), 2u);
    EXPECT_EQ(cut.getBlocks()[1].href, "x");
    EXPECT_EQ(cut.getBlocks()[1].text, "open link");
    // An unclosed script takes everything after it, so only the paragraph before it remains.
    EXPECT_EQ(HtmlPage::parse("<p>a</p><script>never").getBlocks().size(), 1u);

    std::string many;
    for (size_t i = 0; i < HtmlPage::kMaxBlocks + 50; ++i) many += "<p>row</p>";
    EXPECT_EQ(HtmlPage::parse(many).getBlocks().size(), HtmlPage::kMaxBlocks);
    std::string longText;
    // The letter takes three bytes in UTF-8, so the text is three times the limit and, where the
    // limit is no multiple of three, a cut made by bytes alone would split a letter.
    for (size_t i = 0; i < HtmlPage::kMaxTextBytes; ++i) longText += "ố";
    const HtmlPage big = HtmlPage::parse("<p>" + longText + "</p>");
    ASSERT_EQ(big.getBlocks().size(), 1u);
    EXPECT_LE(big.getBlocks()[0].text.size(), HtmlPage::kMaxTextBytes);
    EXPECT_EQ(big.getBlocks()[0].text.size() % 3, 0u) << "cut between letters, not inside one";
}

TEST(HtmlPage, WhatCountsAsAPage)
{
    struct Case
    {
        const char* type;
        const char* body;
        bool html;
    };
    // A content type that is given decides, whatever the body holds: a picture stays a picture
    // though its body starts with <html>. Only without a type is the body looked at, past its
    // leading spaces.
    for (const Case& c : {Case{"text/html", "", true}, Case{"Text/HTML; charset=utf-8", "x", true},
                          Case{"application/xhtml+xml", "<x/>", true}, Case{"image/png", "<html>", false},
                          Case{"application/json", "{}", false}, Case{"", "  <html>", true},
                          Case{"", "\x89PNG", false}, Case{"", "", false}}) {
        SCOPED_TRACE(std::string(c.type) + " | " + c.body);
        EXPECT_EQ(HtmlPage::isHtml(c.type, c.body), c.html);
    }
}

LoopbackHttpServer::Reply html(const std::string& body)
{
    LoopbackHttpServer::Reply reply;
    reply.contentType = "text/html; charset=utf-8";
    reply.body = body;
    return reply;
}

struct WebViewTest : uitest::UiFixture, ::testing::Test
{
    // Declared before the server so that it is built first and destroyed last, because the
    // server's handler adds to it. It is atomic so that the handler may count on another thread
    // while a test polls it.
    std::atomic<int> slowAnswered{0};
    LoopbackHttpServer server{[this](const LoopbackHttpServer::Request& request) {
        const std::string& path = request.target;
        if (path == "/hw/first")
            return html("<html><head><title>First page</title></head><body><p>Welcome</p>"
                        "<a href=\"second\">Go on</a><a href=\"gmcallback:7zumpazabc\">Bridge</a>"
                        "<a href=\"file:///etc/passwd\">Local file</a></body></html>");
        if (path == "/hw/second") return html("<title>Second</title><p>Here</p>");
        if (path == "/hw/moved") {
            LoopbackHttpServer::Reply moved;
            moved.status = 302;
            moved.location = "/hw/second";
            return moved;
        }
        // Ends only through the client's read timeout, which SetUp keeps at one second for this
        // path.
        if (path == "/hw/silent") {
            LoopbackHttpServer::Reply silent;
            silent.neverAnswer = true;
            return silent;
        }
        if (path == "/hw/slow") {
            // Long enough for a load started later to finish first. The count goes up before the
            // reply is returned, so a test that sees it must still play frames for the reply to
            // arrive.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            ++slowAnswered;
            return html("<p>late</p>");
        }
        if (path == "/hw/picture") {
            LoopbackHttpServer::Reply picture;
            picture.contentType = "image/png";
            picture.body = "\x89PNG\r\n";
            return picture;
        }
        // The error page is proper HTML with a text row, so a view that ignored the status would
        // show it.
        LoopbackHttpServer::Reply missing = html("<p>not found</p>");
        missing.status = 404;
        return missing;
    }};
    WebView* view = nullptr;

    void SetUp() override
    {
        // The client is shared by the whole process; the timeouts set here last until TearDown
        // destroys it.
        auto* client = eng::network::HttpClient::getInstance();
        client->setTimeoutForConnect(5);
        // A page that never answers ends in this many seconds without a byte.
        client->setTimeoutForRead(1);
        view = WebView::create();
        view->setContentSize(eng::Size(600, 500));
        view->setPosition(eng::Vec2(400, 350));
        view->setJavascriptInterfaceScheme("gmcallback");
        scene->addChild(view);
    }
    // Runs before the fixture's members are destroyed, so the client goes while the server it
    // talks to still exists.
    void TearDown() override { eng::network::HttpClient::destroyInstance(); }

    std::string url(const std::string& path) const { return server.baseUrl() + path; }
    // True means that the load has ended, not that it succeeded: a page that fails also returns
    // true here, and callers look at the rows to tell.
    bool load(const std::string& path)
    {
        view->loadURL(url(path));
        return finish();
    }
    bool finish()
    {
        return testsupport::playUntil(harness, [this] { return !view->isLoading(); }, 30);
    }
    // Aims at the row's centre, converted to world coordinates because the row sits inside the
    // view's own nodes.
    void tap(eng::Node* row)
    {
        const eng::Size size = row->getContentSize();
        harness.tap(row->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2)));
    }
    std::vector<std::string> rowTexts() const
    {
        std::vector<std::string> out;
        for (eng::ui::Widget* row : view->getRows())
            if (auto* text = dynamic_cast<eng::ui::Text*>(row)) out.push_back(text->getString());
        return out;
    }
};

TEST_F(WebViewTest, APageShowsItsRowsAndItsLinksLoadInPlace)
{
    std::vector<std::string> calls;
    view->setOnJSCallback([&calls](WebView*, const std::string& link) { calls.push_back(link); });
    ASSERT_TRUE(load("/hw/first"));
    EXPECT_EQ(view->getUrl(), url("/hw/first"));
    EXPECT_EQ(view->getTitle(), "First page");
    EXPECT_EQ(rowTexts(), std::vector<std::string>({"First page", "Welcome", "Go on", "Bridge", "Local file"}));
    ASSERT_EQ(view->getLinkRows().size(), 3u);

    // The call-back link goes to the owner as written and loads nothing.
    const size_t asked = server.requests().size();
    tap(view->getLinkRows().at(1));
    EXPECT_EQ(calls, std::vector<std::string>({"gmcallback:7zumpazabc"}));
    // A file of the device is never opened.
    tap(view->getLinkRows().at(2));
    EXPECT_FALSE(view->isLoading());
    // Gives a request started by mistake the time to reach the server before the counts are
    // compared.
    harness.advance(0.5f);
    EXPECT_EQ(server.requests().size(), asked);
    EXPECT_EQ(view->getUrl(), url("/hw/first"));

    // The relative http link loads in the view and becomes its address.
    tap(view->getLinkRows().at(0));
    EXPECT_TRUE(view->isLoading());
    ASSERT_TRUE(finish());
    EXPECT_EQ(view->getUrl(), url("/hw/second"));
    EXPECT_EQ(rowTexts(), std::vector<std::string>({"Second", "Here"}));
    EXPECT_TRUE(view->getLinkRows().empty());
    // Still one call: the http link was followed by the view and not reported to the owner.
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(WebViewTest, ARedirectReportsWhereThePageCameFrom)
{
    ASSERT_TRUE(load("/hw/moved"));
    EXPECT_EQ(view->getUrl(), url("/hw/second"));
    EXPECT_EQ(view->getTitle(), "Second");
}

TEST_F(WebViewTest, PagesThatFailShowNothing)
{
    for (const char* path : {"/hw/silent", "/hw/picture", "/hw/missing"}) {
        SCOPED_TRACE(path);
        // A good page is shown before each failure, so empty rows prove that the old page was
        // taken down, not that nothing had ever been there.
        ASSERT_TRUE(load("/hw/first"));
        ASSERT_FALSE(view->getRows().empty());
        ASSERT_TRUE(load(path));
        EXPECT_TRUE(view->getRows().empty());
        EXPECT_EQ(view->getUrl(), url(path));
    }
    // Nobody listening.
    view->loadURL("http://127.0.0.1:" + std::to_string(testsupport::closedLoopbackPort()) + "/hw/first");
    ASSERT_TRUE(finish());
    EXPECT_TRUE(view->getRows().empty());
    // Not the web: nothing starts, the shown page stays.
    ASSERT_TRUE(load("/hw/first"));
    const size_t asked = server.requests().size();
    // An address that is refused differs from one that fails: the view keeps its rows and its
    // address, and no request goes out.
    view->loadURL("file:///etc/passwd");
    EXPECT_FALSE(view->isLoading());
    EXPECT_EQ(view->getUrl(), url("/hw/first"));
    EXPECT_EQ(server.requests().size(), asked);
}

TEST_F(WebViewTest, OnlyTheNewestLoadIsShownAndAGoneViewIsLeftAlone)
{
    // Not waited for: the next load replaces it while the server is still holding its reply back.
    view->loadURL(url("/hw/slow"));
    ASSERT_TRUE(load("/hw/second"));
    ASSERT_TRUE(testsupport::playUntil(harness, [this] { return slowAnswered > 0; }, 30));
    // Frames for the slow reply to come back; it must change nothing.
    testsupport::playUntil(harness, [] { return false; }, 0.5);
    EXPECT_EQ(view->getUrl(), url("/hw/second"));

    // The view goes while its page is on the way.
    view->loadURL(url("/hw/slow"));
    view->removeFromParent();
    // Removal may free the view, so the pointer is cleared, and the waits below look at the
    // server's counter instead of asking the view.
    view = nullptr;
    // The first slow request already made the count one, so this one is answered at two.
    ASSERT_TRUE(testsupport::playUntil(harness, [this] { return slowAnswered > 1; }, 30));
    // Nothing is compared afterwards: the test passes if the late reply can arrive without a view
    // to receive it.
    testsupport::playUntil(harness, [] { return false; }, 0.5);
}

}  // namespace
